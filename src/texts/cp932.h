#pragma once
// Code page 932 written from tables, for the WebAssembly core, whose C library cannot write it:
// each code point to the bytes glibc's iconv writes for it.

#include <optional>
#include <string>

namespace masuwaku {

// The bytes of the code point; nothing when code page 932 has no place for it. Where two codes
// read as the same character, the one Windows writes: JIS X 0208 and the NEC row first, then the
// IBM extensions, then their NEC-selected copies, the user-defined area last. A few characters
// are written as another of the same JIS character (〜 as ～), as glibc does; the language tags
// (U+E0000 to U+E007F) are written as nothing.
std::optional<std::string> cp932bytes(char32_t cp);

} // namespace masuwaku
