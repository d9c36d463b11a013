/*
 * Builds the one table of options and answers questions about it. Namespace-scope word and caption
 * arrays feed the rows, whose spans point into them, so every row stays valid for the whole run.
 * Lookups scan the table linearly, by id (optionof) or by key (optionnamed). optionsfor turns a
 * layout into a sheet kind's enabled groups by asking seven rows whether they read that layout.
 * valueform, layoutnames and optiontabletext render rows as --help and the page show them.
 */
#include "optiontable.h"

#include <algorithm>
#include <vector>

namespace masuwaku {

namespace {

// Each list holds only the words of its optionword array, in the same order, so a word's index
// here is its index there; rows keep spans into these arrays, which is why they live at namespace
// scope.
constexpr auto layoutnamelist = wordlist(layoutwords);
constexpr auto formatnames = wordlist(formatwords);
constexpr auto bindnames = wordlist(bindwords);
constexpr auto directionnames = wordlist(directionwords);
constexpr auto stylenames = wordlist(stylewords);
constexpr auto colournames = wordlist(colourwords);
constexpr auto marknames = wordlist(markwords);
constexpr auto facenames = wordlist(facewords);
constexpr auto practicenames = wordlist(practicewords);

// The colours' captions, from the one list of the rule colours.
constexpr std::array<std::string_view, rulecolours.size()> colourcaptions = [] {
    // Filled at compile time in rulecolours' order, the order colourwords also uses, so caption i
    // belongs to word i of the color option.
    std::array<std::string_view, rulecolours.size()> out{};
    for (std::size_t i = 0; i < rulecolours.size(); ++i) {
        out[i] = rulecolours[i].name;
    }
    return out;
}();
// In facewords' order; fonts.cpp indexes these by a typeface's numeric value, so they must also
// follow that enum's numbering.
constexpr std::array<std::string_view, 3> facecaptions{"明朝体", "教科書体", "UD書体"};
// In practicewords' order: none, trace, copy, then both.
constexpr std::array<std::string_view, 4> practicecaptions{"なし", "なぞり書き", "視写",
                                                           "なぞり書きと視写"};

using id = optionid;
using ty = optiontype;
using pl = optionplace;

// An empty range, low and high both 0, for rows with nothing to range; optiontabletext still
// writes its two zeros, and valueform reads a range only for number rows.
constexpr numberrange none{};

// One row for each optionid, in the order --help lists them; lookups search by id or key, so
// nothing else depends on this order. Fields follow optionentry's members: id, key, type, place,
// words, range, start, layouts, caption, help, then, only where given, the value's name and the
// words' captions. For the centre column's texts the range's high is the most characters, taken
// from the sizes of sheetsettings' arrays.
const std::array<optionentry, 36> table{{
    // The sheet.
    {id::layout, "layout", ty::words, pl::sheet, layoutnamelist, none, "fixed", everylayout,
     "用紙のサイズ", "paper and kind of sheet: fixed is B4 in a fixed format"},
    {id::format, "format", ty::words, pl::sheet, formatnames, none, "400",
     layoutbit(layoutkind::fixed), "文字数", "characters of the fixed B4 format"},
    {id::cell,
     "cell",
     ty::number,
     pl::sheet,
     {},
     cellsiderange,
     "10",
     customlayouts,
     "マスの１辺",
     "cell side in mm"},
    {id::bind, "bind", ty::words, pl::sheet, bindnames, none, "standard", portraitlayouts,
     "印刷の位置", "binding offset: 0, +8 mm, -8 mm"},
    {id::direction, "direction", ty::words, pl::sheet, directionnames, none, "vertical",
     portraitlayouts, "書く向き", "columns read from the right, or rows from the top: 横書き"},
    {id::style, "style", ty::words, pl::sheet, stylenames, none, "dotted", everylayout,
     "罫線の種類", "cell rules"},
    {id::width,
     "width",
     ty::number,
     pl::sheet,
     {},
     linewidthrange,
     "1",
     everylayout,
     "罫線の太さ",
     "rule width in device pixels; above 1 needs --style solid"},
    {id::color,
     "color",
     ty::words,
     pl::sheet,
     colournames,
     none,
     "black",
     everylayout,
     "罫線の色",
     "colour of the rules",
     {},
     colourcaptions},
    {id::shift,
     "shift",
     ty::number,
     pl::sheet,
     {},
     shiftrange,
     "0",
     b4layouts,
     "位置の微調整",
     "move the sheet sideways in mm"},
    {id::marks, "marks", ty::words, pl::sheet, marknames, none, "none", b4layouts, "マークの有無",
     "stars where the title and the body begin"},
    {id::title,
     "title",
     ty::text,
     pl::centre,
     {},
     titlecellsrange,
     "",
     b4layouts,
     "題名",
     "characters down the centre column",
     "TEXT"},
    {id::school,
     "school",
     ty::text,
     pl::centre,
     {},
     schoolcellsrange,
     "",
     b4layouts,
     "学校名",
     "characters down the centre column",
     "TEXT"},
    {id::titlerecord,
     "title-record",
     ty::number,
     pl::command,
     {},
     recordrange,
     "",
     b4layouts,
     "",
     "the title of this record of daimei.csv, as the editor shows it; not with --title"},
    {id::schoolrecord,
     "school-record",
     ty::number,
     pl::command,
     {},
     recordrange,
     "",
     b4layouts,
     "",
     "the school name of this record of koumei.csv; not with --school"},
    {id::datadir,
     "data-dir",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "",
     "the folder of daimei.csv and koumei.csv, for these options and for the windows (an "
     "existing folder)",
     "DIR"},
    {id::dpi,
     "dpi",
     ty::number,
     pl::command,
     {},
     dpirange,
     "600",
     everylayout,
     "",
     "device resolution of --export; a PNG's default is 200"},
    // The composition.
    {id::text,
     "text",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "",
     "the body, one paragraph a line; - reads standard input. UTF-8 (a byte order mark is "
     "allowed), UTF-16 with its byte order mark, Shift_JIS or EUC-JP, one of them throughout, "
     "at most 16 MiB. Control characters are left out, and said",
     "FILE"},
    {id::heading,
     "heading",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "題名",
     "the title, from the fourth cell of the first line",
     "TEXT"},
    {id::name,
     "name",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "名前",
     "the writer's name, ending one cell above the foot of the next line",
     "TEXT"},
    {id::classname,
     "class",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "組",
     "the class, before the name with one blank cell between (三年二組　山田　花子); with "
     "--roster on every pupil's sheets",
     "TEXT"},
    {id::roster,
     "roster",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "名簿",
     "one name a line: one set of sheets per name, each with the heading, that name and the "
     "text (not with --name). From a spreadsheet (CSV or tab-separated), a header names the "
     "column (氏名, 名前, 児童名…; 姓 and 名 are joined) and its reading (ふりがな, よみ), "
     "written as ruby; without a header the column of kanji names, not numbers or 男/女",
     "FILE"},
    {id::rostercolumn,
     "roster-column",
     ty::number,
     pl::command,
     {},
     rostercolumnrange,
     "",
     everylayout,
     "",
     "the roster's column (from 1) that holds the names, when two could"},
    {id::sheets,
     "sheets",
     ty::number,
     pl::command,
     {},
     sheetsrange,
     "",
     everylayout,
     "",
     "at least this many sheets a set, numbered: a text that takes fewer is followed by blank "
     "sheets, one that takes more keeps all of its own"},
    {id::number,
     "number",
     ty::number,
     pl::command,
     {},
     firstnumberrange,
     "1",
     everylayout,
     "最初の番号",
     "the first page number; every set starts there. A B4 sheet is two pages, right half "
     "first"},
    {id::nonumber,
     "no-number",
     ty::flag,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "",
     "leave the \"№\" fields blank"},
    {id::face,
     "face",
     ty::words,
     pl::composition,
     facenames,
     none,
     "mincho",
     everylayout,
     "書体",
     "the face the composition is written in: Mincho, the textbook face (教科書体) or a UD face",
     {},
     facecaptions},
    {id::practice,
     "practice",
     ty::words,
     pl::composition,
     practicenames,
     none,
     "none",
     everylayout,
     "練習用紙",
     "a model to practise on: the composition in light grey to trace over (なぞり書き), a blank "
     "line beside every line to copy it onto (視写), or both",
     {},
     practicecaptions},
    {id::count,
     "count",
     ty::flag,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "",
     "say \"N sheets, M lines, K characters\"; alone it writes and prints nothing"},
    {id::rule,
     "rule",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "書き方の決まり",
     "one of the school's choices; give it once for each:",
     "KEY=VALUE"},
    {id::document,
     "document",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "",
     "a document saved by the windows (文書を保存...): its sheet, composition, roster, numbers "
     "and school's choices; only --export, --print, --printer, --copies, --dpi and --count go "
     "with it (not --rule). Control characters in it are left out, and said",
     "FILE"},
    // The printer's calibration: of the printer, never of a document.
    {id::calibration,
     "calibration",
     ty::flag,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "印刷の調整",
     "the calibration sheet instead of the sheets, on the paper of --layout (fixed and "
     "landscape: B4 landscape; a4, b5: portrait): a 100 mm square, a long line (300, 250 or "
     "220 mm) and corner marks 10 mm from the edges, each labelled, to measure with a ruler"},
    {id::correction,
     "correction",
     ty::text,
     pl::command,
     {},
     none,
     "",
     everylayout,
     "",
     "a printer's correction of what is printed or exported: every element scaled X % across "
     "and Y % down about the paper's top-left corner, then shifted DX mm right and DY mm down "
     "(for example 98.5,101,1.5,-0.5); 90 to 110 % and -10 to 10 mm",
     "X,Y,DX,DY"},
    // What to do: told in --help's opening lines.
    {id::exportfile, "export", ty::text, pl::action, {}, none, "", everylayout, "", "", "FILE"},
    {id::print, "print", ty::flag, pl::action, {}, none, "", everylayout, "", ""},
    {id::printer, "printer", ty::text, pl::action, {}, none, "", everylayout, "", "", "NAME"},
    {id::copies, "copies", ty::number, pl::action, {}, copiesrange, "1", everylayout, "", ""},
}};

} // namespace

// Linear search, so with duplicate words the first wins. The result is the position among the
// words, not the word's value: for marks, "title,body" gives 3 and "body,title" gives 4, though
// both stand for the value 3.
std::optional<int> optionentry::wordindex(std::string_view word) const {
    const auto at = std::find(words.begin(), words.end(), word);
    if (at == words.end()) {
        return std::nullopt;
    }
    return static_cast<int>(at - words.begin());
}

// Renders what a row takes for --help: words joined by "|" (bind: "standard|left|right"), a number
// as low..high (cell: "5..40" from cellsiderange), a text as its value's name ("FILE", or empty
// when the row gives none), and a flag as an empty string.
std::string optionentry::valueform() const {
    switch (type) {
    case optiontype::words: {
        std::string out;
        for (const std::string_view word : words) {
            // The separator goes before every word but the first, so no "|" is left at either end.
            out += (out.empty() ? "" : "|") + std::string(word);
        }
        return out;
    }
    case optiontype::number:
        return std::to_string(range.low) + ".." + std::to_string(range.high);
    case optiontype::text:
        return std::string(value);
    case optiontype::flag:
        break;
    }
    return {};
}

// The span views the static table, so it stays valid for the whole run.
std::span<const optionentry> optiontable() {
    return table;
}

// Scans in table order for the row with this id; if none has it, the first row (layout) is
// returned instead of failing, so callers always get a reference.
const optionentry& optionof(optionid id) {
    for (const optionentry& entry : table) {
        if (entry.id == id) {
            return entry;
        }
    }
    return table[0];
}

// Exact, case-sensitive match on the key without its "--": "title-record" finds a row, while
// "titlerecord" and "--cell" do not.
const optionentry* optionnamed(std::string_view key) {
    for (const optionentry& entry : table) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Tests each layout word against the set's bits in layoutwords' order, then joins the names in
// English: one alone, two with " or ", more with ", " and a final " or ". everylayout gives
// "fixed, landscape, a4 or b5"; an empty set gives an empty string.
std::string layoutnames(layoutset layouts) {
    std::vector<std::string_view> names;
    for (const optionword<layoutkind>& w : layoutwords) {
        if ((layouts & layoutbit(w.value)) != 0) {
            names.push_back(w.word);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // For customlayouts' three names: i 0 takes nothing, i 1 takes ", ", and i 2, the last,
        // takes " or ", giving "landscape, a4 or b5".
        out += std::string(i == 0                  ? ""
                           : i + 1 == names.size() ? " or "
                                                   : ", ") +
               std::string(names[i]);
    }
    return out;
}

// Each group is on when its option's row reads the layout, and the centre group needs both title
// and school. fixed enables format, shift, centre and marks but not cellside, bindshift or
// direction; a4 enables only cellside, bindshift and direction.
sheetoptions optionsfor(layoutkind layout) {
    const auto takes = [layout](optionid id) { return optionof(id).takes(layout); };
    return {.format = takes(optionid::format),
            .cellside = takes(optionid::cell),
            .bindshift = takes(optionid::bind),
            .shift = takes(optionid::shift),
            .centre = takes(optionid::title) && takes(optionid::school),
            .marks = takes(optionid::marks),
            .direction = takes(optionid::direction)};
}

// One line per row, in table order, with ten tab-separated fields and a closing newline. For cell
// it writes cell, number, sheet, 10, 5, 40, landscape,a4,b5, an empty words field, マスの１辺 and an
// empty word-captions field. Empty lists still leave their field, so every field keeps its
// position.
std::string optiontabletext() {
    // Puts the separator only between parts, so one part gives itself and no parts give an empty
    // string.
    const auto joined = [](std::span<const std::string_view> parts, char between) {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                out += between;
            }
            out += parts[i];
        }
        return out;
    };
    // Indexed by the enums' numeric values, so these must stay in the order of optionplace's and
    // optiontype's enumerators.
    static const char* const places[] = {"sheet", "centre", "composition", "command", "action"};
    static const char* const types[] = {"words", "number", "text", "flag"};
    std::string out;
    for (const optionentry& entry : table) {
        // Found as in layoutnames, but joined here by "," with no spaces.
        std::vector<std::string_view> layouts;
        for (const optionword<layoutkind>& w : layoutwords) {
            if (entry.takes(w.value)) {
                layouts.push_back(w.word);
            }
        }
        out += std::string(entry.key) + '\t' + types[static_cast<int>(entry.type)] + '\t' +
               places[static_cast<int>(entry.place)] + '\t' + std::string(entry.start) + '\t' +
               std::to_string(entry.range.low) + '\t' + std::to_string(entry.range.high) + '\t' +
               joined(layouts, ',') + '\t' + joined(entry.words, '|') + '\t' +
               std::string(entry.caption) + '\t' + joined(entry.wordcaptions, '|') + '\n';
    }
    return out;
}

} // namespace masuwaku
