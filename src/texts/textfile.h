#pragma once
// A text file a teacher hands the program, a composition or a class roster: UTF-8 with or
// without a byte order mark, or Shift_JIS (code page 932) as older Windows editors save it.

#include "render/outcome.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace masuwaku {

// Far more than a thousand sheets of the densest grid hold; a larger file is not a composition.
inline constexpr std::uint64_t maxtextbytes = 16 * 1024 * 1024;

// The text as UTF-8, without a byte order mark. A file that is not UTF-8 is read as Shift_JIS
// when all of it is; otherwise the message names the first byte that is not UTF-8 by its
// offset from the start of the file, counted from 0.
outcome<std::string> decodetext(std::string_view bytes);

// Reads a regular file whole, or standard input for "-", and decodes it. The message says why
// not in a few words, without the file's name.
outcome<std::string> readtextfile(const std::filesystem::path& path);

} // namespace masuwaku
