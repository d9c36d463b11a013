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
    double dpi = 0;      // --export: device resolution, pen widths are pixels at it
    std::string printer; // --print: empty for the default printer
    int copies = 1;
    std::string datadir; // --data-dir: the lists' folder; empty to choose it as usual
    // --school-record, --title-record: the record of the list whose fields fill the lower or
    // middle section of the centre column; 0 for none.
    int schoolrecord = 0;
    int titlerecord = 0;
};

struct cliresult {
    bool ok = true;
    commandline command;
    std::string error; // one line naming the option and what it accepts
};

cliresult parsecommandline(const std::vector<std::string>& args);

std::string usage();

} // namespace masuwaku
