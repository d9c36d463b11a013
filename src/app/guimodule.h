#pragma once
// The windows and printing live in a module of their own, loaded only when they are wanted: an
// export or --help starts without Qt's widgets, its printing support and the printing system.

#include "render/sheetset.h"

#include <filesystem>
#include <string>

namespace masuwaku {

// What a scripted print hands over, and the one line that says why it failed.
struct printcall {
    sheetset sheets;
    std::string printer; // empty: the default printer
    int copies = 1;
    std::string error;
};

inline constexpr const char* guimodulename = "masuwaku-gui.so";

} // namespace masuwaku

extern "C" {
// The windows, from the splash to the end; returns the exit status.
int masuwaku_windows(int argc, char** argv, const std::filesystem::path* listfolder);
// Prints the sheets as one job without a dialog; returns the exit status, with call->error set.
int masuwaku_print(int argc, char** argv, masuwaku::printcall* call);
}
