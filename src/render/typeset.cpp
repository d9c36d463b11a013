#include "typeset.h"

#include <algorithm>

namespace masuwaku {

namespace {

// Three cells stay blank above the heading.
constexpr int headingcell = 4;

// A paragraph that opens with one of these starts flush with the top of the line; any other
// gets the one-cell indent.
bool flushopening(char32_t c) {
    return c == U'「' || c == U'『' || c == U'（';
}

// Lines are counted from 0 over all sheets here, and turned into sheet and line on output.
class writer {
public:
    writer(int linespersheet, std::vector<placedgroup>& out)
        : linespersheet(linespersheet), out(out) {}

    void put(std::string_view line, const cellgroup& g, int pos, int cell, bool hanging) {
        out.push_back({pos / linespersheet + 1, pos % linespersheet + 1, cell,
                       std::string(line.substr(g.begin, g.size)), g.form, hanging});
        last = pos;
    }

    // A heading or name: one line, no breaking rules.
    void field(std::string_view text, const std::vector<cellgroup>& groups, int pos, int first) {
        int cell = first;
        for (const cellgroup& g : groups) {
            if (g.kind != groupkind::blank) {
                put(text, g, pos, cell, false);
                ++visible;
            }
            ++cell;
        }
    }

    // One paragraph from the top of line pos; returns the line it ends on.
    int paragraph(std::string_view text, const std::vector<cellgroup>& groups, int pos, int cells) {
        // A one-cell line has no room for the indent.
        int cell = flushopening(groups.front().first) ? 1 : std::min(2, cells);
        bool hung = false;        // a group already hangs on line pos
        bool blankbefore = false; // the cell before the cursor was left blank
        for (const cellgroup& g : groups) {
            if (g.kind == groupkind::blank) {
                if (cell > cells) {
                    ++pos;
                    cell = 1;
                    hung = false;
                }
                ++cell;
                blankbefore = true;
                continue;
            }
            if (cell > cells) {
                // The line is full and holds this paragraph: a closing mark joins its last cell.
                if (g.kind == groupkind::closing && !hung) {
                    put(text, g, pos, cells, true);
                    if (blankbefore) {
                        ++visible;
                    }
                    hung = true;
                    blankbefore = false;
                    continue;
                }
                ++pos;
                cell = 1;
                hung = false;
            }
            // An opening bracket goes to the next line rather than stand at the foot of this
            // one; a one-cell line has no other place for it.
            if (g.kind == groupkind::opening && cell == cells && cell > 1) {
                ++pos;
                cell = 1;
                hung = false;
            }
            put(text, g, pos, cell, false);
            ++visible;
            ++cell;
            blankbefore = false;
        }
        return pos;
    }

    int last = -1;   // the last line holding a group
    int visible = 0; // cells holding something visible

private:
    int linespersheet;
    std::vector<placedgroup>& out;
};

// No text has more groups than code points: reserving that many spares the copies of growth.
std::size_t codepoints(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

} // namespace

typesetresult typeset(const document& doc, gridshape shape) {
    typesetresult result;
    if (shape.lines < 1 || shape.cells < 1) {
        result.error = typeseterror::nogrid;
        return result;
    }
    const int cells = shape.cells;

    const std::string heading = cleantext(doc.heading);
    std::vector<cellgroup> headinggroups;
    splitgroups(heading, spacerule::field, headinggroups);
    const int headinglimit = std::max(cells - headingcell + 1, 0);
    if (headinggroups.size() > static_cast<std::size_t>(headinglimit)) {
        result.error = typeseterror::headingtoolong;
        result.limit = headinglimit;
        return result;
    }

    const std::string name = cleantext(doc.name);
    std::vector<cellgroup> namegroups;
    splitgroups(name, spacerule::field, namegroups);
    // The name ends one cell above the foot of its line.
    const int namelimit = cells - 1;
    if (namegroups.size() > static_cast<std::size_t>(namelimit)) {
        result.error = typeseterror::nametoolong;
        result.limit = namelimit;
        return result;
    }

    const std::string body = cleantext(doc.body);
    result.groups.reserve(codepoints(heading) + codepoints(name) + codepoints(body));
    writer w(shape.lines, result.groups);
    int pos = 0;
    if (!headinggroups.empty()) {
        w.field(heading, headinggroups, pos++, headingcell);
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
        splitgroups(line, spacerule::paragraph, groups);
        pos = groups.empty() ? pos + 1 : w.paragraph(line, groups, pos, cells) + 1;
        from = to + 1;
    }

    result.lines = w.last + 1;
    result.sheets = w.last < 0 ? 0 : w.last / shape.lines + 1;
    result.characters = w.visible;
    return result;
}

} // namespace masuwaku
