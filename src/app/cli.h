#pragma once
// The command line: sheets exported to files or printed, or the windows when there are no
// arguments. A composition (--text, --heading, --name) is written into the grid, over as many
// numbered sheets as it takes, once for every name of a class roster.

#include "base/outcome.h"
#include "base/settings.h"
#include "document/documentservice.h"
#include "document/roster.h"
#include "document/sheetset.h"
#include "sheets/correction.h"
#include "sheets/exportformat.h"
#include "typeset/schoolrules.h"

#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

enum class cliaction { windows, help, version, exportsheet, printsheet, count };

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

    std::string textfile;   // --text: the body's file, "-" for standard input; empty for none
    std::string heading;    // --heading
    std::string classname;  // --class: before the name of every set
    std::string name;       // --name
    std::string rosterfile; // --roster: one set per name in the file
    int rostercolumn = 0;   // --roster-column: the names' column, from 1; 0 to find it
    int sheets = 0;         // --sheets: at least this many sheets a set; 0 when not given
    int firstnumber = 0;    // --number; 0 when not given
    bool nonumber = false;  // --no-number
    bool count = false;     // --count: the counts told, after the export or print if any
    schoolrules rules;      // --rule KEY=VALUE, each
    typeface face = typeface::mincho; // --face
    practicesheet practice;           // --practice
    bool calibration = false;         // --calibration: the calibration sheet of the layout
    printcorrection correction = {};  // --correction: the printer's, on every sheet
    // --document: a document the windows saved, which holds the sheet and the composition.
    std::string documentfile;
    // Set when the document is read: what of its text no sheet prints and was left out, said
    // in one line; empty when nothing was.
    std::string documentnote;
};

// The command, or one line naming the option and what it accepts.
using cliresult = outcome<commandline>;

cliresult parsecommandline(const std::vector<std::string>& args);

// The names of a roster's text (rosterlines). The message of a failure says what is wrong with
// the file, without its name.
outcome<std::vector<rosterentry>> rosterentries(std::string_view text, int column = 0);

// The sheets of the command, with the body and the roster read from their files. The message of
// a failure is one line that names the option or the file.
outcome<documentresult> sheetsfor(const commandline& command, const std::string& body,
                                  const std::vector<rosterentry>& roster);

// What is said on stderr about sheets that were made, each line once: a character cut short.
std::vector<std::string> setwarnings(const documentresult& sheets);

// The sheets of the document file of --document, its settings put into the command. The message
// of a failure is one line that names the file.
outcome<documentresult> sheetsfordocument(commandline& command);

// What --count prints: "N sheets, M lines, K characters".
std::string countline(std::size_t sheets, int lines, int characters);
template <typename made> std::string countline(const made& sheets) {
    return countline(sheets.pages.size(), sheets.lines, sheets.characters);
}

std::string usage();

// Text for the terminal: control characters (a newline, ESC) and bytes that are not UTF-8
// shown as \n or \xNN, so that an option's value cannot move the cursor or end the line.
std::string printable(std::string_view text);

} // namespace masuwaku
