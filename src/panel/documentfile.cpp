/*
 * Turns the panel's state into a JSON document and reads such a document back into a new state.
 * documenttext writes the groups sheet, centre, composition, roster, numbers and rules under a
 * format name and version. readdocument checks the format, version and repeated names before a
 * fields reader walks the same groups through readsheet and then readwriting. The fields reader
 * keeps only the first wrong member, and any wrong member throws the whole new state away.
 * documentproblemwords turns a failed read into the message the windows show, and savedocument and
 * opendocument pass the text through the regular-file routines.
 */
#include "documentfile.h"

#include "json.h"

#include "files/safefile.h"
#include "options/optiontable.h"
#include "sheets/sheetkind.h"
#include "words/english.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace masuwaku {

namespace {

// The exact text the "format" member must hold; readdocument reports any other value, or a missing
// one, as notours.
constexpr std::string_view formatname = "masuwaku-document";

// The path of the first member whose name an object gives twice ("version", "sheet.cell"):
// the reader would take one of the two and the writer meant the other.
std::optional<std::string> repeatedmember(const jsonvalue& value, const std::string& path = {}) {
    // The path of a member below this one: the bare key at the root, otherwise "path.key", so
    // "cell" inside "sheet" gives "sheet.cell".
    const auto inside = [&](const std::string& key) {
        return path.empty() ? key : path + "." + key;
    };
    // The set holds views of the members' own keys, so it is valid only while value lives. This
    // object's names are all checked before any member is entered, so a repeat at this level is
    // reported before one deeper down.
    std::unordered_set<std::string_view> names;
    for (const auto& [key, member] : value.members) {
        if (!names.insert(key).second) {
            return inside(key);
        }
    }
    for (const auto& [key, member] : value.members) {
        if (std::optional<std::string> found = repeatedmember(member, inside(key))) {
            return found;
        }
    }
    // An array's items report under the array's own path, with no index, so a repeat inside any
    // item of "roster.names" names just "roster.names".
    for (const jsonvalue& item : value.items) {
        if (std::optional<std::string> found = repeatedmember(item, path)) {
            return found;
        }
    }
    return std::nullopt;
}

// Each text goes through printabletext without line ends, so the saved list holds only what the
// sheet prints.
jsonvalue strings(const std::vector<std::string>& texts) {
    jsonvalue list = jsonvalue::array();
    for (const std::string& text : texts) {
        list.items.push_back(jsonvalue::of(printabletext(text, false)));
    }
    return list;
}

// A document's members, each found by its path ("sheet.layout") and checked. The first member
// missing or wrong is kept, and what it and every later read give is a stand-in the caller
// throws away with the state.
class fields {
public:
    // leftout gathers the members whose control characters were left out.
    fields(const jsonvalue& root, std::vector<std::string>& leftout)
        : root(root), leftout(leftout) {}

    const jsonvalue& at(std::string_view group, std::string_view key, jsonvalue::kind type) const {
        const jsonvalue* g = root.find(group);
        const jsonvalue* v =
            g != nullptr && g->type == jsonvalue::kind::object ? g->find(key) : nullptr;
        if (v == nullptr || v->type != type) {
            refuse(std::string(group) + "." + std::string(key));
            return standin(type);
        }
        return *v;
    }
    // A group a file may leave out, which must be an object when it is there.
    void optionalgroup(std::string_view group) const {
        // Records no reason in the member's name beyond the group, so the message names the
        // group's part as a whole.
        const jsonvalue* g = root.find(group);
        if (g != nullptr && g->type != jsonvalue::kind::object) {
            refuse(std::string(group));
        }
    }
    // A member set to null counts as absent, so the optional reads that test has fall back to
    // their defaults for it.
    bool has(std::string_view group, std::string_view key) const {
        const jsonvalue* g = root.find(group);
        return g != nullptr && g->type == jsonvalue::kind::object && g->find(key) != nullptr &&
               g->find(key)->type != jsonvalue::kind::null;
    }
    // A value that is not whole or lies outside low..high is refused and read as low. For example
    // 2.5 or 11 in the range 1..10 both give 1 and name the member.
    int number(std::string_view group, std::string_view key, int low, int high) const {
        const double n = at(group, key, jsonvalue::kind::number).number;
        if (n != std::floor(n) || n < low || n > high) {
            refuse(std::string(group) + "." + std::string(key));
            return low;
        }
        return static_cast<int>(n);
    }
    bool flag(std::string_view group, std::string_view key) const {
        return at(group, key, jsonvalue::kind::boolean).flag;
    }
    // Text as the sheet prints it: control characters are left out (a file of an older version
    // may hold them), line ends and tabs kept in the body.
    std::string text(std::string_view group, std::string_view key, bool lines = false) const {
        return printable(at(group, key, jsonvalue::kind::string).text,
                         std::string(group) + "." + std::string(key), lines);
    }
    // A choice of the option, written as the command line spells it.
    template <typename T, std::size_t n>
    T word(std::string_view group, const optionentry& option,
           const optionword<T> (&words)[n]) const {
        // The option's wordindex maps the spelling to a place in words. An unknown spelling is
        // refused and gives the first word.
        const std::string& value = at(group, option.key, jsonvalue::kind::string).text;
        if (const std::optional<int> found = option.wordindex(value)) {
            return words[*found].value;
        }
        refuse(std::string(group) + "." + std::string(option.key));
        return words[0].value;
    }
    // A number of the option's range.
    int number(std::string_view group, const optionentry& option) const {
        return number(group, option.key, option.range.low, option.range.high);
    }
    std::vector<std::string> texts(std::string_view group, std::string_view key,
                                   std::optional<std::size_t> count) const {
        // With a count, a list of any other length is refused and read as that many empty strings,
        // so the state's list keeps its size. A non-string item is refused and gives the texts
        // read before it.
        const jsonvalue& list = at(group, key, jsonvalue::kind::array);
        const std::string member = std::string(group) + "." + std::string(key);
        if (count && list.items.size() != *count) {
            refuse(member);
            return std::vector<std::string>(*count);
        }
        std::vector<std::string> out;
        for (const jsonvalue& item : list.items) {
            if (item.type != jsonvalue::kind::string) {
                refuse(member);
                return out;
            }
            out.push_back(printable(item.text, member, false));
        }
        return out;
    }

    // Whole numbers, as many as count.
    std::vector<int> numbers(std::string_view group, std::string_view key,
                             std::size_t count) const {
        // Every item must be a whole number from 0 to 1e9. Any fault, including a wrong length,
        // gives count zeros.
        const jsonvalue& list = at(group, key, jsonvalue::kind::array);
        const std::string member = std::string(group) + "." + std::string(key);
        if (list.items.size() != count) {
            refuse(member);
            return std::vector<int>(count);
        }
        std::vector<int> out;
        for (const jsonvalue& item : list.items) {
            if (item.type != jsonvalue::kind::number || item.number != std::floor(item.number) ||
                item.number < 0 || item.number > 1e9) {
                refuse(member);
                return std::vector<int>(count);
            }
            out.push_back(static_cast<int>(item.number));
        }
        return out;
    }

    // The first member refused; empty while every one read was right.
    const std::string& refused() const { return bad; }
    // Only the first member refused is kept, so the message names the earliest fault. The method
    // is const, and bad is mutable, so the read functions can take the reader as const.
    void refuse(std::string member) const {
        if (bad.empty()) {
            bad = std::move(member);
        }
    }

private:
    // Notes each member once in leftout, and only when printabletext reports that it dropped
    // something.
    std::string printable(const std::string& value, const std::string& member, bool lines) const {
        bool dropped = false;
        std::string out = printabletext(value, lines, &dropped);
        if (dropped && std::find(leftout.begin(), leftout.end(), member) == leftout.end()) {
            leftout.push_back(member);
        }
        return out;
    }

    // One default value per kind, placed at the kind's own number, so this array covers the kinds
    // numbered 0 to 5.
    static const jsonvalue& standin(jsonvalue::kind type) {
        static const std::array<jsonvalue, 6> standins = [] {
            std::array<jsonvalue, 6> all;
            for (std::size_t i = 0; i < all.size(); ++i) {
                all[i].type = static_cast<jsonvalue::kind>(i);
            }
            return all;
        }();
        return standins[static_cast<std::size_t>(type)];
    }

    // A reference, not a copy: the reader must not outlive the parsed document it was made from.
    const jsonvalue& root;
    mutable std::string bad;
    std::vector<std::string>& leftout;
};

// The layout is read and applied first, because the layout's takes decides which later members
// must be present. Members of options the layout does not take are not read at all.
void readsheet(const fields& f, panelstate& state) {
    const auto option = [](optionid id) -> const optionentry& { return optionof(id); };
    const layoutkind layout = f.word("sheet", option(optionid::layout), layoutwords);
    applylayout(state, layout);
    if (option(optionid::format).takes(layout)) {
        // The format is written as its number of characters, 0 for none chosen.
        const int format = f.number("sheet", "format", 0, fixedformats[0]);
        // The number must also be one of fixedformats. A value inside the range but not listed is
        // refused, and is still stored in the state that is thrown away.
        if (choiceindex(fixedformats, static_cast<std::int16_t>(format)) < 0) {
            f.refuse("sheet.format");
        }
        state.fixedformat = static_cast<std::int16_t>(format);
    }
    if (option(optionid::cell).takes(layout)) {
        setcellside(state, f.number("sheet", option(optionid::cell)));
    }
    if (option(optionid::bind).takes(layout)) {
        state.bindshift = f.word("sheet", option(optionid::bind), bindwords);
    }
    // Files from before horizontal sheets write vertically. A layout without the choice is
    // written in columns only: rows there are a fault of the file, not a choice to pass over.
    if (f.has("sheet", "direction")) {
        const writingdirection direction =
            f.word("sheet", option(optionid::direction), directionwords);
        // state.directions comes from applylayout. A layout without the choice accepts only
        // vertical, so a file that says horizontal there is refused.
        if (!state.directions && direction != writingdirection::vertical) {
            f.refuse("sheet.direction");
        }
        applydirection(state, direction);
    }
    const bool solid = f.word("sheet", option(optionid::style), stylewords) == penstyle::solid;
    applylinestyle(state, solid ? penstyle::solid : penstyle::dotted);
    const int width = f.number("sheet", option(optionid::width));
    // A dotted line is only drawn one wide, so any other width with a dotted style is refused.
    if (!solid && width != 1) {
        f.refuse("sheet.width");
    }
    setlinewidth(state, width);
    state.linecolor = f.word("sheet", option(optionid::color), colourwords);
    if (option(optionid::shift).takes(layout)) {
        setshift(state, f.number("sheet", option(optionid::shift)));
    }
    // The stars are written as whether they are drawn and each of the two.
    if (option(optionid::marks).takes(layout)) {
        // marks is applied through applymarks, and the two stars are then set from their own
        // members.
        applymarks(state, f.flag("sheet", "marks"));
        state.titlemark = f.flag("sheet", "titlemark");
        state.bodymark = f.flag("sheet", "bodymark");
    }
    if (option(optionid::title).takes(layout)) {
        // The length the file must give is the current number of cells, which the start state and
        // the layout already set.
        state.middle.cells =
            f.texts("centre", option(optionid::title).key, state.middle.cells.size());
    }
    if (option(optionid::school).takes(layout)) {
        state.lower.cells =
            f.texts("centre", option(optionid::school).key, state.lower.cells.size());
    }
}

// A composition option a file of an older version may leave out: its start value then.
template <typename T, std::size_t n>
T composingchoice(const fields& f, optionid id, const optionword<T> (&words)[n]) {
    // A missing member takes the option's start value through wordindex. The optional is
    // dereferenced without a check, so start must be one of the listed words.
    const optionentry& option = optionof(id);
    if (!f.has("composition", option.key)) {
        return words[*option.wordindex(option.start)].value;
    }
    return f.word("composition", option, words);
}

void readwriting(const fields& f, writingstate& w) {
    w.heading = f.text("composition", "heading");
    w.classname = f.text("composition", "class");
    w.name = f.text("composition", "name");
    w.body = f.text("composition", "body", true);
    w.face = composingchoice(f, optionid::face, facewords);
    w.practice = composingchoice(f, optionid::practice, practicewords);
    // Any number of names is accepted here; the optional lines must then match this count.
    w.roster = f.texts("roster", "names", std::nullopt);
    // The lines of the names came into the file later: a problem then counts the names.
    w.rosterlines = f.has("roster", "lines") ? f.numbers("roster", "lines", w.roster.size())
                                             : std::vector<int>{};
    w.rosterfile = f.text("roster", "file");
    // A class set is kept only when there are names to make it from.
    w.classset = f.flag("roster", "classset") && !w.roster.empty();
    w.numbered = f.flag("numbers", "numbered");
    w.numberedbyhand = f.flag("numbers", "byhand");
    w.firstnumber = f.number("numbers", "first", firstnumberrange.low, firstnumberrange.high);
    // The body's file and its changed flag are not part of the document, so they are reset here.
    w.bodyfile.clear();
    w.bodychanged = false;
    // The school's ways of writing came into the file later: a file without them, or without
    // one of them, takes the defaults; a member of another type is no such file.
    w.rules = {};
    f.optionalgroup("rules");
    for (const rulechoice& choice : rulechoices()) {
        if (f.has("rules", choice.key)) {
            // The member is rebuilt as "key=value" and handed to parserule, which writes it into
            // w.rules. Any parse error refuses that rule's member.
            const std::string value = f.at("rules", choice.key, jsonvalue::kind::string).text;
            const std::string keyvalue = std::string(choice.key) + "=" + value;
            if (parserule(keyvalue, w.rules).error != ruleerror::none) {
                f.refuse("rules." + std::string(choice.key));
            }
        }
    }
}

} // namespace

// Cell side and shift are taken from readsettings, and the other values come straight from the
// state.
std::string documenttext(const panelstate& state) {
    const sheetsettings s = readsettings(state);
    jsonvalue root = jsonvalue::object();
    root.add("format", jsonvalue::of(std::string(formatname)));
    root.add("version", jsonvalue::of(documentversion));

    jsonvalue& sheet = root.add("sheet", jsonvalue::object());
    const auto key = [](optionid id) { return std::string(optionof(id).key); };
    const auto word = [](std::string_view text) { return jsonvalue::of(std::string(text)); };
    sheet.add(key(optionid::layout), word(wordof(layoutwords, state.layout)));
    // The format is written as its number, which readsheet reads back within 0..fixedformats[0].
    sheet.add(key(optionid::format), jsonvalue::of(state.fixedformat));
    sheet.add(key(optionid::cell), jsonvalue::of(static_cast<int>(s.cellside)));
    // A missing bind shift is written as the word for 0.
    sheet.add(key(optionid::bind),
              word(wordof(bindwords, static_cast<std::int16_t>(state.bindshift.value_or(0)))));
    // The direction the sheet is written in: a layout without the choice keeps columns.
    const writingdirection direction =
        state.directions ? state.direction : writingdirection::vertical;
    sheet.add(key(optionid::direction), word(wordof(directionwords, direction)));
    sheet.add(key(optionid::style), word(wordof(stylewords, state.linestyle)));
    sheet.add(key(optionid::width), jsonvalue::of(state.linewidth));
    sheet.add(key(optionid::color), word(wordof(colourwords, state.linecolor)));
    sheet.add(key(optionid::shift), jsonvalue::of(static_cast<int>(s.shift)));
    sheet.add("marks", jsonvalue::of(state.marks));
    sheet.add("titlemark", jsonvalue::of(state.titlemark));
    sheet.add("bodymark", jsonvalue::of(state.bodymark));

    jsonvalue& centre = root.add("centre", jsonvalue::object());
    centre.add(key(optionid::title), strings(state.middle.cells));
    centre.add(key(optionid::school), strings(state.lower.cells));

    // What no sheet prints is not saved either: a document opens again as it printed.
    const writingstate& w = state.writing;
    jsonvalue& composition = root.add("composition", jsonvalue::object());
    composition.add("heading", jsonvalue::of(printabletext(w.heading, false)));
    composition.add("class", jsonvalue::of(printabletext(w.classname, false)));
    composition.add("name", jsonvalue::of(printabletext(w.name, false)));
    composition.add("body", jsonvalue::of(printabletext(w.body, true)));
    composition.add(key(optionid::face), word(wordof(facewords, w.face)));
    composition.add(key(optionid::practice), word(wordof(practicewords, w.practice)));

    jsonvalue& roster = root.add("roster", jsonvalue::object());
    roster.add("file", jsonvalue::of(printabletext(w.rosterfile, false)));
    roster.add("names", strings(w.roster));
    // The lines are written only when there is one per name. Otherwise the member is left out, and
    // reading it back gives an empty list.
    if (w.rosterlines.size() == w.roster.size()) {
        jsonvalue lines = jsonvalue::array();
        for (const int line : w.rosterlines) {
            lines.items.push_back(jsonvalue::of(line));
        }
        roster.add("lines", std::move(lines));
    }
    roster.add("classset", jsonvalue::of(w.classset));

    jsonvalue& numbers = root.add("numbers", jsonvalue::object());
    numbers.add("numbered", jsonvalue::of(w.numbered));
    numbers.add("byhand", jsonvalue::of(w.numberedbyhand));
    numbers.add("first", jsonvalue::of(w.firstnumber));

    // Every rule choice is written, so a reopened file restores each rule instead of falling back
    // to a default.
    jsonvalue& rules = root.add("rules", jsonvalue::object());
    for (const rulechoice& choice : rulechoices()) {
        rules.add(std::string(choice.key), jsonvalue::of(rulevalue(w.rules, choice.key)));
    }
    return writejson(root);
}

// The checks run in order: JSON, then format and version, then repeated names, then a newer
// version, then the members. A repeated "version" is therefore reported as badvalue before its
// value is trusted as newer.
documentread readdocument(std::string_view text) {
    documentread read;
    // The three bytes are UTF-8's byte order mark, which the JSON parser would otherwise reject.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // an editor's byte order mark
    }
    const outcome<jsonvalue> parsed = parsejson(text);
    if (!parsed) {
        read.problem = documentproblem::notjson;
        read.detail = parsed.message();
        return read;
    }
    const jsonvalue& root = *parsed;
    const jsonvalue* format = root.find("format");
    const jsonvalue* version = root.find("version");
    if (root.type != jsonvalue::kind::object || format == nullptr ||
        format->type != jsonvalue::kind::string || format->text != formatname ||
        version == nullptr || version->type != jsonvalue::kind::number ||
        version->number != std::floor(version->number) || version->number < 1) {
        read.problem = documentproblem::notours;
        return read;
    }
    if (std::optional<std::string> twice = repeatedmember(root)) {
        read.problem = documentproblem::badvalue;
        read.detail = std::move(*twice);
        return read;
    }
    if (version->number > documentversion) {
        read.problem = documentproblem::newer;
        // Very large version numbers are capped at 1e9 so that the cast to int cannot overflow.
        read.version = version->number > 1e9 ? 1000000000 : static_cast<int>(version->number);
        return read;
    }
    read.version = static_cast<int>(version->number);
    // Reading fills a fresh start state. read.state is set only when every member was right, so a
    // failed read leaves the caller's settings untouched.
    panelstate state = startstate();
    const fields f(root, read.leftout);
    readsheet(f, state);
    readwriting(f, state.writing);
    // A single refused member discards the whole state, and detail names the first one refused.
    if (!f.refused().empty()) {
        read.problem = documentproblem::badvalue;
        read.detail = f.refused();
        return read;
    }
    read.state = std::move(state);
    return read;
}

namespace {

// The part of the document a member holds, as the windows name it.
std::string documentpart(std::string_view member) {
    // A prefix matches only whole path parts, ending at the member's end or at a dot. The four
    // composition members come before "composition", so "composition.body" finds its own entry
    // while "composition.face" falls to the group's.
    static constexpr std::pair<std::string_view, std::string_view> parts[] = {
        {"composition.heading", "題名"},
        {"composition.class", "組"},
        {"composition.name", "名前"},
        {"composition.body", "本文"},
        {"composition", "本文の設定"},
        {"sheet", "用紙の設定"},
        {"centre", "中央部分"},
        {"roster", "名簿"},
        {"numbers", "番号"},
        {"rules", "書き方の決まり"},
    };
    for (const auto& [prefix, part] : parts) {
        if (member.substr(0, prefix.size()) == prefix &&
            (member.size() == prefix.size() || member[prefix.size()] == '.')) {
            return std::string(part);
        }
    }
    // Used for members outside every listed group, such as a repeated "version" or "format".
    return "文書の版";
}

} // namespace

// For badvalue the detail is a member path, which documentpart turns into the part's name. Every
// message ends by saying the current settings and text are unchanged.
std::string documentproblemwords(const documentread& read, std::string_view file) {
    const std::string shown(file);
    const std::string unchanged = "\n今の設定と本文はそのままです。";
    switch (read.problem) {
    case documentproblem::unreadable:
        return "文書のファイルを読めませんでした。\n" + shown + "\n" + read.detail + unchanged;
    case documentproblem::notjson:
        // Where the parser stopped means nothing to a teacher; --document says it.
        return "文書を開けません。ファイルの一部が壊れています。\n" + shown + unchanged;
    case documentproblem::notours:
        return "Masuwaku の文書のファイルではありません。\n" + shown + unchanged;
    case documentproblem::newer:
        return "この文書は新しい版の Masuwaku で保存されたため（第 " +
               std::to_string(read.version) +
               " 版）、開けません。Masuwaku を新しくしてから開いて下さい。\n" + shown + unchanged;
    case documentproblem::badvalue:
        return "文書を開けません。" + documentpart(read.detail) +
               "が読めません（ファイルの一部が壊れています）。\n" + shown + unchanged;
    case documentproblem::none:
        break;
    }
    return {};
}

// The failure message is the description of the status that writeregularfile returned.
outcome<void> savedocument(const std::filesystem::path& path, const panelstate& state) {
    const writeoutcome written = writeregularfile(path, documenttext(state));
    if (!written.status) {
        return failure{describe(written.status)};
    }
    return {};
}

documentread opendocument(const std::filesystem::path& path) {
    // The read is capped at maxdocumentbytes. Any failure becomes unreadable, with the status's
    // description as its detail.
    const filecontent content = readregularfile(path, maxdocumentbytes);
    if (!content.status) {
        documentread read;
        read.problem = documentproblem::unreadable;
        read.detail = describe(content.status);
        return read;
    }
    return readdocument(content.bytes);
}

} // namespace masuwaku
