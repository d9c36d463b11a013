// Rows, columns and size labels of the custom sheets.

#include "sheets/sheetgeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

using namespace masuwaku;

namespace {

// Only layout, a fixedformat of 0 and the side (narrowed to int16_t) are set; every other field
// keeps its default, so each test varies nothing else.
sheetgeometry custom(layoutkind layout, int side) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = 0;
    s.cellside = static_cast<std::int16_t>(side);
    return makesheetgeometry(s);
}

// The label reads count字(cells×lines), the count being their product: A4 side 10 has 24 cells in
// each of 12 lines, so 24 × 12 = 288 gives "288字(24×12)".
std::string sizelabel(layoutkind layout, int side) {
    return custom(layout, side).sizelabel();
}

} // namespace

// The labels teachers know, per cell side 5..40: B5 portrait, A4 portrait, landscape. The rule
// must give every one of them.
constexpr std::array<std::array<std::string_view, 3>, 36> knownlabels{{
    {"840字(40×21)", "1200字(48×25)", "1680字(40×42)"}, // 5
    {"561字(33×17)", "800字(40×20)", "1122字(33×34)"},  // 6
    {"420字(28×15)", "578字(34×17)", "840字(28×30)"},   // 7
    {"325字(25×13)", "450字(30×15)", "650字(25×26)"},   // 8
    {"242字(22×11)", "338字(26×13)", "484字(22×22)"},   // 9
    {"200字(20×10)", "288字(24×12)", "400字(20×20)"},   // 10
    {"162字(18×9)", "242字(22×11)", "324字(18×18)"},    // 11
    {"128字(16×8)", "200字(20×10)", "256字(16×16)"},    // 12
    {"120字(15×8)", "162字(18×9)", "240字(15×16)"},     // 13
    {"98字(14×7)", "136字(17×8)", "196字(14×14)"},      // 14
    {"91字(13×7)", "128字(16×8)", "182字(13×14)"},      // 15
    {"72字(12×6)", "105字(15×7)", "144字(12×12)"},      // 16
    {"66字(11×6)", "98字(14×7)", "132字(11×12)"},       // 17
    {"55字(11×5)", "78字(13×6)", "110字(11×10)"},       // 18
    {"50字(10×5)", "72字(12×6)", "100字(10×10)"},       // 19
    {"50字(10×5)", "72字(12×6)", "100字(10×10)"},       // 20
    {"45字(9×5)", "55字(11×5)", "90字(9×10)"},          // 21
    {"36字(9×4)", "55字(11×5)", "72字(9×8)"},           // 22
    {"32字(8×4)", "50字(10×5)", "64字(8×8)"},           // 23
    {"32字(8×4)", "50字(10×5)", "64字(8×8)"},           // 24
    {"32字(8×4)", "45字(9×5)", "64字(8×8)"},            // 25
    {"28字(7×4)", "36字(9×4)", "56字(7×8)"},            // 26
    {"21字(7×3)", "32字(8×4)", "42字(7×6)"},            // 27
    {"21字(7×3)", "32字(8×4)", "42字(7×6)"},            // 28
    {"18字(6×3)", "32字(8×4)", "36字(6×6)"},            // 29
    {"18字(6×3)", "32字(8×4)", "36字(6×6)"},            // 30
    {"18字(6×3)", "28字(7×4)", "36字(6×6)"},            // 31
    {"18字(6×3)", "21字(7×3)", "36字(6×6)"},            // 32
    {"18字(6×3)", "21字(7×3)", "36字(6×6)"},            // 33
    {"15字(5×3)", "21字(7×3)", "30字(5×6)"},            // 34
    {"15字(5×3)", "18字(6×3)", "30字(5×6)"},            // 35
    {"10字(5×2)", "18字(6×3)", "20字(5×4)"},            // 36
    {"10字(5×2)", "18字(6×3)", "20字(5×4)"},            // 37
    {"10字(5×2)", "18字(6×3)", "20字(5×4)"},            // 38
    {"10字(5×2)", "18字(6×3)", "20字(5×4)"},            // 39
    {"10字(5×2)", "18字(6×3)", "20字(5×4)"},            // 40
}};

// Walks the whole accepted side range, which has to match the 36 rows of knownlabels.
TEST(gridcounts, rulegivestheknownlabels) {
    for (int a = mincellside; a <= maxcellside; ++a) {
        // Side 5 maps to row 0 and side 40 to row 35.
        const auto& row = knownlabels[static_cast<std::size_t>(a - mincellside)];
        // Each table row holds B5 portrait, A4 portrait and landscape in that order; the streamed
        // side names the failing row.
        EXPECT_EQ(sizelabel(layoutkind::b5portrait, a), row[0]) << "side " << a;
        EXPECT_EQ(sizelabel(layoutkind::a4portrait, a), row[1]) << "side " << a;
        EXPECT_EQ(sizelabel(layoutkind::landscape, a), row[2]) << "side " << a;
    }
}

// Each case lands where a division behind a count comes out whole, e.g. A4 side 5 fits 48 cells of
// 5 mm in 240 mm; a quotient floored from a result just under 48 would show as 47.
TEST(gridcounts, exactquotientsarenotroundeddown) {
    // Lines by cells a line: the columns by the rows.
    EXPECT_EQ(custom(layoutkind::a4portrait, 5).shape(), (gridshape{25, 48}));
    EXPECT_EQ(custom(layoutkind::a4portrait, 25).shape(), (gridshape{5, 9}));
    // Sides 11 and 22 both fill 242 mm exactly, as 22 × 11 and 11 × 22.
    EXPECT_EQ(custom(layoutkind::a4portrait, 11).shape(), (gridshape{11, 22}));
    EXPECT_EQ(custom(layoutkind::a4portrait, 22).shape(), (gridshape{5, 11}));
    EXPECT_EQ(sizelabel(layoutkind::landscape, 5), "1680字(40×42)");
    EXPECT_EQ(sizelabel(layoutkind::b5portrait, 10), "200字(20×10)");
    EXPECT_EQ(sizelabel(layoutkind::a4portrait, 10), "288字(24×12)");
}

// These landscape sides must give 400, 240, 182 and 100 cells, the same as the knownlabels rows
// for sides 10, 13, 15 and 20.
TEST(gridcounts, fixedformatsareslandscapesides) {
    EXPECT_EQ(sizelabel(layoutkind::landscape, 10), "400字(20×20)");
    EXPECT_EQ(sizelabel(layoutkind::landscape, 13), "240字(15×16)");
    EXPECT_EQ(sizelabel(layoutkind::landscape, 15), "182字(13×14)");
    EXPECT_EQ(sizelabel(layoutkind::landscape, 20), "100字(10×10)");
}

// Sides 4 and 41, one past each end, give an empty label rather than one for the nearest valid
// side.
TEST(gridcounts, outsidetherange) {
    EXPECT_TRUE(sizelabel(layoutkind::a4portrait, 4).empty());
    EXPECT_TRUE(sizelabel(layoutkind::a4portrait, 41).empty());
}
