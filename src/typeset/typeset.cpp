#include "typeset.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace masuwaku {

namespace {

// Lines are counted from 0 over all sheets here, and turned into sheet and line on output.
class writer {
public:
    writer(int linespersheet, int cells, const schoolrules& rules, std::vector<placedgroup>& out,
           std::vector<int>& outbases)
        : linespersheet(linespersheet), cells(cells), rules(rules), out(out), outbases(outbases) {}

    // The reading each group of the next field or paragraph stands under, -1 for none; empty
    // when there is no reading.
    void usebases(const std::vector<int>& groupbases) { bases = &groupbases; }

    void put(std::string_view text, const cellgroup& g, int pos, int cell, bool hanging, int base) {
        out.push_back({pos / linespersheet + 1, pos % linespersheet + 1, cell,
                       std::string(text.substr(g.begin, g.size)), g.form, hanging});
        if (!bases->empty()) {
            outbases.resize(out.size() - 1, -1);
            outbases.push_back(base);
        }
    }

    // A heading or name: one line, no breaking rules.
    void field(std::string_view text, const std::vector<cellgroup>& groups, int pos, int first) {
        int cell = first;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].kind != groupkind::blank) {
                put(text, groups[i], pos, cell, false, baseof(i));
            }
            ++cell;
        }
    }

    // One paragraph from the top of line pos; returns the line it ends on.
    int paragraph(std::string_view text, const std::vector<cellgroup>& groups, int pos);

private:
    // A group placed on the line being filled.
    struct entry {
        std::size_t out = 0;   // its place in the output
        std::size_t group = 0; // its place in the paragraph
        int cell = 0;
        bool hanging = false;
    };

    int baseof(std::size_t i) const { return i < bases->size() ? (*bases)[i] : -1; }

    // Whether group i is a base's first, or stands under no reading.
    bool basestart(std::size_t i) const {
        return baseof(i) < 0 || i == 0 || baseof(i - 1) != baseof(i);
    }

    bool canopen(const std::vector<cellgroup>& groups, std::size_t i) const {
        const cellgroup& g = groups[i];
        return g.kind != groupkind::closing && !(rules.top == linetop::avoid && g.smallmark) &&
               !(i > 0 && groups[i - 1].joinsnext) && !g.joinsprevious && basestart(i);
    }

    // What a sentence ending in ！ or ？ is followed by in the paragraph: text, not a mark.
    static bool ordinary(const cellgroup& g) {
        return g.kind != groupkind::blank && g.kind != groupkind::closing && !g.bang;
    }

    // The first of the line's groups, from the back, that may open the next line and leave
    // something on this one, with the opening brackets right before it; npos when none.
    std::size_t breakpoint(const std::vector<cellgroup>& groups, int linestart) const {
        std::size_t k = line.size();
        while (k > 0) {
            --k;
            const entry& e = line[k];
            if (e.hanging || !canopen(groups, e.group)) {
                continue;
            }
            if (e.cell <= linestart) {
                return npos;
            }
            return withbrackets(groups, k, linestart);
        }
        return npos;
    }

    // Entry k, or the opening brackets right before it on the line: an opening bracket goes
    // down with what it opens.
    std::size_t withbrackets(const std::vector<cellgroup>& groups, std::size_t k,
                             int linestart) const {
        while (k > 0 && groups[line[k - 1].group].kind == groupkind::opening &&
               line[k - 1].group + 1 == line[k].group && line[k - 1].cell > linestart) {
            --k;
        }
        return k;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    int linespersheet;
    int cells;
    const schoolrules& rules;
    std::vector<placedgroup>& out;
    std::vector<int>& outbases; // beside out: the reading each group stands under, or -1
    inline static const std::vector<int> nobases{};
    const std::vector<int>* bases = &nobases;
    std::vector<entry> line;
};

int writer::paragraph(std::string_view text, const std::vector<cellgroup>& groups, int pos) {
    // Only dialogue opens at the top of the line; a one-cell line has no room for the indent.
    const int first = groups.front().first == U'「' ? 1 : std::min(2, cells);
    int cell = first;
    int linestart = first;
    bool hung = false; // a group already hangs on line pos
    line.clear();
    const auto newline = [&] {
        ++pos;
        cell = 1;
        linestart = 1;
        hung = false;
        line.clear();
    };
    // The line ends before entry k: what stood from there on goes to the next line, and the
    // paragraph goes on from that group.
    const auto breakbefore = [&](std::size_t k) {
        const std::size_t from = line[k].group;
        out.resize(line[k].out);
        outbases.resize(std::min(outbases.size(), out.size()));
        newline();
        return from;
    };
    // Group i comes right after an opening bracket on this line, not at its head: a move to
    // the next line takes the bracket (and any before it) along.
    const auto bracketbefore = [&](std::size_t i) {
        return !line.empty() && line.back().group + 1 == i && !line.back().hanging &&
               groups[line.back().group].kind == groupkind::opening && line.back().cell > linestart;
    };
    const auto place = [&](std::size_t i, int at, bool hanging) {
        line.push_back({out.size(), i, at, hanging});
        put(text, groups[i], pos, at, hanging, baseof(i));
    };
    const std::size_t n = groups.size();
    std::size_t i = 0;
    while (i < n) {
        const cellgroup& g = groups[i];
        if (g.kind == groupkind::blank) {
            // A space typed between ！ or ？ and a closing mark is no blank: nothing stands
            // between a sentence's end and the bracket that closes it.
            if (i > 0 && groups[i - 1].bang && i + 1 < n &&
                groups[i + 1].kind == groupkind::closing) {
                ++i;
                continue;
            }
            int run = g.cells;
            // The pupil's space after ！ or ？ is the one blank the sentence end takes.
            if (rules.bangspace && i > 0 && groups[i - 1].bang && i + 1 < n &&
                ordinary(groups[i + 1])) {
                run = 1;
            }
            // An opening bracket goes down with its text rather than end the line before it.
            if (cell + run > cells && bracketbefore(i)) {
                i = breakbefore(withbrackets(groups, line.size() - 1, linestart));
                continue;
            }
            // A blank never opens a continuation line: what would reach the next is dropped.
            cell = std::min(cell + run, cells + 1);
            ++i;
            continue;
        }
        if (cell > cells) {
            // The line is full and holds this paragraph: a closing mark joins its last cell.
            if (g.kind == groupkind::closing && !hung && !g.joinsprevious) {
                place(i, cells, true);
                hung = true;
                ++i;
                continue;
            }
            // A second closing mark, or a small mark the school keeps from the top, takes the
            // last character of the line down with it.
            if (!canopen(groups, i)) {
                if (const std::size_t k = breakpoint(groups, linestart); k != npos) {
                    i = breakbefore(k);
                    continue;
                }
            }
            newline();
        }
        // An opening bracket goes to the next line rather than stand at the foot of this one,
        // and so does the first of …… or ――, leaving the foot empty; a one-cell line has no
        // other place for them.
        if (cell == cells && cells > 1 && (g.kind == groupkind::opening || g.joinsnext)) {
            if (bracketbefore(i)) {
                i = breakbefore(withbrackets(groups, line.size() - 1, linestart));
                continue;
            }
            newline();
        }
        // A base stands whole on one line: when the cells left cannot hold it, it goes to the
        // next with the opening brackets before it, and this line's foot stays empty. So it does
        // from a paragraph's indent, leaving that line empty.
        if (baseof(i) >= 0 && basestart(i) && (cell > linestart || (cell > 1 && line.empty()))) {
            int need = 0;
            for (std::size_t j = i; j < n && baseof(j) == baseof(i); ++j) {
                need += groups[j].kind == groupkind::blank ? groups[j].cells : 1;
            }
            if (cell + need - 1 > cells && need <= cells) {
                if (bracketbefore(i)) {
                    i = breakbefore(withbrackets(groups, line.size() - 1, linestart));
                    continue;
                }
                newline();
            }
        }
        place(i, cell, false);
        ++cell;
        // A sentence ends at ！ or ？: one blank cell before the text after it.
        if (g.bang && rules.bangspace && i + 1 < n && ordinary(groups[i + 1]) && cell <= cells) {
            ++cell;
        }
        ++i;
    }
    return pos;
}

// No text has more groups than code points: reserving that many, up to a few sheets' worth,
// spares the copies of growth without holding memory for marks that join one character.
std::size_t codepoints(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

bool anycut(const std::vector<cellgroup>& groups) {
    return std::any_of(groups.begin(), groups.end(), [](const cellgroup& g) { return g.cut; });
}

// The reading each group of a line stands under, numbered from first over the spans of its
// text; the line starts offset bytes into that text. Empty when it stands under none.
void groupbases(const std::vector<cellgroup>& groups, std::size_t offset,
                const std::vector<rubyspan>& spans, int first, std::vector<int>& out) {
    out.clear();
    auto span = std::lower_bound(spans.begin(), spans.end(), offset,
                                 [](const rubyspan& s, std::size_t at) { return s.end <= at; });
    for (std::size_t i = 0; i < groups.size() && span != spans.end(); ++i) {
        const std::size_t at = offset + groups[i].begin;
        while (span != spans.end() && span->end <= at) {
            ++span;
        }
        if (span != spans.end() && span->begin <= at) {
            out.resize(groups.size(), -1);
            out[i] = first + static_cast<int>(span - spans.begin());
        }
    }
}

// The readings beside the placed groups. A base longer than its line is the one to be
// split, and its reading is shared out among the pieces by the cells each holds.
std::vector<placedruby> placereadings(const std::vector<placedgroup>& placed,
                                      const std::vector<int>& bases,
                                      const std::vector<std::string>& readings) {
    std::vector<std::vector<placedruby>> pieces(readings.size());
    for (std::size_t k = 0; k < placed.size() && k < bases.size(); ++k) {
        const int base = bases[k];
        if (base < 0) {
            continue;
        }
        const placedgroup& g = placed[k];
        std::vector<placedruby>& own = pieces[static_cast<std::size_t>(base)];
        if (own.empty() || own.back().sheet != g.sheet || own.back().line != g.line) {
            own.push_back({g.sheet, g.line, g.cell, g.cell, {}});
        }
        own.back().first = std::min(own.back().first, g.cell);
        own.back().last = std::max(own.back().last, g.cell);
    }
    std::vector<placedruby> out;
    for (std::size_t b = 0; b < pieces.size(); ++b) {
        std::vector<placedruby>& own = pieces[b];
        if (own.size() == 1) {
            own.front().reading = readings[b];
        } else if (own.size() > 1) {
            const std::vector<std::string_view> chars = rubycharacters(readings[b]);
            int cells = 0;
            for (const placedruby& piece : own) {
                cells += piece.last - piece.first + 1;
            }
            std::size_t from = 0;
            int before = 0;
            for (placedruby& piece : own) {
                before += piece.last - piece.first + 1;
                const std::size_t to = chars.size() * static_cast<std::size_t>(before) /
                                       static_cast<std::size_t>(cells);
                for (std::size_t c = from; c < to; ++c) {
                    piece.reading += chars[c];
                }
                from = to;
            }
        }
        for (placedruby& piece : own) {
            if (!piece.reading.empty()) {
                out.push_back(std::move(piece));
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const placedruby& a, const placedruby& b) {
        return std::tie(a.sheet, a.line, a.first) < std::tie(b.sheet, b.line, b.first);
    });
    return out;
}

// Where model line pos (from 0 over all sheets) stands on a copying sheet of this many lines:
// the first of each pair of lines, an odd line at the end left over; on a sheet of one line the
// model and the copy take a sheet each.
int copyposition(int pos, int modellines, int lines) {
    if (lines < 2) {
        return 2 * pos;
    }
    return pos / modellines * lines + pos % modellines * 2;
}

} // namespace

int headinglimit(const schoolrules& rules, int cells) {
    switch (rules.heading) {
    case headingplace::cell3:
        return std::max(cells - 2, 0);
    case headingplace::centre:
        return std::max(cells, 0);
    case headingplace::cell4:
        break;
    }
    return std::max(cells - 3, 0);
}

namespace {
typesetresult typesetwith(const document& doc, gridshape shape, typesetbody& kept, int stopafter) {
    typesetresult result;
    if (shape.lines < 1 || shape.cells < 1) {
        result.error = typeseterror::nogrid;
        return result;
    }
    const int cells = shape.cells;
    const schoolrules& rules = doc.rules;

    // The markup of the readings comes out first: what is left is typeset as it stands.
    const rubytext headingtext = parseruby(cleantext(doc.heading));
    const rubytext nametext = parseruby(cleantext(doc.name));
    // A copying sheet's body is written on its model lines: kept apart from a plain one's.
    if (kept.start < 0 || kept.body != doc.body || !(kept.rules == rules) ||
        !(kept.shape == shape) || kept.copy != doc.practice.copy) {
        kept = {};
        kept.body = doc.body;
        kept.rules = rules;
        kept.shape = shape;
        kept.copy = doc.practice.copy;
        kept.text = parseruby(cleantext(doc.body));
    }
    const rubytext& bodytext = kept.text;
    for (const auto& [text, field] :
         {std::pair{&headingtext, rubyfield::heading}, std::pair{&nametext, rubyfield::name},
          std::pair{&bodytext, rubyfield::body}}) {
        if (text->error != rubyerror::none) {
            result.error = typeseterror::ruby;
            result.ruby = {text->error, field, text->line};
            return result;
        }
    }
    std::vector<std::string> readings;
    for (const rubytext* text : {&headingtext, &nametext, &bodytext}) {
        for (const rubyspan& span : text->spans) {
            readings.push_back(span.reading);
        }
    }
    const int namefirst = static_cast<int>(headingtext.spans.size());
    const int bodyfirst = namefirst + static_cast<int>(nametext.spans.size());

    const std::string& heading = headingtext.plain;
    std::vector<cellgroup> headinggroups;
    splitgroups(heading, spacerule::field, rules, headinggroups, shape.direction);
    const int headingcells = headinglimit(rules, cells);
    if (headinggroups.size() > static_cast<std::size_t>(headingcells)) {
        result.error = typeseterror::headingtoolong;
        result.limit = headingcells;
        return result;
    }

    const std::string& name = nametext.plain;
    std::vector<cellgroup> namegroups;
    splitgroups(name, spacerule::field, rules, namegroups, shape.direction);
    // The name ends one cell above the foot of its line.
    const int namelimit = cells - 1;
    if (namegroups.size() > static_cast<std::size_t>(namelimit)) {
        result.error = typeseterror::nametoolong;
        result.limit = namelimit;
        return result;
    }
    result.cut = anycut(headinggroups) || anycut(namegroups);

    const std::string& body = bodytext.plain;
    const std::size_t most = std::size_t{1} << 16;
    std::vector<int> bases;
    std::vector<int> placedbases;
    // A copying sheet's model is written on lines of its own, the line-head and line-foot rules
    // acting on them, and each then moved to its place with the pupil's blank line after it.
    const bool copy = doc.practice.copy;
    const int modellines = copy ? std::max(shape.lines / 2, 1) : shape.lines;
    writer w(modellines, cells, rules, result.groups, placedbases);
    int pos = 0;
    if (!headinggroups.empty()) {
        groupbases(headinggroups, 0, headingtext.spans, 0, bases);
        w.usebases(bases);
        const int n = static_cast<int>(headinggroups.size());
        const int first = rules.heading == headingplace::centre  ? (cells - n) / 2 + 1
                          : rules.heading == headingplace::cell3 ? 3
                                                                 : 4;
        w.field(heading, headinggroups, pos++, first);
    } else if (!namegroups.empty() && rules.title == titleline::keep) {
        ++pos; // the first line is left for a title written by hand
    }
    if (!namegroups.empty()) {
        groupbases(namegroups, 0, nametext.spans, namefirst, bases);
        w.usebases(bases);
        w.field(name, namegroups, pos++, cells - static_cast<int>(namegroups.size()));
    }

    if (kept.start != pos) {
        // An empty paragraph only moves the next one down, so empty lines at the end leave no
        // trace.
        kept.start = pos;
        kept.groups.clear();
        kept.bases.clear();
        kept.cut = false;
        kept.stopped = false;
        kept.groups.reserve(std::min(codepoints(body), most));
        writer b(modellines, cells, rules, kept.groups, kept.bases);
        std::vector<cellgroup> groups;
        std::size_t from = 0;
        while (from <= body.size()) {
            std::size_t to = body.find('\n', from);
            if (to == std::string::npos) {
                to = body.size();
            }
            const std::string_view line = std::string_view(body).substr(from, to - from);
            groups.clear();
            splitgroups(line, spacerule::paragraph, rules, groups, shape.direction);
            kept.cut = kept.cut || anycut(groups);
            groupbases(groups, from, bodytext.spans, 0, bases);
            b.usebases(bases);
            pos = groups.empty() ? pos + 1 : b.paragraph(line, groups, pos) + 1;
            from = to + 1;
            if (stopafter > 0 && pos > stopafter && from <= body.size()) {
                kept.stopped = true;
                break;
            }
        }
        kept.bases.resize(kept.groups.size(), -1);
    }
    result.cut = result.cut || kept.cut;
    result.stopped = kept.stopped;
    if (!readings.empty()) {
        placedbases.resize(result.groups.size(), -1);
        for (const int base : kept.bases) {
            placedbases.push_back(base < 0 ? -1 : base + bodyfirst);
        }
    }
    result.groups.insert(result.groups.end(), kept.groups.begin(), kept.groups.end());

    if (copy) {
        for (placedgroup& g : result.groups) {
            const int at =
                copyposition((g.sheet - 1) * modellines + g.line - 1, modellines, shape.lines);
            g.sheet = at / shape.lines + 1;
            g.line = at % shape.lines + 1;
        }
    }

    // A group hanging beside another shares its cell; one beside a blank cell has it alone.
    const std::vector<placedgroup>& placed = result.groups;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const placedgroup& g = placed[k];
        const bool shared = g.hanging && k > 0 && placed[k - 1].sheet == g.sheet &&
                            placed[k - 1].line == g.line && placed[k - 1].cell == g.cell;
        result.characters += shared ? 0 : 1;
    }
    if (!readings.empty()) {
        placedbases.resize(placed.size(), -1);
        result.readings = placereadings(placed, placedbases, readings);
    }
    if (!placed.empty()) {
        // The blank line beside the last model line is the pupil's, and counted.
        const int last =
            (placed.back().sheet - 1) * shape.lines + placed.back().line - 1 + (copy ? 1 : 0);
        result.lines = last + 1;
        result.sheets = last / shape.lines + 1;
    }
    return result;
}

} // namespace

typesetresult typeset(const document& doc, gridshape shape, int stopafter) {
    typesetbody kept;
    return typesetwith(doc, shape, kept, stopafter);
}

typesetresult typeset(const document& doc, gridshape shape, typesetbody& kept) {
    return typesetwith(doc, shape, kept, 0);
}

} // namespace masuwaku
