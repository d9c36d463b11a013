// Code page 932 as the WebAssembly core writes it, from its tables, against glibc's iconv, which
// the program writes the lists with: the same bytes for every code point, or none for both.

#include "base/utf8.h"
#include "texts/converter.h"
#include "texts/cp932.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace masuwaku {
namespace {

std::string hex(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return "none";
    }
    std::string out;
    for (const char c : *bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

TEST(cp932bytes, writes_every_code_point_as_iconv_does) {
    converter encode("CP932", "UTF-8");
    int differ = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        std::string text;
        appendutf8(text, cp);
        const std::optional<std::string> ours = cp932bytes(cp);
        const std::optional<std::string> theirs = encode(text);
        if (ours != theirs && ++differ <= 20) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << ": " << hex(ours)
                          << " where iconv writes " << hex(theirs);
        }
    }
    EXPECT_EQ(differ, 0);
}

// The codes chosen where several read as one character, by hand from the code page's table.
TEST(cp932bytes, chooses_the_code_windows_writes) {
    const struct {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {U'A', "41"},        {U'\uFF71', "b1"}, // ｱ
        {U'\u2235', "81e6"},                    // ∵ in JIS X 0208, not the NEC row or IBM's
        {U'\u2160', "8754"},                    // Ⅰ in the NEC row, not IBM's FA4A
        {U'\u2170', "fa40"},                    // ⅰ in IBM's rows, not the NEC-selected EEEF
        {U'\u7E8A', "fa5c"},                    // 纊 IBM's, not the NEC-selected ED40
        {U'\uFFE2', "81ca"},                    // ￢ JIS X 0208 before the NEC row and IBM's
        {U'\u301C', "8160"},                    // 〜 as ～
        {U'\uE000', "f040"},                    // the user-defined area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(cp932bytes(c.cp)), c.bytes) << static_cast<unsigned>(c.cp);
    }
    for (const char32_t none : {U'\u00E9', U'\U00020BB7', U'\U0001F600', U'\u0080'}) {
        EXPECT_EQ(cp932bytes(none), std::nullopt) << static_cast<unsigned>(none);
    }
}

} // namespace
} // namespace masuwaku
