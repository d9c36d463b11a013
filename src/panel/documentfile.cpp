#include "documentfile.h"

#include "json.h"

#include "files/safefile.h"
#include "render/optionwords.h"
#include "render/sheetkind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace masuwaku {

namespace {

constexpr std::string_view formatname = "masuwaku-document";

// The path of the first member whose name an object gives twice ("version", "sheet.cell"):
// the reader would take one of the two and the writer meant the other.
std::optional<std::string> repeatedmember(const jsonvalue& value, const std::string& path = {}) {
    const auto inside = [&](const std::string& key) {
        return path.empty() ? key : path + "." + key;
    };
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
    for (const jsonvalue& item : value.items) {
        if (std::optional<std::string> found = repeatedmember(item, path)) {
            return found;
        }
    }
    return std::nullopt;
}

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
        const jsonvalue* g = root.find(group);
        if (g != nullptr && g->type != jsonvalue::kind::object) {
            refuse(std::string(group));
        }
    }
    bool has(std::string_view group, std::string_view key) const {
        const jsonvalue* g = root.find(group);
        return g != nullptr && g->type == jsonvalue::kind::object && g->find(key) != nullptr &&
               g->find(key)->type != jsonvalue::kind::null;
    }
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
    // A choice, written as the command line spells it.
    template <typename T, std::size_t n>
    T word(std::string_view group, std::string_view key, const optionword<T> (&words)[n]) const {
        const std::string& value = at(group, key, jsonvalue::kind::string).text;
        if (const T* found = wordvalue(words, value)) {
            return *found;
        }
        refuse(std::string(group) + "." + std::string(key));
        return words[0].value;
    }
    std::vector<std::string> texts(std::string_view group, std::string_view key,
                                   std::optional<std::size_t> count) const {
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
    void refuse(std::string member) const {
        if (bad.empty()) {
            bad = std::move(member);
        }
    }

private:
    std::string printable(const std::string& value, const std::string& member, bool lines) const {
        bool dropped = false;
        std::string out = printabletext(value, lines, &dropped);
        if (dropped && std::find(leftout.begin(), leftout.end(), member) == leftout.end()) {
            leftout.push_back(member);
        }
        return out;
    }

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

    const jsonvalue& root;
    mutable std::string bad;
    std::vector<std::string>& leftout;
};

void readsheet(const fields& f, panelstate& state) {
    const layoutkind layout = f.word("sheet", "layout", layoutwords);
    applylayout(state, layout);
    const bool fixed = layout == layoutkind::fixed;
    const bool b4 = fixed || layout == layoutkind::landscape;
    if (fixed) {
        const int format = f.number("sheet", "format", 0, 400);
        if (choiceindex(fixedformats, static_cast<std::int16_t>(format)) < 0) {
            f.refuse("sheet.format");
        }
        state.fixedformat = static_cast<std::int16_t>(format);
    } else {
        setcellside(state, f.number("sheet", "cell", cellsiderange.low, cellsiderange.high));
    }
    if (!b4) {
        state.bindshift = f.word("sheet", "bind", bindwords);
    }
    // Files from before horizontal sheets write vertically. A layout without the choice is
    // written in columns only: rows there are a fault of the file, not a choice to pass over.
    if (f.has("sheet", "direction")) {
        const writingdirection direction = f.word("sheet", "direction", directionwords);
        if (!state.directions && direction != writingdirection::vertical) {
            f.refuse("sheet.direction");
        }
        applydirection(state, direction);
    }
    const bool solid = f.word("sheet", "style", stylewords) == penstyle::solid;
    applylinestyle(state, solid ? penstyle::solid : penstyle::dotted);
    const int width = f.number("sheet", "width", linewidthrange.low, linewidthrange.high);
    if (!solid && width != 1) {
        f.refuse("sheet.width");
    }
    setlinewidth(state, width);
    state.linecolor = f.word("sheet", "color", colourwords);
    if (b4) {
        setshift(state, f.number("sheet", "shift", shiftrange.low, shiftrange.high));
        applymarks(state, f.flag("sheet", "marks"));
        state.titlemark = f.flag("sheet", "titlemark");
        state.bodymark = f.flag("sheet", "bodymark");
        state.middle.cells = f.texts("centre", "title", state.middle.cells.size());
        state.lower.cells = f.texts("centre", "school", state.lower.cells.size());
    }
}

void readwriting(const fields& f, writingstate& w) {
    w.heading = f.text("composition", "heading");
    w.classname = f.text("composition", "class");
    w.name = f.text("composition", "name");
    w.body = f.text("composition", "body", true);
    w.roster = f.texts("roster", "names", std::nullopt);
    // The lines of the names came into the file later: a problem then counts the names.
    w.rosterlines = f.has("roster", "lines") ? f.numbers("roster", "lines", w.roster.size())
                                             : std::vector<int>{};
    w.rosterfile = f.text("roster", "file");
    w.classset = f.flag("roster", "classset") && !w.roster.empty();
    w.numbered = f.flag("numbers", "numbered");
    w.numberedbyhand = f.flag("numbers", "byhand");
    w.firstnumber = f.number("numbers", "first", firstnumberrange.low, firstnumberrange.high);
    w.bodyfile.clear();
    w.bodychanged = false;
    // The school's ways of writing came into the file later: a file without them, or without
    // one of them, takes the defaults; a member of another type is no such file.
    w.rules = {};
    f.optionalgroup("rules");
    for (const rulechoice& choice : rulechoices()) {
        if (f.has("rules", choice.key)) {
            const std::string value = f.at("rules", choice.key, jsonvalue::kind::string).text;
            const std::string keyvalue = std::string(choice.key) + "=" + value;
            if (parserule(keyvalue, w.rules).error != ruleerror::none) {
                f.refuse("rules." + std::string(choice.key));
            }
        }
    }
}

} // namespace

std::string documenttext(const panelstate& state) {
    const sheetsettings s = readsettings(state);
    jsonvalue root = jsonvalue::object();
    root.add("format", jsonvalue::of(std::string(formatname)));
    root.add("version", jsonvalue::of(documentversion));

    jsonvalue& sheet = root.add("sheet", jsonvalue::object());
    sheet.add("layout", jsonvalue::of(std::string(wordof(layoutwords, state.layout))));
    sheet.add("format", jsonvalue::of(state.fixedformat));
    sheet.add("cell", jsonvalue::of(static_cast<int>(s.cellside)));
    sheet.add("bind", jsonvalue::of(std::string(wordof(
                          bindwords, static_cast<std::int16_t>(state.bindshift.value_or(0))))));
    // The direction the sheet is written in: a layout without the choice keeps columns.
    const writingdirection direction =
        state.directions ? state.direction : writingdirection::vertical;
    sheet.add("direction", jsonvalue::of(std::string(wordof(directionwords, direction))));
    sheet.add("style", jsonvalue::of(std::string(wordof(stylewords, state.linestyle))));
    sheet.add("width", jsonvalue::of(state.linewidth));
    sheet.add("color", jsonvalue::of(std::string(wordof(colourwords, state.linecolor))));
    sheet.add("shift", jsonvalue::of(static_cast<int>(s.shift)));
    sheet.add("marks", jsonvalue::of(state.marks));
    sheet.add("titlemark", jsonvalue::of(state.titlemark));
    sheet.add("bodymark", jsonvalue::of(state.bodymark));

    jsonvalue& centre = root.add("centre", jsonvalue::object());
    centre.add("title", strings(state.middle.cells));
    centre.add("school", strings(state.lower.cells));

    // What no sheet prints is not saved either: a document opens again as it printed.
    const writingstate& w = state.writing;
    jsonvalue& composition = root.add("composition", jsonvalue::object());
    composition.add("heading", jsonvalue::of(printabletext(w.heading, false)));
    composition.add("class", jsonvalue::of(printabletext(w.classname, false)));
    composition.add("name", jsonvalue::of(printabletext(w.name, false)));
    composition.add("body", jsonvalue::of(printabletext(w.body, true)));

    jsonvalue& roster = root.add("roster", jsonvalue::object());
    roster.add("file", jsonvalue::of(printabletext(w.rosterfile, false)));
    roster.add("names", strings(w.roster));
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

    jsonvalue& rules = root.add("rules", jsonvalue::object());
    for (const rulechoice& choice : rulechoices()) {
        rules.add(std::string(choice.key), jsonvalue::of(rulevalue(w.rules, choice.key)));
    }
    return writejson(root);
}

documentread readdocument(std::string_view text) {
    documentread read;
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
        read.version = version->number > 1e9 ? 1000000000 : static_cast<int>(version->number);
        return read;
    }
    read.version = static_cast<int>(version->number);
    panelstate state = startstate();
    const fields f(root, read.leftout);
    readsheet(f, state);
    readwriting(f, state.writing);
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
    return "文書の版";
}

} // namespace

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

outcome<void> savedocument(const std::filesystem::path& path, const panelstate& state) {
    const writeoutcome written = writeregularfile(path, documenttext(state));
    if (!written.status) {
        return failure{describe(written.status)};
    }
    return {};
}

documentread opendocument(const std::filesystem::path& path) {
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
