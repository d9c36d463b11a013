// Where the cells of each sheet are, checked against the grid the sheet draws.

#include "layoutsettings.h"
#include "recordingsurface.h"
#include "sheetchecks.h"
#include "sheets/sheetgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// The drawn lines by position, for looking up the edges of a cell: a line counts whether it
// is a grid rule or part of a frame.
class drawngrid {
public:
    // Sorts each recorded line by direction: nearly equal x ends make a vertical, nearly equal y
    // ends make a horizontal, and any other line is dropped. Each span is stored low end first, so
    // later lookups can compare against lo and hi without checking order.
    explicit drawngrid(const std::vector<recordedline>& lines) {
        for (const recordedline& l : lines) {
            if (near(l.x1, l.x2)) {
                verticals[key(l.x1)].push_back({std::min(l.y1, l.y2), std::max(l.y1, l.y2)});
                // Only verticals keep their pen style, so dottedx holds the x keys of dotted
                // column sides and never a horizontal rule.
                if (l.style == penstyle::dotted) {
                    dottedx.insert(key(l.x1));
                }
            } else if (near(l.y1, l.y2)) {
                horizontals[key(l.y1)].push_back({std::min(l.x1, l.x2), std::max(l.x1, l.x2)});
            }
        }
    }

    // A drawn horizontal from exactly a to b at y: the top edge of a cell.
    bool segment(double y, double a, double b) const {
        // Unlike horizontal(), this needs a single stored span whose two ends both match a and b.
        // A longer rule that merely passes over the cell does not count, so each cell's top must
        // be drawn as its own segment.
        const auto at = horizontals.find(key(y));
        if (at == horizontals.end()) {
            return false;
        }
        for (const auto& [lo, hi] : at->second) {
            if (near(lo, a) && near(hi, b)) {
                return true;
            }
        }
        return false;
    }

    bool horizontal(double y, double a, double b) const { return covered(horizontals, y, a, b); }
    bool vertical(double x, double a, double b) const { return covered(verticals, x, a, b); }

    std::set<long long> dottedx; // the columns' sides of a dotted grid

    // Lines are filed by position rounded to hundredths, e.g. 310.5 becomes 31050. A cell edge and
    // a drawn line must round to the same key to meet, so they may differ by up to about 0.005.
    static long long key(double v) { return std::llround(v * 100); }

private:
    using index = std::map<long long, std::vector<std::pair<float, float>>>;

    // A single stored span must reach from a to b, with 1e-3 of slack at each end. Two spans that
    // only meet end to end do not cover the range between them.
    static bool covered(const index& lines, double at, double a, double b) {
        const auto found = lines.find(key(at));
        if (found == lines.end()) {
            return false;
        }
        for (const auto& [lo, hi] : found->second) {
            if (lo <= a + 1e-3 && hi >= b - 1e-3) {
                return true;
            }
        }
        return false;
    }

    index verticals;
    index horizontals;
};

struct sweepcase {
    std::string label;
    sheetsettings settings;
};

// The format is set only for the fixed layout, which takes its size from it; for the other layouts
// the argument is ignored. Each value is narrowed to the 16-bit fields.
sheetsettings settingsfor(layoutkind layout, int format, int side, int shift, int bind) {
    sheetsettings s = layoutsettings(layout);
    if (layout == layoutkind::fixed) {
        s.fixedformat = static_cast<std::int16_t>(format);
    }
    s.cellside = static_cast<std::int16_t>(side);
    s.shift = static_cast<std::int16_t>(shift);
    s.bindshift = static_cast<std::int16_t>(bind);
    return s;
}

gridshape shapeof(const sheetsettings& s) {
    return makesheetgeometry(s).shape();
}

// Each call builds a new geometry from the settings, so the geometry shares no state between
// calls.
std::optional<cellsquare> cellof(const sheetsettings& s, int line, int cell) {
    return makesheetgeometry(s).cell(line, cell);
}

// Every layout the panel can make, with shifts and binding offsets at and inside their limits.
std::vector<sweepcase> everylayout() {
    // The sweep has 16 fixed cases (4 formats by 4 shifts), then 9 for each cell side from
    // mincellside to maxcellside: 3 landscape shifts and 3 bind and shift pairs for each of the
    // two portrait layouts.
    std::vector<sweepcase> out;
    for (int format : {400, 240, 182, 100}) {
        for (int shift : {-20, 0, 7, 20}) {
            out.push_back({"format " + std::to_string(format) + " shift " + std::to_string(shift),
                           settingsfor(layoutkind::fixed, format, 10, shift, 0)});
        }
    }
    for (int side = mincellside; side <= maxcellside; ++side) {
        for (int shift : {-20, 0, 13}) {
            out.push_back({"landscape " + std::to_string(side) + " shift " + std::to_string(shift),
                           settingsfor(layoutkind::landscape, 0, side, shift, 0)});
        }
        for (layoutkind portrait : {layoutkind::a4portrait, layoutkind::b5portrait}) {
            for (const auto& [bind, shift] : {std::pair{0, 0}, {8, 0}, {-8, 3}}) {
                out.push_back({std::string(portrait == layoutkind::a4portrait ? "a4 " : "b5 ") +
                                   std::to_string(side) + " bind " + std::to_string(bind) +
                                   " shift " + std::to_string(shift),
                               settingsfor(portrait, 0, side, shift, bind)});
            }
        }
    }
    return out;
}

} // namespace

// Every cell square of every layout lies on the drawn grid, and the lines are the grid's
// columns, each once, read from the right. The strip beside a line runs down its right side,
// 0.4 of a cell wide, from the line's cells to the next drawn rule.
TEST(cellgeometry, squareslieonthedrawngrid) {
    for (const sweepcase& c : everylayout()) {
        SCOPED_TRACE(c.label);
        recordingsurface surface;
        const sheetgeometry geometry = makesheetgeometry(c.settings);
        // The lines are recorded by the draw call, so it must succeed before the grid is indexed.
        ASSERT_TRUE(geometry.draw(c.settings, surface));
        const drawngrid drawn(surface.lines());
        const gridshape shape = geometry.shape();
        ASSERT_GT(shape.lines, 0);
        ASSERT_GT(shape.cells, 0);

        std::set<long long> sides;
        double previousx = 1e9;
        for (int line = 1; line <= shape.lines; ++line) {
            // value() throws if the geometry gives no cell inside its own shape, and gtest reports
            // the throw as a failure of this test.
            const cellsquare first = geometry.cell(line, 1).value();
            const double x = first.x;
            EXPECT_LT(x, previousx) << "line " << line;
            previousx = x;
            const mmrect strip = geometry.strip(line).value();
            EXPECT_NEAR(strip.x, x + first.side, 1e-9) << "strip of line " << line;
            EXPECT_NEAR(strip.width, 0.4 * first.side, 1e-9) << "strip of line " << line;
            EXPECT_NEAR(strip.y, first.y, 1e-9) << "strip of line " << line;
            // The strip spans the whole column, e.g. 20 cells of side 10 in format 400 give a
            // height of 200.
            EXPECT_NEAR(strip.height, shape.cells * first.side, 1e-9) << "strip of line " << line;
            // The strip's right edge must land on a vertical that covers its full height, so
            // nothing is left open between the strip and the next column.
            EXPECT_TRUE(drawn.vertical(strip.x + strip.width, strip.y, strip.y + strip.height))
                << "strip of line " << line << " ends on no rule";
            for (int cell = 1; cell <= shape.cells; ++cell) {
                const cellsquare sq = geometry.cell(line, cell).value();
                const double right = sq.x + sq.side;
                const double bottom = sq.y + sq.side;
                // The top edge uses the exact segment() match; the other three edges only need to
                // be covered by some drawn line.
                EXPECT_TRUE(drawn.segment(sq.y, sq.x, right)) << line << "," << cell << " top";
                EXPECT_TRUE(drawn.horizontal(bottom, sq.x, right)) << line << "," << cell;
                EXPECT_TRUE(drawn.vertical(sq.x, sq.y, bottom)) << line << "," << cell << " left";
                EXPECT_TRUE(drawn.vertical(right, sq.y, bottom)) << line << "," << cell;
                sides.insert(drawngrid::key(sq.x));
                sides.insert(drawngrid::key(right));
            }
        }
        // No drawn column is left out (the centre column is drawn solid, so it is no line).
        EXPECT_EQ(sides, drawn.dottedx);
    }
}

// The shape is the one the size labels and the fixed formats promise.
TEST(cellgeometry, shapesmatchthecounts) {
    // Format 240, for example, must give 16 lines and 15 cells. Its cells are 13 wide, as
    // knowncells shows, not the 10 passed here.
    for (const auto& [format, shape] :
         {std::pair{400, gridshape{20, 20}}, {240, {16, 15}}, {182, {14, 13}}, {100, {10, 10}}}) {
        EXPECT_EQ(shapeof(settingsfor(layoutkind::fixed, format, 10, 0, 0)), shape) << format;
    }
}

TEST(cellgeometry, knowncells) {
    struct row {
        const char* label;
        sheetsettings settings;
        int line, cell;
        cellsquare expected;
    };
    const row rows[] = {
        {"400, first line", settingsfor(layoutkind::fixed, 400, 10, 0, 0), 1, 1, {310.5, 31, 10}},
        {"400, right half's last",
         settingsfor(layoutkind::fixed, 400, 10, 0, 0),
         10,
         20,
         {184.5, 221, 10}},
        {"400, left half's first",
         settingsfor(layoutkind::fixed, 400, 10, 0, 0),
         11,
         1,
         {159.5, 31, 10}},
        {"400, last line", settingsfor(layoutkind::fixed, 400, 10, 0, 0), 20, 2, {33.5, 41, 10}},
        {"400 shifted left",
         settingsfor(layoutkind::fixed, 400, 10, -20, 0),
         1,
         1,
         {290.5, 31, 10}},
        {"240, first line", settingsfor(layoutkind::fixed, 240, 10, 0, 0), 1, 2, {310.9, 44, 13}},
        {"240, left half's first",
         settingsfor(layoutkind::fixed, 240, 10, 0, 0),
         9,
         1,
         {155.9, 31, 13}},
        {"landscape 5", settingsfor(layoutkind::landscape, 0, 5, 0, 0), 1, 40, {324, 226, 5}},
        {"a4 10", settingsfor(layoutkind::a4portrait, 0, 10, 0, 0), 1, 1, {172.5, 31, 10}},
        {"a4 10, last line",
         settingsfor(layoutkind::a4portrait, 0, 10, 0, 0),
         12,
         24,
         {18.5, 261, 10}},
        {"a4 10 bound left",
         settingsfor(layoutkind::a4portrait, 0, 10, 0, 8),
         1,
         1,
         {180.5, 31, 10}},
        {"b5 10", settingsfor(layoutkind::b5portrait, 0, 10, 0, 0), 1, 1, {145.5, 31, 10}},
    };
    for (const row& r : rows) {
        const std::optional<cellsquare> sq = cellof(r.settings, r.line, r.cell);
        ASSERT_TRUE(sq.has_value()) << r.label;
        EXPECT_NEAR(sq->x, r.expected.x, 1e-9) << r.label;
        EXPECT_NEAR(sq->y, r.expected.y, 1e-9) << r.label;
        // Cell sides are compared exactly, unlike the positions, which may carry floating error.
        EXPECT_EQ(sq->side, r.expected.side) << r.label;
    }
}

TEST(cellgeometry, nothingoutsidethegrid) {
    // Format 400 has 20 lines of 20 cells, so each probe falls one step outside some edge,
    // including 0 and negative indices.
    const sheetsettings b4 = settingsfor(layoutkind::fixed, 400, 10, 0, 0);
    for (const auto& [line, cell] :
         {std::pair{0, 1}, {21, 1}, {1, 0}, {1, 21}, {-1, -1}, {21, 21}}) {
        EXPECT_FALSE(cellof(b4, line, cell).has_value()) << line << "," << cell;
    }
    const sheetsettings a4 = settingsfor(layoutkind::a4portrait, 0, 10, 0, 0);
    // A4 with side 10 has 12 lines of 24 cells, as the knowncells rows show, so 13 and 25 are each
    // one past the end.
    EXPECT_FALSE(cellof(a4, 13, 1).has_value());
    EXPECT_FALSE(cellof(a4, 1, 25).has_value());

    // Settings that draw no sheet, or no sensible grid, have no cells.
    sheetsettings noformat = layoutsettings(layoutkind::fixed);
    noformat.fixedformat = 0;
    // The four cases are a zero fixed format, a zero cell side, a side of 41 and a negative side.
    // Each must give an empty shape and no cell at 1,1.
    const sheetsettings badsides[] = {
        noformat,
        settingsfor(layoutkind::landscape, 0, 0, 0, 0),
        settingsfor(layoutkind::a4portrait, 0, 41, 0, 0),
        settingsfor(layoutkind::b5portrait, 0, -3, 0, 0),
    };
    for (const sheetsettings& s : badsides) {
        EXPECT_EQ(shapeof(s), gridshape{});
        EXPECT_FALSE(cellof(s, 1, 1).has_value());
    }
}
