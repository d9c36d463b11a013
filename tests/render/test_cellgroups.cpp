// The text as the layout reads it.

#include "render/cellgroups.h"

#include <gtest/gtest.h>

using namespace masuwaku;

TEST(cleantext, lineendsbytesandcontrols) {
    struct row {
        const char* label;
        std::string in, out;
    };
    const row rows[] = {
        {"valid text passes", "春の𠮷野家、か\u3099。", "春の𠮷野家、か\u3099。"},
        {"line ends", "a\r\nb\rc\nd\r\r\ne\n\r", "a\nb\nc\nd\n\ne\n\n"},
        {"tab", "a\tb", "a b"},
        {"a stray byte", "あ\xFFい", "あ\uFFFDい"},
        {"a lone continuation byte",
         "\x81"
         "a",
         "\uFFFD"
         "a"},
        {"a cut sequence, byte by byte",
         "\xE3\x81"
         "a",
         "\uFFFD\uFFFD"
         "a"},
        {"a sequence cut at the end", "a\xF0\x9F\x98", "a\uFFFD\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"C0 controls and DEL",
         std::string("a\x00\x01\x1B\x7F"
                     "b",
                     6),
         "ab"},
        {"C1 controls", "a\u0080\u0085\u009Fb", "ab"},
        {"noncharacters", "a\uFFFEb\uFFFF", "ab"},
        {"near them, kept", "\u00A0\uFFFD\uFFFC", "\u00A0\uFFFD\uFFFC"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(cleantext(r.in), r.out) << r.label;
    }
}
