#include "singlecopy.h"

#include <QDir>
#include <QStandardPaths>

namespace masuwaku {

namespace {

QString lockpath(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/masuwaku.lock");
}

} // namespace

singlecopy::singlecopy(const QString& folder) : folder(folder), file(lockpath(folder)), lock(file) {
    // A lock is stale only when its process is gone, however long the holder has run.
    lock.setStaleLockTime(0);
}

bool singlecopy::acquire() {
    if (folder.isEmpty()) {
        return true;
    }
    QDir().mkpath(folder);
    if (lock.tryLock(0)) {
        return true;
    }
    return lock.error() != QLockFile::LockFailedError;
}

QString singlecopy::userfolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace masuwaku
