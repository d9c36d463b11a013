#pragma once
// The command line: one sheet exported to a file or printed, or the windows when there are no
// arguments.

#include "render/settings.h"

#include <string>
#include <vector>

namespace masuwaku {

enum class cliaction { windows, help, version, exportsheet, printsheet };

struct commandline {
    cliaction action = cliaction::windows;
    std::string exportpath;
    sheetsettings settings;
    double dpi = 600;    // device resolution: pen widths are pixels at it
    std::string printer; // --print: empty for the default printer
    int copies = 1;
};

struct cliresult {
    bool ok = true;
    commandline command;
    std::string error; // one line naming the option and what it accepts
};

cliresult parsecommandline(const std::vector<std::string>& args);

std::string usage();

} // namespace masuwaku
