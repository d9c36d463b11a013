// The B4 sheet: fixed formats and the custom landscape sheet.

#include "recordingsurface.h"
#include "sheetchecks.h"
#include "sheets/b4sheet.h"
#include "sheets/sheetgeometry.h"

#include <gtest/gtest.h>

#include <map>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// One row of expected landscape geometry for cell side a at shift 0. The data keeps checkable
// relations: Yb = 31 + R·a (side 10: 31 + 20·10 = 231), and centre = xr0 − XL (184.5 − 173.5 =
// 11).
struct geometryrow {
    double a, t;
    int R, C;
    double m, xl0, XL, xr0, XR, Yb, centre;
};

// Known coordinates of the landscape sheet per cell side, shift 0.
const geometryrow landscapetable[] = {
    {5, 3, 40, 21, 1, 27, 174, 184, 331, 231, 10},
    {6, 1, 33, 17, 3, 31, 173.8, 184, 326.8, 229, 10.2},
    {7, 3, 28, 15, 1, 27, 174, 184, 331, 227, 10},
    {8, 2.5, 25, 13, 1.5, 28, 173.6, 184, 329.6, 231, 10.4},
    {9, -1, 22, 11, 5, 35, 173.6, 184, 322.6, 229, 10.4},
    {10, 0, 20, 10, 4.5, 33.5, 173.5, 184.5, 324.5, 231, 11},
    {11, -1, 18, 9, 5, 35, 173.6, 184, 322.6, 229, 10.4},
    {12, -3, 16, 8, 7, 39, 173.4, 184, 318.4, 223, 10.6},
    {13, 2, 15, 8, 1.5, 28.5, 174.1, 183.5, 329.1, 226, 9.4},
    {14, -1, 14, 7, 5.5, 35.5, 172.7, 184.5, 321.7, 227, 11.8},
    {15, 3, 13, 7, 1, 27, 174, 184, 331, 226, 10},
    {16, -3, 12, 6, 7, 39, 173.4, 184, 318.4, 223, 10.6},
    {17, 1, 11, 6, 3, 31, 173.8, 184, 326.8, 218, 10.2},
    {18, -7, 11, 5, 11.5, 47.5, 173.5, 184.5, 310.5, 229, 11},
    {19, -3.5, 10, 5, 8, 40.5, 173.5, 184.5, 317.5, 221, 11},
    {20, 0, 10, 5, 4.5, 33.5, 173.5, 184.5, 324.5, 231, 11},
    {21, 5, 9, 5, 1, 25, 172, 186, 333, 220, 14},
    {22, -7, 9, 4, 12.5, 48.5, 171.7, 185.5, 308.7, 229, 13.8},
    {23, -3.5, 8, 4, 10, 42.5, 171.3, 186.5, 315.3, 215, 15.2},
    {24, -1, 8, 4, 7, 37, 171.4, 186, 320.4, 223, 14.6},
    {25, 2, 8, 4, 4.5, 31.5, 171.5, 186.5, 326.5, 231, 15},
    {26, 4.5, 7, 4, 1.5, 26, 171.6, 186, 331.6, 213, 14.4},
    {27, -11.5, 7, 3, 17.5, 58, 171.4, 186, 299.4, 220, 14.6},
    {28, -9, 7, 3, 15.5, 53.5, 171.1, 186.5, 304.1, 227, 15.4},
    {29, -7, 6, 3, 13.5, 49.5, 171.3, 186.5, 308.3, 205, 15.2},
    {30, -5, 6, 3, 11.5, 45.5, 171.5, 186.5, 312.5, 211, 15},
    {31, -3, 6, 3, 9, 41, 171.2, 186, 316.2, 217, 14.8},
    {32, -1, 6, 3, 7, 37, 171.4, 186, 320.4, 223, 14.6},
    {33, 1, 6, 3, 5, 33, 171.6, 186, 324.6, 229, 14.4},
    {34, 3.5, 5, 3, 3, 28.5, 171.3, 186.5, 329.3, 201, 15.2},
    {35, 5, 5, 3, 1, 25, 172, 186, 333, 206, 14},
    {36, -15, 5, 2, 24, 68, 168.8, 189, 289.8, 211, 20.2},
    {37, -13, 5, 2, 22.5, 64.5, 168.1, 189.5, 293.1, 216, 21.4},
    {38, -12, 5, 2, 21, 62, 168.4, 189, 295.4, 221, 20.6},
    {39, -10, 5, 2, 19.5, 58.5, 167.7, 189.5, 298.7, 226, 21.8},
    {40, -9, 5, 2, 18.5, 56.5, 168.5, 189.5, 301.5, 231, 21},
};

// Checks a sheet against a row at shift s: every x moves by s while R, C, m and Yb stay; the
// centre gap is measured on the sheet itself, so shifting must not change it.
void expectgeometry(const b4sheet& geo, const geometryrow& row, double s) {
    SCOPED_TRACE("side " + std::to_string(row.a) + " shift " + std::to_string(s));
    EXPECT_EQ(geo.R, row.R);
    EXPECT_EQ(geo.C, row.C);
    EXPECT_NEAR(geo.m, row.m, 1e-9);
    EXPECT_NEAR(geo.xl(0), row.xl0 + s, 1e-9);
    EXPECT_NEAR(geo.XL, row.XL + s, 1e-9);
    EXPECT_NEAR(geo.xr(0), row.xr0 + s, 1e-9);
    EXPECT_NEAR(geo.XR, row.XR + s, 1e-9);
    EXPECT_NEAR(geo.Yb, row.Yb, 1e-9);
    EXPECT_NEAR(geo.xr(0) - geo.XL, row.centre, 1e-9);
}

// Draws one sheet into a recording surface; the grid style argument overrides the settings' own
// line style so each caller picks it per case.
recordingsurface draw(sheetsettings s, const b4params& params, penstyle gridstyle) {
    recordingsurface surface;
    s.linestyle = gridstyle;
    makeb4sheet(params, s.shift).draw(s, surface);
    return surface;
}

// Expected values for a fixed format at shift 0; framex1, framex2 and framey2 are the heavy outer
// rectangle's left, right and bottom, checked as xl0 − 1, XR + 1 and Yb + 1.
struct formatcase {
    const b4params* params;
    double g, P;
    int R, C;
    double E, m, xl0, XL, xr0, XR, Yb, centre, xc;
    double framex1, framex2, framey2;
};

// The 400 and 100 formats share one frame: 10 columns at pitch 14 and 5 at pitch 28 both give 140
// per half, so XL = 33.5 + 140 = 173.5 in both rows.
const formatcase formats[] = {
    {&b4400, 4, 14, 20, 10, 155, 4.5, 33.5, 173.5, 184.5, 324.5, 231, 11, 179, 32.5, 325.5, 232},
    {&b4240, 5.2, 18.2, 15, 8, 160.6, 1.5, 28.5, 174.1, 183.5, 329.1, 226, 9.4, 178.8, 27.5, 330.1,
     227},
    {&b4182, 6, 21, 13, 7, 162, 1, 27, 174, 184, 331, 226, 10, 179, 26, 332, 227},
    {&b4100, 8, 28, 10, 5, 155, 4.5, 33.5, 173.5, 184.5, 324.5, 231, 11, 179, 32.5, 325.5, 232},
};

} // namespace

// Each format at three shifts, −20 among them; g, P and E are checked without the shift, only xc
// and the other x values move with it.
TEST(b4sheet, fixedformats) {
    for (const formatcase& f : formats) {
        for (double s : {0.0, -20.0, 7.0}) {
            const b4sheet geo = makeb4sheet(*f.params, s);
            SCOPED_TRACE(std::string(f.params->caption));
            EXPECT_NEAR(geo.g, f.g, 1e-9);
            EXPECT_NEAR(geo.P, f.P, 1e-9);
            EXPECT_NEAR(geo.E, f.E, 1e-9);
            EXPECT_NEAR(geo.xc, f.xc + s, 1e-9);
            expectgeometry(geo,
                           {double(f.params->a), f.params->t, f.R, f.C, f.m, f.xl0, f.XL, f.xr0,
                            f.XR, f.Yb, f.centre},
                           s);
        }
    }
}

// Every custom side from 5 to 40 against the table, with b4cust's t and the panel's gridshape,
// which counts 2·C columns over both halves and R rows.
TEST(b4sheet, everycustomside) {
    for (const geometryrow& row : landscapetable) {
        const b4params params = b4cust(static_cast<int>(row.a));
        EXPECT_EQ(params.t, row.t);
        expectgeometry(makeb4sheet(params, 0), row, 0);
        expectgeometry(makeb4sheet(params, -20), row, -20);
        // The landscape label counts both halves.
        sheetsettings s;
        s.layout = layoutkind::landscape;
        s.cellside = static_cast<std::int16_t>(params.a);
        EXPECT_EQ(makesheetgeometry(s).shape(), (gridshape{2 * row.C, row.R}));
    }
}

// The order of the eighteen steps, as the shape of the operation list.
TEST(b4sheet, drawingorder) {
    // Marks on and a dotted grid, so the list holds both stars; the L630 run matches 21 row edges
    // × 10 columns × 3 lines of the 400 format's left half.
    sheetsettings s;
    s.marks = true;
    const recordingsurface surface = draw(s, b4400, penstyle::dotted);
    const std::string expected =
        "C F B P L630 "                                  // 1, 2: start and left cells
        "P L S M T "                                     // 3: left number field
        "P L4 P L3 "                                     // 4, 5: left inner and outer frame
        "S M T "                                         // 6: caption
        "P L2 P L2 P L2 "                                // 7, 8, 9: centre column
        "P L P L81 "                                     // 10: fishtail, band and two fans
        "P L P L "                                       // 11: separator
        "B F S M T M T M T M T M T M T M T M T "         // 12: lower section
        "B F S M T M T M T M T M T M T M T M T M T M T " // 13: middle section
        "P L630 "                                        // 14: right cells
        "P L S M T "                                     // 15: right number field
        "P L4 P L3 "                                     // 16, 17: right inner and outer frame
        "S M T S M T";                                   // 18: stars
    EXPECT_EQ(opshape(surface.ops), expected);
    // The list opens by setting the colour, then an op carrying the Mincho font, then one whose
    // value is 1.
    EXPECT_EQ(surface.ops[0].kind, opkind::setcolor);
    EXPECT_EQ(surface.ops[1].text, fontmincho);
    EXPECT_EQ(surface.ops[2].value, 1);
}

TEST(b4sheet, linecountsfollowtherows) {
    // Row edges k = 0..R, three lines per column and row, both halves.
    const std::map<const b4params*, std::size_t> gridlines{{&b4400, 21 * 10 * 3 * 2},
                                                           {&b4240, 16 * 8 * 3 * 2},
                                                           {&b4182, 14 * 7 * 3 * 2},
                                                           {&b4100, 11 * 5 * 3 * 2}};
    // Beside the grid every sheet has 106 more lines: 8 per half for the number line and two
    // frames, 6 in the centre column, 82 for the fishtail line, band and 80 fans, and 2 for the
    // separator.
    for (const auto& [params, grid] : gridlines) {
        const recordingsurface surface = draw({}, *params, penstyle::solid);
        EXPECT_EQ(surface.lines().size(), grid + 106) << params->caption;
    }
    EXPECT_EQ(draw({}, b4cust(5), penstyle::solid).lines().size(), 41u * 21 * 3 * 2 + 106);
    // Side 40: 6 row edges × 2 columns × 3 lines × 2 halves = 72.
    EXPECT_EQ(draw({}, b4cust(40), penstyle::solid).lines().size(), 72u + 106);
}

// The cells of both halves: columns of width a at pitch P, row edges from Y0 to Yb.
TEST(b4sheet, cellgrid) {
    for (const formatcase& f : formats) {
        SCOPED_TRACE(std::string(f.params->caption));
        const recordingsurface surface = draw({}, *f.params, penstyle::dotted);
        // Each vertical spans the full column from 31 to Yb and is drawn once per row edge, so the
        // set keeps two per column per half, 4·C in all.
        std::set<std::pair<float, float>> verticals; // (x, y1)
        std::set<std::tuple<float, float, float>> edges;
        for (const recordedline& l : surface.lines()) {
            if (l.style != penstyle::dotted) {
                continue;
            }
            if (l.x1 == l.x2) {
                EXPECT_NEAR(l.y1, 31, 1e-4);
                EXPECT_NEAR(l.y2, f.Yb, 1e-4);
                verticals.insert({l.x1, l.y1});
            } else {
                EXPECT_NEAR(l.x2 - l.x1, f.params->a, 1e-4);
                edges.insert({l.x1, l.y1, l.x2});
            }
        }
        EXPECT_EQ(verticals.size(), static_cast<std::size_t>(4 * f.C));
        EXPECT_EQ(edges.size(), static_cast<std::size_t>(2 * f.C * (f.R + 1)));
        // Column i of each half starts at origin + i·P and ends a later; row edge k lies at 31 +
        // k·a.
        for (int i = 0; i < f.C; ++i) {
            for (double origin : {f.xl0, f.xr0}) {
                const float left = static_cast<float>(origin + i * f.P);
                EXPECT_TRUE(verticals.contains({left, 31.0f})) << left;
                EXPECT_TRUE(verticals.contains(
                    {static_cast<float>(origin + i * f.P + f.params->a), 31.0f}));
                for (int k = 0; k <= f.R; ++k) {
                    EXPECT_TRUE(
                        edges.contains({left, static_cast<float>(31 + k * f.params->a),
                                        static_cast<float>(origin + i * f.P + f.params->a)}));
                }
            }
        }
    }
}

// The lines outside the cells, for the four formats at shift 0.
TEST(b4sheet, framesandcentrecolumn) {
    for (const formatcase& f : formats) {
        SCOPED_TRACE(std::string(f.params->caption));
        sheetsettings s;
        s.linestyle = penstyle::solid;
        s.linewidth = 2;
        const auto lines = draw(s, *f.params, penstyle::solid).lines();
        // Steps 3 to 13 follow the left cells; pick them by position in the list.
        const std::size_t left = static_cast<std::size_t>(3 * f.C * (f.R + 1));
        const std::vector<recordedline> after(lines.begin() + static_cast<long>(left), lines.end());
        struct expectedline {
            double x1, y1, x2, y2;
            int width;
        };
        const double Y0 = 31, Yb = f.Yb, XL = f.XL, xr0 = f.xr0, XR = f.XR, xl0 = f.xl0;
        const expectedline steps3to11[] = {
            {XL - 29, 28, XL - 9, 28, 2}, // number line
            {XL, Y0, XL, Yb, 2},
            {xl0, Y0, xl0, Yb, 2}, // inner frame
            {xl0, Y0, XL, Y0, 2},
            {xl0, Yb, XL, Yb, 2},
            {xl0 - 1, 30, xl0 - 1, Yb + 1, 6},
            {xl0 - 1, 30, XL + 1, 30, 6}, // outer frame
            {xl0 - 1, Yb + 1, XL + 1, Yb + 1, 6},
            {XL + 1, 30, xr0 - 1, 30, 6},
            {XL + 1, Yb + 1, xr0 - 1, Yb + 1, 6},
            {XL, Y0, xr0, Y0, 2},
            {XL, Yb, xr0, Yb, 2}, // centre column
            {XL, Y0, XL, Yb, 2},
            {xr0, Y0, xr0, Yb, 2},
            {XL, 60, xr0, 60, 2},
            {XL, 61, xr0, 61, 3}, // fishtail band
        };
        std::size_t n = 0;
        for (const expectedline& e : steps3to11) {
            EXPECT_TRUE(sameline(after[n], e.x1, e.y1, e.x2, e.y2)) << "line " << n;
            EXPECT_EQ(after[n].width, e.width) << "line " << n;
            ++n;
        }
        // Skip the 80 fan lines to reach the separator: a heavy line at Yb − 69 above a light one
        // at Yb − 68.
        n += 80; // the fans
        EXPECT_TRUE(sameline(after[n], XL, Yb - 69, xr0, Yb - 69));
        EXPECT_EQ(after[n].width, 6);
        EXPECT_TRUE(sameline(after[n + 1], XL, Yb - 68, xr0, Yb - 68));
        EXPECT_EQ(after[n + 1].width, 2);
        // Steps 15 to 17 close the list.
        const expectedline steps15to17[] = {
            {xr0 + 13, 28, xr0 + 33, 28, 2},
            {XR, Y0, XR, Yb, 2},
            {xr0, Y0, xr0, Yb, 2},
            {xr0, Y0, XR, Y0, 2},
            {xr0, Yb, XR, Yb, 2},
            {XR + 1, 30, XR + 1, Yb + 1, 6},
            {xr0 - 1, 30, XR + 1, 30, 6},
            {xr0 - 1, Yb + 1, XR + 1, Yb + 1, 6},
        };
        // Steps 15 to 17 are the last eight lines, since step 18 draws only text.
        const std::size_t tail = lines.size() - std::size(steps15to17);
        for (std::size_t i = 0; i < std::size(steps15to17); ++i) {
            const expectedline& e = steps15to17[i];
            EXPECT_TRUE(sameline(lines[tail + i], e.x1, e.y1, e.x2, e.y2)) << "tail " << i;
            EXPECT_EQ(lines[tail + i].width, e.width);
        }
        // The heavy rectangle spans the whole sheet.
        EXPECT_NEAR(xl0 - 1, f.framex1, 1e-9);
        EXPECT_NEAR(XR + 1, f.framex2, 1e-9);
        EXPECT_NEAR(Yb + 1, f.framey2, 1e-9);
    }
}

// In the 240 format the fans meet at (178.8, 61), the centre x; 40 start at XL = 174.1 and 40 at
// xr0 = 183.5, their starts 0.1 apart from 61 down to 64.9.
TEST(b4sheet, fishtailfans) {
    const auto lines = draw({}, b4240, penstyle::solid).lines();
    std::vector<recordedline> fan;
    for (const recordedline& l : lines) {
        if (near(l.x2, 178.8) && near(l.y2, 61)) {
            fan.push_back(l);
        }
    }
    ASSERT_EQ(fan.size(), 80u);
    for (std::size_t i = 0; i < 80; ++i) {
        const double d = static_cast<double>(i % 40) / 10;
        EXPECT_NEAR(fan[i].x1, i < 40 ? 174.1 : 183.5, 1e-4);
        EXPECT_NEAR(fan[i].y1, 61 + d, 1e-4);
        EXPECT_EQ(fan[i].width, 2);
    }
}

// Texts of the four formats at shift 0: number fields, caption, centre characters, stars.
TEST(b4sheet, textpositions) {
    struct textcase {
        const b4params* params;
        double numl, numr, capx, capy, charx, lowertop, middletop, titlex, titley, bodyx, bodyy;
    };
    // 23 texts in order: № and the caption, 8 lower and 10 middle centre cells, the right number
    // field, then the title and body stars.
    const textcase cases[] = {
        {&b4400, 140.5, 193.5, 38.5, 233, 175.75, 166, 74, 320.5, 62, 292.5, 42},
        {&b4240, 141.1, 192.5, 33.5, 228, 175.55, 161, 69, 323.9, 71, 287.5, 45},
        {&b4182, 141, 193, 32, 228, 175.75, 161, 69, 325, 77, 283, 47},
        {&b4100, 140.5, 193.5, 38.5, 233, 175.75, 166, 74, 316.5, 92, 260.5, 52},
    };
    for (const textcase& c : cases) {
        SCOPED_TRACE(std::string(c.params->caption));
        sheetsettings s;
        s.marks = true;
        s.linecolor = 14;
        const auto texts = draw(s, *c.params, penstyle::dotted).texts();
        ASSERT_EQ(texts.size(), 2u + 1 + 8 + 10 + 2);
        for (const recordedtext& t : texts) {
            EXPECT_EQ(t.font, fontmincho);
            EXPECT_TRUE(t.bold);
            EXPECT_EQ(t.color, 14);
        }
        EXPECT_EQ(texts[0].text, "№");
        EXPECT_NEAR(texts[0].x, c.numl, 1e-4);
        EXPECT_NEAR(texts[0].y, 25, 1e-4);
        EXPECT_EQ(texts[0].size, 10);
        EXPECT_EQ(texts[1].text, c.params->caption);
        EXPECT_NEAR(texts[1].x, c.capx, 1e-4);
        EXPECT_NEAR(texts[1].y, c.capy, 1e-4);
        EXPECT_EQ(texts[1].size, 6);
        // Centre characters sit 8 apart at x = xc − 3.25, e.g. 179 − 3.25 = 175.75 for the 400
        // format.
        for (int j = 0; j < 18; ++j) {
            const recordedtext& t = texts[2 + static_cast<std::size_t>(j)];
            EXPECT_EQ(t.text, blankcell);
            EXPECT_EQ(t.size, 18);
            EXPECT_NEAR(t.x, c.charx, 1e-4);
            EXPECT_NEAR(t.y, j < 8 ? c.lowertop + 8 * j : c.middletop + 8 * (j - 8), 1e-4);
        }
        EXPECT_NEAR(texts[20].x, c.numr, 1e-4);
        EXPECT_EQ(texts[21].text, "★");
        EXPECT_NEAR(texts[21].x, c.titlex, 1e-4);
        EXPECT_NEAR(texts[21].y, c.titley, 1e-4);
        EXPECT_EQ(texts[21].size, 10);
        EXPECT_NEAR(texts[22].x, c.bodyx, 1e-4);
        EXPECT_NEAR(texts[22].y, c.bodyy, 1e-4);
    }
}

TEST(b4sheet, stars) {
    struct starcase {
        bool marks, title, body;
        int stars;
    };
    // Stars appear only with marks on, one per ticked mark: marks off hides both even with both
    // ticks.
    const starcase cases[] = {
        {false, true, true, 0},  {true, true, false, 1}, {true, false, true, 1},
        {true, false, false, 0}, {true, true, true, 2},
    };
    for (const starcase& c : cases) {
        sheetsettings s;
        s.marks = c.marks;
        s.titlemark = c.title;
        s.bodymark = c.body;
        const recordingsurface surface = draw(s, b4400, penstyle::dotted);
        const auto texts = surface.texts();
        const auto stars = std::count_if(texts.begin(), texts.end(),
                                         [](const recordedtext& t) { return t.text == "★"; });
        EXPECT_EQ(stars, c.stars) << c.marks << c.title << c.body;
        if (c.stars == 1) {
            // The one star is the sheet's last drawing.
            EXPECT_EQ(texts.back().index, surface.ops.size() - 1);
            // On the 400 format the title star stands at x 320.5 and the body star at 292.5.
            EXPECT_NEAR(texts.back().x, c.title ? 320.5 : 292.5, 1e-4);
        }
    }
}

TEST(b4sheet, centrecharactersasgiven) {
    sheetsettings s;
    // Slots hold a multi-character entry, an astral character, a half-width letter and empty
    // strings.
    s.middletext = {"A", "", "原", "稿", "", "", "", "", "", ""};
    s.lowertext = {"小学校", "𠮷", "", "", "", "", "", ""};
    const auto texts = draw(s, b4400, penstyle::dotted).texts();
    // Every position is drawn in order, empty strings included; none is trimmed or cut.
    EXPECT_EQ(texts[2].text, "小学校");
    EXPECT_EQ(texts[3].text, "𠮷");
    EXPECT_EQ(texts[4].text, "");
    EXPECT_EQ(texts[10].text, "A");
    EXPECT_NEAR(texts[10].x, 175.75, 1e-4); // a half-width letter still starts at xc - 3.25
    EXPECT_EQ(texts[11].text, "");
    EXPECT_EQ(texts[12].text, "原");
}

// Shift moves every x and no y; width and colour reach every line and text.
TEST(b4sheet, shiftwidthcolour) {
    for (const formatcase& f : formats) {
        sheetsettings base;
        base.linestyle = penstyle::solid;
        base.marks = true;
        sheetsettings moved = base;
        moved.shift = -13;
        moved.linewidth = 3;
        moved.linecolor = 12;
        const recordingsurface a = draw(base, *f.params, penstyle::solid);
        const recordingsurface b = draw(moved, *f.params, penstyle::solid);
        const auto la = a.lines(), lb = b.lines();
        ASSERT_EQ(la.size(), lb.size());
        // Default settings give widths 1, 2 and 5; a line width of 3 gives 3, 4 and 7, and 10
        // gives 10, 11 and 14, so each is the line width plus 0, 1 or 4.
        std::map<int, int> widths; // width at shift 0 -> width moved
        for (std::size_t i = 0; i < la.size(); ++i) {
            EXPECT_NEAR(lb[i].x1, la[i].x1 - 13, 1e-4);
            EXPECT_NEAR(lb[i].x2, la[i].x2 - 13, 1e-4);
            // Heights are compared exactly: a shift must leave every y untouched.
            EXPECT_EQ(lb[i].y1, la[i].y1);
            EXPECT_EQ(lb[i].y2, la[i].y2);
            EXPECT_EQ(lb[i].color, 12);
            widths[la[i].width] = lb[i].width;
        }
        EXPECT_EQ(widths, (std::map<int, int>{{1, 3}, {2, 4}, {5, 7}}));
        const auto ta = a.texts(), tb = b.texts();
        ASSERT_EQ(ta.size(), tb.size());
        for (std::size_t i = 0; i < ta.size(); ++i) {
            EXPECT_NEAR(tb[i].x, ta[i].x - 13, 1e-4);
            EXPECT_EQ(tb[i].y, ta[i].y);
            EXPECT_EQ(tb[i].color, 12);
        }
    }
    sheetsettings widest;
    widest.linestyle = penstyle::solid;
    widest.linewidth = 10;
    std::set<int> widths;
    for (const recordedline& l : draw(widest, b4400, penstyle::solid).lines()) {
        widths.insert(l.width);
    }
    EXPECT_EQ(widths, (std::set<int>{10, 11, 14}));
}

// In a dotted sheet only the cells are dotted; the frames drawn over them make the outer cell
// edges and the first column's left side solid, and nothing else.
TEST(b4sheet, dottedoverdraw) {
    for (const formatcase& f : formats) {
        SCOPED_TRACE(std::string(f.params->caption));
        const auto lines = draw({}, *f.params, penstyle::dotted).lines();
        const std::size_t perhalf = static_cast<std::size_t>(3 * f.C * (f.R + 1));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // 98 lines of steps 3 to 13 stand between the two grid passes.
            const bool grid = i < perhalf || (i >= perhalf + 98 && i < 2 * perhalf + 98);
            EXPECT_EQ(lines[i].style, grid ? penstyle::dotted : penstyle::solid) << i;
            // Grid lines keep width 1 whatever line width is set.
            EXPECT_EQ(lines[i].width, grid ? 1 : lines[i].width);
        }
        for (const recordedline& l : distinctlines(lines)) {
            if (l.style != penstyle::dotted) {
                continue;
            }
            // Of the dotted cells only the top and bottom row edges and the first column's left
            // side lie under solid lines: the inner frame runs exactly along them.
            const bool outeredge = l.y1 == l.y2 && (near(l.y1, 31) || near(l.y1, f.Yb));
            const bool firstside = l.x1 == l.x2 && (near(l.x1, f.xl0) || near(l.x1, f.xr0));
            EXPECT_EQ(coveredbysolid(lines, l), outeredge || firstside)
                << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
        }
    }
}

// The custom sheet at the fixed formats' sides is the fixed sheet, caption aside.
TEST(b4cust, matchesfixedformats) {
    // Sides 10, 13, 15 and 20 are the 400, 240, 182 and 100 formats' sides.
    const std::pair<int, const b4params*> sides[] = {
        {10, &b4400}, {13, &b4240}, {15, &b4182}, {20, &b4100}};
    for (const auto& [side, fixed] : sides) {
        // Six variants sweep the shift from −20 to 15 in steps of 7, alternate dotted and solid,
        // widen solid lines to 2, 4 and 6, and vary colour and marks.
        for (int variant = 0; variant < 6; ++variant) {
            sheetsettings s;
            s.shift = static_cast<std::int16_t>(variant * 7 - 20);
            s.linestyle = variant % 2 ? penstyle::solid : penstyle::dotted;
            s.linewidth = static_cast<std::int16_t>(variant % 2 ? 1 + variant : 1);
            s.linecolor = static_cast<std::int16_t>(variant == 0 ? 0 : 8 + variant);
            s.marks = variant > 1;
            s.titlemark = variant != 3;
            s.middletext[0] = "題";
            const recordingsurface a = draw(s, *fixed, s.linestyle);
            const recordingsurface b = draw(s, b4cust(side), s.linestyle);
            ASSERT_EQ(a.ops.size(), b.ops.size());
            for (std::size_t i = 0; i < a.ops.size(); ++i) {
                const op& x = a.ops[i];
                const op& y = b.ops[i];
                // Only the caption text may differ; every other op must match field for field.
                if (x.kind == opkind::drawtext && x.text == fixed->caption) {
                    EXPECT_EQ(y.text, "Masuwaku");
                    continue;
                }
                EXPECT_TRUE(x.kind == y.kind && x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 &&
                            x.y2 == y.y2 && x.value == y.value && x.style == y.style &&
                            x.size == y.size && x.text == y.text)
                    << "side " << side << " variant " << variant << " op " << i;
            }
        }
    }
}

TEST(b4cust, sidesofdifferentkinds) {
    sheetsettings s;
    s.marks = true;
    // Side 5: 21 columns of 5 mm at pitch 7 in each half.
    auto lines = draw(s, b4cust(5), penstyle::dotted).lines();
    // The left sides of the first and 21st columns: xl0 = 27, and 27 + 20·7 = 167.
    EXPECT_TRUE(sameline(lines[1], 27, 31, 27, 231));
    EXPECT_TRUE(sameline(lines[3 * 20 + 1], 167, 31, 167, 231));
    // The last line is the right outer frame's bottom, from xr0 − 1 = 183 to XR + 1 = 332 at Yb +
    // 1 = 232.
    EXPECT_TRUE(sameline(lines.back(), 183, 232, 332, 232));
    // Side 27: three columns per half, seven cells, the frame from 57 to 300.4.
    const b4sheet g27 = makeb4sheet(b4cust(27), 0);
    // Side 27: xl0 = 58 and Yb = 31 + 7·27 = 220, the frame one unit outside each.
    EXPECT_NEAR(g27.xl(0) - 1, 57, 1e-9);
    EXPECT_NEAR(g27.XR + 1, 300.4, 1e-9);
    EXPECT_NEAR(g27.Yb + 1, 221, 1e-9);
    EXPECT_NEAR(g27.P, 37.8, 1e-9);
    // Side 34: separator at 132 and 133, lower characters from 136 to 192.
    const auto t34 = draw(s, b4cust(34), penstyle::dotted).texts();
    EXPECT_NEAR(t34[2].y, 136, 1e-4);
    EXPECT_NEAR(t34[9].y, 192, 1e-4);
    EXPECT_NEAR(t34[10].y, 44, 1e-4); // the title's first cell above the fishtail
    lines = draw(s, b4cust(34), penstyle::dotted).lines();
    // The separator's heavy line at 132 has width 5, the default width plus 4.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const recordedline& l) {
        return near(l.y1, 132) && near(l.y2, 132) && l.width == 5;
    }));
    // Side 40: two columns per half; the body star stands in the centre column.
    const auto t40 = draw(s, b4cust(40), penstyle::dotted).texts();
    ASSERT_EQ(t40.size(), 23u);
    EXPECT_NEAR(t40[21].x, 285.5, 1e-4);
    EXPECT_NEAR(t40[21].y, 152, 1e-4);
    EXPECT_NEAR(t40[22].x, 173.5, 1e-4);
    EXPECT_NEAR(t40[22].y, 72, 1e-4);
    EXPECT_EQ(t40[1].text, "Masuwaku");
}

TEST(b4cust, widestsheetsatthelargestshifts) {
    // Sides 21 and 35 have the table's smallest xl0 (25) and largest XR (333); shifted by ±20 the
    // frame reaches 4 on the left and 354 on the right.
    for (int side : {21, 35}) {
        const b4params p = b4cust(side);
        EXPECT_NEAR(makeb4sheet(p, 20).XR + 1, 354, 1e-9);
        EXPECT_NEAR(makeb4sheet(p, -20).xl(0) - 1, 4, 1e-9);
    }
}
