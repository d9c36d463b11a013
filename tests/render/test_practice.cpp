// Practice sheets: a copying sheet's model on every other line with the pupil's blank line after
// each, and a tracing sheet's characters in light grey while everything else stays as it was.

#include "document/documentservice.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "typeset/typeset.h"
#include "typesetlines.h"
#include "words/japanese.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

document copied(document doc) {
    doc.practice.copy = true;
    return doc;
}

document body(std::string text) {
    return {"", "", std::move(text)};
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

sheetsettings fixed(std::int16_t format) {
    sheetsettings s;
    s.fixedformat = format;
    return s;
}

sheetsettings horizontala4(std::int16_t side) {
    sheetsettings s;
    s.layout = layoutkind::a4portrait;
    s.fixedformat = 0;
    s.cellside = side;
    s.direction = writingdirection::horizontal;
    return s;
}

} // namespace

// The model's lines are lines 1, 3, 5, … of each sheet; the line-head and line-foot rules act on
// them as on any line, the heading and the name among them.
TEST(copysheet, modelonoddlines) {
    struct row {
        const char* label;
        gridshape shape;
        document doc;
        std::vector<std::string> expected;
    };
    const row rows[] = {
        {"heading, name and body, each a model line",
         {20, 20},
         {"春", "田中 一", "花がさいた。"},
         {"1.1 4:春", "1.3 16:田 17:中 19:一", "1.5 2:花 3:が 4:さ 5:い 6:た 7:。"}},
        {"a name without a heading leaves model line 1 for the title",
         {20, 20},
         {"", "木村 一", "はい。"},
         {"1.3 16:木 17:村 19:一", "1.5 2:は 3:い 4:。"}},
        {"continuation lines are model lines, onto the next sheet",
         {4, 4},
         body("あいうえおかきくけこ"),
         {"1.1 2:あ 3:い 4:う", "1.3 1:え 2:お 3:か 4:き", "2.1 1:く 2:け 3:こ"}},
        {"an odd last line is left blank",
         {5, 4},
         body("あいうえおかきくけこ"),
         {"1.1 2:あ 3:い 4:う", "1.3 1:え 2:お 3:か 4:き", "2.1 1:く 2:け 3:こ"}},
        {"a full stop hangs at the foot of a model line",
         {4, 4},
         body("あいう。え"),
         {"1.1 2:あ 3:い 4:う 4:。^", "1.3 1:え"}},
        {"an opening bracket goes to the next model line",
         {4, 4},
         body("あい「う」"),
         {"1.1 2:あ 3:い", "1.3 1:「 2:う 3:」"}},
        {"a second closing mark takes the last character down",
         {10, 10},
         body("かきくけこさしすせ』」と"),
         {"1.1 2:か 3:き 4:く 5:け 6:こ 7:さ 8:し 9:す", "1.3 1:せ 2:』 3:」 4:と"}},
        {"an empty paragraph is an empty model line",
         {10, 10},
         body("あ\n\nい"),
         {"1.1 2:あ", "1.5 2:い"}},
        {"two lines a sheet: one model line a sheet",
         {2, 4},
         body("あいうえおかき。"),
         {"1.1 2:あ 3:い 4:う", "2.1 1:え 2:お 3:か 4:き 4:。^"}},
        {"one line a sheet: the next sheet is the copy's",
         {1, 4},
         body("あいうえおか"),
         {"1.1 2:あ 3:い 4:う", "3.1 1:え 2:お 3:か"}},
        {"rows of a horizontal sheet",
         {4, 4, writingdirection::horizontal},
         body("あいうえおか"),
         {"1.1 2:あ 3:い 4:う", "1.3 1:え 2:お 3:か"}},
    };
    for (const row& r : rows) {
        const typesetresult typed = typeset(copied(r.doc), r.shape);
        EXPECT_EQ(typed.error, typeseterror::none) << r.label;
        EXPECT_EQ(layout(typed), r.expected) << r.label;
    }
}

// Whatever the text and the sheet, the copying sheet holds the same groups in the same cells and
// order as the plain one, the k-th line written moved to line 2(k mod M) + 1 of sheet k div M + 1
// (M: half the sheet's lines), and nothing on an even line; a one-line sheet puts the k-th line
// on sheet 2k + 1. The readings move with their bases.
TEST(copysheet, samegroupsinorderasplain) {
    const std::string mixed =
        "「はい。」と、ぼくは言った。\n\u3000そうだね！ほんとうに？\n"
        "｜春風《はるかぜ》がふいた。2024年の3月12日、『夏』は３０ページ――そして……。\n\n" +
        repeat("花がさいた。", 30) + "\n" + repeat("ちいさなねこ", 12);
    const document docs[] = {
        {"春の公園", "山田 花子", mixed},
        {"", "林 一", mixed},
        {"遠足《えんそく》", "", repeat("あいうえお、かきくけこ。", 40)},
    };
    std::vector<gridshape> shapes = {{20, 20},
                                     {10, 10},
                                     {5, 7},
                                     {3, 9},
                                     {1, 12},
                                     {2, 15},
                                     {7, 11, writingdirection::horizontal}};
    for (const std::int16_t format : {400, 240, 182, 100}) {
        shapes.push_back(makesheetgeometry(fixed(format)).shape()); // the centre column no line
    }
    shapes.push_back(makesheetgeometry(horizontala4(15)).shape());
    for (const document& doc : docs) {
        for (const gridshape& shape : shapes) {
            SCOPED_TRACE(doc.heading + " " + std::to_string(shape.lines) + "x" +
                         std::to_string(shape.cells));
            const typesetresult plain = typeset(doc, shape);
            const typesetresult copy = typeset(copied(doc), shape);
            ASSERT_EQ(plain.error, typeseterror::none);
            ASSERT_EQ(copy.error, typeseterror::none);
            ASSERT_EQ(copy.groups.size(), plain.groups.size());
            const int half = std::max(shape.lines / 2, 1);
            const auto moved = [&](int sheet, int line) {
                const int k = (sheet - 1) * shape.lines + line - 1;
                return shape.lines == 1 ? std::pair{2 * k + 1, 1}
                                        : std::pair{k / half + 1, 2 * (k % half) + 1};
            };
            for (std::size_t i = 0; i < plain.groups.size(); ++i) {
                const placedgroup& p = plain.groups[i];
                const placedgroup& c = copy.groups[i];
                EXPECT_EQ(std::tie(c.text, c.cell, c.form, c.hanging),
                          std::tie(p.text, p.cell, p.form, p.hanging))
                    << i;
                EXPECT_EQ(std::pair(c.sheet, c.line), moved(p.sheet, p.line)) << p.text;
                EXPECT_TRUE(shape.lines == 1 ? c.sheet % 2 == 1 : c.line % 2 == 1) << c.text;
            }
            ASSERT_EQ(copy.readings.size(), plain.readings.size());
            for (std::size_t i = 0; i < plain.readings.size(); ++i) {
                const placedruby& p = plain.readings[i];
                const placedruby& c = copy.readings[i];
                EXPECT_EQ(std::tie(c.reading, c.first, c.last),
                          std::tie(p.reading, p.first, p.last));
                EXPECT_EQ(std::pair(c.sheet, c.line), moved(p.sheet, p.line)) << p.reading;
            }
            EXPECT_EQ(copy.characters, plain.characters);
        }
    }
}

// The count takes the pupil's blank line after the last model line: the lines and sheets the
// copy needs.
TEST(copysheet, counts) {
    struct row {
        const char* label;
        gridshape shape;
        document doc;
        int sheets, lines, characters;
    };
    const row rows[] = {
        {"nothing", {20, 20}, {}, 0, 0, 0},
        {"a heading alone and its copy", {20, 20}, {"春", "", ""}, 1, 2, 1},
        {"heading, name and body", {20, 20}, {"春", "田中 一", "花がさいた。"}, 1, 6, 10},
        {"the last copy line ends the sheet", {4, 4}, body("あいうえおかき"), 1, 4, 7},
        {"onto a second sheet", {4, 4}, body("あいうえおかきくけこ"), 2, 6, 10},
        {"an odd sheet's last line counted as passed",
         {5, 4},
         body("あいうえおかきくけこ"),
         2,
         7,
         10},
        {"one line a sheet: the copy takes a sheet", {1, 4}, body("あいうえおか"), 4, 4, 6},
    };
    for (const row& r : rows) {
        const typesetresult result = typeset(copied(r.doc), r.shape);
        EXPECT_EQ(result.error, typeseterror::none) << r.label;
        EXPECT_EQ(std::tie(result.sheets, result.lines, result.characters),
                  std::tie(r.sheets, r.lines, r.characters))
            << r.label;
    }
}

// A class set: every pupil's sheets are a copying sheet of their own, and so counted.
TEST(copysheet, classset) {
    documentrequest request;
    request.settings = fixed(100); // 10 lines of 10 cells: five model lines a sheet
    request.text.heading = "春";
    request.text.body = repeat("あいうえおかきくけ\n", 4); // a line each
    request.text.practice = {true, true};
    request.roster = {{1, "山田 一"}, {2, "川口 二"}};
    const documentresult made = makedocument(request);
    ASSERT_FALSE(made.problem) << problemwords(made.problem);
    // Six model lines each: five on the first sheet, one on the second with its copy line.
    ASSERT_EQ(made.pages.size(), 4u);
    ASSERT_EQ(made.pupils.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(made.pupils[p].first, 2 * p);
        EXPECT_EQ(made.pupils[p].count, 2u);
        EXPECT_EQ(made.pupils[p].lines, 12);
        EXPECT_EQ(made.pupils[p].characters, 40);
    }
    const char* names[] = {"山", "川"};
    for (std::size_t i = 0; i < made.pages.size(); ++i) {
        const sheetpage& page = made.pages[i];
        EXPECT_TRUE(page.traced) << i;
        ASSERT_FALSE(page.groups.empty()) << i;
        for (const placedgroup& g : page.groups) {
            EXPECT_EQ(g.line % 2, 1) << i << " " << g.text;
        }
        if (i % 2 == 0) {
            EXPECT_EQ(page.groups[0].text, "春");
            EXPECT_EQ(page.groups[1].text, names[i / 2]);
            EXPECT_EQ(page.groups[1].line, 3);
        } else {
            EXPECT_EQ(page.groups.front().line, 1);
            EXPECT_EQ(page.groups.back().line, 1);
        }
    }
}

namespace {

// The written texts' fills, one a text, and the sheet's SVG with those texts and the <g>s that
// hold their face and ink taken out.
std::pair<std::vector<std::string>, std::string> writtenfills(const std::string& svg) {
    std::vector<std::string> fills;
    std::string rest;
    std::string fill; // the ink of the <g> the texts are in
    std::size_t at = 0;
    while (at < svg.size()) {
        const std::size_t end = svg.find('\n', at) + 1;
        if (end == 0) {
            ADD_FAILURE() << "an unended line";
            break;
        }
        const std::string line = svg.substr(at, end - at);
        at = end;
        if (line.starts_with("<g text-anchor=")) {
            const std::size_t f = line.find(" fill=\"");
            fill = f == std::string::npos ? std::string() : line.substr(f + 7, 7);
            continue;
        }
        if (line.starts_with("<text data-line=") || line.starts_with("<text data-ruby-line=")) {
            EXPECT_FALSE(fill.empty()) << "a written text outside its group: " << line;
            fills.push_back(fill);
            continue;
        }
        if (line == "</g>\n" && !fill.empty()) {
            fill.clear();
            continue;
        }
        rest += line;
    }
    return {fills, rest};
}

std::string svgof(const sheetpage& page) {
    const paperinfo paper = makesheetgeometry(page.settings).paper();
    svgsurface surface(paper.widthmm, paper.heightmm, 600);
    EXPECT_TRUE(drawpage(page, surface));
    return surface.finish();
}

int channel(const std::string& hex, int at) {
    return std::stoi(hex.substr(static_cast<std::size_t>(1 + 2 * at), 2), nullptr, 16);
}

} // namespace

// Every character written on a tracing sheet, the readings among them, is light grey, each
// channel between 0x99 and 0xE0; nothing else on the sheet changes: rules, numbers, captions.
TEST(tracesheet, everywrittencharacterlightgrey) {
    sheetsettings red = fixed(400);
    red.linecolor = 12;
    red.linestyle = penstyle::solid;
    red.linewidth = 2;
    const sheetsettings sheets[] = {red, fixed(182), horizontala4(12)};
    for (const sheetsettings& settings : sheets) {
        for (const bool copy : {false, true}) {
            SCOPED_TRACE(std::to_string(settings.fixedformat) + (copy ? " copy" : ""));
            documentrequest request;
            request.settings = settings;
            request.text.heading = "｜春風《はるかぜ》";
            request.text.name = "山田 花子";
            request.text.body =
                "「はい。」と、ぼくは言った。2024年。\n" + repeat("花がさいた。", 50);
            request.numbered = true;
            request.text.practice = {false, copy};
            const documentresult plain = makedocument(request);
            request.text.practice = {true, copy};
            const documentresult traced = makedocument(request);
            ASSERT_FALSE(traced.problem);
            ASSERT_EQ(traced.pages.size(), plain.pages.size());
            ASSERT_GE(traced.pages.size(), 1u);
            std::size_t written = 0;
            for (std::size_t i = 0; i < traced.pages.size(); ++i) {
                const auto [greys, tracedrest] = writtenfills(svgof(traced.pages[i]));
                const auto [blacks, plainrest] = writtenfills(svgof(plain.pages[i]));
                EXPECT_EQ(greys.size(), blacks.size());
                for (const std::string& fill : greys) {
                    ASSERT_EQ(fill.size(), 7u) << fill;
                    for (int c = 0; c < 3; ++c) {
                        EXPECT_GE(channel(fill, c), 0x99) << fill;
                        EXPECT_LE(channel(fill, c), 0xE0) << fill;
                    }
                    EXPECT_EQ(channel(fill, 0), channel(fill, 1)) << fill;
                    EXPECT_EQ(channel(fill, 1), channel(fill, 2)) << fill;
                }
                for (const std::string& fill : blacks) {
                    EXPECT_EQ(fill, "#000000");
                }
                EXPECT_EQ(tracedrest, plainrest) << "page " << i;
                written += greys.size();
            }
            // Every group and every character of the reading was found and checked.
            std::size_t groups = 4; // は る か ぜ
            for (const sheetpage& page : traced.pages) {
                groups += page.groups.size();
            }
            EXPECT_GE(written, groups);
        }
    }
}
