#pragma once
// The command line: one sheet exported to a file or printed, or the windows when there are no
// arguments.

#include "render/exportformat.h"
#include "render/settings.h"

#include <string>
#include <vector>

namespace masuwaku {

enum class cliaction { windows, help, version, exportsheet, printsheet };

struct commandline {
    cliaction action = cliaction::windows;
    std::string exportpath; // the bytes as given: a file name need not be UTF-8
    exportformat format = exportformat::pdf;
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

// Text for the terminal: control characters (a newline, ESC) and bytes that are not UTF-8
// shown as \n or \xNN, so that an option's value cannot move the cursor or end the line.
std::string printable(std::string_view text);

} // namespace masuwaku
