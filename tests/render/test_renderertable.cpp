// Which sheet a settings record draws.

#include "recordingsurface.h"
#include "render/renderertable.h"

#include <gtest/gtest.h>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {
// Returns the text of the first recorded text drawn at size 6, taken here as the sheet's caption;
// with no such text it returns an empty string, so the row's caption comparison fails rather than
// the test crashing.
std::string caption(const recordingsurface& surface) {
    const auto texts = surface.texts();
    for (const recordedtext& t : texts) {
        if (t.size == 6) {
            return t.text;
        }
    }
    return {};
}
} // namespace

// Each row sets only layout, fixed format and pen style on default settings. The first recorded
// line must carry the chosen pen style, and the second recorded line's x1 must match the row's
// first-column left side within 1e-4 mm. Only rows with the fixed layout expect the grid size
// after the caption text.
TEST(renderertable, everyrowdrawsitssheet) {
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
        ASSERT_TRUE(drawsheet(s, surface));
        EXPECT_EQ(caption(surface), r.caption);
        const auto lines = surface.lines();
        EXPECT_EQ(lines.front().style, r.style) << r.caption;
        EXPECT_NEAR(lines[1].x1, r.firstx, 1e-4) << r.caption;
    }
}

// A settings record with no renderer makes drawsheet return false and record no operation at all,
// so the lookup must fail before anything is drawn. A fixed format of 300 matches no row, and
// findrenderer gives an empty optional.
TEST(renderertable, nomatchdrawsnothing) {
    sheetsettings s;
    s.fixedformat = 0; // the fixed layout with no format chosen
    recordingsurface surface;
    EXPECT_FALSE(drawsheet(s, surface));
    EXPECT_TRUE(surface.ops.empty());
    s.fixedformat = 300;
    EXPECT_FALSE(findrenderer(s).has_value());
}

// The paper codes are checked as the values the table holds. The landscape flag is set for the
// landscape layout and clear for b5portrait.
TEST(renderertable, papers) {
    EXPECT_EQ(paperfor(layoutkind::fixed).papercode, 12);
    EXPECT_TRUE(paperfor(layoutkind::landscape).landscape);
    EXPECT_EQ(paperfor(layoutkind::a4portrait).papercode, 9);
    EXPECT_EQ(paperfor(layoutkind::b5portrait).papercode, 13);
    EXPECT_FALSE(paperfor(layoutkind::b5portrait).landscape);
}
