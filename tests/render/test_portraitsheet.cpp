// The A4 and B5 portrait sheets.

#include "recordingsurface.h"
#include "sheetchecks.h"
#include "sheets/sheetgeometry.h"

#include <gtest/gtest.h>

#include <set>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// Builds the sheet straight from the given paper with the settings' side, bindshift and shift, so
// s.layout plays no part; s is taken by value so the pen style is set on the copy, which then also
// goes to draw.
recordingsurface draw(sheetsettings s, const portraitparams& paper, penstyle style) {
    recordingsurface surface;
    s.linestyle = style;
    makeportraitsheet(paper, s.cellside, s.bindshift, s.shift).draw(s, surface);
    return surface;
}

// Portrait settings with a fixedformat of 0 and an optional binding offset in mm; other fields
// keep their defaults.
sheetsettings portrait(layoutkind layout, int side, int bind = 0) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = 0;
    s.cellside = static_cast<std::int16_t>(side);
    s.bindshift = static_cast<std::int16_t>(bind);
    return s;
}

} // namespace

// R and C are checked against the spans they imply: XR − x0 is C column pitches of 1.4a and Yb is
// 31 + R·a, e.g. A4 side 10 gives 12 × 14 = 168 = 186.5 − 18.5 and 31 + 24 × 10 = 271; the binding
// offset p moves only x0 and XR.
TEST(portraitsheet, knowngeometry) {
    struct row {
        const portraitparams* paper;
        int a, R, C;
        double x0, XR, Yb;
    };
    const row rows[] = {
        {&a4cust, 5, 48, 25, 15.0, 190.0, 271},  {&a4cust, 10, 24, 12, 18.5, 186.5, 271},
        {&a4cust, 11, 22, 11, 17.5, 186.9, 273}, {&a4cust, 40, 6, 3, 18.5, 186.5, 271},
        {&b5cust, 5, 40, 21, 16.0, 163.0, 231},  {&b5cust, 10, 20, 10, 19.5, 159.5, 231},
        {&b5cust, 40, 5, 2, 33.5, 145.5, 231},
    };
    for (const row& r : rows) {
        for (int p : {0, 8, -8}) {
            const portraitsheet geo = makeportraitsheet(*r.paper, r.a, p, 0);
            SCOPED_TRACE("W " + std::to_string(r.paper->W) + " side " + std::to_string(r.a));
            EXPECT_EQ(geo.R, r.R);
            EXPECT_EQ(geo.C, r.C);
            EXPECT_NEAR(geo.x0, r.x0 + p, 1e-9);
            EXPECT_NEAR(geo.XR, r.XR + p, 1e-9);
            EXPECT_NEAR(geo.Yb, r.Yb, 1e-9);
        }
    }
}

// A4 at side 10: every line outside the cells, in order, and the two texts.
TEST(portraitsheet, a4sidetenindetail) {
    for (int bind : {0, 8, -8}) {
        SCOPED_TRACE(bind);
        sheetsettings s = portrait(layoutkind::a4portrait, 10, bind);
        s.linecolor = 12;
        const recordingsurface surface = draw(s, a4cust, penstyle::dotted);
        const auto lines = surface.lines();
        // (R + 1) · C · 3 grid lines with R = 24 and C = 12, then the nine lines of tail at the
        // very end.
        ASSERT_EQ(lines.size(), 25u * 12 * 3 + 9);
        const double b = bind;
        // The inner frame lies on x0..XR shifted by the bind; the outer frame is 1 mm further out
        // at width 1 + 3 = 4.
        const std::vector<std::tuple<double, double, double, double, int>> tail{
            {157.5 + b, 28, 177.5 + b, 28, 1},                                    // number line
            {186.5 + b, 31, 186.5 + b, 271, 1}, {18.5 + b, 31, 18.5 + b, 271, 1}, // inner
            {18.5 + b, 31, 186.5 + b, 31, 1},   {18.5 + b, 271, 186.5 + b, 271, 1},
            {187.5 + b, 30, 187.5 + b, 272, 4}, {17.5 + b, 30, 17.5 + b, 272, 4}, // outer
            {17.5 + b, 30, 187.5 + b, 30, 4},   {17.5 + b, 272, 187.5 + b, 272, 4},
        };
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const auto& [x1, y1, x2, y2, w] = tail[i];
            const recordedline& l = lines[lines.size() - tail.size() + i];
            EXPECT_TRUE(sameline(l, x1, y1, x2, y2)) << i;
            EXPECT_EQ(l.width, w);
            EXPECT_EQ(l.style, penstyle::solid);
            EXPECT_EQ(l.color, 12);
        }
        // Every line before the tail uses the requested dotted pen at width 1.
        for (std::size_t i = 0; i + tail.size() < lines.size(); ++i) {
            EXPECT_EQ(lines[i].style, penstyle::dotted);
            EXPECT_EQ(lines[i].width, 1);
        }
        const auto texts = surface.texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "№");
        // The number sign stands 4 mm left of the number line's start (153.5 against 157.5) and 3
        // mm above it.
        EXPECT_NEAR(texts[0].x, 153.5 + b, 1e-4);
        EXPECT_NEAR(texts[0].y, 25, 1e-4);
        EXPECT_EQ(texts[0].size, 10);
        EXPECT_EQ(texts[1].text, "Masuwaku");
        EXPECT_NEAR(texts[1].x, 23.5 + b, 1e-4);
        EXPECT_NEAR(texts[1].y, 273, 1e-4);
        EXPECT_EQ(texts[1].size, 6);
        for (const recordedtext& t : texts) {
            EXPECT_EQ(t.font, fontgothic); // the owner's face; the sheet sets none
            EXPECT_FALSE(t.bold);
            EXPECT_EQ(t.color, 12);
        }
    }
}

TEST(portraitsheet, operationsused) {
    const recordingsurface surface =
        draw(portrait(layoutkind::b5portrait, 10), b5cust, penstyle::solid);
    // For B5 side 10 (R = 20, C = 10) the grid is one run of (20 + 1) · 10 · 3 = 630 lines.
    EXPECT_EQ(opshape(surface.ops),
              "C P L" + std::to_string(21 * 10 * 3) + " P L S M T P L4 P L4 S M T");
}

// At side 11 on A4 the rows fill the height exactly: the row pass stops one edge early and
// the frame draws the bottom line.
TEST(portraitsheet, lastrowedgefromtheframe) {
    // At A4 side 11, Yb = 31 + 22 × 11 = 273; the lowest dotted edge is 31 + 21 × 11 = 262, and
    // 273 appears only as the solid frame line from x0 = 17.5 to XR = 186.9.
    const auto lines = draw(portrait(layoutkind::a4portrait, 11), a4cust, penstyle::dotted).lines();
    float lowest = 0;
    for (const recordedline& l : lines) {
        if (l.style == penstyle::dotted && l.y1 == l.y2) {
            lowest = std::max(lowest, l.y1);
        }
    }
    EXPECT_NEAR(lowest, 262, 1e-4);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const recordedline& l) {
        return l.style == penstyle::solid && sameline(l, 17.5, 273, 186.9, 273);
    }));
}

TEST(portraitsheet, widestrules) {
    sheetsettings s = portrait(layoutkind::b5portrait, 40);
    s.linestyle = penstyle::solid;
    s.linewidth = 10;
    // With linewidth 10 the grid keeps 10 and the frames draw at 10 + 3, so exactly two widths
    // appear.
    std::set<int> widths;
    for (const recordedline& l : draw(s, b5cust, penstyle::solid).lines()) {
        widths.insert(l.width);
    }
    EXPECT_EQ(widths, (std::set<int>{10, 13}));
}

// Every side on both papers draws the rows and columns of its size label.
TEST(portraitsheet, cellsmatchthelabels) {
    const std::pair<layoutkind, const portraitparams*> papers[] = {
        {layoutkind::a4portrait, &a4cust}, {layoutkind::b5portrait, &b5cust}};
    for (const auto& [paper, params] : papers) {
        for (int a = mincellside; a <= maxcellside; ++a) {
            // Only the side is set; the paper comes from params, not from the settings' layout.
            sheetsettings s;
            s.cellside = static_cast<std::int16_t>(a);
            std::set<float> columns, rows;
            for (const recordedline& l : draw(s, *params, penstyle::dotted).lines()) {
                if (l.style != penstyle::dotted) {
                    continue;
                }
                // Each horizontal edge starts at its column's left edge, so distinct x1 values
                // count the columns and distinct y1 values the row edges.
                if (l.y1 == l.y2) {
                    columns.insert(l.x1);
                    rows.insert(l.y1);
                }
            }
            // Here lines is the column count C and cells the per-column count R.
            const gridshape counts = makesheetgeometry(portrait(paper, a)).shape();
            EXPECT_EQ(static_cast<int>(columns.size()), counts.lines) << a;
            // The row edges are the R + 1 lines of the grid, less the bottom when the
            // frame draws it.
            const double Yb = 31 + counts.cells * a;
            // A4 side 11 gives Yb = 273, where the frame draws the bottom, so 22 + 1 − 1 = 22 row
            // edges are expected.
            const int bottomfromframe = Yb > params->Lr ? 1 : 0;
            EXPECT_EQ(static_cast<int>(rows.size()), counts.cells + 1 - bottomfromframe) << a;
        }
    }
}
