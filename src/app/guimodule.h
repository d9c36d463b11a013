#pragma once
// The windows and printing live in a module of their own, loaded only when they are wanted: an
// export or --help starts without Qt's widgets, its printing support and the printing system.

#include "document/sheetset.h"
#include "sheets/correction.h"

#include <filesystem>
#include <string>
#include <vector>

namespace masuwaku {

// What a scripted print hands over, and the one line that says why it failed.
struct printcall {
    sheetset sheets;
    std::string printer; // empty: the default printer
    int copies = 1;
    std::string error;
    printcorrection correction = {};       // --correction
    std::vector<std::string> missing = {}; // cells no installed face can draw, each once
};

inline constexpr const char* guimodulename = "masuwaku-gui.so";

// The build a module is of: the program's version and the shape of what crosses into it (raise
// the number when printcall or an entry point's arguments change). The program loads only a
// module that says the same as it; both take the sheets' types from the same shared core libraries.
#define MASUWAKU_GUI_INTERFACE "4"
inline constexpr const char* guibuild = MASUWAKU_VERSION "/" MASUWAKU_GUI_INTERFACE;

} // namespace masuwaku

extern "C" {
// The build the module is of: masuwaku::guibuild as it was compiled into the module.
const char* masuwaku_guibuild();
// The windows, from the splash to the end; listfolder is the lists' folder as bytes. Returns the
// exit status.
int masuwaku_windows(int argc, char** argv, const char* listfolder);
// Prints the sheets as one job without a dialog; returns the exit status, with call->error set.
int masuwaku_print(int argc, char** argv, masuwaku::printcall* call);
}
