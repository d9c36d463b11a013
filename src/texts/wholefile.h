#pragma once
// Whole-file reads and writes for the lists. A write never leaves a half-written file in place
// of the old one: it goes to a new file beside it, which replaces the old one only when it is
// complete and on the disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace masuwaku {

struct filebytes {
    bool opened = false;
    bool complete = false; // the system read the file to its end
    std::string bytes;
};

filebytes readwhole(const std::filesystem::path& path);

bool replacewhole(const std::filesystem::path& path, std::string_view bytes);

} // namespace masuwaku
