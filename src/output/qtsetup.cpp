/*
 * Prepares the environment before Qt starts: a private runtime folder when XDG_RUNTIME_DIR is
 * unset, and the offscreen platform unless one is already named.
 */
#include "qtsetup.h"

#include "fonts.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace masuwaku {

void quietruntimedir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QString dir =
        QDir::tempPath() + QStringLiteral("/runtime-%1").arg(static_cast<qulonglong>(getuid()));
    QDir().mkpath(dir);
    // Owner-only permissions, and the variable is set only after the folder exists.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
}

std::unique_ptr<QGuiApplication> headlessapplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    quietruntimedir();
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    installfontsubstitutes();
    return app;
}

} // namespace masuwaku
