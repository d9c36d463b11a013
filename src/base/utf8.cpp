/*
 * Decodes and encodes single UTF-8 code points and walks a text one code point at a time, either
 * to split it into one string per code point or to keep only what a sheet can draw. The inline
 * decodeutf8 handles ASCII and most three-byte forms itself and hands every other lead byte to
 * decodeutf8long, which checks it fully.
 */
#include "utf8.h"

namespace masuwaku {

utf8point decodeutf8long(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The lead byte's high bits give the length and its low bits start the value; a continuation
    // byte (10xxxxxx) or 0xF8 and above as a lead is refused.
    if ((lead & 0xE0) == 0xC0) {
        len = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return {};
    }
    if (len > text.size()) {
        return {};
    }
    for (std::size_t j = 1; j < len; ++j) {
        const auto cont = static_cast<unsigned char>(text[j]);
        if ((cont & 0xC0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: C0 80 decodes to 0 in two bytes, below minimum[2] of 0x80, so it is refused; F4 90
    // 80 80 gives 0x110000, past the top.
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {};
    }
    return {cp, len};
}

// Example: U+3000 takes the three-byte branch and gives 0xE0|3, 0x80|0, 0x80|0, that is E3 80 80.
void appendutf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string drawabletext(std::string_view text, bool* dropped) {
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    while (!text.empty()) {
        const utf8point d = decodeutf8(text);
        // A malformed byte is skipped alone, so each bad byte gives its own U+FFFD and a valid
        // character right after it is still read.
        if (d.length == 0) {
            out += "\uFFFD";
            changed = true;
            text.remove_prefix(1);
            continue;
        }
        if (drawablecodepoint(d.cp)) {
            // A kept character is copied as its own bytes, not re-encoded.
            out.append(text.substr(0, d.length));
        } else {
            changed = true;
        }
        text.remove_prefix(d.length);
    }
    if (dropped != nullptr) {
        *dropped = changed;
    }
    return out;
}

std::optional<std::vector<std::string>> splitcodepoints(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const utf8point d = decodeutf8(text);
        if (d.length == 0) {
            return std::nullopt;
        }
        out.emplace_back(text.substr(0, d.length));
        text.remove_prefix(d.length);
    }
    return out;
}

} // namespace masuwaku
