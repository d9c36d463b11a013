#pragma once
// Characters of a UTF-8 text are Unicode code points: 𠮷 is one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// The code point at the front of a text and the bytes it takes; length 0 when the bytes there are
// no character (malformed, overlong, a surrogate, past U+10FFFF).
struct utf8point {
    char32_t cp = 0;
    std::size_t length = 0;
};
utf8point decodeutf8long(std::string_view text);
// Inline for ASCII and for the three-byte sequences of kana and kanji, which are most of a
// composition; the rest out of line.
inline utf8point decodeutf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    if (lead > 0xE0 && lead < 0xF0 && lead != 0xED && text.size() >= 3) {
        const auto b1 = static_cast<unsigned char>(text[1]);
        const auto b2 = static_cast<unsigned char>(text[2]);
        if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            return {static_cast<char32_t>((lead & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F)), 3};
        }
    }
    return decodeutf8long(text);
}

// The code point's UTF-8 bytes added to out (cp a character: at most U+10FFFF, no surrogate).
void appendutf8(std::string& out, char32_t cp);

// The code points of a text, each as its own UTF-8 string; nothing for malformed UTF-8.
std::optional<std::vector<std::string>> splitcodepoints(std::string_view text);

// Whether a cell or a line of text on a sheet can hold the code point: no control characters
// (tab and line ends included) and nothing that XML 1.0 refuses, so that every SVG the program
// writes is well formed.
constexpr bool drawablecodepoint(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
        return false;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        return false;
    }
    return cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

// The text without the code points a sheet cannot hold; a malformed byte becomes U+FFFD.
// dropped, when given, tells whether anything was left out or replaced.
std::string drawabletext(std::string_view text, bool* dropped = nullptr);

} // namespace masuwaku
