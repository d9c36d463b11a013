/*
 * Splits UTF-8 text into one string per code point, checking every sequence in full, so a single
 * bad sequence anywhere makes the whole result empty.
 */
#include "utf8.h"

namespace masuwaku {

std::optional<std::vector<std::string>> splitcodepoints(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        // The lead byte's high bits give the sequence length and its payload bits: 0xE3 gives
        // length 3 and payload 0x03.
        if (lead < 0x80) {
            len = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            len = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            len = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            len = 4;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text.
        if (i + len > text.size()) {
            return std::nullopt;
        }
        for (std::size_t j = 1; j < len; ++j) {
            const auto cont = static_cast<unsigned char>(text[i + j]);
            if ((cont & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E3 81 82 gives 0x03, then 0xC1, then 0x3042.
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum is indexed by length, so C0 80 decodes to 0, which is below 0x80 and
        // rejected.
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace masuwaku
