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
utf8point decodeutf8(std::string_view text);

// The code points of a text, each as its own UTF-8 string; nothing for malformed UTF-8.
std::optional<std::vector<std::string>> splitcodepoints(std::string_view text);

// Whether a cell or a line of text on a sheet can hold the code point: no control characters
// (tab and line ends included) and nothing that XML 1.0 refuses, so that every SVG the program
// writes is well formed.
bool drawablecodepoint(char32_t cp);

// The text without the code points a sheet cannot hold; a malformed byte becomes U+FFFD.
// dropped, when given, tells whether anything was left out or replaced.
std::string drawabletext(std::string_view text, bool* dropped = nullptr);

} // namespace masuwaku
