#include "cli.h"

#include "panel/documentfile.h"
#include "render/cellgroups.h"
#include "render/documentservice.h"
#include "render/exportformat.h"
#include "render/optionwords.h"
#include "render/sheetgeometry.h"
#include "render/utf8.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace masuwaku {

namespace {

struct badinput {
    std::string message;
};

std::optional<int> wholenumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string rangetext(numberrange range) {
    return "a whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

int numberin(const std::string& option, const std::string& text, numberrange range) {
    const std::optional<int> value = wholenumber(text);
    if (!value || !range.holds(*value)) {
        throw badinput{option + " accepts " + rangetext(range) + ", not '" + text + "'"};
    }
    return *value;
}

template <typename T, std::size_t n>
T choice(const std::string& option, const std::string& text, const optionword<T> (&words)[n]) {
    if (const T* value = wordvalue(words, text)) {
        return *value;
    }
    std::string names;
    for (const optionword<T>& w : words) {
        names += (names.empty() ? "" : "|") + std::string(w.word);
    }
    throw badinput{option + " accepts " + names + ", not '" + text + "'"};
}

// What no cell can show and no SVG can hold, as an option's value.
std::string badtext(const std::string& option, const inputproblem& problem) {
    return problem.code == problemcode::notutf8
               ? option + " accepts UTF-8 text, and this is not"
               : option + " accepts printable text, not control characters";
}

// UTF-8 without control characters, split into its code points.
std::vector<std::string> printabletext(const std::string& option, const std::string& text) {
    if (const inputproblem p = checktext(documentfield::none, text)) {
        throw badinput{badtext(option, p)};
    }
    return std::move(*splitcodepoints(text));
}

template <std::size_t n>
std::array<std::string, n> cellsof(const std::string& option, const std::string& text) {
    const auto chars = printabletext(option, text);
    if (chars.size() > n) {
        throw badinput{option + " accepts at most " + std::to_string(n) + " characters, not " +
                       std::to_string(chars.size())};
    }
    std::array<std::string, n> cells{};
    std::copy(chars.begin(), chars.end(), cells.begin());
    return cells;
}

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

const std::set<std::string> valueoptions{
    "--export", "--format",  "--style",    "--width",     "--color",         "--shift",
    "--marks",  "--title",   "--school",   "--dpi",       "--layout",        "--cell",
    "--bind",   "--printer", "--copies",   "--data-dir",  "--school-record", "--title-record",
    "--text",   "--heading", "--name",     "--roster",    "--sheets",        "--number",
    "--rule",   "--class",   "--document", "--direction", "--roster-column"};
const std::set<std::string> flagoptions{"--print", "--no-number", "--count"};

// One --rule KEY=VALUE into the rules.
void readcommandrule(const std::string& keyvalue, schoolrules& rules) {
    const inputproblem read = readrule(keyvalue, rules);
    const auto listed = [](const std::vector<std::string_view>& names) {
        std::string out;
        for (const std::string_view name : names) {
            out += (out.empty() ? "" : "|") + std::string(name);
        }
        return out;
    };
    std::vector<std::string_view> keys;
    for (const rulechoice& choice : rulechoices()) {
        keys.push_back(choice.key);
        if (read.code == problemcode::rulevalue && choice.key == read.key) {
            throw badinput{"--rule " + read.key + " accepts " + listed(choice.values) + ", not '" +
                           read.value + "'"};
        }
    }
    if (read.code == problemcode::ruleform) {
        throw badinput{"--rule accepts KEY=VALUE, not '" + read.value + "'"};
    }
    if (read.code == problemcode::rulekey) {
        throw badinput{"--rule has no key '" + read.key + "'; the keys are " + listed(keys)};
    }
}

std::string toolong(const std::string& what, int limit, int given) {
    return what + " accepts at most " + std::to_string(limit) + " characters on this sheet, not " +
           std::to_string(given);
}

// What is wrong with the markup of a reading.
std::string rubywhat(rubyerror error) {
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
    if (cmd.classname.empty()) {
        return "--name";
    }
    return cmd.name.empty() ? "--class" : "--class with --name";
}

// The request of the command, without its files.
documentrequest requestof(const commandline& command) {
    documentrequest request;
    request.settings = command.settings;
    request.text = {command.heading, command.classname, command.name, {}, command.rules};
    request.sheets = command.sheets;
    const bool document = !command.textfile.empty() || !command.heading.empty() ||
                          !command.classname.empty() || !command.name.empty() ||
                          !command.rosterfile.empty();
    request.numbered =
        !command.nonumber && (document || command.sheets > 0 || command.firstnumber > 0);
    request.firstnumber = command.firstnumber > 0 ? command.firstnumber : 1;
    return request;
}

// The options a problem of the service comes from, in one line.
std::string problemline(const commandline& command, const inputproblem& problem) {
    switch (problem.code) {
    case problemcode::toolong:
        switch (problem.field) {
        case documentfield::heading:
            return toolong("--heading", problem.limit, problem.given);
        case documentfield::roster:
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
    commandline cmd;
    if (args.empty()) {
        return cmd;
    }
    std::map<std::string, std::string> given;
    bool rulegiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        if (const std::size_t eq = option.find('=');
            option.starts_with("--") && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        if (option == "--help" || option == "-h") {
            cmd.action = cliaction::help;
            return cmd;
        }
        if (option == "--version") {
            cmd.action = cliaction::version;
            return cmd;
        }
        if (flagoptions.contains(option)) {
            if (value) {
                throw badinput{option + " takes no value"};
            }
            value = "";
        } else if (!valueoptions.contains(option)) {
            throw badinput{"unknown option '" + option + "'; see --help"};
        }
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
        if (given.contains(option)) {
            throw badinput{option + " is given twice"};
        }
        given[option] = *value;
    }

    const auto has = [&](const char* option) { return given.contains(option); };
    if (has("--document")) {
        // The document holds the sheet and the composition: only what to do with them is given.
        static const std::set<std::string> withdocument{
            "--document", "--export", "--print", "--printer", "--copies", "--dpi", "--count"};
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
        cmd.documentfile = given["--document"];
        if (cmd.documentfile.empty()) {
            throw badinput{"--document needs a file"};
        }
    }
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
            cmd.copies = numberin("--copies", given["--copies"], copiesrange);
        }
    } else {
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
    const std::string ext = lowercaseextension(cmd.exportpath);
    if (cmd.action == cliaction::exportsheet) {
        const std::optional<exportformat> format = exportformatnamed(ext);
        if (!format) {
            throw badinput{"--export accepts a file ending in .pdf, .svg or .png, not '" +
                           cmd.exportpath + "'"};
        }
        if (cmd.exportpath.size() == ext.size() + 1 ||
            cmd.exportpath[cmd.exportpath.size() - ext.size() - 2] == '/') {
            throw badinput{"--export needs a file name before ." + ext};
        }
        cmd.format = *format;
        cmd.dpi = defaultdpi(*format);
    }

    sheetsettings& s = cmd.settings;
    if (has("--layout")) {
        s.layout = choice("--layout", given["--layout"], layoutwords);
    }
    // The options the layout's sheet reads; the others are refused.
    const sheetoptions takes = makesheetgeometry(s).options();

    if (has("--format")) {
        if (!takes.format) {
            throw badinput{"--format applies only to --layout fixed"};
        }
        s.fixedformat = choice("--format", given["--format"], formatwords);
    }
    if (!takes.format) {
        s.fixedformat = 0; // the format group has no choice outside the fixed layout
    }
    if (has("--cell")) {
        if (!takes.cellside) {
            throw badinput{"--cell applies only to --layout landscape, a4 or b5"};
        }
        s.cellside = static_cast<std::int16_t>(numberin("--cell", given["--cell"], cellsiderange));
    }
    if (has("--bind")) {
        if (!takes.bindshift) {
            throw badinput{"--bind applies only to --layout a4 or b5"};
        }
        s.bindshift = choice("--bind", given["--bind"], bindwords);
    }
    if (has("--direction")) {
        s.direction = choice("--direction", given["--direction"], directionwords);
        // Vertical is what every sheet writes, so only horizontal is refused where it is not
        // offered.
        if (s.direction == writingdirection::horizontal && !takes.direction) {
            throw badinput{"--direction horizontal applies only to --layout a4 or b5"};
        }
    }
    for (const auto& [option, taken] :
         {std::pair{"--shift", takes.shift}, std::pair{"--marks", takes.marks},
          std::pair{"--title", takes.centre}, std::pair{"--school", takes.centre},
          std::pair{"--title-record", takes.centre}, std::pair{"--school-record", takes.centre}}) {
        if (has(option) && !taken) {
            throw badinput{std::string(option) + " applies only to --layout fixed or landscape"};
        }
    }
    if (has("--style")) {
        s.linestyle = choice("--style", given["--style"], stylewords);
    }
    if (has("--width")) {
        s.linewidth =
            static_cast<std::int16_t>(numberin("--width", given["--width"], linewidthrange));
        if (s.linewidth > 1 && s.linestyle == penstyle::dotted) {
            throw badinput{"--width accepts only 1 with --style dotted; add --style solid"};
        }
    }
    if (has("--color")) {
        s.linecolor = choice("--color", given["--color"], colourwords);
    }
    if (has("--shift")) {
        s.shift = static_cast<std::int16_t>(numberin("--shift", given["--shift"], shiftrange));
    }
    if (has("--marks")) {
        const int marks = choice("--marks", given["--marks"], markwords);
        s.marks = marks != 0;
        s.titlemark = marks == 0 || (marks & 1) != 0;
        s.bodymark = marks == 0 || (marks & 2) != 0;
    }
    if (has("--title")) {
        s.middletext = cellsof<10>("--title", given["--title"]);
    }
    if (has("--school")) {
        s.lowertext = cellsof<8>("--school", given["--school"]);
    }
    for (const auto& [option, text, section] :
         {std::tuple{"--title-record", "--title", "middle"},
          std::tuple{"--school-record", "--school", "lower"}}) {
        if (has(option) && has(text)) {
            throw badinput{std::string(option) + " cannot be given with " + text +
                           ": both fill the " + section + " section"};
        }
    }
    if (has("--title-record")) {
        cmd.titlerecord = numberin("--title-record", given["--title-record"], recordrange);
    }
    if (has("--school-record")) {
        cmd.schoolrecord = numberin("--school-record", given["--school-record"], recordrange);
    }
    if (has("--dpi")) {
        cmd.dpi = numberin("--dpi", given["--dpi"], dpirange);
    }

    // The composition and its sheets.
    for (const auto& [option, other, why] :
         {std::tuple{"--roster", "--name", "every set takes its name from the roster"},
          std::tuple{"--number", "--no-number", "the fields are either numbered or blank"}}) {
        if (has(option) && has(other)) {
            throw badinput{std::string(option) + " cannot be given with " + other + ": " + why};
        }
    }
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
        cmd.rostercolumn = numberin("--roster-column", given["--roster-column"], {1, 1000});
    }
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
        cmd.sheets = numberin("--sheets", given["--sheets"], sheetsrange);
    }
    if (has("--number")) {
        cmd.firstnumber = numberin("--number", given["--number"], firstnumberrange);
    }
    cmd.nonumber = has("--no-number");
    // The heading and the name are measured against the sheet now, before any file is read.
    if (const inputproblem fields = checkfields(requestof(cmd))) {
        throw badinput{problemline(cmd, fields)};
    }
    if (has("--count")) {
        // With --export or --print the sheets are made, then counted.
        cmd.count = true;
        if (cmd.action == cliaction::windows) {
            cmd.action = cliaction::count;
        }
    }
    return cmd;
}

} // namespace

cliresult parsecommandline(const std::vector<std::string>& args) {
    try {
        return parse(args);
    } catch (const badinput& bad) {
        return failure{bad.message};
    }
}

outcome<std::vector<rosterentry>> rosterentries(std::string_view text, int column) {
    rosterread read = readroster(text, column);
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
    documentrequest request = requestof(command);
    request.text.body = body;
    request.roster = roster;
    documentresult made = makedocument(request);
    if (made.problem) {
        return failure{problemline(command, made.problem)};
    }
    return made;
}

std::vector<std::string> setwarnings(const documentresult& sheets) {
    std::vector<std::string> out;
    if (sheets.cut) {
        out.push_back("a character of more than " + std::to_string(maxclusterpoints) +
                      " code points was cut to its first " + std::to_string(maxclusterpoints));
    }
    return out;
}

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
    if (!read.leftout.empty()) {
        std::string members;
        for (const std::string& member : read.leftout) {
            members += (members.empty() ? "" : ", ") + member;
        }
        command.documentnote =
            named + "control characters left out of " + members + " (no sheet prints them)";
    }
    command.settings = readsettings(read.state);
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
    const auto counted = [](long long n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    return counted(static_cast<long long>(sheets), "sheet") + ", " + counted(lines, "line") + ", " +
           counted(characters, "character");
}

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

std::string usage() {
    return R"(Usage: masuwaku [--data-dir DIR]      open the windows
       masuwaku --export FILE [options]  write the sheets to FILE (.pdf, .svg or .png); one
                                         PDF holds every sheet, SVG and PNG files are one a
                                         sheet: FILE-1.svg, FILE-2.svg, ... when there are more
       masuwaku --print [--printer NAME] [--copies N] [options]
                                         print the sheets as one job, without the dialog, on
                                         the default printer or the one named; N collated
                                         copies from 1 to 999
       masuwaku --count [options]        say how many sheets, lines and characters the
                                         composition takes; with --export or --print, after
                                         writing or printing the sheets

Sheet options (each defaults to the program's start state):
  --layout fixed|landscape|a4|b5   paper and kind of sheet (default fixed: B4, fixed format)
  --format 400|240|182|100         characters of the fixed B4 format (fixed only; default 400)
  --cell 5..40                     cell side in mm (landscape, a4, b5; default 10)
  --bind standard|left|right       binding offset: 0, +8 mm, -8 mm (a4, b5; default standard)
  --direction vertical|horizontal  columns read from the right, or rows from the top (横書き:
                                   a4, b5; default vertical)
  --style dotted|solid             cell rules (default dotted)
  --width 1..10                    rule width in device pixels; above 1 needs --style solid
                                   (default 1)
  --color black|grey|blue|green|cyan|red|magenta|yellow   (default black)
  --shift -20..20                  move the sheet sideways in mm (fixed, landscape; default 0)
  --marks none|title|body|title,body|body,title
                                   stars where the title and the body begin (fixed,
                                   landscape; default none)
  --title TEXT                     up to 10 characters down the centre column (fixed, landscape)
  --school TEXT                    up to 8 characters down the centre column (fixed, landscape)
  --title-record N                 the title of record N (1..100) of daimei.csv, as the
                                   editor shows it (fixed, landscape; not with --title)
  --school-record N                the school name of record N (1..100) of koumei.csv
                                   (fixed, landscape; not with --school)
  --data-dir DIR                   the folder of daimei.csv and koumei.csv, for these options
                                   and for the windows (an existing folder)
  --dpi 72..1200                   device resolution of --export (default 600; PNG 200)
  --help, --version

A composition written into the grid (every layout):
  --text FILE                      the body, one paragraph a line; - reads standard input.
                                   UTF-8 (a byte order mark is allowed), UTF-16 with its byte
                                   order mark, Shift_JIS or EUC-JP, one of them throughout, at
                                   most 16 MiB. Control characters are left out, and said
  --heading TEXT                   the title, from the fourth cell of the first line
  --name TEXT                      the writer's name, ending one cell above the foot of the
                                   next line
  --class TEXT                     the class, before the name with one blank cell between
                                   (三年二組　山田　花子); with --roster on every pupil's sheets
  --roster FILE                    one name a line: one set of sheets per name, each with the
                                   heading, that name and the text (not with --name). From a
                                   spreadsheet (CSV or tab-separated), a header names the
                                   column (氏名, 名前, 児童名…; 姓 and 名 are joined) and
                                   its reading (ふりがな, よみ), written as ruby; without a
                                   header the column of kanji names, not numbers or 男/女
  --roster-column N                the roster's column (from 1) that holds the names, when
                                   two could
  --sheets 1..1000                 at least this many sheets a set, numbered: a text that
                                   takes fewer is followed by blank sheets, one that takes
                                   more keeps all of its own
  --number 1..999                  the first page number (default 1); every set starts there.
                                   A B4 sheet is two pages, right half first
  --no-number                      leave the "№" fields blank
  --count                          say "N sheets, M lines, K characters"; alone it writes
                                   and prints nothing
  --rule KEY=VALUE                 one of the school's choices; give it once for each:
      heading-cell=4|3|centre      the heading from the fourth or third cell, or centred
      bang-space=yes|no            a blank cell after ！ and ？ that end a sentence
      title-line=keep|use          a name without a heading on line 2, line 1 left for a
                                   title written by hand; or the name on line 1
      line-top=allow|avoid         avoid: ー, small kana, 々 and ・ never open a line,
                                   the character before comes down with them
      digits=pair|single           two digits in one cell, or every digit in its own
                                   (the first value of each is the default)
  Readings (ruby) in --text, --heading, --name and --class: ｜漢字《かんじ》 writes かんじ
                                   beside 漢字 (right of a column, above a row); a run of kanji
                                   needs no ｜: 晴天《せいてん》. The marks and the reading take
                                   no cell and are not counted; a word with its reading is
                                   never split at a line end. ｜《 writes 《 itself. A 《
                                   without its 》 on the line, an empty 《》 or a word of more
                                   than 10 characters under one reading ends with status 2,
                                   saying which line
  --document FILE                  a document saved by the windows (文書を保存...): its sheet,
                                   composition, roster, numbers and school's choices; only
                                   --export, --print, --printer, --copies, --dpi and --count
                                   go with it (not --rule). Control characters in it are left
                                   out, and said
  At most 1000 sheets in all.
)";
}

} // namespace masuwaku
