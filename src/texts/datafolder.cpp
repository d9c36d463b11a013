/*
 * Picks the folder that holds the two lists and fills a new one with starter lists.
 * choosedatafolder tries three places in order: a folder named on the command line, which must
 * exist; the program's own folder, only when it already holds a list; and the user's data folder,
 * which is created. The starter lists are copied from the program's resources under ":/lists/".
 * They are written only when holdslists finds neither name in the folder.
 */
#include "datafolder.h"

#include "files/safefile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <system_error>

namespace masuwaku {

namespace {

const char* const listnames[] = {"koumei.csv", "daimei.csv"};

std::filesystem::path stdpath(const QString& path) {
    // QFile::encodeName gives the name in the file system's own 8-bit encoding, so the path
    // reaches std::filesystem as the same bytes Qt would use.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool isfolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace

// Anything under a list's name counts, a link to nowhere included: that is a place where the
// user put something, never a place for a starter list.
bool holdslists(const std::filesystem::path& folder) {
    for (const char* name : listnames) {
        std::error_code ec;
        // symlink_status does not follow a link, so a link whose target is gone still counts as
        // something present.
        if (std::filesystem::symlink_status(folder / name, ec).type() !=
            std::filesystem::file_type::not_found) {
            return true;
        }
    }
    return false;
}

std::string starterlist(const std::string& name) {
    QFile in(QStringLiteral(":/lists/") + QString::fromStdString(name));
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    return in.readAll().toStdString();
}

bool putstarterlists(const std::filesystem::path& folder) {
    if (holdslists(folder)) {
        return false;
    }
    bool ok = true;
    for (const char* name : listnames) {
        // The write comes before "&& ok", so a failed first file does not skip writing the second.
        ok = static_cast<bool>(writeregularfile(folder / name, starterlist(name)).status) && ok;
    }
    return ok;
}

outcome<datafolder> choosedatafolder(const std::optional<std::filesystem::path>& given,
                                     const std::filesystem::path& programdir,
                                     const std::filesystem::path& userdir) {
    datafolder chosen;
    if (given) {
        if (!isfolder(*given)) {
            return failure{"--data-dir accepts an existing folder, not '" + given->string() + "'"};
        }
        chosen.folder = *given;
    } else if (!programdir.empty() && holdslists(programdir)) {
        chosen.folder = programdir;
        // Returns before seeding: this folder already holds a list, and a missing second list is
        // left missing.
        return chosen;
    } else {
        chosen.folder = userdir;
        std::error_code ec;
        std::filesystem::create_directories(userdir, ec);
    }
    // A fresh folder gets the starter lists, so that Open finds a file from the first day.
    if (!holdslists(chosen.folder)) {
        chosen.seeded = putstarterlists(chosen.folder);
    }
    return chosen;
}

outcome<datafolder> choosedatafolder(const std::optional<std::filesystem::path>& given) {
    return choosedatafolder(given, programfolder(), userdatafolder());
}

std::filesystem::path programfolder() {
    if (QCoreApplication::instance() != nullptr) {
        return stdpath(QCoreApplication::applicationDirPath());
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path here makes choosedatafolder fall through to the user's folder.
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path userdatafolder() {
    return stdpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) /
           "masuwaku";
}

} // namespace masuwaku
