// The A4 and B5 sheets for horizontal writing, and a composition written into their rows.

#include "document/sheetset.h"
#include "recordingsurface.h"
#include "sheetchecks.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "typeset/typeset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

sheetsettings horizontal(layoutkind layout, int side, int bind = 0) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = 0;
    s.cellside = static_cast<std::int16_t>(side);
    s.bindshift = static_cast<std::int16_t>(bind);
    s.direction = writingdirection::horizontal;
    return s;
}

// Whether some drawn line, of any pen, lies over the segment.
bool covered(const std::vector<recordedline>& lines, double x1, double y1, double x2, double y2) {
    for (const recordedline& l : lines) {
        const bool across = near(y1, y2) && near(l.y1, l.y2) && near(l.y1, y1) &&
                            std::min(l.x1, l.x2) <= std::min(x1, x2) + 1e-3 &&
                            std::max(l.x1, l.x2) >= std::max(x1, x2) - 1e-3;
        const bool down = near(x1, x2) && near(l.x1, l.x2) && near(l.x1, x1) &&
                          std::min(l.y1, l.y2) <= std::min(y1, y2) + 1e-3 &&
                          std::max(l.y1, l.y2) >= std::max(y1, y2) - 1e-3;
        if (across || down) {
            return true;
        }
    }
    return false;
}

// The result line by line: "line cell:group ...", "^" after a hanging group.
std::vector<std::string> rows(const typesetresult& r) {
    std::vector<std::string> out;
    int line = 0;
    for (const placedgroup& g : r.groups) {
        if (g.line != line) {
            line = g.line;
            out.push_back(std::to_string(line));
        }
        out.back() += " " + std::to_string(g.cell) + ":" + g.text + (g.hanging ? "^" : "");
    }
    return out;
}

gridshape inrows(int lines, int cells) {
    return {lines, cells, writingdirection::horizontal};
}

} // namespace

// Rows centred across the portrait sheet's writing area like its columns, from y = 31, moved
// sideways by the binding offset.
TEST(horizontalsheet, knowngeometry) {
    struct row {
        const portraitparams* paper;
        int a, L, N;
        double x0, XR, Yb;
    };
    const row table[] = {
        {&a4cust, 5, 34, 35, 15.0, 190.0, 269},    {&a4cust, 10, 17, 17, 17.5, 187.5, 269},
        {&a4cust, 11, 15, 15, 20.0, 185.0, 262},   {&a4cust, 40, 4, 4, 22.5, 182.5, 255},
        {&b5cust, 5, 28, 29, 17.0, 162.0, 227},    {&b5cust, 10, 14, 14, 19.5, 159.5, 227},
        {&b5cust, 12, 12, 12, 17.5, 161.5, 232.6}, {&b5cust, 40, 3, 3, 29.5, 149.5, 199},
    };
    for (const row& r : table) {
        for (const int p : {0, 8, -8}) {
            SCOPED_TRACE(std::string(r.paper->paper.name) + " side " + std::to_string(r.a) +
                         " bind " + std::to_string(p));
            const horizontalsheet geo = makehorizontalsheet(*r.paper, r.a, p, 0);
            EXPECT_EQ(geo.L, r.L);
            EXPECT_EQ(geo.N, r.N);
            EXPECT_NEAR(geo.x0, r.x0 + p, 1e-9);
            EXPECT_NEAR(geo.XR, r.XR + p, 1e-9);
            EXPECT_NEAR(geo.Yb, r.Yb, 1e-9);
        }
    }
}

// For every cell side on both papers: the counts, every cell's four edges on drawn lines, the
// strip right above its row and crossed by no cell line, everything inside the writing area.
TEST(horizontalsheet, everycellonitslines) {
    for (const auto& [layout, paper] :
         {std::pair{layoutkind::a4portrait, &a4cust}, std::pair{layoutkind::b5portrait, &b5cust}}) {
        for (int a = mincellside; a <= maxcellside; ++a) {
            for (const int bind : {0, 8}) {
                SCOPED_TRACE(std::string(paper->paper.name) + " side " + std::to_string(a) +
                             " bind " + std::to_string(bind));
                const sheetsettings s = horizontal(layout, a, bind);
                const sheetgeometry g = makesheetgeometry(s);
                ASSERT_EQ(g.direction(), writingdirection::horizontal);
                const gridshape shape = g.shape();
                // ⌊W / a⌋ cells and ⌊H / 1.4a⌋ = ⌊5H / 7a⌋ lines, in whole numbers.
                const int W = static_cast<int>(paper->W);
                const int H = static_cast<int>(paper->H);
                EXPECT_EQ(shape, inrows(5 * H / (7 * a), W / a));
                EXPECT_EQ(g.sizelabel(), std::to_string(shape.lines * shape.cells) + "字(" +
                                             std::to_string(shape.cells) + "×" +
                                             std::to_string(shape.lines) + ")");

                recordingsurface surface;
                ASSERT_TRUE(g.draw(s, surface));
                const std::vector<recordedline> lines = surface.lines();
                const cellsquare first = *g.cell(1, 1);
                const cellsquare last = *g.cell(shape.lines, shape.cells);
                // Centred: the margins differ by the flooring of the spare width only.
                const double left = first.x - (bandstart + bind);
                const double right = bandstart + bind + paper->W - (last.x + a);
                EXPECT_GE(left, 0);
                EXPECT_GE(right, 0);
                EXPECT_LT(right - left, 1 + 1e-9);
                EXPECT_NEAR(g.strip(1)->y, gridtop, 1e-9);
                EXPECT_LE(last.y + a, gridtop + paper->H + 1e-9);

                for (int line = 1; line <= shape.lines; ++line) {
                    const mmrect strip = *g.strip(line);
                    const cellsquare head = *g.cell(line, 1);
                    EXPECT_NEAR(strip.height, 0.4 * a, 1e-9);
                    EXPECT_NEAR(strip.y + strip.height, head.y, 1e-9);
                    EXPECT_NEAR(strip.x, head.x, 1e-9);
                    EXPECT_NEAR(strip.width, shape.cells * a, 1e-9);
                    for (int cell = 1; cell <= shape.cells; ++cell) {
                        const cellsquare c = *g.cell(line, cell);
                        EXPECT_NEAR(c.x, first.x + (cell - 1) * a, 1e-9);
                        EXPECT_NEAR(c.y, first.y + (line - 1) * 1.4 * a, 1e-6);
                        const double x2 = c.x + a;
                        const double y2 = c.y + a;
                        EXPECT_TRUE(covered(lines, c.x, c.y, x2, c.y)) << line << "," << cell;
                        EXPECT_TRUE(covered(lines, c.x, y2, x2, y2)) << line << "," << cell;
                        EXPECT_TRUE(covered(lines, c.x, c.y, c.x, y2)) << line << "," << cell;
                        EXPECT_TRUE(covered(lines, x2, c.y, x2, y2)) << line << "," << cell;
                    }
                    // Only the frame runs down through a strip.
                    for (const recordedline& l : lines) {
                        const bool inside =
                            l.x1 > strip.x + 1e-3 && l.x1 < strip.x + strip.width - 1e-3;
                        if (near(l.x1, l.x2) && inside) {
                            EXPECT_FALSE(std::min(l.y1, l.y2) < strip.y + strip.height - 1e-3 &&
                                         std::max(l.y1, l.y2) > strip.y + 1e-3)
                                << "x " << l.x1 << " through the strip of line " << line;
                        }
                    }
                }
            }
        }
    }
}

// A4 at side 10: the frames, the "№" field and the caption where the portrait sheet has them,
// and the pens of every sheet.
TEST(horizontalsheet, frameandfields) {
    for (const penstyle style : {penstyle::dotted, penstyle::solid}) {
        SCOPED_TRACE(style == penstyle::solid ? "solid" : "dotted");
        sheetsettings s = horizontal(layoutkind::a4portrait, 10, -8);
        s.linestyle = style;
        s.linewidth = style == penstyle::solid ? 5 : 1;
        s.linecolor = 12;
        recordingsurface surface;
        ASSERT_TRUE(drawsheet(s, surface));
        const auto lines = surface.lines();
        const int w = s.linewidth;
        // Inner frame x 9.5..179.5, y 31..269; the number line 29 and 9 mm in from its right.
        const std::vector<std::tuple<double, double, double, double, int>> tail{
            {150.5, 28, 170.5, 28, w},                                  // number line
            {179.5, 31, 179.5, 269, w},     {9.5, 31, 9.5, 269, w},     // inner frame
            {9.5, 31, 179.5, 31, w},        {9.5, 269, 179.5, 269, w},  //
            {180.5, 30, 180.5, 270, w + 3}, {8.5, 30, 8.5, 270, w + 3}, // outer frame
            {8.5, 30, 180.5, 30, w + 3},    {8.5, 270, 180.5, 270, w + 3},
        };
        ASSERT_GT(lines.size(), tail.size());
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const auto& [x1, y1, x2, y2, width] = tail[i];
            const recordedline& l = lines[lines.size() - tail.size() + i];
            EXPECT_TRUE(sameline(l, x1, y1, x2, y2)) << i;
            EXPECT_EQ(l.width, width) << i;
            EXPECT_EQ(l.style, penstyle::solid) << i;
        }
        for (std::size_t i = 0; i + tail.size() < lines.size(); ++i) {
            EXPECT_EQ(lines[i].style, style);
            EXPECT_EQ(lines[i].width, w);
        }
        for (const recordedline& l : lines) {
            EXPECT_EQ(l.color, 12);
        }
        const auto texts = surface.texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "№");
        EXPECT_NEAR(texts[0].x, 146.5, 1e-4);
        EXPECT_NEAR(texts[0].y, 25, 1e-4);
        EXPECT_EQ(texts[1].text, "Masuwaku");
        EXPECT_NEAR(texts[1].x, 14.5, 1e-4);
        EXPECT_NEAR(texts[1].y, 271, 1e-4);
    }
}

// Horizontal is a kind of the portrait papers only; the B4 layouts draw their own sheet
// whatever the direction says.
TEST(horizontalsheet, onlyontheportraitpapers) {
    for (const layoutkind layout : {layoutkind::fixed, layoutkind::landscape,
                                    layoutkind::a4portrait, layoutkind::b5portrait}) {
        sheetsettings vertical;
        vertical.layout = layout;
        vertical.fixedformat = layout == layoutkind::fixed ? 400 : 0;
        sheetsettings turned = vertical;
        turned.direction = writingdirection::horizontal;
        const sheetgeometry v = makesheetgeometry(vertical);
        const sheetgeometry h = makesheetgeometry(turned);
        const bool portrait = layout == layoutkind::a4portrait || layout == layoutkind::b5portrait;
        SCOPED_TRACE(v.paper().name);
        EXPECT_EQ(v.direction(), writingdirection::vertical);
        EXPECT_EQ(h.direction(),
                  portrait ? writingdirection::horizontal : writingdirection::vertical);
        EXPECT_EQ(v.options().direction, portrait);
        EXPECT_EQ(h.options(), v.options());
        EXPECT_EQ(h.paper().papercode, v.paper().papercode);
        recordingsurface drawnv;
        recordingsurface drawnh;
        v.draw(vertical, drawnv);
        h.draw(turned, drawnh);
        EXPECT_EQ(drawnv.ops == drawnh.ops, !portrait);
    }
}

// Written in rows, the composition keeps every rule of the columns: heading from cell 4, the
// name ending in cell R - 1 of the next line, the indent, a closing mark hanging in cell R, no
// opening bracket in cell R. Rows pair lowercase letters and runs of digits; capitals and the
// school's single digits take a cell each. Line 1 is the top row, cell 1 its left end.
TEST(horizontalsheet, placements) {
    struct placementcase {
        const char* label;
        int cells;
        document doc;
        std::vector<std::string> expected;
    };
    schoolrules single;
    single.digits = digitcells::single;
    const placementcase cases[] = {
        {"heading, name, body",
         17,
         {"はる", "田中 一", "花がさいた。"},
         {"1 4:は 5:る", "2 13:田 14:中 16:一", "3 2:花 3:が 4:さ 5:い 6:た 7:。"}},
        {"a full stop hangs in cell R",
         10,
         {"", "", "あいうえおかきくけ。こ"},
         {"1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く 10:け 10:。^", "2 1:こ"}},
        {"an opening bracket goes down from cell R",
         10,
         {"", "", "あいうえおかきく「け」"},
         {"1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く", "2 1:「 2:け 3:」"}},
        {"digits in pairs from the start of a run",
         17,
         {"", "", "2024年の3月12日、１２３。"},
         {"1 2:20 3:24 4:年 5:の 6:3 7:月 8:12 9:日 10:、 11:１２ 12:３ 13:。"}},
        {"the school's single digits", 17, {"", "", "2024年", single}, {"1 2:2 3:0 4:2 5:4 6:年"}},
        {"lowercase in pairs, capitals alone",
         17,
         {"", "", "Apple pieとCD。"},
         {"1 2:A 3:pp 4:le 6:pi 7:e 8:と 9:C 10:D 11:。"}},
        {"pairs in the heading and the name count as one cell",
         8,
         {"abcdefghij", "Tom abc", ""},
         {"1 4:ab 5:cd 6:ef 7:gh 8:ij", "2 3:T 4:om 6:ab 7:c"}},
    };
    for (const placementcase& c : cases) {
        const typesetresult r = typeset(c.doc, inrows(20, c.cells));
        EXPECT_EQ(r.error, typeseterror::none) << c.label;
        EXPECT_EQ(rows(r), c.expected) << c.label;
    }
}

// Text without Latin letters or digits takes the same cells in rows as in columns.
TEST(horizontalsheet, placementsharedwithcolumns) {
    const document docs[] = {
        {"春", "田中 一", "花がさいた。"},
        {"", "", "あいうえおかきくけこさしすせそたちつて。とな"},
        {"", "", "かきくけこさしすせ』」と\n\n「はい。」\u3000とこたえた。"},
        {"", "木村 一", "まって！ぼくも行く。「だれ？」――そうか……ちょっとね。"},
    };
    for (const document& doc : docs) {
        const typesetresult columns = typeset(doc, {20, 10});
        const typesetresult inrow = typeset(doc, inrows(20, 10));
        EXPECT_FALSE(columns.groups.empty());
        EXPECT_EQ(inrow.groups, columns.groups) << doc.body;
        EXPECT_EQ(inrow.characters, columns.characters);
    }
}

// Where the marks of a row stand in their cell: nothing turned, 、。 and small kana as the
// faces' horizontal forms have them (the columns move them to the upper right), a hanging mark in
// the lower right and its neighbour kept to the upper left, two characters narrowed into one,
// a stop and its bracket side by side.
TEST(horizontalsheet, forms) {
    const double a = 10;
    const double centre = 5; // of the cell at the origin
    const double em = 0.75 * a;
    struct formcase {
        const char* text;
        groupform form;
        bool hanging, shared;
        double x, y; // the run's centre in a row
        double width;
    };
    const formcase cases[] = {
        {"あ", groupform::upright, false, false, centre, centre, 0},
        {"ー", groupform::rotated, false, false, centre, centre, 0},
        {"「", groupform::rotated, false, false, centre, centre, 0},
        {"。", groupform::corner, false, false, centre, centre, 0},
        {"ゃ", groupform::smallkana, false, false, centre, centre, 0},
        {"12", groupform::sidebyside, false, false, centre, centre, 0.9 * em},
        // Lowercase pairs at the width IPAex Mincho gives them (2048 units to the em), squeezed
        // only past 0.9 em, never stretched.
        {"il", groupform::sidebyside, false, false, centre, centre, (616 + 600) / 2048.0 * em},
        {"li", groupform::sidebyside, false, false, centre, centre, (600 + 616) / 2048.0 * em},
        {"ft", groupform::sidebyside, false, false, centre, centre, (641 + 680) / 2048.0 * em},
        {"rs", groupform::sidebyside, false, false, centre, centre, (829 + 975) / 2048.0 * em},
        {"mm", groupform::sidebyside, false, false, centre, centre, 0.9 * em},
        {"wa", groupform::sidebyside, false, false, centre, centre, 0.9 * em},
        {"３０", groupform::sidebyside, false, false, centre, centre, 0.9 * em},
        {"、", groupform::corner, true, false, 7.5, 7.5, 0},
        {"た", groupform::upright, false, true, 4, 4, 0},
    };
    for (const formcase& c : cases) {
        SCOPED_TRACE(c.text);
        groupbox box;
        box.side = static_cast<float>(a);
        box.text = c.text;
        box.form = c.form;
        box.hanging = c.hanging;
        box.shared = c.shared;
        box.horizontal = true;
        const glyphruns runs = placeglyphs(box);
        ASSERT_EQ(runs.count, 1u);
        const glyphrun& run = runs.runs[0];
        EXPECT_FALSE(run.turned);
        EXPECT_EQ(run.text, c.text);
        EXPECT_NEAR(run.x, c.x, 1e-6);
        EXPECT_NEAR(run.y, c.y, 1e-6);
        EXPECT_NEAR(run.width, c.width, 1e-6);
        // The same group in a column is moved or turned, save plain text and pairs.
        box.horizontal = false;
        const glyphrun column = placeglyphs(box).runs[0];
        const bool moves = c.form != groupform::upright && c.form != groupform::sidebyside;
        EXPECT_EQ(column.turned || column.x != run.x || column.y != run.y,
                  moves || c.hanging || c.shared);
    }
    // A stop and its closing bracket share the cell as two texts, each at its own place: the
    // stop's em box on the cell, the bracket's half an em on; both keep to the left of their box.
    groupbox pair;
    pair.side = static_cast<float>(a);
    pair.text = "。」";
    pair.form = groupform::closingpair;
    pair.horizontal = true;
    const glyphruns runs = placeglyphs(pair);
    ASSERT_EQ(runs.count, 2u);
    EXPECT_EQ(runs.runs[0].text, "。");
    EXPECT_EQ(runs.runs[1].text, "」");
    EXPECT_NEAR(runs.runs[0].x, centre, 1e-6);
    EXPECT_NEAR(runs.runs[1].x, centre + 0.5 * em, 1e-6);
    for (const glyphrun& run : runs.runs) {
        EXPECT_NEAR(run.y, centre, 1e-6);
        EXPECT_FALSE(run.turned);
        EXPECT_EQ(run.width, 0);
    }
}

// A composition on a horizontal sheet through the SVG writer: every group with its line and
// cell, in its cell's square, and no rotation anywhere.
TEST(horizontalsheet, svghasnorotation) {
    setrequest request;
    request.doc = {"なつ", "山田 花子", "「はい。」ーーと言った……。abc 2024年、ちゃんと。"};
    for (const writingdirection direction :
         {writingdirection::vertical, writingdirection::horizontal}) {
        sheetsettings s = horizontal(layoutkind::a4portrait, 10);
        s.direction = direction;
        const setresult made = makesheetset(s, request);
        ASSERT_EQ(made.error, seterror::none);
        ASSERT_EQ(made.pages.size(), 1u);
        svgsurface svg(210, 297, 600);
        ASSERT_TRUE(drawpage(made.pages[0], svg));
        const std::string text = svg.finish();
        const bool rows = direction == writingdirection::horizontal;
        EXPECT_EQ(text.find("rotate") == std::string::npos, rows);
        // Each group's element names its place (a group's later runs, the bracket of 。」, go on
        // from it); the heading's first stands in row 1, cell 4.
        const auto occurrences = [&text](std::string_view what) {
            std::size_t n = 0;
            for (std::size_t at = text.find(what); at != std::string::npos;
                 at = text.find(what, at + 1)) {
                ++n;
            }
            return n;
        };
        const std::size_t elements = occurrences("data-line=") - occurrences("data-glyph=");
        EXPECT_GT(occurrences("data-glyph="), 0u);
        EXPECT_EQ(elements, made.pages[0].groups.size());
        EXPECT_NE(text.find(R"(<text data-line="1" data-cell="4")"), std::string::npos);
        if (rows) {
            // Row 1 lies under its strip: cell 4 is 17.5 + 30 .. 57.5 across and 35 .. 45 down.
            const std::size_t at = text.find(R"(<text data-line="1" data-cell="4" x=")");
            ASSERT_NE(at, std::string::npos);
            const double x = std::stod(text.substr(at + 37));
            EXPECT_NEAR(x, 52.5, 1e-4);
        }
    }
}
