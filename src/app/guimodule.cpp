/*
 * Exports the module's three C entry points with default visibility so the program can find them
 * by name: the build string the program compares with its own, the windows run, and a print
 * without a dialog that reports back through the printcall it is handed.
 */
#include "guimodule.h"

#include "windows.h"

#include "output/emojiface.h"
#include "output/printjob.h"
#include "output/qtsetup.h"

extern "C" __attribute__((visibility("default"))) const char* masuwaku_guibuild() {
    return masuwaku::guibuild;
}

extern "C" __attribute__((visibility("default"))) int masuwaku_windows(int argc, char** argv,
                                                                       const char* listfolder) {
    return masuwaku::runwindows(argc, argv, std::filesystem::path(listfolder));
}

extern "C" __attribute__((visibility("default"))) int masuwaku_print(int argc, char** argv,
                                                                     masuwaku::printcall* call) {
    using namespace masuwaku;
    // Fonts and the printer plugin need an application object, but no display.
    const std::unique_ptr<QGuiApplication> app = headlessapplication(argc, argv);
    const unattendedprint request{QString::fromLocal8Bit(call->printer.c_str()), call->copies,
                                  call->correction};
    // On failure only call->error is set and 1 is returned; call->missing is filled only after a
    // successful print.
    if (const outcome<void> printed = printunattended(call->sheets, request); !printed) {
        call->error = printed.message();
        return 1;
    }
    call->missing = missingcharacters(call->sheets);
    return 0;
}
