// The sheet a settings record draws: its kind, paper, pages, options, fields and centre column.

#include "recordingsurface.h"
#include "sheets/sheetgeometry.h"

#include <gtest/gtest.h>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {
// Returns the first recorded text of size 6, which is taken here as the sheet's caption, or an
// empty string when there is none.
std::string caption(const recordingsurface& surface) {
    const auto texts = surface.texts();
    for (const recordedtext& t : texts) {
        if (t.size == 6) {
            return t.text;
        }
    }
    return {};
}
// Only the fixed layout is given a format, 400, since a fixed layout with format 0 draws no sheet;
// the other layouts get 0.
sheetsettings layoutof(layoutkind layout) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = layout == layoutkind::fixed ? 400 : 0;
    return s;
}

} // namespace

// Non-fixed layouts carry the plain caption whatever the format, while fixed ones add the grid
// their format names. The first column's left side moves with the format: 33.5 at 400, 28.5 at
// 240, 27 at 182, and 33.5 again at 100.
TEST(sheetgeometry, everylayoutdrawsitssheet) {
    struct row {
        layoutkind layout;
        std::int16_t format;
        penstyle style;
        std::string caption;
        double firstx; // left side of the first column
    };
    const row rows[] = {
        {layoutkind::b5portrait, 0, penstyle::dotted, "Masuwaku", 19.5},
        {layoutkind::b5portrait, 400, penstyle::solid, "Masuwaku", 19.5},
        {layoutkind::a4portrait, 0, penstyle::dotted, "Masuwaku", 18.5},
        {layoutkind::a4portrait, 240, penstyle::solid, "Masuwaku", 18.5},
        {layoutkind::landscape, 0, penstyle::dotted, "Masuwaku", 33.5},
        {layoutkind::landscape, 0, penstyle::solid, "Masuwaku", 33.5},
        {layoutkind::fixed, 400, penstyle::dotted, "Masuwaku  20×20", 33.5},
        {layoutkind::fixed, 400, penstyle::solid, "Masuwaku  20×20", 33.5},
        {layoutkind::fixed, 240, penstyle::dotted, "Masuwaku  15×16", 28.5},
        {layoutkind::fixed, 240, penstyle::solid, "Masuwaku  15×16", 28.5},
        {layoutkind::fixed, 182, penstyle::dotted, "Masuwaku  13×14", 27},
        {layoutkind::fixed, 182, penstyle::solid, "Masuwaku  13×14", 27},
        {layoutkind::fixed, 100, penstyle::dotted, "Masuwaku  10×10", 33.5},
        {layoutkind::fixed, 100, penstyle::solid, "Masuwaku  10×10", 33.5},
    };
    for (const row& r : rows) {
        sheetsettings s;
        s.layout = r.layout;
        s.fixedformat = r.format;
        s.linestyle = r.style;
        recordingsurface surface;
        // The checks rely on drawing order: the first recorded line carries the chosen pen style,
        // and the second starts at the first column's left side.
        ASSERT_TRUE(drawsheet(s, surface));
        EXPECT_EQ(caption(surface), r.caption);
        const auto lines = surface.lines();
        EXPECT_EQ(lines.front().style, r.style) << r.caption;
        EXPECT_NEAR(lines[1].x1, r.firstx, 1e-4) << r.caption;
    }
}

TEST(sheetgeometry, nosheetdrawsnothing) {
    sheetsettings s;
    s.fixedformat = 0; // the fixed layout with no format chosen
    recordingsurface surface;
    // A sheet that is not drawn must leave no operation at all on the surface.
    EXPECT_FALSE(drawsheet(s, surface));
    EXPECT_TRUE(surface.ops.empty());
    // Format 300 draws nothing either, yet the geometry still reports its paper and simply has no
    // number fields.
    s.fixedformat = 300;
    EXPECT_FALSE(makesheetgeometry(s).drawn());
    EXPECT_EQ(makesheetgeometry(s).paper().papercode, 12); // still printed on its B4 paper
    EXPECT_TRUE(makesheetgeometry(s).numberfields().empty());
}

// What each layout's kind decides besides its grid.
TEST(sheetgeometry, paperpagesandoptions) {
    // Fixed and landscape sheets are two-page B4 landscape sheets of 364 by 257, and the portrait
    // kinds are single pages. The options show what each kind offers: fixed offers a format
    // instead of a cell side, and portrait sheets offer a binding shift and direction instead of
    // shift, centre column and marks.
    struct row {
        layoutkind layout;
        int papercode;
        bool landscape;
        double widthmm, heightmm;
        int pages;
        sheetoptions options;
    };
    const row rows[] = {
        {layoutkind::fixed,
         12,
         true,
         364,
         257,
         2,
         {.format = true, .shift = true, .centre = true, .marks = true}},
        {layoutkind::landscape,
         12,
         true,
         364,
         257,
         2,
         {.cellside = true, .shift = true, .centre = true, .marks = true}},
        {layoutkind::a4portrait,
         9,
         false,
         210,
         297,
         1,
         {.cellside = true, .bindshift = true, .direction = true}},
        {layoutkind::b5portrait,
         13,
         false,
         182,
         257,
         1,
         {.cellside = true, .bindshift = true, .direction = true}},
    };
    for (const row& r : rows) {
        const sheetgeometry g = makesheetgeometry(layoutof(r.layout));
        SCOPED_TRACE(g.paper().name);
        EXPECT_EQ(g.paper().papercode, r.papercode);
        EXPECT_EQ(g.paper().landscape, r.landscape);
        EXPECT_EQ(g.paper().widthmm, r.widthmm);
        EXPECT_EQ(g.paper().heightmm, r.heightmm);
        EXPECT_EQ(g.pages(), r.pages);
        EXPECT_EQ(g.options(), r.options);
        // There is one number field per page.
        EXPECT_EQ(g.numberfields().size(), static_cast<std::size_t>(r.pages));
    }
}

// The "№" fields stand above the grid, the first page's over the lines read first; the centre
// column lies between the halves of a B4 sheet, beside the first line of its left half.
TEST(sheetgeometry, fieldsandcentrecolumn) {
    // Each layout is tried at four cell sides with a shift of -20, except a4 portrait, which keeps
    // 0.
    for (const layoutkind layout : {layoutkind::fixed, layoutkind::landscape,
                                    layoutkind::a4portrait, layoutkind::b5portrait}) {
        for (const int side : {5, 10, 27, 40}) {
            sheetsettings s = layoutof(layout);
            s.cellside = static_cast<std::int16_t>(side);
            s.shift = layout == layoutkind::a4portrait ? 0 : -20;
            const sheetgeometry g = makesheetgeometry(s);
            SCOPED_TRACE(std::string(g.paper().name) + " side " + std::to_string(side));
            const gridshape shape = g.shape();
            const std::vector<numberfield> fields = g.numberfields();
            for (std::size_t page = 0; page < fields.size(); ++page) {
                const numberfield& f = fields[page];
                EXPECT_LT(f.y, g.cell(1, 1)->y);
                EXPECT_LT(f.x1, f.x2);
                // The field ends over the first line the page reads, within its width.
                const int firstline = 1 + static_cast<int>(page) * shape.lines / g.pages();
                const cellsquare first = *g.cell(firstline, 1);
                EXPECT_LE(f.x2, first.x + first.side + 0.4 * first.side + 1e-9);
                EXPECT_GE(f.x2, g.cell(firstline + shape.lines / g.pages() - 1, 1)->x);
            }
            // Lines run from the right. The column sits between the last line of the right half,
            // cell (half, 1), and the strip beside the first line of the left half, and it spans
            // the full height of a line's cells.
            const std::optional<mmrect> centre = g.centrecolumn();
            if (g.pages() == 1) {
                EXPECT_FALSE(centre.has_value());
                continue;
            }
            ASSERT_TRUE(centre.has_value());
            const int half = shape.lines / 2;
            const cellsquare lastright = *g.cell(half, 1);
            const mmrect leftstrip = *g.strip(half + 1);
            EXPECT_NEAR(centre->x, leftstrip.x + leftstrip.width, 1e-9);
            EXPECT_NEAR(centre->x + centre->width, lastright.x, 1e-9);
            EXPECT_NEAR(centre->y, lastright.y, 1e-9);
            EXPECT_NEAR(centre->height, shape.cells * lastright.side, 1e-9);
        }
    }
}

// Nothing beside a line that is not on the sheet.
TEST(sheetgeometry, stripsonlybesidelines) {
    const sheetgeometry g = makesheetgeometry(layoutof(layoutkind::a4portrait));
    EXPECT_TRUE(g.strip(1).has_value());
    EXPECT_TRUE(g.strip(g.shape().lines).has_value());
    EXPECT_FALSE(g.strip(0).has_value());
    EXPECT_FALSE(g.strip(g.shape().lines + 1).has_value());
    sheetsettings none;
    none.fixedformat = 0;
    EXPECT_FALSE(makesheetgeometry(none).strip(1).has_value());
}
