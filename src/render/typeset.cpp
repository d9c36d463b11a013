#include "typeset.h"

#include <algorithm>

namespace masuwaku {

namespace {

// Lines are counted from 0 over all sheets here, and turned into sheet and line on output.
class writer {
public:
    writer(int linespersheet, int cells, const schoolrules& rules, std::vector<placedgroup>& out)
        : linespersheet(linespersheet), cells(cells), rules(rules), out(out) {}

    void put(std::string_view text, const cellgroup& g, int pos, int cell, bool hanging) {
        out.push_back({pos / linespersheet + 1, pos % linespersheet + 1, cell,
                       std::string(text.substr(g.begin, g.size)), g.form, hanging});
    }

    // A heading or name: one line, no breaking rules.
    void field(std::string_view text, const std::vector<cellgroup>& groups, int pos, int first) {
        int cell = first;
        for (const cellgroup& g : groups) {
            if (g.kind != groupkind::blank) {
                put(text, g, pos, cell, false);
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

    bool canopen(const std::vector<cellgroup>& groups, std::size_t i) const {
        const cellgroup& g = groups[i];
        return g.kind != groupkind::closing && !(rules.top == linetop::avoid && g.smallmark) &&
               !(i > 0 && groups[i - 1].joinsnext);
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
        newline();
        return from;
    };
    const auto place = [&](std::size_t i, int at, bool hanging) {
        line.push_back({out.size(), i, at, hanging});
        put(text, groups[i], pos, at, hanging);
    };
    const std::size_t n = groups.size();
    std::size_t i = 0;
    while (i < n) {
        const cellgroup& g = groups[i];
        if (g.kind == groupkind::blank) {
            int run = g.cells;
            // The pupil's space after ！ or ？ is the one blank the sentence end takes.
            if (rules.bangspace && i > 0 && groups[i - 1].bang && i + 1 < n &&
                ordinary(groups[i + 1])) {
                run = 1;
            }
            // A blank never opens a continuation line: what would reach the next is dropped.
            cell = std::min(cell + run, cells + 1);
            ++i;
            continue;
        }
        if (cell > cells) {
            // The line is full and holds this paragraph: a closing mark joins its last cell.
            if (g.kind == groupkind::closing && !hung) {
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
            if (!line.empty() && line.back().group + 1 == i && !line.back().hanging &&
                groups[line.back().group].kind == groupkind::opening &&
                line.back().cell > linestart) {
                i = breakbefore(withbrackets(groups, line.size() - 1, linestart));
                continue;
            }
            newline();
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

typesetresult typeset(const document& doc, gridshape shape) {
    typesetresult result;
    if (shape.lines < 1 || shape.cells < 1) {
        result.error = typeseterror::nogrid;
        return result;
    }
    const int cells = shape.cells;
    const schoolrules& rules = doc.rules;

    const std::string heading = cleantext(doc.heading);
    std::vector<cellgroup> headinggroups;
    splitgroups(heading, spacerule::field, rules, headinggroups, shape.direction);
    const int headingcells = headinglimit(rules, cells);
    if (headinggroups.size() > static_cast<std::size_t>(headingcells)) {
        result.error = typeseterror::headingtoolong;
        result.limit = headingcells;
        return result;
    }

    const std::string name = cleantext(doc.name);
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

    const std::string body = cleantext(doc.body);
    const std::size_t most = std::size_t{1} << 16;
    result.groups.reserve(
        std::min(codepoints(heading) + codepoints(name) + codepoints(body), most));
    writer w(shape.lines, cells, rules, result.groups);
    int pos = 0;
    if (!headinggroups.empty()) {
        const int n = static_cast<int>(headinggroups.size());
        const int first = rules.heading == headingplace::centre  ? (cells - n) / 2 + 1
                          : rules.heading == headingplace::cell3 ? 3
                                                                 : 4;
        w.field(heading, headinggroups, pos++, first);
    } else if (!namegroups.empty() && rules.title == titleline::keep) {
        ++pos; // the first line is left for a title written by hand
    }
    if (!namegroups.empty()) {
        w.field(name, namegroups, pos++, cells - static_cast<int>(namegroups.size()));
    }

    // An empty paragraph only moves the next one down, so empty lines at the end leave no
    // trace.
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
        result.cut = result.cut || anycut(groups);
        pos = groups.empty() ? pos + 1 : w.paragraph(line, groups, pos) + 1;
        from = to + 1;
    }

    // A group hanging beside another shares its cell; one beside a blank cell has it alone.
    const std::vector<placedgroup>& placed = result.groups;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const placedgroup& g = placed[k];
        const bool shared = g.hanging && k > 0 && placed[k - 1].sheet == g.sheet &&
                            placed[k - 1].line == g.line && placed[k - 1].cell == g.cell;
        result.characters += shared ? 0 : 1;
    }
    if (!placed.empty()) {
        const int last = (placed.back().sheet - 1) * shape.lines + placed.back().line - 1;
        result.lines = last + 1;
        result.sheets = last / shape.lines + 1;
    }
    return result;
}

} // namespace masuwaku
