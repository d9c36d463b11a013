// The page's way into the sheets: one request in, the sheets' SVG documents and what the writing
// tab says about them out. Only the core's own calls are made here; the page draws what comes
// back and decides nothing about cells, lines or pages itself.
//
// A request is a run of UTF-8 strings, each after its length in four bytes (least significant
// first), key then value, with the keys of the table of options (layout, format, cell, bind,
// style, width, color, shift, marks, title, school, face, practice, heading, class, name, number,
// and rule as KEY=VALUE, one a line) and of the writing tab (body, roster, rostercolumn, classset,
// numbered). A key left out keeps its start value; a value outside its range or words, or a
// centre column the sheet cannot hold, is refused and said, never cut. draw, "F-L", writes the SVG
// of sheets F to L (from 1) alone and leaves the others empty, so that a page redraws the sheets in
// view first. Every sheet has a key, a digest of what it draws; have, the keys of the sheets the
// page shows (16 characters each, in order), leaves a sheet of the range whose drawing is the same
// unwritten as well. The answers are read back by index with mw_result, the keys with mw_keys.

#include "base/utf8.h"
#include "document/documentservice.h"
#include "document/sheetset.h"
#include "options/optiontable.h"
#include "options/optionwords.h"
#include "panel/documentfile.h"
#include "panel/listpager.h"
#include "panel/panelstate.h"
#include "panel/writingstate.h"
#include "sheets/correction.h"
#include "sheets/exportformat.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "texts/textfile.h"
#include "texts/textlist.h"
#include "typeset/schoolrules.h"
#include "words/japanese.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace masuwaku {
namespace {

// What went wrong with a request, as the page words it.
enum problem : int {
    fine = 0,
    badvalue = 1,       // a setting outside its choices or range; the result names the key
    headingtoolong = 2, // the limit is in the result
    nametoolong = 3,
    toomanysheets = 4,
    nogrid = 5,
    ruby = 6,    // the markup of a reading: the warning says where
    badtext = 7, // a field holds what no cell shows (control characters, not UTF-8): said names it
    badroster = 8, // the roster gives no names to print: said names the line
};

struct answer {
    int problem = fine;
    int limit = 0;
    std::string count;   // "N字　M行　K枚"
    std::string warning; // the writing tab's red line, or empty
    std::string key;     // with badvalue: the key whose value is refused
    std::string size;    // a custom sheet's "400字(20×20)"; empty for the fixed formats
    std::string said;    // the problem of the document in the desktop's words, field named
    int roster = 0;      // the names of the roster
    std::string rosternames; // its first names as the sheets write them, "青木 太郎、井上 花子…"
    std::vector<std::string> sheets;
    std::string keys; // each sheet's, 16 hexadecimal digits
};

// A surface that draws nothing and keeps a digest (64-bit FNV-1a) of every call and of what it is
// given, so that the page learns which sheets draw as before without writing their SVG.
class digestsurface final : public drawsurface {
public:
    void setcolor(int index) override { mix('c', index); }
    void setpen(int width, penstyle style) override { mix('p', width, static_cast<int>(style)); }
    void setfontname(std::string_view name) override { mixtext('f', name); }
    void setfontsize(float points) override { mix('s', points); }
    void setfontbold(bool bold) override { mix('b', bold); }
    void moveto(float x, float y) override { mix('m', x, y); }
    void drawtext(std::string_view text) override { mixtext('t', text); }
    void drawline(float x1, float y1, float x2, float y2, int color) override {
        mix('l', x1, y1, x2, y2, color);
    }
    void drawgroup(const groupbox& g) override {
        mixtext('g', g.text);
        mix(g.x, g.y, g.side, static_cast<int>(g.form), g.hanging, g.shared, g.line, g.cell,
            g.horizontal, g.ink, static_cast<int>(g.face));
    }
    void drawruby(const rubybox& r) override {
        mix('r', r.line, r.first, r.last, r.glyphs.size(), r.ink, static_cast<int>(r.face));
        for (const rubyglyph& glyph : r.glyphs) {
            mixtext('y', glyph.text);
            mix(glyph.x, glyph.y, glyph.size, glyph.turned, glyph.scalex, glyph.scaley);
        }
    }

    template <typename... T> void mix(const T&... values) {
        (mixbytes(&values, sizeof values), ...);
    }

    void mixtext(char tag, std::string_view text) {
        mix(tag, text.size());
        mixbytes(text.data(), text.size());
    }
    std::uint64_t value() const { return digest; }

    std::string hex() const {
        std::string out(16, '0');
        for (int i = 15, v = 0; i >= 0; --i) {
            v = static_cast<int>((digest >> (4 * (15 - i))) & 0xF);
            out[static_cast<std::size_t>(i)] = "0123456789abcdef"[v];
        }
        return out;
    }

private:
    void mixbytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            digest = (digest ^ b[i]) * 0x100000001b3ULL;
        }
    }
    std::uint64_t digest = 0xcbf29ce484222325ULL;
};

answer last;

std::optional<int> wholenumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) {
        return std::nullopt;
    }
    return value;
}

class request {
public:
    explicit request(std::string_view bytes) {
        std::vector<std::string_view> parts;
        while (bytes.size() >= 4) {
            std::size_t length = 0;
            for (int i = 3; i >= 0; --i) {
                length =
                    length << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
            }
            bytes.remove_prefix(4);
            length = std::min(length, bytes.size());
            parts.push_back(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            values[std::string(parts[i])] = parts[i + 1];
        }
    }

    bool has(const std::string& key) const { return values.contains(key); }
    std::string text(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : std::string(it->second);
    }
    int number(const std::string& key, int fallback, numberrange range) const {
        if (!has(key)) {
            return fallback;
        }
        const std::optional<int> value = wholenumber(values.at(key));
        if (!value || !range.holds(*value)) {
            refuse(key);
            return fallback;
        }
        return *value;
    }
    // A number of the option's range; its start value when not given.
    int number(optionid id) const {
        const optionentry& option = optionof(id);
        return number(std::string(option.key), *wholenumber(option.start), option.range);
    }
    // One of the option's words, as the value it stands for; its start value when not given.
    template <typename T, std::size_t n>
    T choice(optionid id, const optionword<T> (&words)[n]) const {
        const optionentry& option = optionof(id);
        const std::string key(option.key);
        const std::optional<int> start = option.wordindex(option.start);
        if (!has(key)) {
            return words[*start].value;
        }
        if (const std::optional<int> at = option.wordindex(values.at(key))) {
            return words[*at].value;
        }
        refuse(key);
        return words[*start].value;
    }
    // The first key whose value was refused, and why: empty when every value was taken.
    void refuse(const std::string& key, inputproblem why = {}) const {
        if (refused.empty()) {
            refused = key;
            refusal = std::move(why);
        }
    }
    const std::string& firstrefused() const { return refused; }
    const inputproblem& whyrefused() const { return refusal; }

private:
    mutable std::string refused;
    mutable inputproblem refusal;
    std::map<std::string, std::string_view> values;
};

// The centre column as the command line fills it: one character a cell from the top, the cells
// below left empty; a section not given keeps its blank cells. A text the column cannot hold
// (longer than its cells, or with control characters) is refused as the command line refuses
// it, never cut.
template <std::size_t n>
void fillcells(const request& r, optionid id, std::array<std::string, n>& cells) {
    const std::string key(optionof(id).key);
    const std::string text = r.text(key);
    if (text.empty()) {
        return;
    }
    if (inputproblem bad = checktext(documentfield::none, text)) {
        r.refuse(key, std::move(bad));
        return;
    }
    const std::optional<std::vector<std::string>> chars = splitcodepoints(text);
    const auto most = static_cast<std::size_t>(optionof(id).range.high);
    if (!chars || chars->size() > most || chars->size() > n) {
        inputproblem toolong;
        toolong.code = problemcode::toolong;
        toolong.limit = static_cast<int>(most);
        toolong.given = chars ? static_cast<int>(chars->size()) : 0;
        r.refuse(key, std::move(toolong));
        return;
    }
    cells = {};
    std::copy(chars->begin(), chars->end(), cells.begin());
}

sheetsettings settingsof(const request& r) {
    sheetsettings s;
    s.layout = r.choice(optionid::layout, layoutwords);
    const auto takes = [&s](optionid id) { return optionof(id).takes(s.layout); };
    s.fixedformat = 0;
    if (takes(optionid::format)) {
        s.fixedformat = r.choice(optionid::format, formatwords);
    }
    if (takes(optionid::cell)) {
        s.cellside = static_cast<std::int16_t>(r.number(optionid::cell));
    }
    if (takes(optionid::bind)) {
        s.bindshift = r.choice(optionid::bind, bindwords);
    }
    // Vertical is what every sheet writes; rows only where the layout offers them.
    s.direction = r.choice(optionid::direction, directionwords);
    if (!takes(optionid::direction) && s.direction != writingdirection::vertical) {
        r.refuse("direction");
        s.direction = writingdirection::vertical;
    }
    s.linestyle = r.choice(optionid::style, stylewords);
    s.linewidth = static_cast<std::int16_t>(r.number(optionid::width));
    if (s.linestyle == penstyle::dotted && s.linewidth != 1) {
        r.refuse("width");
    }
    s.linecolor = r.choice(optionid::color, colourwords);
    if (takes(optionid::shift)) {
        s.shift = static_cast<std::int16_t>(r.number(optionid::shift));
    }
    if (takes(optionid::marks)) {
        const int marks = r.choice(optionid::marks, markwords);
        s.marks = marks != 0;
        s.titlemark = marks == 0 || (marks & 1) != 0;
        s.bodymark = marks == 0 || (marks & 2) != 0;
    }
    if (takes(optionid::title)) {
        fillcells(r, optionid::title, s.middletext);
    }
    if (takes(optionid::school)) {
        fillcells(r, optionid::school, s.lowertext);
    }
    return s;
}

// A value refused, said in the page's words: the option's caption, and what it takes.
std::string refusalwords(const request& r) {
    const std::string& key = r.firstrefused();
    const optionentry* option = optionnamed(key);
    const std::string given = r.text(key);
    const inputproblem& why = r.whyrefused();
    if (key == "rule" || option == nullptr) {
        return "書き方の決まりの値が正しくありません（" + why.value + "）。";
    }
    const std::string caption(option->caption.empty() ? option->key : option->caption);
    if (why.code == problemcode::toolong) {
        return caption + "は" + std::to_string(why.limit) + "字までです（" +
               std::to_string(why.given) + "字あります）。";
    }
    if (why.code == problemcode::controlcharacter || why.code == problemcode::notutf8) {
        return caption + "に制御文字は使えません。";
    }
    if (option->type == optiontype::number) {
        return caption + "は" + std::to_string(option->range.low) + "から" +
               std::to_string(option->range.high) + "までの整数です（" + given + "）。";
    }
    return caption + "の値が正しくありません（" + given + "）。";
}

// The writing tab's state; rosterproblem says why a roster given holds no names.
writingstate writingof(const request& r, std::string& rosterproblem) {
    writingstate w;
    setheading(w, r.text("heading"));
    setclassname(w, r.text("class"));
    setname(w, r.text("name"));
    setbody(w, r.text("body"));
    if (const std::string roster = r.text("roster"); !roster.empty()) {
        // The names with their lines, so that a name's fault is told by its line in the file.
        // rostercolumn, from 1, is the column the teacher chose; 0 or none lets the roster tell.
        int column = 0;
        const std::string chosen = r.text("rostercolumn");
        std::from_chars(chosen.data(), chosen.data() + chosen.size(), column);
        outcome<std::vector<rosterentry>> names = rosterlinesof(roster, std::max(column, 0));
        if (names) {
            setroster(w, std::move(names.value()));
        } else {
            rosterproblem = names.message();
        }
    }
    // 書き方の決まり: KEY=VALUE as --rule takes it, one a line.
    const std::string rules = r.text("rule");
    for (std::size_t at = 0; at < rules.size();) {
        const std::size_t end = std::min(rules.find('\n', at), rules.size());
        const std::string_view line = std::string_view(rules).substr(at, end - at);
        if (parserule(line, w.rules).error != ruleerror::none) {
            inputproblem bad;
            bad.code = problemcode::rulevalue;
            bad.value = std::string(line);
            r.refuse("rule", std::move(bad));
        }
        at = end + 1;
    }
    w.face = r.choice(optionid::face, facewords);
    w.practice = r.choice(optionid::practice, practicewords);
    w.classset = r.text("classset") == "1";
    w.firstnumber = r.number(optionid::number);
    if (r.has("numbered")) {
        setnumbered(w, r.text("numbered") == "1");
    }
    return w;
}

// Each sheet's key: what its settings draw on a blank sheet of the paper, digested once for
// each set of settings, then what the sheet writes into it. A field added to a sheet, a group or
// a reading must be digested here too.
static_assert(sizeof(sheetpage) == 288 && sizeof(placedgroup) == 32 && sizeof(placedruby) == 28,
              "a sheet's key digests every field that draws");
std::string sheetkeys(const sheetset& pages, const paperinfo& paper, double dpi) {
    std::string keys;
    const sheetsettings* settings = nullptr;
    std::uint64_t blank = 0;
    for (const sheetpage& page : pages) {
        if (!settings || !(*settings == page.settings)) {
            settings = &page.settings;
            digestsurface sheet;
            sheet.mix(paper.widthmm, paper.heightmm, dpi);
            sheetpage empty;
            empty.settings = page.settings;
            // A sheet not drawn has its own key: drawn once it can be, it is drawn anew.
            if (const outcome<void> drawn = drawpage(empty, sheet); !drawn) {
                sheet.mix(static_cast<int>(drawn.problem().code));
            }
            blank = sheet.value();
        }
        digestsurface digest;
        digest.mix(blank, page.number, page.pupil, page.groups.size(), page.readings.size(),
                   static_cast<int>(page.face), page.traced, page.calibration);
        for (const placedgroup& g : page.groups) {
            digest.mixtext('g', g.text);
            digest.mix(g.sheet, g.line, g.cell, static_cast<int>(g.form), g.hanging);
        }
        for (const placedruby& ruby : page.readings) {
            digest.mixtext('r', ruby.reading);
            digest.mix(ruby.sheet, ruby.line, ruby.first, ruby.last);
        }
        keys += digest.hex();
    }
    return keys;
}

// The first names of a roster as the windows show them beside its file, so that a wrong column
// is seen at once: their readings' marks left out, three at most, then "…".
std::string firstnames(const std::vector<std::string>& roster) {
    std::string out;
    for (std::size_t i = 0; i < std::min<std::size_t>(roster.size(), 3); ++i) {
        const rubytext read = parseruby(roster[i]);
        out += (i == 0 ? "" : "、") + (read.error == rubyerror::none ? read.plain : roster[i]);
    }
    return roster.size() > 3 ? out + "…" : out;
}

answer run(std::string_view bytes) {
    answer out;
    const request r(bytes);
    const sheetsettings settings = settingsof(r);
    std::string rosterproblem;
    const writingstate writing = writingof(r, rosterproblem);
    if (!r.firstrefused().empty()) {
        out.problem = badvalue;
        out.key = r.firstrefused();
        out.said = refusalwords(r);
        return out;
    }
    out.roster = static_cast<int>(writing.roster.size());
    out.rosternames = firstnames(writing.roster);
    // One typesetting serves the sheets and, when they are made, the count.
    const documentresult made = makedocument(documentrequestof(writing, settings));
    const writingcount told = countwriting(writing, settings, made);
    out.count = told.count;
    out.warning = told.warning;
    if (!rosterproblem.empty()) {
        out.warning += (out.warning.empty() ? "" : "\u3000") + rosterproblem;
    }
    switch (made.problem.code) {
    case problemcode::none:
        break;
    case problemcode::toolong:
        out.problem = made.problem.field == documentfield::heading ? headingtoolong : nametoolong;
        break;
    case problemcode::toomanysheets:
    case problemcode::rostertoolarge:
        out.problem = toomanysheets;
        break;
    case problemcode::outofrange:
        out.problem = badvalue;
        out.key = made.problem.field == documentfield::sheets ? "sheets" : "number";
        break;
    case problemcode::ruby:
        out.problem = ruby;
        break;
    case problemcode::notutf8:
    case problemcode::controlcharacter:
        out.problem = badtext;
        break;
    default:
        out.problem = nogrid;
        break;
    }
    out.limit = made.problem.limit;
    out.said = problemwords(made.problem);
    // A roster that gives no names refuses the class set, as the command line refuses it: the
    // sheets of one pupil without a name would print in its place. Unticked, it is only said.
    if (!rosterproblem.empty() && r.text("classset") == "1" && !out.problem) {
        out.problem = badroster;
        out.said = rosterproblem;
    }
    const sheetgeometry geometry = makesheetgeometry(settings);
    if (settings.layout != layoutkind::fixed) {
        out.size = geometry.sizelabel();
    }
    const paperinfo paper = geometry.paper();
    const double dpi = defaultdpi(exportformat::svg);
    std::size_t first = 1;
    std::size_t lastsheet = out.problem == badroster ? 0 : made.pages.size();
    if (const std::string range = r.text("draw"); !range.empty()) {
        const std::size_t dash = range.find('-');
        const std::optional<int> from = wholenumber(std::string_view(range).substr(0, dash));
        const std::optional<int> to = dash == std::string::npos
                                          ? from
                                          : wholenumber(std::string_view(range).substr(dash + 1));
        first = from && *from > 0 ? static_cast<std::size_t>(*from) : 1;
        lastsheet = to && *to > 0 ? std::min(lastsheet, static_cast<std::size_t>(*to)) : 0;
    }
    out.sheets.resize(out.problem == badroster ? 0 : made.pages.size());
    const std::string have = r.text("have");
    out.keys = sheetkeys(made.pages, paper, dpi);
    for (std::size_t i = first; i <= lastsheet; ++i) {
        if (have.size() >= 16 * i &&
            have.compare(16 * (i - 1), 16, out.keys, 16 * (i - 1), 16) == 0) {
            continue; // the page shows this drawing already
        }
        svgsurface surface(paper.widthmm, paper.heightmm, dpi);
        if (const outcome<void> drawn = drawpage(made.pages[i - 1], surface); !drawn) {
            // Said as a problem of the request, which 印刷 refuses; the sheet stays empty paper.
            if (out.problem == fine) {
                out.problem = nogrid;
                outputproblem why = drawn.problem();
                why.page = static_cast<int>(i);
                out.said = japanesenotdrawn(why);
            }
        }
        out.sheets[i - 1] = surface.finish();
    }
    return out;
}

// The answer of the file calls: a text read, a document's fields or text, or why not.
std::string fileanswer;
textformat lastformat; // how the last body file read or written is written

// The calibration sheet on the paper of the request's layout, as SVG; with "correction"
// (X,Y,DX,DY) drawn through it.
bool calibrationsheet(std::string_view bytes) {
    const request r(bytes);
    const sheetpage page = calibrationpage(settingsof(r));
    const paperinfo paper = makesheetgeometry(page.settings).paper();
    printcorrection correction;
    if (r.has("correction")) {
        const std::optional<printcorrection> given = readcorrection(r.text("correction"));
        if (!given || checkcorrection(*given) != correctionfault::none) {
            fileanswer = "correction";
            return false;
        }
        correction = *given;
    }
    svgsurface surface(paper.widthmm, paper.heightmm, defaultdpi(exportformat::svg), correction);
    if (const outcome<void> drawn = drawpage(page, surface); !drawn) {
        fileanswer = japanesenotdrawn(drawn.problem());
        return false;
    }
    fileanswer = surface.finish();
    return true;
}

// A correction for the page: "X,Y,DX,DY", a tab and its words. From "correction", checked, or
// else from the ruler's measures of the calibration sheet on the request's paper
// (squarewidth, squareheight, linelength, left, top, right, bottom, in mm, each may be left
// out); refused, why in the page's words.
bool correctionof(std::string_view bytes) {
    const request r(bytes);
    correctionresult made;
    if (r.has("correction")) {
        const std::optional<printcorrection> given = readcorrection(r.text("correction"));
        if (!given) {
            fileanswer = "調整の値が読めません。";
            return false;
        }
        made.correction = *given;
        made.fault = checkcorrection(*given);
        made.problem =
            made.fault == correctionfault::none ? measurefault::none : measurefault::outofrange;
    } else {
        rulermeasures m;
        const std::pair<const char*, std::optional<double>*> keys[] = {
            {"squarewidth", &m.squarewidth},
            {"squareheight", &m.squareheight},
            {"linelength", &m.linelength},
            {"left", &m.left},
            {"top", &m.top},
            {"right", &m.right},
            {"bottom", &m.bottom}};
        for (const auto& [key, slot] : keys) {
            const std::string text = r.text(key);
            if (text.empty()) {
                continue;
            }
            *slot = readdecimal(text);
            if (!*slot) {
                fileanswer = "「" + text + "」は数ではありません。";
                return false;
            }
        }
        made = makecorrection(makesheetgeometry(settingsof(r)).paper(), m);
    }
    if (made.problem != measurefault::none) {
        fileanswer = measurewords(made);
        return false;
    }
    fileanswer = correctiontext(made.correction) + "\t" + correctionwords(made.correction);
    return true;
}

// A body file's bytes as the windows read them: the text, or why it is refused, in the windows'
// words.
bool decodebody(std::string_view bytes) {
    if (bytes.size() > maxtextbytes) {
        fileanswer = japanesetoolarge();
        return false;
    }
    decodedtext read = decodetext(bytes);
    lastformat = read.ok() ? read.format : textformat{};
    fileanswer = read.ok() ? std::move(read.text) : japanesefault(read.fault);
    return read.ok();
}

// A format as the page keeps it, a number: the encoding times four and the line ends.
int formatnumber(textformat format) {
    return static_cast<int>(format.encoding) * 4 + static_cast<int>(format.ends);
}

textformat formatof(int number) {
    textformat format;
    if (number >= 0 && number <= static_cast<int>(textencoding::eucjp) * 4 + 2 && number % 4 <= 2) {
        format.encoding = static_cast<textencoding>(number / 4);
        format.ends = static_cast<lineend>(number % 4);
    }
    return format;
}

// A body (LF line ends) as its file is written, "text" in the format "format" (a number as
// formatnumber gives it; none is a new body's, UTF-8 with LF), or with "utf8" in UTF-8 with the
// format's line ends, as the windows save what the file's encoding cannot hold: the file's bytes
// (lastformat then the format written), or the first character that encoding has no place for,
// a tab and the encoding's name.
bool encodebody(std::string_view bytes) {
    const request r(bytes);
    int number = 0;
    const std::string given = r.text("format");
    std::from_chars(given.data(), given.data() + given.size(), number);
    textformat format = formatof(number);
    if (r.text("utf8") == "1") {
        format.encoding = textencoding::utf8;
    }
    std::string unstorable;
    std::optional<std::string> written = encodetext(r.text("text"), format, &unstorable);
    if (!written) {
        fileanswer = unstorable + "\t" + encodingname(format.encoding);
        return false;
    }
    lastformat = format;
    fileanswer = std::move(*written);
    return true;
}

// The columns of a roster's text a teacher may choose the names' one among, one a line in the
// windows' words ("2 列目「氏名」", "3 列目「青木 太郎」"): the header's caption or the first
// cell of each; nothing when its lines have one column.
bool rostercolumnstext(std::string_view bytes) {
    const request r(bytes);
    const rostercolumns columns = rostercolumnsof(r.text("roster"));
    std::string out;
    for (std::size_t i = 0; i < columns.captions.size(); ++i) {
        const std::string& caption = columns.captions[i];
        out +=
            std::to_string(i + 1) + " 列目" + (caption.empty() ? "" : "「" + caption + "」") + "\n";
    }
    fileanswer = std::move(out);
    return true;
}

void put(std::string& out, std::string_view text) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    }
    out += text;
}

// The centre column's cells as the box of the page holds them: a column left blank is an empty
// box; any other is its cells one after another, blank ones included, so that the sheet draws
// each cell as the windows do.
template <typename cells> std::string boxtext(const cells& section) {
    if (std::all_of(section.begin(), section.end(),
                    [](const std::string& cell) { return cell == blankcell; })) {
        return {};
    }
    std::string out;
    for (const std::string& cell : section) {
        out += cell;
    }
    return out;
}

// A document's text as the page's fields (a request's run of keys and values), or the windows'
// words for why it does not open; file is its name as the teacher chose it.
bool opendocumenttext(std::string_view bytes) {
    const request r(bytes);
    const documentread read = readdocument(r.text("text"));
    if (read.problem != documentproblem::none) {
        fileanswer = documentproblemwords(read, r.text("file"));
        return false;
    }
    const panelstate& state = read.state;
    const sheetsettings s = readsettings(state);
    const writingstate& w = state.writing;
    const auto takes = [&state](optionid id) { return optionof(id).takes(state.layout); };
    std::string out;
    const auto field = [&out](std::string_view key, std::string_view value) {
        put(out, key);
        put(out, value);
    };
    field("layout", wordof(layoutwords, state.layout));
    if (takes(optionid::format)) {
        field("format", std::to_string(state.fixedformat));
    }
    if (takes(optionid::cell)) {
        field("cell", std::to_string(s.cellside));
    }
    if (takes(optionid::bind)) {
        field("bind", wordof(bindwords, s.bindshift));
    }
    if (takes(optionid::direction)) {
        field("direction", wordof(directionwords, s.direction));
    }
    field("style", wordof(stylewords, s.linestyle));
    field("width", std::to_string(s.linewidth));
    field("color", wordof(colourwords, s.linecolor));
    if (takes(optionid::shift)) {
        field("shift", std::to_string(s.shift));
    }
    if (takes(optionid::marks)) {
        field("marks", state.marks ? "on" : "none");
        field("titlemark", state.titlemark ? "1" : "0");
        field("bodymark", state.bodymark ? "1" : "0");
    }
    if (takes(optionid::title)) {
        field("title", boxtext(state.middle.cells));
    }
    if (takes(optionid::school)) {
        field("school", boxtext(state.lower.cells));
    }
    field("heading", w.heading);
    field("class", w.classname);
    field("name", w.name);
    field("body", w.body);
    field("face", wordof(facewords, w.face));
    field("practice", wordof(practicewords, w.practice));
    std::string names;
    for (const std::string& name : w.roster) {
        names += name + "\n";
    }
    field("roster", names);
    field("rosterfile", w.rosterfile);
    field("classset", w.classset ? "1" : "0");
    field("numbered", w.numbered ? "1" : "0");
    field("byhand", w.numberedbyhand ? "1" : "0");
    field("number", std::to_string(w.firstnumber));
    std::string rules;
    for (const std::string& rule : formatrules(w.rules)) {
        rules += (rules.empty() ? "" : "\n") + rule;
    }
    field("rule", rules);
    fileanswer = std::move(out);
    return true;
}

// The document of a request as the windows save it: the panel the windows would show for the
// same sheet and composition, written by their writer. The key refused, when one is.
bool savedocumenttext(std::string_view bytes) {
    const request r(bytes);
    const sheetsettings s = settingsof(r);
    std::string rosterproblem;
    writingstate w = writingof(r, rosterproblem);
    if (!r.firstrefused().empty()) {
        fileanswer = r.firstrefused();
        return false;
    }
    w.rosterfile = w.roster.empty() ? std::string() : r.text("rosterfile");
    // The steps a document's reader takes, in its order, from the start state.
    panelstate state = startstate();
    applylayout(state, s.layout);
    const auto takes = [&s](optionid id) { return optionof(id).takes(s.layout); };
    if (takes(optionid::format)) {
        state.fixedformat = s.fixedformat;
    }
    if (takes(optionid::cell)) {
        setcellside(state, s.cellside);
    }
    if (takes(optionid::bind)) {
        state.bindshift = s.bindshift;
    }
    applydirection(state, s.direction);
    applylinestyle(state, s.linestyle);
    setlinewidth(state, s.linewidth);
    state.linecolor = s.linecolor;
    if (takes(optionid::shift)) {
        setshift(state, s.shift);
    }
    if (takes(optionid::marks)) {
        applymarks(state, s.marks);
        state.titlemark = s.titlemark;
        state.bodymark = s.bodymark;
    }
    if (takes(optionid::title)) {
        state.middle.cells.assign(s.middletext.begin(), s.middletext.end());
    }
    if (takes(optionid::school)) {
        state.lower.cells.assign(s.lowertext.begin(), s.lowertext.end());
    }
    state.writing = std::move(w);
    fileanswer = documenttext(state);
    return true;
}

} // namespace
} // namespace masuwaku

using masuwaku::fileanswer;
using masuwaku::last;

extern "C" {

// Room for a request of n bytes, written by the page and given back to mw_run.
__attribute__((export_name("mw_alloc"))) char* mw_alloc(std::size_t n) {
    return static_cast<char*>(std::malloc(n == 0 ? 1 : n));
}

__attribute__((export_name("mw_free"))) void mw_free(char* p) {
    std::free(p);
}

// Runs one request; the problem code (0 for none). The request's bytes stay the caller's.
__attribute__((export_name("mw_run"))) int mw_run(const char* bytes, std::size_t n) {
    last = masuwaku::run(std::string_view(bytes, n));
    return last.problem;
}

__attribute__((export_name("mw_sheets"))) int mw_sheets() {
    return static_cast<int>(last.sheets.size());
}

__attribute__((export_name("mw_limit"))) int mw_limit() {
    return last.limit;
}

__attribute__((export_name("mw_roster"))) int mw_roster() {
    return last.roster;
}

// The texts of the last answer: 0 the count, 1 the warning, 2 the refused key, 3 the size label,
// 4 the problem's words, 5 the roster's first names, 6 + i sheet i's SVG. The pointer stays good
// until the next mw_run; its length comes from mw_resultlength.
namespace {
const std::string* resultat(int which) {
    static const std::string none;
    switch (which) {
    case 0:
        return &last.count;
    case 1:
        return &last.warning;
    case 2:
        return &last.key;
    case 3:
        return &last.size;
    case 4:
        return &last.said;
    case 5:
        return &last.rosternames;
    default:
        break;
    }
    const auto sheet = static_cast<std::size_t>(which - 6);
    return which >= 6 && sheet < last.sheets.size() ? &last.sheets[sheet] : &none;
}
} // namespace

__attribute__((export_name("mw_result"))) const char* mw_result(int which) {
    return resultat(which)->data();
}

__attribute__((export_name("mw_resultlength"))) std::size_t mw_resultlength(int which) {
    return resultat(which)->size();
}

// The file calls, each 1 when done and 0 when refused; the answer comes from mw_file and
// mw_filelength, good until the next file call. mw_text: a body file's bytes to its text, or
// why not. mw_opendocument: a request of "text" (the file's bytes) and "file" (its name) to the
// fields it sets, as a request's run, or why not. mw_savedocument: a request as mw_run takes it,
// with "rosterfile", to the document's text, or the key refused.
__attribute__((export_name("mw_text"))) int mw_text(const char* bytes, std::size_t n) {
    return masuwaku::decodebody(std::string_view(bytes, n)) ? 1 : 0;
}

// How the last body file mw_text read or mw_encodetext wrote is written, as a number
// mw_encodetext takes.
__attribute__((export_name("mw_textformat"))) int mw_textformat() {
    return masuwaku::formatnumber(masuwaku::lastformat);
}

// mw_encodetext: a request of "text", "format" and "utf8" to the body file's bytes, or the
// character that does not fit, a tab and the encoding's name. mw_rostercolumns: a request of
// "roster" to its columns, one a line.
__attribute__((export_name("mw_encodetext"))) int mw_encodetext(const char* bytes, std::size_t n) {
    return masuwaku::encodebody(std::string_view(bytes, n)) ? 1 : 0;
}

__attribute__((export_name("mw_rostercolumns"))) int mw_rostercolumns(const char* bytes,
                                                                      std::size_t n) {
    return masuwaku::rostercolumnstext(std::string_view(bytes, n)) ? 1 : 0;
}

__attribute__((export_name("mw_opendocument"))) int mw_opendocument(const char* bytes,
                                                                    std::size_t n) {
    return masuwaku::opendocumenttext(std::string_view(bytes, n)) ? 1 : 0;
}

__attribute__((export_name("mw_savedocument"))) int mw_savedocument(const char* bytes,
                                                                    std::size_t n) {
    return masuwaku::savedocumenttext(std::string_view(bytes, n)) ? 1 : 0;
}

// mw_calibration: the calibration sheet's SVG for a request; mw_correction: a correction from a
// ruler's measures or as kept, "X,Y,DX,DY", a tab and its words, or why not.
__attribute__((export_name("mw_calibration"))) int mw_calibration(const char* bytes,
                                                                  std::size_t n) {
    return masuwaku::calibrationsheet(std::string_view(bytes, n)) ? 1 : 0;
}

__attribute__((export_name("mw_correction"))) int mw_correction(const char* bytes, std::size_t n) {
    return masuwaku::correctionof(std::string_view(bytes, n)) ? 1 : 0;
}

__attribute__((export_name("mw_file"))) const char* mw_file() {
    return fileanswer.data();
}

__attribute__((export_name("mw_filelength"))) std::size_t mw_filelength() {
    return fileanswer.size();
}

// The table of options (optiontabletext), then a line "rule" and one line for each of the
// school's choices: key, values joined by "|", caption, the values' captions joined by "|",
// fields separated by tabs. The page's form takes its enabling, ranges and words from it.
__attribute__((export_name("mw_options"))) int mw_options() {
    std::string out = masuwaku::optiontabletext() + "rule\n";
    for (const masuwaku::rulechoice& choice : masuwaku::rulechoices()) {
        const auto joined = [](const std::vector<std::string_view>& parts) {
            std::string text;
            for (const std::string_view part : parts) {
                text += (text.empty() ? "" : "|") + std::string(part);
            }
            return text;
        };
        out += std::string(choice.key) + '\t' + joined(choice.values) + '\t' +
               std::string(choice.caption) + '\t' + joined(choice.valuecaptions) + '\n';
    }
    fileanswer = std::move(out);
    return 1;
}

// Each sheet's key, 16 characters a sheet in order.
__attribute__((export_name("mw_keys"))) const char* mw_keys() {
    return last.keys.data();
}
}

// The title and school-name lists, read and written by the windows' own code: a list the page
// saves is the file the windows write for the same records, byte for byte.
namespace masuwaku {
namespace {

// A run of strings, each after its length in four bytes, as put writes them.
std::vector<std::string_view> runof(std::string_view bytes) {
    std::vector<std::string_view> parts;
    while (bytes.size() >= 4) {
        std::size_t length = 0;
        for (int i = 3; i >= 0; --i) {
            length = length << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        }
        bytes.remove_prefix(4);
        length = std::min(length, bytes.size());
        parts.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return parts;
}

// The fields of a record of a list: the school names' or the titles'.
std::optional<int> listfields(std::string_view text) {
    const std::optional<int> fields = wholenumber(text);
    return fields && (*fields == koumeifields || *fields == daimeifields) ? fields : std::nullopt;
}

std::string_view stopword(readstop stop) {
    switch (stop) {
    case readstop::end:
        return "end";
    case readstop::partial:
        return "partial";
    case readstop::toomany:
        return "toomany";
    case readstop::badtext:
        return "badtext";
    }
    return "end";
}

// A request of "bytes" (a list file's), "fields" and "file" (its name) to a run: how the read
// stopped, what the teacher is told of it (empty when nothing was left behind), the count of
// records, then each record's fields.
bool readlistfile(std::string_view bytes) {
    const request r(bytes);
    const std::optional<int> fields = listfields(r.text("fields"));
    if (!fields) {
        fileanswer = "fields";
        return false;
    }
    const std::string name = r.text("file");
    textlist list(name.empty() ? std::string("list.csv") : name, *fields);
    readlist(list, r.text("bytes"));
    std::string out;
    put(out, stopword(list.stop));
    put(out, readnotice(list));
    put(out, std::to_string(list.reccount));
    for (int n = 1; n <= list.reccount; ++n) {
        for (const std::string& field : list.record(n)) {
            put(out, field);
        }
    }
    fileanswer = std::move(out);
    return true;
}

// A run of the fields of a record, then the fields of each record in order, to the list's
// file; refused, a run of the character that code page 932 cannot hold (empty for too many
// records) and the windows' words for it, or nothing for records of other fields.
bool writelistfile(std::string_view bytes) {
    const std::vector<std::string_view> parts = runof(bytes);
    const std::optional<int> fields = parts.empty() ? std::nullopt : listfields(parts[0]);
    if (!fields || (parts.size() - 1) % static_cast<std::size_t>(*fields) != 0) {
        fileanswer.clear(); // no list at all
        return false;
    }
    const std::size_t count = (parts.size() - 1) / static_cast<std::size_t>(*fields);
    if (count > static_cast<std::size_t>(maxrecords)) {
        fileanswer.clear();
        put(fileanswer, "");
        put(fileanswer, "一覧は" + std::to_string(maxrecords) + "件までです。");
        return false;
    }
    textlist list("list.csv", *fields);
    list.reccount = static_cast<std::int16_t>(count);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t at = i - 1;
        list.records[at / static_cast<std::size_t>(*fields)]
                    [at % static_cast<std::size_t>(*fields)] = std::string(parts[i]);
    }
    const encodedlist made = encodelist(list);
    if (!made.bytes) {
        fileanswer.clear();
        put(fileanswer, made.badcharacter);
        put(fileanswer, japaneseunstorable(made.badcharacter));
        return false;
    }
    fileanswer = *made.bytes;
    return true;
}

// One step of a section's editor: a run of the step (look, store, open, back, forward, begin,
// jump, remove), the fields of a record, the record shown, whether it is a new one begun ("1"),
// the box's text, the record to jump to, then the fields of each record (with open, of the
// records read). The answer: what the step said (moved, ask or limit for forward, 1 or 0 for
// the others), the record shown, whether it is a new one begun, the label, the box's text for
// the record shown, the count of records, the fields of each record, then each record as its
// box shows it.
bool editlist(std::string_view bytes) {
    const std::vector<std::string_view> parts = runof(bytes);
    const std::optional<int> fields = parts.size() >= 6 ? listfields(parts[1]) : std::nullopt;
    if (!fields) {
        fileanswer = "fields";
        return false;
    }
    const auto count = static_cast<std::size_t>(*fields);
    std::vector<std::vector<std::string>> records;
    for (std::size_t at = 6; at + count <= parts.size(); at += count) {
        records.emplace_back(parts.begin() + static_cast<std::ptrdiff_t>(at),
                             parts.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    const std::string_view step = parts[0];
    const std::string_view text = parts[4];
    const bool open = step == "open";
    listpager pager(*fields, open ? std::vector<std::vector<std::string>>() : records,
                    wholenumber(parts[2]).value_or(0), parts[3] == "1");
    std::string said = "1";
    const auto yes = [](bool done) { return std::string(done ? "1" : "0"); };
    if (open) {
        pager.opened(records);
    } else if (step == "store") {
        said = yes(pager.store(text));
    } else if (step == "back") {
        said = yes(pager.back(text));
    } else if (step == "forward") {
        static constexpr std::array<std::string_view, 3> steps{"moved", "ask", "limit"};
        said = steps[static_cast<std::size_t>(pager.forward(text))];
    } else if (step == "begin") {
        pager.begin();
    } else if (step == "jump") {
        pager.jump(text, wholenumber(parts[5]).value_or(0));
    } else if (step == "remove") {
        said = yes(pager.remove());
    } else if (step != "look") {
        fileanswer = "step";
        return false;
    }
    const textlist& list = pager.list();
    std::string out;
    put(out, said);
    put(out, std::to_string(list.recno));
    put(out, pager.begun() ? "1" : "0");
    put(out, pager.label());
    put(out, pager.shown());
    put(out, std::to_string(list.reccount));
    for (int n = 1; n <= list.reccount; ++n) {
        for (const std::string& field : list.record(n)) {
            put(out, field);
        }
    }
    for (int n = 1; n <= list.reccount; ++n) {
        put(out, recordbox(list.record(n)));
    }
    fileanswer = std::move(out);
    return true;
}

} // namespace
} // namespace masuwaku

extern "C" {

__attribute__((export_name("mw_listedit"))) int mw_listedit(const char* bytes, std::size_t n) {
    return masuwaku::editlist(std::string_view(bytes, n)) ? 1 : 0;
}

// mw_listread: a request of "bytes", "fields" and "file" to the records read, as readlistfile
// says; mw_listwrite: a run of the fields of a record and the records' fields to the file's
// bytes, or why not. The answer from mw_file and mw_filelength, as the other file calls.
__attribute__((export_name("mw_listread"))) int mw_listread(const char* bytes, std::size_t n) {
    return masuwaku::readlistfile(std::string_view(bytes, n)) ? 1 : 0;
}

__attribute__((export_name("mw_listwrite"))) int mw_listwrite(const char* bytes, std::size_t n) {
    return masuwaku::writelistfile(std::string_view(bytes, n)) ? 1 : 0;
}

// The most records a list holds.
__attribute__((export_name("mw_listlimit"))) int mw_listlimit() {
    return masuwaku::maxrecords;
}
}
