#pragma once
// Refuses a second running copy of the program for the same user. The lock file names the
// process that holds it, so a copy that crashed does not lock the user out.

#include <QLockFile>
#include <QString>

namespace masuwaku {

class singlecopy {
public:
    // The lock lives in folder, created when missing. An empty folder checks nothing.
    explicit singlecopy(const QString& folder);

    // True when no other copy runs; the lock is then ours until this object goes.
    // A folder we cannot write to says nothing about other copies, so it does not refuse.
    bool acquire();

    QString path() const { return file; }

    // The user's own runtime folder.
    static QString userfolder();

private:
    QString folder;
    QString file;
    QLockFile lock;
};

} // namespace masuwaku
