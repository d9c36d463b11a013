/*
 * Reads a file whole through a POSIX descriptor, and replaces a file by writing a temporary one in
 * the same folder and renaming it over the target. The temporary file gets the target's
 * permissions, or those the umask gives a new file. The steps run in order: write, fsync, close,
 * rename; on any failure the temporary file is unlinked.
 */
#include "wholefile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace masuwaku {

namespace {

// Owns one descriptor and closes it on destruction; close() sets it to -1 so the destructor never
// closes it twice.
class descriptor {
public:
    explicit descriptor(int fd) : fd(fd) {}
    ~descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;

    int get() const { return fd; }
    bool close() {
        const int r = ::close(fd);
        fd = -1;
        return r == 0;
    }

private:
    int fd;
};

bool writeall(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than given; the loop sends the rest, and a result of 0 fails
        // rather than spinning.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The permissions the list has, or those a new file would get.
mode_t modefor(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    // The umask can only be read by setting it, so it is restored at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

filebytes readwhole(const std::filesystem::path& path) {
    filebytes result;
    descriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // A directory opens read-only, so fstat rejects it here; opened stays false.
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return result;
    }
    result.opened = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n > 0) {
            result.bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            result.complete = true;
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    return result;
}

bool replacewhole(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path target = path;
    std::error_code ec;
    // A list that is a link to another place is replaced in that place.
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path real = std::filesystem::canonical(target, ec);
        if (!ec) {
            target = real;
        }
    }
    // Same folder, so rename stays on one file system; mkstemp writes over the XXXXXX in place.
    std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    descriptor out(::mkstemp(temp.data()));
    if (out.get() < 0) {
        return false;
    }
    // Some file systems (FAT on a USB stick) have no permissions to set; that is no failure.
    (void)::fchmod(out.get(), modefor(target));
    bool ok = writeall(out.get(), bytes);
    // EINVAL means the descriptor cannot be synced, which counts as success.
    ok = ok && (::fsync(out.get()) == 0 || errno == EINVAL);
    // close runs first even after a failure, so the descriptor is released and a close error is
    // still counted.
    ok = out.close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

} // namespace masuwaku
