// Masuwaku: Japanese manuscript paper, drawn and printed to the millimetre, blank or with a
// composition written into its cells.

#include "base/utf8.h"
#include "cli.h"
#include "display.h"
#include "drawmodule.h"
#include "guimodule.h"
#include "output/setfiles.h"
#include "recordpick.h"
#include "texts/textfile.h"
#include "words/english.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// Every line the program says on standard error: one line, after the program's name.
void say(const std::string& line) {
    std::cerr << "masuwaku: " << line << "\n";
}

// The module of the windows and printing, or the one of drawing with Qt: beside the program in a
// build tree, in the library folder once installed.
void* loadmodule(const char* name, std::string* why) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path here = ec ? std::filesystem::path(".") : self.parent_path();
    for (const std::filesystem::path& place : {here / name, here / MASUWAKU_GUI_RELDIR / name}) {
        if (!std::filesystem::exists(place, ec)) {
            continue;
        }
        if (void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
        *why = ::dlerror();
        return nullptr;
    }
    *why = std::string("there is no ") + name + " beside the program or in " +
           (here / MASUWAKU_GUI_RELDIR).lexically_normal().string();
    return nullptr;
}

// what: the module's work in the message that says it cannot be loaded.
template <typename entry>
entry moduleentry(const char* module, const char* what, const char* name) {
    std::string why;
    void* loaded = loadmodule(module, &why);
    // A module of another build may hand over sheets of another shape: it is not called.
    if (loaded != nullptr) {
        const auto build =
            reinterpret_cast<const char* (*)()>(::dlsym(loaded, "masuwaku_guibuild"));
        const std::string theirs = build == nullptr ? "none" : build();
        if (theirs != masuwaku::guibuild) {
            why = std::string(module) + " is of build " + theirs + ", the program of build " +
                  masuwaku::guibuild;
            loaded = nullptr;
        }
    }
    if (loaded == nullptr) {
        say(std::string("cannot load ") + what + ": " + masuwaku::printable(why));
        return nullptr;
    }
    return reinterpret_cast<entry>(::dlsym(loaded, name));
}

// A text's code points as U+ numbers, for a terminal that shows no emoji.
std::string codepoints(std::string_view text) {
    std::string out;
    for (const std::string& point :
         masuwaku::splitcodepoints(text).value_or(std::vector<std::string>{})) {
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X",
                      static_cast<unsigned>(masuwaku::decodeutf8(point).cp));
        out += (out.empty() ? "" : " ") + std::string(number);
    }
    return out;
}

// Each character no installed face has, in one line, as the export or the print drew it.
void saymissing(const std::vector<std::string>& missing) {
    for (const std::string& text : missing) {
        say("no installed face has " + masuwaku::printable(text) + " (" + codepoints(text) +
            "): drawn as \u3013");
    }
}

template <typename entry> entry guientry(const char* name) {
    return moduleentry<entry>(masuwaku::guimodulename, "the windows and printing", name);
}

template <typename entry> entry drawentry(const char* name) {
    return moduleentry<entry>(masuwaku::drawmodulename, "the drawing", name);
}

int exportsheets(int argc, char** argv, const masuwaku::commandline& cmd,
                 const masuwaku::sheetset& sheets) {
    using namespace masuwaku;
    // The path's bytes as given: a name that is not UTF-8 names the same file.
    const std::filesystem::path path(cmd.exportpath);
    // An SVG names no face unless a character has a chosen form: it is drawn and written without
    // Qt. Anything else is drawn by Qt's painter, in its module.
    // An emoji too, to say whether the faces here have it.
    if (cmd.format == exportformat::svg && !choosesforms(sheets) && !hasemoji(sheets)) {
        const outcome<std::vector<std::string>> files =
            svgfiles(sheets, cmd.dpi, {}, cmd.correction);
        if (!files) {
            say(printable("cannot write " + path.string() + ": " + files.message()));
            return 1;
        }
        if (const outcome<void> written = writesetfiles(*files, path); !written) {
            say(printable(written.message()));
            return 1;
        }
        return 0;
    }
    const auto draw = drawentry<int (*)(int, char**, exportcall*)>("masuwaku_export");
    if (draw == nullptr) {
        return 1;
    }
    exportcall call{sheets, path, cmd.format, cmd.dpi, {}};
    call.correction = cmd.correction;
    const int status = draw(argc, argv, &call);
    if (status != 0) {
        say(printable(call.error));
    }
    saymissing(call.missing);
    return status;
}

// Scripted printing: the sheets of the options as one job, without the dialog.
int printsheets(int argc, char** argv, const masuwaku::commandline& cmd,
                const masuwaku::sheetset& sheets) {
    using namespace masuwaku;
    const auto print = guientry<int (*)(int, char**, printcall*)>("masuwaku_print");
    if (print == nullptr) {
        return 1;
    }
    printcall call{sheets, cmd.printer, cmd.copies, {}};
    call.correction = cmd.correction;
    const int status = print(argc, argv, &call);
    if (status != 0) {
        say("cannot print: " + printable(call.error));
    }
    saymissing(call.missing);
    return status;
}

int runwindows(int argc, char** argv, const std::filesystem::path& listfolder) {
    const auto windows = guientry<int (*)(int, char**, const char*)>("masuwaku_windows");
    return windows == nullptr ? 1 : windows(argc, argv, listfolder.c_str());
}

// The centre-column sections the options take from the lists, as the editor would show them.
// A list made by hand may hold control characters, which no cell can show and no SVG can hold:
// they are left out, and the user is told once.
bool fillfromlists(masuwaku::commandline& cmd, const std::filesystem::path& folder) {
    using namespace masuwaku;
    const auto fill = [&](const char* option, int n, textlist list, auto& cells) {
        if (n == 0) {
            return true;
        }
        const std::string file = list.file.string();
        const outcome<std::vector<std::string>> picked = pickrecord(std::move(list), n);
        if (!picked) {
            say(std::string(option) + " " + std::to_string(n) + ": " + printable(picked.message()));
            return false;
        }
        bool leftout = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            bool dropped = false;
            cells[i] = drawabletext(picked->at(i), &dropped);
            leftout = leftout || dropped;
        }
        if (leftout) {
            say(std::string(option) + " " + std::to_string(n) + ": record " + std::to_string(n) +
                " of " + printable(file) + " holds control characters, which the sheet leaves out");
        }
        return true;
    };
    return fill("--school-record", cmd.schoolrecord, koumeilistin(folder),
                cmd.settings.lowertext) &&
           fill("--title-record", cmd.titlerecord, daimeilistin(folder), cmd.settings.middletext);
}

// The sheets the command asks for, its files read; nothing when the input is bad, which has then
// been said in one line.
std::optional<masuwaku::documentresult> sheetsof(masuwaku::commandline& cmd) {
    using namespace masuwaku;
    if (!cmd.documentfile.empty()) {
        outcome<documentresult> made = sheetsfordocument(cmd);
        if (!cmd.documentnote.empty()) {
            say(cmd.documentnote);
        }
        if (!made) {
            say(made.message());
            return std::nullopt;
        }
        return std::move(made).value();
    }
    const auto read = [](const char* option,
                         const std::string& file) -> std::optional<std::string> {
        textread text = readtext(std::filesystem::path(file));
        if (!text.ok()) {
            say(std::string(option) + " " + printable(file) + ": " + printable(englishcause(text)));
            return std::nullopt;
        }
        return std::move(text.decoded.text);
    };
    std::string body;
    if (!cmd.textfile.empty()) {
        std::optional<std::string> text = read("--text", cmd.textfile);
        if (!text) {
            return std::nullopt;
        }
        body = std::move(*text);
        // Left out by the typesetting, and said.
        if (const controlcount controls = controlcharacters(body); controls.count > 0) {
            say("--text " + printable(cmd.textfile) + ": " + std::to_string(controls.count) +
                " control character" + (controls.count > 1 ? "s" : "") +
                " left out, the first on line " + std::to_string(controls.firstline));
        }
    }
    std::vector<rosterentry> roster;
    if (!cmd.rosterfile.empty()) {
        const std::optional<std::string> text = read("--roster", cmd.rosterfile);
        if (!text) {
            return std::nullopt;
        }
        outcome<std::vector<rosterentry>> names = rosterentries(*text, cmd.rostercolumn);
        if (!names) {
            say("--roster " + printable(cmd.rosterfile) + ": " + printable(names.message()));
            return std::nullopt;
        }
        roster = std::move(names).value();
    }
    outcome<documentresult> made = sheetsfor(cmd, body, roster);
    if (!made) {
        say(printable(made.message()));
        return std::nullopt;
    }
    for (const std::string& warning : setwarnings(*made)) {
        say(warning);
    }
    return std::move(made).value();
}

} // namespace

int main(int argc, char** argv) {
    using namespace masuwaku;
    // Under a file-size limit a write past it fails with EFBIG, which the file routine reports,
    // instead of the signal ending the program with nothing said.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cliresult parsed = parsecommandline(args);
    if (!parsed.ok()) {
        say(printable(parsed.message()));
        return 2;
    }
    commandline cmd = parsed.value();
    const bool windows = cmd.action == cliaction::windows;
    // Before anything else: a run that cannot show its windows touches no folder either.
    if (windows) {
        if (const std::string problem = displayproblem(); !problem.empty()) {
            say(printable(problem));
            return 1;
        }
    }
    // The lists' folder is chosen once, here, for the windows and the command line alike; a
    // sheet that needs no list leaves the folders alone, and so does a run without a display.
    std::filesystem::path listfolder;
    if (windows || !cmd.datadir.empty() || cmd.schoolrecord != 0 || cmd.titlerecord != 0) {
        const auto choose = drawentry<int (*)(datafoldercall*)>("masuwaku_listfolder");
        if (choose == nullptr) {
            return 1;
        }
        datafoldercall call{cmd.datadir.empty() ? std::nullopt
                                                : std::optional<std::filesystem::path>(cmd.datadir),
                            {},
                            {}};
        if (choose(&call) != 0) {
            say(printable(call.error));
            return 2;
        }
        listfolder = call.folder;
    }
    if (!fillfromlists(cmd, listfolder)) {
        return 2;
    }
    std::optional<documentresult> sheets;
    if (cmd.action == cliaction::exportsheet || cmd.action == cliaction::printsheet ||
        cmd.action == cliaction::count) {
        if (cmd.calibration) {
            sheets = documentresult{};
            sheets->pages = {calibrationpage(cmd.settings)};
        } else {
            sheets = sheetsof(cmd);
        }
        if (!sheets) {
            return 2;
        }
    }
    switch (cmd.action) {
    case cliaction::help:
        std::cout << usage();
        return 0;
    case cliaction::version:
        std::cout << "masuwaku " << MASUWAKU_VERSION << "\n";
        return 0;
    case cliaction::count:
        std::cout << countline(*sheets) << "\n";
        return 0;
    case cliaction::exportsheet:
    case cliaction::printsheet: {
        const int status = cmd.action == cliaction::exportsheet
                               ? exportsheets(argc, argv, cmd, sheets->pages)
                               : printsheets(argc, argv, cmd, sheets->pages);
        if (status == 0 && cmd.count) {
            std::cout << countline(*sheets) << "\n";
        }
        return status;
    }
    case cliaction::windows:
        return runwindows(argc, argv, listfolder);
    }
    return 0;
}
