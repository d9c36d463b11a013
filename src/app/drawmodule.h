#pragma once
// Drawing with Qt's painter (PDF, PNG, and an SVG that names the faces of chosen glyph forms) and
// the lists' folder live in a module of their own, loaded only when they are wanted: --help,
// --version, --count and a plain SVG export start without any Qt library.

#include "document/sheetset.h"
#include "guimodule.h"
#include "sheets/exportformat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace masuwaku {

// What an export hands over, and the one line that says why it failed.
struct exportcall {
    const sheetset& sheets;
    std::filesystem::path path;
    exportformat format;
    double dpi;
    std::string error;
    std::vector<std::string> missing = {}; // cells no installed face can draw, each once
    printcorrection correction = {};       // --correction
};

// The lists' folder a run asks for: given, the folder named on the command line; folder, the one
// chosen, or error, why none could be.
struct datafoldercall {
    std::optional<std::filesystem::path> given;
    std::filesystem::path folder;
    std::string error;
};

inline constexpr const char* drawmodulename = "masuwaku-draw.so";

} // namespace masuwaku

extern "C" {
// The module says its build through masuwaku_guibuild, as the windows' module does.
// Writes the sheets to call->path; returns the exit status, with call->error set.
int masuwaku_export(int argc, char** argv, masuwaku::exportcall* call);
// Chooses the lists' folder, giving a fresh one its starter lists; returns 0 when one was chosen.
int masuwaku_listfolder(masuwaku::datafoldercall* call);
}
