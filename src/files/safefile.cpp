#include "safefile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace masuwaku {

namespace {

// Leftovers are recognised by age: anything older than this run was not written by it.
const std::int64_t processstart = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();

constexpr std::string_view ourmark = ".masuwaku-";

class descriptor {
public:
    explicit descriptor(int fd = -1) : fd(fd) {}
    ~descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;

    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    void reset(int other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = other;
    }
    // The result of close() counts: on some file systems it is where a write error shows.
    bool close() {
        const int r = ::close(fd);
        fd = -1;
        return r == 0;
    }

private:
    int fd;
};

filestatus fail(fileproblem problem, int errnum = 0) {
    return {problem, errnum, 0};
}

filestatus systemfail() {
    return fail(fileproblem::system, errno);
}

std::int64_t mtimeof(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// What stands at a path, with links followed to the file they name.
struct place {
    filestatus status;
    std::filesystem::path target; // the path to write: the link's target when path is a link
    bool exists = false;
    struct stat st {};
};

place locate(const std::filesystem::path& path) {
    place p;
    p.target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0) {
        if (errno != ENOENT) {
            p.status = systemfail();
        }
        return p;
    }
    if (S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            p.status = errno == ENOENT ? fail(fileproblem::danglinglink) : systemfail();
            return p;
        }
        p.target = real;
        std::free(real);
    }
    if (::stat(p.target.c_str(), &p.st) != 0) {
        p.status = errno == ENOENT ? fail(fileproblem::danglinglink) : systemfail();
        return p;
    }
    if (!S_ISREG(p.st.st_mode)) {
        p.status = fail(fileproblem::notregular);
        return p;
    }
    p.exists = true;
    return p;
}

bool writeall(int fd, std::string_view bytes, off_t offset = -1) {
    while (!bytes.empty()) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                     : ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (offset >= 0) {
            offset += n;
        }
    }
    return true;
}

// fsync is refused by some file systems that have nothing to sync; that is no failure.
bool synced(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

std::string randomsuffix() {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 rng{std::random_device{}() ^ static_cast<std::uint64_t>(processstart) ^
                               static_cast<std::uint64_t>(::getpid())};
    std::string s(6, 'X');
    for (char& c : s) {
        c = alphabet[rng() % (sizeof alphabet - 1)];
    }
    return s;
}

std::filesystem::path folderof(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A new file on its way: opened in the target's folder, named only when it is complete where
// the kernel allows (a kill before that leaves nothing behind).
class newfile {
public:
    explicit newfile(std::filesystem::path target) : target(std::move(target)) {}
    ~newfile() {
        if (!name.empty()) {
            ::unlink(name.c_str());
        }
    }
    newfile(const newfile&) = delete;
    newfile& operator=(const newfile&) = delete;

    filestatus create(mode_t mode) {
        const std::filesystem::path folder = folderof(target);
        fd.reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd.valid()) {
            unnamed = true;
            return {};
        }
        if (errno == EACCES || errno == EPERM) {
            return fail(fileproblem::foldernotwritable, errno);
        }
        // No folder at all: said as such, not as whatever the named file's attempt meets.
        if (errno == ENOENT || errno == ENOTDIR) {
            return fail(fileproblem::system, errno);
        }
        return createnamed(mode);
    }

    int get() const { return fd.get(); }

    // Gives the file its hidden name, so that it survives the close.
    filestatus link() {
        if (!unnamed) {
            return {};
        }
        const std::string proc = "/proc/self/fd/" + std::to_string(fd.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = temporaryname(target);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                name = std::move(candidate);
                unnamed = false;
                return {};
            }
            if (errno != EEXIST) {
                return systemfail();
            }
        }
        return fail(fileproblem::system, EEXIST);
    }

    bool canlink() const { return !unnamed || ::access("/proc/self/fd", X_OK) == 0; }

    bool close() { return fd.close(); }

    // Puts the file in the target's place; afterwards there is nothing to clean up.
    filestatus commit() {
        if (const filestatus linked = link(); !linked) {
            return linked;
        }
        if (::rename(name.c_str(), target.c_str()) != 0) {
            return systemfail();
        }
        name.clear();
        return {};
    }

    // Keeps the named copy: the caller has made it the file.
    void release() { name.clear(); }
    const std::string& named() const { return name; }

private:
    filestatus createnamed(mode_t mode) {
        name = temporaryname(target);
        fd.reset(::mkostemp(name.data(), O_CLOEXEC));
        if (!fd.valid()) {
            const int err = errno;
            name.clear();
            return err == EACCES || err == EPERM ? fail(fileproblem::foldernotwritable, err)
                                                 : fail(fileproblem::system, err);
        }
        (void)::fchmod(fd.get(), mode);
        return {};
    }

    std::filesystem::path target;
    descriptor fd;
    bool unnamed = false;
    std::string name;
};

mode_t newfilemode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes into the old file itself, so that it keeps its owner and group.
filestatus writeinplace(const place& p, std::string_view bytes) {
    descriptor fd(::open(p.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) {
        return errno == EACCES || errno == EPERM ? fail(fileproblem::notwritable, errno)
                                                 : systemfail();
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return systemfail();
    }
    if (!S_ISREG(st.st_mode) || st.st_ino != p.st.st_ino || st.st_dev != p.st.st_dev) {
        return fail(fileproblem::changed);
    }
    if (!writeall(fd.get(), bytes, 0) ||
        ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || !synced(fd.get())) {
        return systemfail();
    }
    if (!fd.close()) {
        return systemfail();
    }
    return {};
}

filestamp stampof(const struct stat& st, std::string_view bytes) {
    return {true, static_cast<std::uint64_t>(st.st_size), mtimeof(st), contenthash(bytes)};
}

// The file as it stands now, read in full to hash it.
filestamp currentstamp(const std::filesystem::path& path, std::uint64_t limit) {
    const filecontent now = readregularfile(path, limit);
    if (now.status.problem == fileproblem::missing) {
        return {};
    }
    if (!now.status) {
        // Unreadable or grown past the limit: certainly not what was read.
        return {true, UINT64_MAX, 0, 0};
    }
    return now.stamp;
}

// An existing file the user may not write is refused before any new file is made.
filestatus writepermission(const place& p) {
    if (p.exists && ::faccessat(AT_FDCWD, p.target.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno == EACCES || errno == EPERM ? fail(fileproblem::notwritable, errno)
                                                 : systemfail();
    }
    return {};
}

bool isalnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ".daimei.csv.masuwaku-AbC123", or the older ".daimei.csv.AbC123" that plain mkstemp made.
// An older name of six lower-case letters could be a person's own ".daimei.csv.backup".
bool isleftovername(std::string_view entry, std::string_view file) {
    if (entry.size() < file.size() + 8 || entry[0] != '.' || entry.substr(1, file.size()) != file ||
        entry[file.size() + 1] != '.') {
        return false;
    }
    std::string_view rest = entry.substr(file.size() + 1);
    bool older = true;
    if (rest.starts_with(ourmark)) {
        rest.remove_prefix(ourmark.size());
        older = false;
    } else {
        rest.remove_prefix(1);
    }
    if (rest.size() != 6) {
        return false;
    }
    bool lowerletters = true;
    for (char c : rest) {
        if (!isalnum(c)) {
            return false;
        }
        lowerletters = lowerletters && c >= 'a' && c <= 'z';
    }
    return !(older && lowerletters);
}

} // namespace

std::uint64_t contenthash(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return h;
}

filecontent readregularfile(const std::filesystem::path& path, std::uint64_t maxbytes) {
    filecontent out;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        struct stat lst {};
        if (errno == ENOENT) {
            out.status = ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)
                             ? fail(fileproblem::danglinglink)
                             : fail(fileproblem::missing);
        } else {
            out.status = systemfail();
        }
        return out;
    }
    // Asked before opening: opening a FIFO would wait for a writer, a device may act on it.
    if (!S_ISREG(st.st_mode)) {
        out.status = fail(fileproblem::notregular);
        return out;
    }
    descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        out.status = errno == ENOENT ? fail(fileproblem::missing) : systemfail();
        return out;
    }
    if (::fstat(fd.get(), &st) != 0) {
        out.status = systemfail();
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = fail(fileproblem::notregular);
        return out;
    }
    const auto toolarge = [&] {
        out.bytes.clear();
        out.status = {fileproblem::toolarge, EFBIG, maxbytes};
        return out;
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxbytes) {
        return toolarge();
    }
    out.bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n > 0) {
            out.bytes.append(buffer.data(), static_cast<std::size_t>(n));
            if (out.bytes.size() > maxbytes) {
                return toolarge();
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            out.status = systemfail();
            return out;
        }
    }
    out.stamp = stampof(st, out.bytes);
    out.stamp.size = out.bytes.size();
    return out;
}

std::string temporaryname(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    return (folderof(path) / ("." + name.string() + std::string(ourmark) + randomsuffix()))
        .string();
}

int removeleftovers(const std::filesystem::path& path) {
    const std::filesystem::path folder = folderof(path);
    const std::string file = path.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isleftovername(entry->d_name, file)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && mtimeof(st) < processstart &&
            ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

void syncfolder(const std::filesystem::path& path) {
    descriptor dir(::open(folderof(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        (void)::fsync(dir.get());
    }
}

filestatus writablepath(const std::filesystem::path& path) {
    const place p = locate(path);
    if (!p.status) {
        return p.status;
    }
    struct stat folder {};
    if (::stat(folderof(p.target).c_str(), &folder) != 0) {
        return systemfail();
    }
    if (!S_ISDIR(folder.st_mode)) {
        return fail(fileproblem::system, ENOTDIR);
    }
    return writepermission(p);
}

writeoutcome writeregularfile(const std::filesystem::path& path, std::string_view bytes,
                              const std::optional<filestamp>& expect, foldersync folder) {
    writeoutcome out;
    const place p = locate(path);
    if (!p.status) {
        out.status = p.status;
        return out;
    }
    if (expect) {
        const std::uint64_t limit = expect->size + 1024 * 1024;
        if (currentstamp(p.target, limit) != *expect) {
            out.status = fail(fileproblem::changed);
            return out;
        }
    }
    if (const filestatus allowed = writepermission(p); !allowed) {
        out.status = allowed;
        return out;
    }
    removeleftovers(p.target);

    const mode_t mode = p.exists ? (p.st.st_mode & 07777) : newfilemode();
    newfile temp(p.target);
    if (const filestatus made = temp.create(mode); !made) {
        out.status = made;
        return out;
    }
    // Some file systems (FAT on a USB stick) have no modes or owners to set: no failure.
    (void)::fchmod(temp.get(), mode);
    bool inplace = false;
    if (p.exists) {
        struct stat mine {};
        if (::fstat(temp.get(), &mine) == 0 &&
            (mine.st_uid != p.st.st_uid || mine.st_gid != p.st.st_gid) &&
            ::fchown(temp.get(), p.st.st_uid, p.st.st_gid) != 0) {
            inplace = true;
        }
    }
    if (!temp.canlink()) {
        inplace = false; // no way to keep a copy beside it: replace by rename after all
    }
    struct stat written {};
    if (!writeall(temp.get(), bytes) || !synced(temp.get()) || ::fstat(temp.get(), &written) != 0) {
        out.status = systemfail();
        return out;
    }
    if (static_cast<std::uint64_t>(written.st_size) != bytes.size()) {
        out.status = fail(fileproblem::system, EIO);
        return out;
    }
    if (inplace) {
        if (const filestatus linked = temp.link(); !linked) {
            out.status = linked;
            return out;
        }
        if (!temp.close()) {
            out.status = systemfail();
            return out;
        }
        if (const filestatus wrote = writeinplace(p, bytes); !wrote) {
            // The old file may be half written now: the complete copy takes its place.
            if (wrote.problem == fileproblem::system &&
                ::rename(temp.named().c_str(), p.target.c_str()) == 0) {
                temp.release();
            }
            out.status = wrote;
            return out;
        }
        out.inplace = true;
    } else {
        // The file is complete; only now does it get a name and the target's place.
        if (const filestatus committed = temp.commit(); !committed) {
            out.status = committed;
            return out;
        }
        if (!temp.close()) {
            out.status = systemfail();
            return out;
        }
    }
    if (folder == foldersync::now) {
        syncfolder(p.target);
    }
    struct stat now {};
    if (::stat(p.target.c_str(), &now) == 0) {
        out.stamp = stampof(now, bytes);
    }
    return out;
}

} // namespace masuwaku
