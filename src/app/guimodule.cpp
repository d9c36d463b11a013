#include "guimodule.h"

#include "windows.h"

#include "output/fonts.h"
#include "output/printjob.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

namespace {

// Without XDG_RUNTIME_DIR (cron, ssh, su) Qt picks a private folder of its own and complains
// about it; pick the same folder quietly.
void quietruntimedir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QString dir =
        QDir::tempPath() + QStringLiteral("/runtime-%1").arg(static_cast<qulonglong>(getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
masuwaku_windows(int argc, char** argv, const std::filesystem::path* listfolder) {
    return masuwaku::runwindows(argc, argv, *listfolder);
}

extern "C" __attribute__((visibility("default"))) int masuwaku_print(int argc, char** argv,
                                                                     masuwaku::printcall* call) {
    using namespace masuwaku;
    // Fonts and the printer plugin need an application object, but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    quietruntimedir();
    QGuiApplication app(argc, argv);
    installfontsubstitutes();
    const unattendedprint request{QString::fromLocal8Bit(call->printer.c_str()), call->copies};
    if (const outcome<void> printed = printunattended(call->sheets, request); !printed) {
        call->error = printed.message();
        return 1;
    }
    return 0;
}
