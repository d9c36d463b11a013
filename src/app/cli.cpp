/*
 * Turns command-line words into a commandline record, reads a saved document into sheets, and
 * writes the text of --help, version-free usage and the counting line. parse does the reading. It
 * gathers every word into a map and then checks, in a fixed order, the options that rule others
 * out, the action, the sheet's settings and the composition, throwing badinput at the first fault.
 * parsecommandline turns that into a failure. requestof builds the service's request from the
 * record both for the early checkfields and for sheetsfor, which adds the files' text later.
 * problemline and sheetsfordocument turn the service's inputproblem back into messages that name
 * the options or the document's parts.
 */
#include "cli.h"

#include "base/utf8.h"
#include "document/documentservice.h"
#include "options/optiontable.h"
#include "options/optionwords.h"
#include "panel/documentfile.h"
#include "sheets/exportformat.h"
#include "sheets/sheetgeometry.h"
#include "typeset/cellgroups.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace masuwaku {

namespace {

// Carries the whole message shown to the user; every check inside parse throws it, and only
// parsecommandline catches it.
struct badinput {
    std::string message;
};

// Accepts only text that std::from_chars consumes to its last character: "12a" fails on the end
// pointer, "+5" and " 5" fail to parse, and a value beyond int fails with result_out_of_range.
std::optional<int> wholenumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// For example, a range of 1 to 9 gives "a whole number from 1 to 9".
std::string rangetext(numberrange range) {
    return "a whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

// These "--key" strings are also the keys of parse's map of given options, so option(id) finds
// exactly what the user typed.
std::string optionname(const optionentry& entry) {
    return "--" + std::string(entry.key);
}

// A number of the option's range.
int numberin(const optionentry& entry, const std::string& text) {
    // Both a non-number and a number outside the range get the same message; with a range of 1 to
    // 3, "4" and "x" are each refused as "accepts a whole number from 1 to 3, not '…'".
    const std::optional<int> value = wholenumber(text);
    if (!value || !entry.range.holds(*value)) {
        throw badinput{optionname(entry) + " accepts " + rangetext(entry.range) + ", not '" + text +
                       "'"};
    }
    return *value;
}

// One of the option's words, as the value it stands for.
template <typename T, std::size_t n>
T choice(const optionentry& entry, const std::string& text, const optionword<T> (&words)[n]) {
    // The position that wordindex finds is read from words without a bounds check. words must
    // therefore list the values in the same order as the entry's own words, and hold at least as
    // many.
    const std::optional<int> at = entry.wordindex(text);
    if (!at) {
        throw badinput{optionname(entry) + " accepts " + entry.valueform() + ", not '" + text +
                       "'"};
    }
    return words[*at].value;
}

// What no cell can show and no SVG can hold, as an option's value.
std::string badtext(const std::string& option, const inputproblem& problem) {
    // Only notutf8 gets its own wording; any other problem passed in is reported as control
    // characters.
    return problem.code == problemcode::notutf8
               ? option + " accepts UTF-8 text, and this is not"
               : option + " accepts printable text, not control characters";
}

// UTF-8 without control characters, split into its code points.
std::vector<std::string> printabletext(const std::string& option, const std::string& text) {
    // A returned problem tests true, so any fault in the text stops here, before it is split.
    if (const inputproblem p = checktext(documentfield::none, text)) {
        throw badinput{badtext(option, p)};
    }
    // The split is dereferenced without a check, relying on checktext having accepted the text as
    // UTF-8.
    return std::move(*splitcodepoints(text));
}

// The centre column's cells of a text, one character each from the top, as many as the option
// takes at most.
template <std::size_t n>
std::array<std::string, n> cellsof(const optionentry& entry, const std::string& text) {
    // A zero-sized array could hold no character, so such a use does not compile.
    static_assert(n > 0);
    const auto chars = printabletext(optionname(entry), text);
    // The limit is the smaller of the entry's range.high and n. With n of 4, five characters are
    // refused, though the message names only range.high.
    const auto most = static_cast<std::size_t>(entry.range.high);
    if (chars.size() > most || chars.size() > n) {
        throw badinput{optionname(entry) + " accepts at most " + std::to_string(most) +
                       " characters, not " + std::to_string(chars.size())};
    }
    // Value-initialised, so cells past the text stay empty strings: two characters fill the top
    // two of four cells.
    std::array<std::string, n> cells{};
    std::copy(chars.begin(), chars.end(), cells.begin());
    return cells;
}

// Only '/' counts as a separator. "out/Sheet.PDF" gives "pdf", "v1.0/sheet" gives "" because its
// dot lies before the last slash, and "sheet." gives "". Each byte is passed to tolower as
// unsigned char so that bytes above 0x7f are valid arguments.
std::string lowercaseextension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return ext;
}

// The option a command-line word names ("--cell"); nullptr for none.
const optionentry* commandoption(const std::string& word) {
    // Words without the "--" prefix, such as "-x" or a stray value, get nullptr, which parse
    // reports as an unknown option.
    return word.starts_with("--") ? optionnamed(std::string_view(word).substr(2)) : nullptr;
}

// One --rule KEY=VALUE into the rules.
void readcommandrule(const std::string& keyvalue, schoolrules& rules) {
    // readrule stores a good rule in rules itself; this function only turns its problem into a
    // message.
    const inputproblem read = readrule(keyvalue, rules);
    const auto listed = [](const std::vector<std::string_view>& names) {
        std::string out;
        for (const std::string_view name : names) {
            out += (out.empty() ? "" : "|") + std::string(name);
        }
        return out;
    };
    // The keys are gathered for the unknown-key message, and the same pass finds the choice whose
    // values a wrong value should list, joined like "a|b|c".
    std::vector<std::string_view> keys;
    for (const rulechoice& choice : rulechoices()) {
        keys.push_back(choice.key);
        if (read.code == problemcode::rulevalue && choice.key == read.key) {
            throw badinput{"--rule " + read.key + " accepts " + listed(choice.values) + ", not '" +
                           read.value + "'"};
        }
    }
    // The form check comes after the loop because the loop throws only for the rulevalue code and
    // leaves the other codes for here.
    if (read.code == problemcode::ruleform) {
        throw badinput{"--rule accepts KEY=VALUE, not '" + read.value + "'"};
    }
    if (read.code == problemcode::rulekey) {
        throw badinput{"--rule has no key '" + read.key + "'; the keys are " + listed(keys)};
    }
}

// The limit comes from the sheet, so the same text can fit one layout and be refused on another.
std::string toolong(const std::string& what, int limit, int given) {
    return what + " accepts at most " + std::to_string(limit) + " characters on this sheet, not " +
           std::to_string(given);
}

// What is wrong with the markup of a reading.
std::string rubywhat(rubyerror error) {
    // rubyerror::none, and any value not listed, falls through to the general sentence below.
    switch (error) {
    case rubyerror::unclosed:
        return "a reading opened with 《 has no 》 to close it";
    case rubyerror::emptyreading:
        return "the reading in 《》 is empty";
    case rubyerror::longbase:
        return "a reading stands over more than " + std::to_string(maxbaselength) + " characters";
    case rubyerror::none:
        break;
    }
    return "the markup of a reading is wrong";
}

// The options that make the name line, as a message names them.
std::string nameoptions(const commandline& cmd) {
    // The name line is built from the class and the name together. The message names only the
    // options given: class empty gives "--name" (even if the name is empty too), class alone gives
    // "--class", and both give "--class with --name".
    if (cmd.classname.empty()) {
        return "--name";
    }
    return cmd.name.empty() ? "--class" : "--class with --name";
}

// The request of the command, without its files.
documentrequest requestof(const commandline& command) {
    // The files' contents are not read yet. The empty slot in text and the unset roster stay empty
    // here, so checkfields measures only what was typed, and sheetsfor fills in the files.
    documentrequest request;
    request.settings = command.settings;
    request.text = {command.heading, command.classname, command.name,    {},
                    command.rules,   command.face,      command.practice};
    request.sheets = command.sheets;
    // Any source of a composition counts, so "--roster r.csv" alone numbers its sets. A sheet made
    // with only sheet options, such as --cell, stays unnumbered.
    const bool document = !command.textfile.empty() || !command.heading.empty() ||
                          !command.classname.empty() || !command.name.empty() ||
                          !command.rosterfile.empty();
    // --no-number always wins. --number 5 gives numbered sheets from 5, and without --number the
    // count starts at 1.
    request.numbered =
        !command.nonumber && (document || command.sheets > 0 || command.firstnumber > 0);
    request.firstnumber = command.firstnumber > 0 ? command.firstnumber : 1;
    return request;
}

// The options a problem of the service comes from, in one line.
std::string problemline(const commandline& command, const inputproblem& problem) {
    // Turns the service's problem into one line that names the option or file it came from. It is
    // only called with a problem that tests true.
    switch (problem.code) {
    case problemcode::toolong:
        switch (problem.field) {
        case documentfield::heading:
            return toolong("--heading", problem.limit, problem.given);
        case documentfield::roster:
            // A roster name is measured together with the class, so "with --class" tells which
            // options made the line too long.
            return "--roster " + printable(command.rosterfile) + ": the name on line " +
                   std::to_string(problem.line) +
                   (command.classname.empty() ? "" : " with --class") + " has " +
                   std::to_string(problem.given) + " characters; at most " +
                   std::to_string(problem.limit) + " fit on this sheet";
        default:
            return toolong(nameoptions(command), problem.limit, problem.given);
        }
    case problemcode::toomanysheets:
    case problemcode::rostertoolarge: {
        // Names each source that was given. With --text and --roster it reads "--text with
        // --roster would make more than N sheets".
        std::string sources;
        for (const auto& [option, given] : {std::pair{"--text", !command.textfile.empty()},
                                            std::pair{"--sheets", command.sheets > 0},
                                            std::pair{"--roster", !command.rosterfile.empty()}}) {
            if (given) {
                sources += std::string(sources.empty() ? "" : " with ") + option;
            }
        }
        return sources + " would make more than " + std::to_string(problem.limit) +
               " sheets, the most one file or print job holds";
    }
    case problemcode::outofrange:
        // The service sends the lower bound in low and the upper one in limit, so the range
        // message matches numberin's own.
        return (problem.field == documentfield::sheets ? "--sheets" : "--number") +
               std::string(" accepts ") + rangetext({problem.low, problem.limit}) + ", not '" +
               std::to_string(problem.given) + "'";
    case problemcode::ruby:
        switch (problem.field) {
        case documentfield::heading:
            return "--heading: line " + std::to_string(problem.line) + ": " +
                   rubywhat(problem.reading);
        case documentfield::roster:
            return "--roster " + printable(command.rosterfile) + ": the name on line " +
                   std::to_string(problem.line) + ": " + rubywhat(problem.reading);
        case documentfield::body:
            return "--text " + printable(command.textfile) + ": line " +
                   std::to_string(problem.line) + ": " + rubywhat(problem.reading);
        default:
            return nameoptions(command) + ": line " + std::to_string(problem.line) + ": " +
                   rubywhat(problem.reading);
        }
    case problemcode::notutf8:
    case problemcode::controlcharacter:
        // Only the heading, the class and the name are typed text the service checks; any other
        // field is named as --name.
        return badtext(problem.field == documentfield::heading     ? "--heading"
                       : problem.field == documentfield::classname ? "--class"
                                                                   : "--name",
                       problem);
    default:
        break;
    }
    return "this sheet has no cells to write the text into";
}

commandline parse(const std::vector<std::string>& args) {
    // With no words at all, the record keeps its default values, which open the windows.
    commandline cmd;
    if (args.empty()) {
        return cmd;
    }
    std::map<std::string, std::string> given;
    bool rulegiven = false;
    // First pass: every word is only read and stored. No option is judged against another until
    // all are in the map, so the order the user types them in never matters.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        // Only the first '=' splits the word, so "--rule=key=value" keeps "key=value" as the
        // value. A word not starting with "--" is never split.
        if (const std::size_t eq = option.find('=');
            option.starts_with("--") && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        // --help and --version end the parse where they appear. An unknown word before them still
        // fails first.
        if (option == "--help" || option == "-h") {
            cmd.action = cliaction::help;
            return cmd;
        }
        if (option == "--version") {
            cmd.action = cliaction::version;
            return cmd;
        }
        const optionentry* entry = commandoption(option);
        if (entry == nullptr) {
            throw badinput{"unknown option '" + option + "'; see --help"};
        }
        // A flag stores "" so that the map records it, and "--flag=x" is refused rather than
        // ignored.
        if (entry->type == optiontype::flag) {
            if (value) {
                throw badinput{option + " takes no value"};
            }
            value = "";
        }
        // The next word is taken as the value even if it begins with "--". So "--export --print"
        // writes to a file named "--print".
        if (!value) {
            if (i + 1 >= args.size()) {
                throw badinput{option + " needs a value"};
            }
            value = args[++i];
        }
        if (option == "--rule") {
            // Each names its own choice; a later one for the same key wins.
            readcommandrule(*value, cmd.rules);
            rulegiven = true;
            continue;
        }
        // Every other option may appear once; a second one fails even with the same value.
        if (given.contains(option)) {
            throw badinput{option + " is given twice"};
        }
        given[option] = *value;
    }

    // std::map keeps the options sorted by name. So when several conflict, the messages below name
    // the alphabetically first one, not the first one typed.
    const auto has = [&](const char* option) { return given.contains(option); };
    if (has("--document")) {
        // The document holds the sheet and the composition: only what to do with them is given.
        static const std::set<std::string> withdocument{"--document", "--export",    "--print",
                                                        "--printer",  "--copies",    "--dpi",
                                                        "--count",    "--correction"};
        // --data-dir is still in the map here. It is not among the allowed options, so --document
        // with --data-dir is refused.
        std::vector<std::string> options;
        for (const auto& [option, value] : given) {
            options.push_back(option);
        }
        if (rulegiven) {
            options.emplace_back("--rule"); // the school's choices are the document's too
        }
        for (const std::string& option : options) {
            if (!withdocument.contains(option)) {
                throw badinput{option + " cannot be given with --document: the document holds "
                                        "the sheet's settings and the composition"};
            }
        }
        // The emptiness check comes after the conflict check, so "--document=" with a stray option
        // reports the stray option first.
        cmd.documentfile = given["--document"];
        if (cmd.documentfile.empty()) {
            throw badinput{"--document needs a file"};
        }
    }
    // It is erased so that, given alone, it returns here before the action check, which would
    // otherwise demand --export or --print.
    if (has("--data-dir")) {
        cmd.datadir = given["--data-dir"];
        if (cmd.datadir.empty()) {
            throw badinput{"--data-dir needs a folder"};
        }
        // Alone it only says where the windows find the lists.
        given.erase("--data-dir");
        if (given.empty()) {
            return cmd;
        }
    }
    if (has("--calibration")) {
        // A sheet of figures to measure: nothing is written into it, and nothing counted.
        static const std::set<optionid> composition{
            optionid::text,     optionid::heading,      optionid::classname, optionid::name,
            optionid::roster,   optionid::rostercolumn, optionid::sheets,    optionid::number,
            optionid::nonumber, optionid::count,        optionid::document,  optionid::face,
            optionid::practice};
        // Each given option is mapped back to its entry by key, and refused if it belongs to the
        // composition. Sheet options such as --cell remain allowed with the calibration sheet.
        for (const auto& [option, value] : given) {
            const optionentry* entry = optionnamed(std::string_view(option).substr(2));
            if (entry != nullptr && composition.contains(entry->id)) {
                throw badinput{option + " cannot be given with --calibration: the calibration "
                                        "sheet holds nothing but its figures"};
            }
        }
        if (rulegiven) {
            throw badinput{"--rule cannot be given with --calibration: the calibration sheet "
                           "holds nothing but its figures"};
        }
        cmd.calibration = true;
    }
    // The text must first read as four numbers. checkcorrection then judges them, and its first
    // fault picks the sentence.
    if (has("--correction")) {
        const std::string& text = given["--correction"];
        const std::optional<printcorrection> read = readcorrection(text);
        if (!read) {
            throw badinput{"--correction accepts X,Y,DX,DY (for example 98.5,101,1.5,-0.5), not '" +
                           text + "'"};
        }
        // The array is read at the fault's numeric value. Its entries must follow
        // correctionfault's order, with none at index 0.
        static constexpr const char* values[] = {"", "X, the scale across,", "Y, the scale down,",
                                                 "DX, the shift right,", "DY, the shift down,"};
        const correctionfault fault = checkcorrection(*read);
        if (fault != correctionfault::none) {
            // Only the two scale faults are stated in percent; every other fault is one of the
            // shifts, stated in millimetres.
            const bool scale = fault == correctionfault::scalex || fault == correctionfault::scaley;
            throw badinput{"--correction: " + std::string(values[static_cast<int>(fault)]) +
                           (scale ? " accepts 90 to 110 %" : " accepts -10 to 10 mm") + ", not '" +
                           text + "'"};
        }
        cmd.correction = *read;
    }
    // The action is settled here, before the sheet options, because --dpi and the export format
    // depend on it.
    if (has("--print")) {
        if (has("--export")) {
            throw badinput{"--export cannot be given with --print: a sheet is either written or "
                           "printed"};
        }
        if (has("--dpi")) {
            throw badinput{"--dpi applies only to --export; a printer draws at its own "
                           "resolution"};
        }
        cmd.action = cliaction::printsheet;
        if (has("--printer")) {
            cmd.printer = given["--printer"];
            if (cmd.printer.empty()) {
                throw badinput{"--printer needs the name of a printer"};
            }
        }
        if (has("--copies")) {
            cmd.copies = numberin(optionof(optionid::copies), given["--copies"]);
        }
    } else {
        // Without --print, the printer options have nothing to apply to.
        for (const char* option : {"--printer", "--copies"}) {
            if (has(option)) {
                throw badinput{std::string(option) + " applies only to --print"};
            }
        }
        if (has("--export")) {
            cmd.action = cliaction::exportsheet;
            cmd.exportpath = given["--export"];
        } else if (!has("--count")) {
            throw badinput{"--export FILE or --print is needed for a sheet; see --help"};
        } else if (has("--dpi")) {
            throw badinput{"--dpi applies only to --export"};
        }
    }
    // Empty when nothing is exported, since exportpath then stays empty.
    const std::string ext = lowercaseextension(cmd.exportpath);
    if (cmd.action == cliaction::exportsheet) {
        const std::optional<exportformat> format = exportformatnamed(ext);
        if (!format) {
            throw badinput{"--export accepts a file ending in .pdf, .svg or .png, not '" +
                           cmd.exportpath + "'"};
        }
        // Refuses an extension without a name. ".pdf" is refused by its length of 3 + 1.
        // "/tmp/.pdf" is refused because the byte before the dot, at 9 − 3 − 2 = 4, is '/'.
        // "out/a.png" passes because that byte is 'a'.
        if (cmd.exportpath.size() == ext.size() + 1 ||
            cmd.exportpath[cmd.exportpath.size() - ext.size() - 2] == '/') {
            throw badinput{"--export needs a file name before ." + ext};
        }
        cmd.format = *format;
        // The format's own resolution is set first; a --dpi read further down overrides it.
        cmd.dpi = defaultdpi(*format);
    }

    sheetsettings& s = cmd.settings;
    const auto entry = [](optionid id) -> const optionentry& { return optionof(id); };
    // Reads through map operator[], which would add an empty entry for a missing key, so every use
    // below sits behind hasoption.
    const auto option = [&](optionid id) -> const std::string& {
        return given[optionname(entry(id))];
    };
    const auto hasoption = [&](optionid id) { return given.contains(optionname(entry(id))); };
    // The layout is read before any other sheet option, because the loop that follows judges each
    // option against it. Without --layout, the default layout is used.
    if (hasoption(optionid::layout)) {
        s.layout = choice(entry(optionid::layout), option(optionid::layout), layoutwords);
    }
    // The options the layout's sheet reads; the others are refused. Vertical is what every sheet
    // writes, so only horizontal is refused where it is not offered.
    for (const optionentry& each : optiontable()) {
        // Every option not given, or taken by the layout, passes. Only direction has a value that
        // every layout takes.
        if (!hasoption(each.id) || each.takes(s.layout)) {
            continue;
        }
        if (each.id == optionid::direction) {
            if (choice(each, option(each.id), directionwords) == writingdirection::vertical) {
                continue;
            }
            throw badinput{"--direction horizontal applies only to --layout " +
                           layoutnames(each.layouts)};
        }
        throw badinput{optionname(each) + " applies only to --layout " + layoutnames(each.layouts)};
    }
    // Layouts that do not take --format get format 0. A --format given with such a layout was
    // already refused above, so the next step only runs where it applies.
    if (!entry(optionid::format).takes(s.layout)) {
        s.fixedformat = 0; // the format group has no choice outside the fixed layout
    }
    if (hasoption(optionid::format)) {
        s.fixedformat = choice(entry(optionid::format), option(optionid::format), formatwords);
    }
    if (hasoption(optionid::cell)) {
        s.cellside =
            static_cast<std::int16_t>(numberin(entry(optionid::cell), option(optionid::cell)));
    }
    if (hasoption(optionid::bind)) {
        s.bindshift = choice(entry(optionid::bind), option(optionid::bind), bindwords);
    }
    if (hasoption(optionid::direction)) {
        s.direction =
            choice(entry(optionid::direction), option(optionid::direction), directionwords);
    }
    if (hasoption(optionid::style)) {
        s.linestyle = choice(entry(optionid::style), option(optionid::style), stylewords);
    }
    if (hasoption(optionid::width)) {
        s.linewidth =
            static_cast<std::int16_t>(numberin(entry(optionid::width), option(optionid::width)));
        // --style is read just above, so "--width 2 --style dotted" is refused whatever the typed
        // order. Without --style, the default style is checked.
        if (s.linewidth > 1 && s.linestyle == penstyle::dotted) {
            throw badinput{"--width accepts only 1 with --style dotted; add --style solid"};
        }
    }
    if (hasoption(optionid::color)) {
        s.linecolor = choice(entry(optionid::color), option(optionid::color), colourwords);
    }
    if (hasoption(optionid::shift)) {
        s.shift =
            static_cast<std::int16_t>(numberin(entry(optionid::shift), option(optionid::shift)));
    }
    if (hasoption(optionid::marks)) {
        // The value is read as bits, with 1 for the title mark and 2 for the body mark. So 3 keeps
        // both, 1 keeps only the title's and 2 keeps only the body's. 0 turns marks off but leaves
        // both flags set.
        const int marks = choice(entry(optionid::marks), option(optionid::marks), markwords);
        s.marks = marks != 0;
        s.titlemark = marks == 0 || (marks & 1) != 0;
        s.bodymark = marks == 0 || (marks & 2) != 0;
    }
    if (hasoption(optionid::title)) {
        // The array size is the title range's high end, and cellsof also holds the text to the
        // entry's own range.high.
        s.middletext =
            cellsof<titlecellsrange.high>(entry(optionid::title), option(optionid::title));
    }
    if (hasoption(optionid::school)) {
        s.lowertext =
            cellsof<schoolcellsrange.high>(entry(optionid::school), option(optionid::school));
    }
    if (hasoption(optionid::face)) {
        cmd.face = choice(entry(optionid::face), option(optionid::face), facewords);
    }
    if (hasoption(optionid::practice)) {
        cmd.practice = choice(entry(optionid::practice), option(optionid::practice), practicewords);
    }
    // A record number and a typed text would fill the same section, so only one of each pair may
    // be given.
    for (const auto& [option, text, section] :
         {std::tuple{"--title-record", "--title", "middle"},
          std::tuple{"--school-record", "--school", "lower"}}) {
        if (has(option) && has(text)) {
            throw badinput{std::string(option) + " cannot be given with " + text +
                           ": both fill the " + section + " section"};
        }
    }
    if (hasoption(optionid::titlerecord)) {
        cmd.titlerecord = numberin(entry(optionid::titlerecord), option(optionid::titlerecord));
    }
    if (hasoption(optionid::schoolrecord)) {
        cmd.schoolrecord = numberin(entry(optionid::schoolrecord), option(optionid::schoolrecord));
    }
    // Only reached with --export, since --print and a lone --count refuse --dpi earlier.
    if (has("--dpi")) {
        cmd.dpi = numberin(entry(optionid::dpi), given["--dpi"]);
    }

    // The composition and its sheets.
    for (const auto& [option, other, why] :
         {std::tuple{"--roster", "--name", "every set takes its name from the roster"},
          std::tuple{"--number", "--no-number", "the fields are either numbered or blank"}}) {
        if (has(option) && has(other)) {
            throw badinput{std::string(option) + " cannot be given with " + other + ": " + why};
        }
    }
    // The names are stored as typed; the files are read after parse returns.
    for (const auto& [option, file] :
         {std::pair{"--text", &cmd.textfile}, std::pair{"--roster", &cmd.rosterfile}}) {
        if (has(option)) {
            *file = given[option];
            if (file->empty()) {
                throw badinput{std::string(option) + " needs a file"};
            }
        }
    }
    if (has("--roster-column")) {
        if (!has("--roster")) {
            throw badinput{"--roster-column needs --roster: it chooses the roster's name column"};
        }
        cmd.rostercolumn = numberin(entry(optionid::rostercolumn), given["--roster-column"]);
    }
    // Only this pair is compared, since standard input can be read once.
    if (cmd.textfile == "-" && cmd.rosterfile == "-") {
        throw badinput{"--text and --roster cannot both read standard input"};
    }
    for (const auto& [option, text] :
         {std::pair{"--heading", &cmd.heading}, std::pair{"--name", &cmd.name},
          std::pair{"--class", &cmd.classname}}) {
        if (has(option)) {
            *text = given[option];
        }
    }
    if (has("--sheets")) {
        cmd.sheets = numberin(entry(optionid::sheets), given["--sheets"]);
    }
    if (has("--number")) {
        cmd.firstnumber = numberin(entry(optionid::number), given["--number"]);
    }
    cmd.nonumber = has("--no-number");
    // The heading and the name are measured against the sheet now, before any file is read.
    if (const inputproblem fields = checkfields(requestof(cmd))) {
        throw badinput{problemline(cmd, fields)};
    }
    if (has("--count")) {
        // With --export or --print the sheets are made, then counted.
        cmd.count = true;
        // With --export or --print the action stays as it is and only the count flag is added;
        // otherwise counting becomes the action.
        if (cmd.action == cliaction::windows) {
            cmd.action = cliaction::count;
        }
    }
    return cmd;
}

} // namespace

// Only badinput becomes a failure; any other exception passes on to the caller.
cliresult parsecommandline(const std::vector<std::string>& args) {
    try {
        return parse(args);
    } catch (const badinput& bad) {
        return failure{bad.message};
    }
}

outcome<std::vector<rosterentry>> rosterentries(std::string_view text, int column) {
    rosterread read = readroster(text, column);
    // Each problem code of the roster reader becomes a sentence about the roster's contents. Every
    // code not listed gives "holds no names".
    switch (read.problem.code) {
    case problemcode::none:
        return std::move(read.names);
    case problemcode::controlcharacter:
        return failure{"line " + std::to_string(read.problem.line) + " holds control characters"};
    case problemcode::rostertoolarge:
        return failure{"holds " + std::to_string(read.problem.given) + " names, more than the " +
                       std::to_string(read.problem.limit) + " sheets one file or print job holds"};
    case problemcode::rostercolumns: {
        const std::vector<int>& columns = read.problem.columns;
        std::string found;
        // Joins the columns as "2, 3 and 5". Each column gets the firsts entry at its own position
        // in parentheses, where that entry exists, so {2, 4} with firsts {"A", "B"} reads "2 (A)
        // and 4 (B)".
        for (std::size_t i = 0; i < columns.size(); ++i) {
            found += std::string(i == 0                    ? ""
                                 : i + 1 == columns.size() ? " and "
                                                           : ", ") +
                     std::to_string(columns[i]) +
                     (i < read.problem.firsts.size() ? " (" + read.problem.firsts[i] + ")" : "");
        }
        return failure{"columns " + found +
                       " could each be the names; choose one with --roster-column N"};
    }
    default:
        break;
    }
    return failure{"holds no names"};
}

outcome<documentresult> sheetsfor(const commandline& command, const std::string& body,
                                  const std::vector<rosterentry>& roster) {
    // This is the same request that checkfields saw in parse, now with the file text and the
    // roster added, so its messages name the same options.
    documentrequest request = requestof(command);
    request.text.body = body;
    request.roster = roster;
    documentresult made = makedocument(request);
    if (made.problem) {
        return failure{problemline(command, made.problem)};
    }
    return made;
}

// The cut flag is the only warning; an empty list means nothing was changed.
std::vector<std::string> setwarnings(const documentresult& sheets) {
    std::vector<std::string> out;
    if (sheets.cut) {
        out.push_back("a character of more than " + std::to_string(maxclusterpoints) +
                      " code points was cut to its first " + std::to_string(maxclusterpoints));
    }
    return out;
}

// Changes command: it may set documentnote, and it always replaces settings with those the file
// holds. The typed sheet options are ignored, since parse refused them alongside --document.
outcome<documentresult> sheetsfordocument(commandline& command) {
    const std::string named = "--document " + printable(command.documentfile) + ": ";
    const documentread read = opendocument(std::filesystem::path(command.documentfile));
    switch (read.problem) {
    case documentproblem::none:
        break;
    case documentproblem::unreadable:
        return failure{named + read.detail};
    case documentproblem::notjson:
        return failure{named + "the file is damaged: " + read.detail};
    case documentproblem::notours:
        return failure{named + "not a Masuwaku document"};
    case documentproblem::newer:
        return failure{named + "saved by a later Masuwaku (document version " +
                       std::to_string(read.version) + "; this one reads up to " +
                       std::to_string(documentversion) + ")"};
    case documentproblem::badvalue:
        return failure{named + "the file is damaged: " + read.detail + " is missing or wrong"};
    }
    // Left-out control characters do not fail the read; they become a note, and the sheets are
    // still made.
    if (!read.leftout.empty()) {
        std::string members;
        for (const std::string& member : read.leftout) {
            members += (members.empty() ? "" : ", ") + member;
        }
        command.documentnote =
            named + "control characters left out of " + members + " (no sheet prints them)";
    }
    command.settings = readsettings(read.state);
    // The composition comes from the file's writing and not from command. The messages below
    // therefore name the document's parts instead of options.
    const documentrequest request = documentrequestof(read.state.writing, command.settings);
    documentresult made = makedocument(request);
    const inputproblem& problem = made.problem;
    switch (problem.code) {
    case problemcode::none:
        return made;
    case problemcode::toolong: {
        if (problem.field == documentfield::heading) {
            return failure{named + "the heading has " + std::to_string(problem.given) +
                           " characters; at most " + std::to_string(problem.limit) +
                           " fit on this sheet"};
        }
        // Rebuilds the line that was too long. For a roster problem, problem.member picks the
        // roster entry; otherwise the typed name is used.
        const std::string name =
            nameline(request.text.classname, problem.field == documentfield::roster
                                                 ? request.roster[problem.member].name
                                                 : request.text.name);
        return failure{named + "the name line '" + printable(name) + "' has " +
                       std::to_string(problem.given) + " characters; at most " +
                       std::to_string(problem.limit) + " fit on this sheet"};
    }
    case problemcode::toomanysheets:
    case problemcode::rostertoolarge:
        return failure{named + "the composition would make more than " +
                       std::to_string(problem.limit) +
                       " sheets, the most one file or print job holds"};
    case problemcode::ruby:
        return failure{named +
                       (problem.field == documentfield::heading ? "the heading"
                        : problem.field == documentfield::body  ? "the body"
                                                                : "the name line") +
                       ", line " + std::to_string(problem.line) + ": " + rubywhat(problem.reading)};
    // Out-of-range counts here came from the file, so they are reported as damage.
    case problemcode::outofrange:
        return failure{
            named + "the file is damaged: " +
            (problem.field == documentfield::sheets ? "the sheets" : "the first number") +
            " is out of range"};
    default:
        break;
    }
    return failure{named + "this sheet has no cells to write the text into"};
}

std::string countline(std::size_t sheets, int lines, int characters) {
    // Takes long long so that the size_t sheet count and the int counts share one helper. One
    // gives the singular and zero the plural: 1, 12, 0 gives "1 sheet, 12 lines, 0 characters".
    const auto counted = [](long long n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    return counted(static_cast<long long>(sheets), "sheet") + ", " + counted(lines, "line") + ", " +
           counted(characters, "character");
}

// Makes file names and texts safe to show on one line of a message. A newline becomes "\n"; other
// C0 controls and DEL become "\x" with two lowercase hex digits, so ESC shows as "\x1b". Each byte
// that starts no valid, drawable UTF-8 sequence is escaped on its own, and decoding resumes at the
// next byte.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto hex = [&out](unsigned char byte) {
        static constexpr char digits[] = "0123456789abcdef";
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 15];
    };
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        if (lead == '\n') {
            out += "\\n";
            text.remove_prefix(1);
            continue;
        }
        if (lead < 0x20 || lead == 0x7f) {
            hex(lead);
            text.remove_prefix(1);
            continue;
        }
        const utf8point one = decodeutf8(text);
        if (one.length == 0 || !drawablecodepoint(one.cp)) {
            hex(lead); // not UTF-8, or a C1 control: the first byte alone, then go on
            text.remove_prefix(1);
            continue;
        }
        out += text.substr(0, one.length);
        text.remove_prefix(one.length);
    }
    return out;
}

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "漢字", six bytes, counts as
// 2. The help layout measures width by this count.
std::size_t codepoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// One entry of --help: the option and what it takes, then its words from the 36th column,
// wrapped before the 96th.
std::string helpentry(const std::string& head, const std::string& words) {
    // Columns are counted from zero, so the words start at the 36th column and no line runs past
    // the 95th.
    constexpr std::size_t column = 35;
    constexpr std::size_t width = 95;
    std::string out = head;
    std::size_t at = codepoints(head);
    // A head needs at least two spaces before the words. A head of 10 code points gets 25 spaces.
    // One of 34 or more moves the words onto the next line, indented to the column; the empty head
    // used in usage is padded to the column.
    if (at + 1 < column) {
        out.append(column - at, ' ');
    } else {
        out += "\n" + std::string(column, ' ');
    }
    at = column;
    bool first = true;
    std::size_t from = 0;
    while (from < words.size()) {
        std::size_t to = words.find(' ', from);
        if (to == std::string::npos) {
            to = words.size();
        }
        const std::string word = words.substr(from, to - from);
        from = to + 1;
        // A word that would pass the width starts a new indented line. The first word of a line is
        // always placed, even if it is wider than the line.
        if (!first && at + 1 + codepoints(word) > width) {
            out += "\n" + std::string(column, ' ');
            at = column;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++at;
        }
        out += word;
        at += codepoints(word);
        first = false;
    }
    return out + "\n";
}

// An option's entry: its help, the layouts that take it and its start value.
std::string helpentry(const optionentry& entry) {
    // Builds the head as "  --key FORM", with no form for an option that takes none.
    std::string head = "  --" + std::string(entry.key);
    if (const std::string form = entry.valueform(); !form.empty()) {
        head += " " + form;
    }
    std::string words(entry.help);
    // A text option states its character limit first, such as "up to 8 …".
    if (entry.type == optiontype::text && entry.range.high > 0) {
        words = "up to " + std::to_string(entry.range.high) + " " + words;
    }
    std::vector<std::string> notes;
    if (entry.layouts != everylayout) {
        const std::string named = layoutnames(entry.layouts);
        // A single layout name, with no space or comma, is marked "only"; a list of names is given
        // as it stands.
        const bool one =
            named.find(' ') == std::string::npos && named.find(',') == std::string::npos;
        std::string listed = named;
        // "a4 or b5" is listed "a4, b5", as the rest of --help lists them.
        for (std::size_t or_ = listed.find(" or "); or_ != std::string::npos;
             or_ = listed.find(" or ")) {
            listed.replace(or_, 4, ", ");
        }
        notes.push_back(one ? listed + " only" : listed);
    }
    // Text options show no default; others show their start value, so a note can read "(… only;
    // default …)".
    if (!entry.start.empty() && entry.type != optiontype::text) {
        notes.push_back("default " + std::string(entry.start));
    }
    if (!notes.empty()) {
        words += " (" + notes[0] + (notes.size() > 1 ? "; " + notes[1] : "") + ")";
    }
    return helpentry(head, words);
}

// Listed under the sheet's options: the command line's own that fill or place the sheet.
bool sheetentry(const optionentry& entry) {
    // Decides which of the two help lists an option goes in. The sheet list holds these; the
    // composition list holds the rest except the actions, which the usage lines at the top
    // describe.
    return entry.place == optionplace::sheet || entry.place == optionplace::centre ||
           entry.id == optionid::titlerecord || entry.id == optionid::schoolrecord ||
           entry.id == optionid::datadir || entry.id == optionid::dpi ||
           entry.id == optionid::calibration || entry.id == optionid::correction;
}

} // namespace

std::string usage() {
    // The copies range comes from the option table, so the usage text states the same limits that
    // numberin enforces.
    const numberrange copies = optionof(optionid::copies).range;
    std::string out = R"(Usage: masuwaku [--data-dir DIR]      open the windows
       masuwaku --export FILE [options]  write the sheets to FILE (.pdf, .svg or .png); one
                                         PDF holds every sheet, SVG and PNG files are one a
                                         sheet: FILE-1.svg, FILE-2.svg, ... when there are more
       masuwaku --print [--printer NAME] [--copies N] [options]
                                         print the sheets as one job, without the dialog, on
                                         the default printer or the one named; N collated
                                         copies from )" +
                      std::to_string(copies.low) + " to " + std::to_string(copies.high) + R"(
       masuwaku --count [options]        say how many sheets, lines and characters the
                                         composition takes; with --export or --print, after
                                         writing or printing the sheets

Sheet options (each defaults to the program's start state):
)";
    for (const optionentry& entry : optiontable()) {
        if (sheetentry(entry)) {
            out += helpentry(entry);
        }
    }
    // --help and --version are listed by hand, since the loops skip the action entries.
    out += "  --help, --version\n\nA composition written into the grid (every layout):\n";
    for (const optionentry& entry : optiontable()) {
        if (sheetentry(entry) || entry.place == optionplace::action) {
            continue;
        }
        out += helpentry(entry);
        // The rule entry is followed by one line for each rule key, with its values joined by "|",
        // and then the reading markup described once.
        if (entry.id == optionid::rule) {
            for (const rulechoice& choice : rulechoices()) {
                std::string head = "      " + std::string(choice.key) + "=";
                for (std::size_t i = 0; i < choice.values.size(); ++i) {
                    head += (i == 0 ? "" : "|") + std::string(choice.values[i]);
                }
                out += helpentry(head, std::string(choice.help));
            }
            out += helpentry("", "(the first value of each is the default)");
            out +=
                R"(  Readings (ruby) in --text, --heading, --name and --class: ｜漢字《かんじ》 writes かんじ
                                   beside 漢字 (right of a column, above a row); a run of kanji
                                   needs no ｜: 晴天《せいてん》. The marks and the reading take
                                   no cell and are not counted; a word with its reading is
                                   never split at a line end. ｜《 writes 《 itself. A 《
                                   without its 》 on the line, an empty 《》 or a word of more
                                   than 10 characters under one reading ends with status 2,
                                   saying which line
)";
        }
    }
    // The sheet limit is added from maxsheets, the same constant whose limit the service reports
    // in its sheet-count messages.
    return out + "  At most " + std::to_string(maxsheets) + " sheets in all.\n";
}

} // namespace masuwaku
