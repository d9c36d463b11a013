#pragma once
// Every file the program reads or writes whole goes through here: the exports and the two
// lists. Only a regular file (or a link to one) is read or replaced; a write goes to a new file
// in the same folder and takes the old one's place only when it is complete and on the disk;
// paths are used byte for byte. POSIX and the standard library only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace masuwaku {

enum class fileproblem {
    none,
    missing,           // nothing at the path
    danglinglink,      // a link to a file that does not exist
    notregular,        // a device, a FIFO, a folder, a socket
    toolarge,          // larger than the reader accepts
    notwritable,       // the file is there but the user may not write it
    foldernotwritable, // the folder does not take a new file
    changed,           // not the file that was read any more
    system,            // the system refused; errno says why
};

struct filestatus {
    fileproblem problem = fileproblem::none;
    int errnum = 0;          // with system (and the others where the system said it)
    std::uint64_t limit = 0; // with toolarge: the bound in bytes

    explicit operator bool() const { return problem == fileproblem::none; }
};

// What a file was when it was read: a later write checks that it still is.
struct filestamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t mtimens = 0;
    std::uint64_t hash = 0;
    bool operator==(const filestamp&) const = default;
};

// FNV-1a, 64 bits: the one hash of a file's bytes in the program.
std::uint64_t contenthash(std::string_view bytes);

struct filecontent {
    filestatus status;
    std::string bytes;
    filestamp stamp;
};

// Reads a regular file whole without ever blocking on a FIFO or a device, and refuses one
// larger than maxbytes before reading it.
filecontent readregularfile(const std::filesystem::path& path, std::uint64_t maxbytes);

struct writeoutcome {
    filestatus status;
    filestamp stamp;      // the file as written
    bool inplace = false; // written into the old file, which keeps its owner and group
};

// Writes bytes to path. A file already there must be a regular file the user may write (or a
// link to one; the link stays and its target is replaced). With expect, the file must still be
// what it was when it was read. The new file keeps the old one's mode, owner and group; when
// the owner and group cannot be given to a new file, the old file is written in place, after a
// complete copy of the new content is on the disk beside it.
//
// The folder's own entry is synced after the rename unless the caller takes that on itself
// (foldersync::later), to sync a folder once for a set of files written into it (syncfolder).
enum class foldersync { now, later };
writeoutcome writeregularfile(const std::filesystem::path& path, std::string_view bytes,
                              const std::optional<filestamp>& expect = std::nullopt,
                              foldersync folder = foldersync::now);

// What writeregularfile would refuse before it writes anything: no folder, something other than
// a regular file in the way (or a link to nothing), a file the user may not write. A set of
// files asks this of each before the first is written, so that a refusal leaves them all as
// they were.
filestatus writablepath(const std::filesystem::path& path);

// Puts the entries of the files written into path's folder on the disk.
void syncfolder(const std::filesystem::path& path);

// The hidden name of a new file on its way to path; the 6 X are made unique.
std::string temporaryname(const std::filesystem::path& path);

// Removes the hidden files that an earlier run left beside path when it was killed in the
// middle of a write (the pattern of temporaryname, and the one older versions used), but only
// those older than this process. Returns how many it removed.
int removeleftovers(const std::filesystem::path& path);

} // namespace masuwaku
