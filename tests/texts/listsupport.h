/*
 * Test helpers for lists on disk: tempfolder owns a uniquely named folder for one test's files,
 * readbytes and writebytes move whole files as raw bytes, and fixture locates a named fixture
 * file.
 */
#pragma once
// Temporary folders and whole-file helpers for the list tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace masuwaku::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class tempfolder {
public:
    tempfolder() {
        std::string name = (std::filesystem::temp_directory_path() / "masuwaku-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so name is passed as writable data and then kept
        // as the folder's path.
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path = name;
    }
    ~tempfolder() {
        // Errors go into ec, so the removal never throws out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    tempfolder(const tempfolder&) = delete;
    tempfolder& operator=(const tempfolder&) = delete;

    std::filesystem::path path;
};

// A file that cannot be opened reads as empty.
inline std::string readbytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writebytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(MASUWAKU_LIST_FIXTURES) / name;
}

} // namespace masuwaku::testing
