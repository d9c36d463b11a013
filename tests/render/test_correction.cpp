// The calibration sheet's figures and the printer's correction a ruler's measures give.

#include "document/sheetset.h"
#include "layoutsettings.h"
#include "sheets/calibration.h"
#include "sheets/correction.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "svgtags.h"
#include "words/japanese.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace masuwaku {
void PrintTo(const printcorrection& c, std::ostream* out) {
    *out << correctiontext(c);
}
} // namespace masuwaku

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

const paperinfo b4{364, 257, 12, true, "B4"};
const paperinfo a4{210, 297, 9, false, "A4"};
const paperinfo b5{182, 257, 13, false, "B5"};

} // namespace

// Each case worked by hand: the printer puts x at k * x + o; the correction is 100 / k % and
// -o / k mm, to the hundredth.
TEST(correction, fromrulermeasures) {
    struct measurecase {
        const char* name;
        paperinfo paper;
        rulermeasures measures;
        printcorrection expected;
    };
    const measurecase cases[] = {
        // The teacher of the staff room: 100 / 0.992 = 100.806, 100 / 0.994 = 100.604.
        {"square only", b4, {.squarewidth = 99.2, .squareheight = 99.4}, {100.81, 100.6, 0, 0}},
        // Across a B4 sheet the long line is the longer length: 300 / 297.
        {"B4 line across, square down",
         b4,
         {.squarewidth = 98, .squareheight = 101, .linelength = 297},
         {101.01, 99.01, 0, 0}},
        // Down an A4 sheet: 250 / 247.5 = 1.0101, the square's 98.5 left aside; 100 / 98.
        {"A4 line down",
         a4,
         {.squarewidth = 98, .squareheight = 98.5, .linelength = 247.5},
         {102.04, 101.01, 0, 0}},
        // At true size, 1.5 mm too far right and 2 mm too high.
        {"shift only", b4, {.squarewidth = 100, .left = 11.5, .top = 8}, {100, 100, -1.5, 2}},
        // k = 0.992, o = 11.5 - 9.92 = 1.58, -o / k = -1.5927.
        {"scale and shift", b4, {.squarewidth = 99.2, .left = 11.5}, {100.81, 100, -1.59, 0}},
        // Two marks on B5 162 mm apart come out 182 - 12 - 11 = 159 apart: k = 0.98148,
        // o = 11 - 9.8148 = 1.1852, -o / k = -1.2075.
        {"corner marks alone", b5, {.left = 11, .right = 12}, {101.89, 100, -1.21, 0}},
        // The bottom mark alone: it lands at 257 - 9 = 248 for 247.
        {"far mark alone", b4, {.bottom = 9}, {100, 100, 0, -1}},
        // 220 / 218 = 1.00917 down a B5 sheet; the top mark at 10.1 for 10 * 0.99091 = 9.909:
        // o = 0.1909, -o / k = -0.1927.
        {"B5 line and top mark", b5, {.linelength = 218, .top = 10.1}, {100, 100.92, 0, -0.19}},
    };
    for (const measurecase& c : cases) {
        SCOPED_TRACE(c.name);
        const correctionresult result = makecorrection(c.paper, c.measures);
        EXPECT_EQ(result.problem, measurefault::none);
        EXPECT_EQ(result.correction, c.expected);
    }
}

// A correction that is made from the sheet's own measures undoes the printer: every figure printed
// through it lands where the sheet draws it.
TEST(correction, undoestheprinter) {
    const double k = 0.985, o = -1.2; // across
    const double l = 1.012, p = 2.4;  // down
    const auto printed = [](double factor, double offset, double x) { return factor * x + offset; };
    rulermeasures m;
    m.squarewidth = 100 * k;
    m.squareheight = 100 * l;
    m.left = printed(k, o, 10);
    m.top = printed(l, p, 10);
    const correctionresult result = makecorrection(b4, m);
    ASSERT_EQ(result.problem, measurefault::none);
    // To the hundredth of a per cent and of a millimetre: within 0.03 mm across a B4 sheet.
    for (const double x : {0.0, 10.0, 182.0, 354.0}) {
        EXPECT_NEAR(printed(k, o, correctedx(result.correction, x)), x, 0.03) << x;
    }
    for (const double y : {0.0, 10.0, 128.5, 247.0}) {
        EXPECT_NEAR(printed(l, p, correctedy(result.correction, y)), y, 0.03) << y;
    }
}

TEST(correction, measuresrefused) {
    struct refusedcase {
        const char* name;
        rulermeasures measures;
        measurefault problem;
        correctionfault fault;
    };
    const refusedcase cases[] = {
        {"nothing measured", {}, measurefault::nothing, correctionfault::none},
        {"a length of zero",
         {.squarewidth = 100, .linelength = 0},
         measurefault::notpositive,
         correctionfault::none},
        {"a negative distance", {.top = -1}, measurefault::notpositive, correctionfault::none},
        // 100 / 80 = 125 %
        {"far too small across",
         {.squarewidth = 80},
         measurefault::outofrange,
         correctionfault::scalex},
        // 100 / 112 = 89.29 %
        {"far too large down",
         {.squareheight = 112},
         measurefault::outofrange,
         correctionfault::scaley},
        // 25 mm for 10: 15 mm to the left
        {"shifted too far right", {.left = 25}, measurefault::outofrange, correctionfault::shiftx},
        {"shifted too far up", {.bottom = 21}, measurefault::outofrange, correctionfault::shifty},
    };
    for (const refusedcase& c : cases) {
        SCOPED_TRACE(c.name);
        const correctionresult result = makecorrection(b4, c.measures);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.fault, c.fault);
    }
}

TEST(correction, range) {
    struct rangecase {
        printcorrection correction;
        correctionfault fault;
    };
    const rangecase cases[] = {
        {{90, 110, -10, 10}, correctionfault::none},
        {{110, 90, 10, -10}, correctionfault::none},
        {{89.99, 100, 0, 0}, correctionfault::scalex},
        {{100, 110.01, 0, 0}, correctionfault::scaley},
        {{100, 100, 10.01, 0}, correctionfault::shiftx},
        {{100, 100, 0, -10.5}, correctionfault::shifty},
        {{std::nan(""), 100, 0, 0}, correctionfault::scalex},
        {{120, 100, 20, 0}, correctionfault::scalex}, // the first wrong value is said
    };
    for (const rangecase& c : cases) {
        EXPECT_EQ(checkcorrection(c.correction), c.fault) << correctiontext(c.correction);
    }
}

TEST(correction, text) {
    struct textcase {
        const char* text;
        std::optional<printcorrection> read;
    };
    const textcase cases[] = {
        {"98.5,101,1.5,-0.5", printcorrection{98.5, 101, 1.5, -0.5}},
        {" 98.5 , 101 ,+1.5, -0.5 ", printcorrection{98.5, 101, 1.5, -0.5}},
        {"100,100,0,0", printcorrection{}},
        {"98.5,101,1.5", std::nullopt},
        {"98.5,101,1.5,-0.5,1", std::nullopt},
        {"98.5,,1.5,-0.5", std::nullopt},
        {"a,100,0,0", std::nullopt},
        {"1e2,100,0,0", std::nullopt},
        {"98.5;101;1.5;-0.5", std::nullopt},
        {"", std::nullopt},
    };
    for (const textcase& c : cases) {
        EXPECT_EQ(readcorrection(c.text), c.read) << c.text;
    }
    EXPECT_EQ(correctiontext({98.5, 101, 1.5, -0.5}), "98.5,101,1.5,-0.5");
    EXPECT_EQ(correctiontext({100.806451, 100, 0, -0.0001}), "100.81,100,0,0");
    EXPECT_EQ(readcorrection(correctiontext({101.89, 99.01, -1.21, 0.19})),
              (printcorrection{101.89, 99.01, -1.21, 0.19}));
}

namespace {

// Every element naming a measured figure, with its attributes.
std::vector<std::map<std::string, std::string>> measured(const std::string& svg) {
    std::vector<std::map<std::string, std::string>> out;
    for (const masuwaku::testing::svgtag& t : masuwaku::testing::svgtags(svg)) {
        if (!t.closing && (t.name == "rect" || t.name == "line" || t.name == "path") &&
            t.attrs.contains("data-measure")) {
            auto a = t.attrs;
            a["element"] = t.name;
            out.push_back(a);
        }
    }
    return out;
}

double num(const std::map<std::string, std::string>& a, const std::string& key) {
    return std::stod(a.at(key));
}

} // namespace

// On each paper: a 100 mm square, the long line along the long side at its length, and four
// corner crosses 10 mm in from both edges, each named in the SVG; the words say what to measure.
TEST(calibrationsheet, figuresinsvg) {
    struct papercase {
        layoutkind layout;
        double width, height, line;
        bool across;
        const char* title;
    };
    const papercase cases[] = {
        {layoutkind::fixed, 364, 257, 300, true, "印刷の調整用紙（B4 横）"},
        {layoutkind::landscape, 364, 257, 300, true, "印刷の調整用紙（B4 横）"},
        {layoutkind::a4portrait, 210, 297, 250, false, "印刷の調整用紙（A4 縦）"},
        {layoutkind::b5portrait, 182, 257, 220, false, "印刷の調整用紙（B5 縦）"},
    };
    for (const papercase& c : cases) {
        SCOPED_TRACE(c.title);
        const sheetpage page = calibrationpage(layoutsettings(c.layout));
        const paperinfo paper = makesheetgeometry(page.settings).paper();
        ASSERT_EQ(paper.widthmm, c.width);
        ASSERT_EQ(paper.heightmm, c.height);
        svgsurface surface(paper.widthmm, paper.heightmm, 300);
        ASSERT_TRUE(drawpage(page, surface));
        const std::string svg = surface.finish();
        std::vector<std::pair<double, double>> corners;
        int squares = 0, lines = 0;
        for (const auto& a : measured(svg)) {
            const std::string kind = a.at("data-measure");
            if (kind == "square") {
                ++squares;
                EXPECT_EQ(a.at("element"), "rect");
                EXPECT_EQ(num(a, "width"), 100);
                EXPECT_EQ(num(a, "height"), 100);
                EXPECT_GE(num(a, "x"), 15);
                EXPECT_LE(num(a, "x") + 100, c.width - 15);
                EXPECT_LE(num(a, "y") + 100, c.height - 15);
            } else if (kind == "line") {
                ++lines;
                EXPECT_EQ(a.at("element"), "line");
                const double dx = num(a, "x2") - num(a, "x1");
                const double dy = num(a, "y2") - num(a, "y1");
                EXPECT_EQ(c.across ? dx : dy, c.line);
                EXPECT_EQ(c.across ? dy : dx, 0);
                EXPECT_GE(std::min(num(a, "x1"), num(a, "y1")), 15);
                EXPECT_LE(num(a, "x2"), c.width - 15);
                EXPECT_LE(num(a, "y2"), c.height - 15);
            } else if (kind == "corner") {
                EXPECT_EQ(a.at("element"), "path");
                // "M5 10H15M10 5V15": the crossing is where both strokes pass.
                static const std::regex cross(
                    R"re(M([-\d.]+) ([-\d.]+)H([-\d.]+)M([-\d.]+) ([-\d.]+)V([-\d.]+))re");
                std::smatch m;
                const std::string d = a.at("d");
                ASSERT_TRUE(std::regex_match(d, m, cross)) << d;
                EXPECT_EQ(std::stod(m[2]), (std::stod(m[5]) + std::stod(m[6])) / 2) << d;
                EXPECT_EQ(std::stod(m[4]), (std::stod(m[1]) + std::stod(m[3])) / 2) << d;
                corners.emplace_back(std::stod(m[4]), std::stod(m[2]));
            }
        }
        EXPECT_EQ(squares, 1);
        EXPECT_EQ(lines, 1);
        const std::vector<std::pair<double, double>> expected{
            {10, 10}, {c.width - 10, 10}, {10, c.height - 10}, {c.width - 10, c.height - 10}};
        EXPECT_EQ(corners, expected);
        for (const char* words : {c.title, "正方形の横と縦：正しくは 100 mm × 100 mm",
                                  "左上の十字：左端から・上端から 各 10 mm",
                                  "右下の十字：右端から・下端から 各 10 mm"}) {
            EXPECT_NE(svg.find(words), std::string::npos) << words;
        }
        EXPECT_NE(svg.find("長い線の長さ：正しくは " + std::to_string(int(c.line)) + " mm"),
                  std::string::npos);
        // No correction asked: nothing holds the sheet.
        EXPECT_EQ(svg.find("matrix("), std::string::npos);
    }
}

// The SVG writer holds the whole sheet, not the paper's white, in the correction's transform:
// scale about the top-left corner, then the shift.
TEST(calibrationsheet, svgcorrection) {
    const sheetpage page = calibrationpage(layoutsettings(layoutkind::a4portrait));
    svgsurface surface(210, 297, 300, {98.5, 101, 1.5, -0.5});
    ASSERT_TRUE(drawpage(page, surface));
    const std::string svg = surface.finish();
    const std::size_t paperwhite = svg.find("<rect width=\"100%\"");
    const std::size_t group = svg.find("<g data-correction=\"98.5,101,1.5,-0.5\" "
                                       "transform=\"matrix(0.985 0 0 1.01 1.5 -0.5)\">");
    ASSERT_NE(group, std::string::npos) << svg.substr(0, 400);
    EXPECT_LT(paperwhite, group);
    EXPECT_LT(group, svg.find("data-measure"));
    EXPECT_EQ(svg.substr(svg.size() - 12), "</g>\n</svg>\n");
}

// The words the windows and the page show for a correction and for measures that give none.
TEST(correction, words) {
    EXPECT_EQ(correctionwords({100.81, 100.6, -1.59, 0}),
              "横 100.81 %　縦 100.6 %　右へ −1.59 mm　下へ 0 mm");
    EXPECT_EQ(correctionwords({98.5, 101, 1.5, -0.5}),
              "横 98.5 %　縦 101 %　右へ 1.5 mm　下へ −0.5 mm");
    EXPECT_EQ(measurewords(makecorrection(b4, {.squarewidth = 99.2})), "");
    EXPECT_EQ(measurewords(makecorrection(b4, {})), "定規で測った値を入れてください。");
    EXPECT_EQ(measurewords(makecorrection(b4, {.left = 0})),
              "測った値は 0 より大きい数で入れてください。");
    const std::string far = measurewords(makecorrection(b4, {.squareheight = 80}));
    EXPECT_EQ(
        far.rfind("縦の倍率が大きすぎて調整できません（倍率は 90〜110 %、ずれは ±10 mm まで）。",
                  0),
        0u)
        << far;
}
