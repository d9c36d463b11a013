// The sheets of a print or an export: page numbers in the "№" fields, a composition's groups in
// their cells, and where the characters of each group stand.

#include "document/sheetset.h"
#include "layoutsettings.h"
#include "recordingsurface.h"
#include "sheetchecks.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

sheetsettings fixedformat(std::int16_t format) {
    sheetsettings s;
    s.fixedformat = format;
    return s;
}

sheetsettings custom(layoutkind layout, std::int16_t side) {
    sheetsettings s = layoutsettings(layout);
    s.cellside = side;
    return s;
}

recordingsurface drawn(const sheetpage& page) {
    recordingsurface surface;
    EXPECT_TRUE(drawpage(page, surface));
    return surface;
}

recordingsurface drawnsheet(const sheetsettings& settings) {
    recordingsurface surface;
    EXPECT_TRUE(drawsheet(settings, surface));
    return surface;
}

// The texts a page draws after its sheet, in order.
std::vector<recordedtext> afterthesheet(const sheetpage& page) {
    const std::size_t sheetops = drawnsheet(page.settings).ops.size();
    std::vector<recordedtext> out;
    for (const recordedtext& t : drawn(page).texts()) {
        if (t.index >= sheetops) {
            out.push_back(t);
        }
    }
    return out;
}

// The "№" fields in the order the numbers are drawn: the right half's first.
std::vector<numberfield> fieldsof(const sheetsettings& s) {
    return makesheetgeometry(s).numberfields();
}

document prose(int characters) {
    std::string body;
    for (int i = 0; i < characters; ++i) {
        body += "あ";
    }
    return {"", "", body};
}

} // namespace

// B4 sheet k carries n + 2(k - 1) in its right half and the next number in its left; a portrait
// sheet n + k - 1; every set of a roster starts again. Each number stands on the line of its
// field, after the "№", in the rule colour at 10 points.
TEST(sheetset, pagenumbers) {
    struct numbercase {
        const char* label;
        sheetsettings settings;
        setrequest request;
        std::vector<std::vector<std::string>> pages; // the numbers each sheet draws
    };
    sheetsettings red = fixedformat(240);
    red.linecolor = 12;
    red.shift = -7;
    sheetsettings bound = custom(layoutkind::a4portrait, 12);
    bound.bindshift = 8;
    const numbercase cases[] = {
        {"B4 from 1", fixedformat(400), {{}, {}, 3, true, 1}, {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"B4 from 7, red and shifted", red, {{}, {}, 2, true, 7}, {{"7", "8"}, {"9", "10"}}},
        {"landscape",
         custom(layoutkind::landscape, 8),
         {{}, {}, 2, true, 99},
         {{"99", "100"}, {"101", "102"}}},
        {"A4", bound, {{}, {}, 3, true, 1}, {{"1"}, {"2"}, {"3"}}},
        {"B5 from 12", custom(layoutkind::b5portrait, 10), {{}, {}, 2, true, 12}, {{"12"}, {"13"}}},
        {"a roster's sets each from the start",
         custom(layoutkind::a4portrait, 20),
         {{"", "", ""}, {"山田", "川口"}, 2, true, 3},
         {{"3"}, {"4"}, {"3"}, {"4"}}},
        {"blank fields", fixedformat(100), {{}, {}, 2, false, 5}, {{}, {}}},
    };
    for (const numbercase& c : cases) {
        SCOPED_TRACE(c.label);
        const setresult made = makesheetset(c.settings, c.request);
        ASSERT_EQ(made.error, seterror::none);
        ASSERT_EQ(made.pages.size(), c.pages.size());
        const std::vector<numberfield> fields = fieldsof(c.settings);
        for (std::size_t k = 0; k < c.pages.size(); ++k) {
            std::vector<std::string> numbers;
            std::vector<recordedtext> texts = afterthesheet(made.pages[k]);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const recordedtext& t = texts[i];
                if (t.text.find_first_not_of("0123456789") != std::string::npos) {
                    continue; // the groups' names
                }
                numbers.push_back(t.text);
                ASSERT_LT(i, fields.size());
                const numberfield& field = fields[i];
                EXPECT_GT(t.x, field.markx + 3) << t.text << " stands after the №";
                EXPECT_GE(t.x, field.x1);
                EXPECT_LE(t.x + 0.6 * 3.53 * static_cast<double>(t.text.size()), field.x2);
                EXPECT_FLOAT_EQ(t.y, static_cast<float>(field.marky));
                EXPECT_EQ(t.size, 10);
                EXPECT_EQ(t.color, c.settings.linecolor);
            }
            EXPECT_EQ(numbers, c.pages[k]) << "sheet " << k + 1;
        }
    }
}

// A sheet with nothing written into it draws exactly what it always drew; numbers and groups
// only come after its last step.
TEST(sheetset, blanksheetdrawsasbefore) {
    sheetsettings titled = fixedformat(400);
    titled.marks = true;
    titled.middletext[0] = "作";
    sheetsettings wide = custom(layoutkind::landscape, 7);
    wide.linestyle = penstyle::solid;
    wide.linewidth = 3;
    for (const sheetsettings& s :
         {titled, wide, custom(layoutkind::a4portrait, 9), custom(layoutkind::b5portrait, 25)}) {
        const recordingsurface sheet = drawnsheet(s);
        EXPECT_EQ(drawn({s, {}, 0}).ops, sheet.ops);

        const recordingsurface numbered = drawn({s, {}, 1});
        ASSERT_GT(numbered.ops.size(), sheet.ops.size());
        EXPECT_TRUE(std::equal(sheet.ops.begin(), sheet.ops.end(), numbered.ops.begin()));
        const std::vector<op> extra(numbered.ops.begin() + static_cast<long>(sheet.ops.size()),
                                    numbered.ops.end());
        EXPECT_EQ(opshape(extra), makesheetgeometry(s).pages() == 2 ? "C S M T M T" : "C S M T");
    }
}

// Every placed group is one drawgroup, after everything else of its sheet, in the square the
// grid draws for its cell; the group a mark hangs beside is told to share its cell.
// A sheet whose cell side lies outside 5..40 mm has no grid: drawpage draws nothing and says
// why with the cell side and the range, for each front end to word; the sides at the ends of the
// range draw, and the calibration sheet, which has no cells, draws whatever the side.
TEST(drawpage, asheetwithoutagridfailswithitsreason) {
    struct sidecase {
        layoutkind layout;
        std::int16_t side;
        bool draws;
    };
    const sidecase cases[] = {
        {layoutkind::a4portrait, 4, false}, {layoutkind::a4portrait, 5, true},
        {layoutkind::b5portrait, 0, false}, {layoutkind::b5portrait, 40, true},
        {layoutkind::landscape, 41, false}, {layoutkind::landscape, -3, false},
    };
    for (const sidecase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.layout)) + " side " +
                     std::to_string(c.side));
        sheetpage page{custom(c.layout, c.side), {{1, 1, 1, "春"}}, 3};
        recordingsurface surface;
        const outcome<void> result = drawpage(page, surface);
        EXPECT_EQ(static_cast<bool>(result), c.draws);
        if (c.draws) {
            EXPECT_FALSE(surface.lines().empty());
            continue;
        }
        EXPECT_EQ(
            result.problem(),
            (outputproblem{.code = outputfault::cellside, .given = c.side, .low = 5, .high = 40}));
        EXPECT_TRUE(result.message().empty()) << "the core words nothing";
        EXPECT_TRUE(surface.ops.empty()) << "nothing is drawn";
        page.calibration = true;
        recordingsurface calibration;
        EXPECT_TRUE(drawpage(page, calibration));
        EXPECT_FALSE(calibration.lines().empty());
    }
    // The fixed layout knows four formats; with none chosen it names the one asked for.
    recordingsurface surface;
    const outcome<void> noformat = drawpage(sheetpage{fixedformat(0), {}, 0}, surface);
    EXPECT_FALSE(noformat);
    EXPECT_EQ(noformat.problem(), (outputproblem{.code = outputfault::format, .given = 0}));
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_TRUE(drawpage(sheetpage{fixedformat(182), {}, 0}, surface));
}

TEST(sheetset, groupsintheircells) {
    for (const sheetsettings& s : {fixedformat(100), custom(layoutkind::a4portrait, 15)}) {
        SCOPED_TRACE(static_cast<int>(s.layout));
        // Full stops fall below the foot of the first two lines of the body and hang there;
        // dialogue fills the sheet more than twice over.
        const int cells = makesheetgeometry(s).shape().cells;
        std::string body;
        for (int i = 1; i <= 2 * cells; ++i) {
            body += i == cells ? "。" : "あ";
        }
        body += "。\n";
        for (int i = 0; i < 4 * cells; ++i) {
            body += "「はい。」と12回、ちょっと言ったー……。\n";
        }
        const document doc{"春", "三年 山田 花子", body};
        const setresult made = makesheetset(s, {doc, {}, 0, true, 1});
        ASSERT_EQ(made.error, seterror::none);
        const typesetresult typed = typeset(doc, makesheetgeometry(s).shape());
        ASSERT_GE(typed.sheets, 2);
        ASSERT_EQ(made.pages.size(), static_cast<std::size_t>(typed.sheets));
        std::size_t placed = 0;
        int shared = 0;
        for (const sheetpage& page : made.pages) {
            const recordingsurface surface = drawn(page);
            const std::vector<groupbox> boxes = surface.groups();
            ASSERT_EQ(boxes.size(), page.groups.size());
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const placedgroup& g = page.groups[i];
                EXPECT_EQ(g, typed.groups[placed + i]);
                const cellsquare square = *makesheetgeometry(s).cell(g.line, g.cell);
                const groupbox& b = boxes[i];
                EXPECT_FLOAT_EQ(b.x, static_cast<float>(square.x));
                EXPECT_FLOAT_EQ(b.y, static_cast<float>(square.y));
                EXPECT_FLOAT_EQ(b.side, static_cast<float>(square.side));
                EXPECT_EQ(b.text, g.text);
                EXPECT_EQ(b.form, g.form);
                EXPECT_EQ(b.hanging, g.hanging);
                EXPECT_EQ(b.line, g.line);
                EXPECT_EQ(b.cell, g.cell);
                const bool hangsbeside = i + 1 < boxes.size() && page.groups[i + 1].hanging &&
                                         page.groups[i + 1].line == g.line;
                EXPECT_EQ(b.shared, hangsbeside && g.cell == cells) << g.text;
                shared += b.shared;
            }
            placed += boxes.size();
            const auto firstgroup =
                std::find_if(surface.ops.begin(), surface.ops.end(),
                             [](const op& o) { return o.kind == opkind::drawgroup; });
            EXPECT_TRUE(std::all_of(firstgroup, surface.ops.end(),
                                    [](const op& o) { return o.kind == opkind::drawgroup; }));
        }
        EXPECT_EQ(placed, typed.groups.size());
        EXPECT_GE(shared, 2);
    }
}

// What a set refuses, and what it counts: a roster's sets are each the document with that name.
TEST(sheetset, limitsandcounts) {
    const sheetsettings s = fixedformat(100); // 10 lines of 10 cells
    setresult made = makesheetset(s, {{"あいうえおかきく", "", ""}, {}, 0, true, 1});
    EXPECT_EQ(made.error, seterror::headingtoolong);
    EXPECT_EQ(made.limit, 7);
    EXPECT_TRUE(made.pages.empty());

    made = makesheetset(s, {{"春", "", "花"}, {"山田", "あいうえおかきくけこ", "川"}, 0, true, 1});
    EXPECT_EQ(made.error, seterror::nametoolong);
    EXPECT_EQ(made.limit, 9);
    EXPECT_EQ(made.member, 1u);

    const document doc{"春の公園", "", "花がさいた。\n12回も見た。"};
    made = makesheetset(s, {doc, {"山田 一", "川口 花子", "林"}, 2, true, 1});
    ASSERT_EQ(made.error, seterror::none);
    EXPECT_EQ(made.pages.size(), 6u);
    int lines = 0;
    int characters = 0;
    for (const char* name : {"山田 一", "川口 花子", "林"}) {
        const typesetresult typed =
            typeset({doc.heading, name, doc.body}, makesheetgeometry(s).shape());
        lines += typed.lines;
        characters += typed.characters;
    }
    EXPECT_EQ(made.lines, lines);
    EXPECT_EQ(made.characters, characters);

    // The limit counts every set's sheets; a text that fills exactly the limit is taken, one
    // character more is refused.
    made = makesheetset(s, {{}, {"山田", "川口"}, 500, true, 1});
    EXPECT_EQ(made.pages.size(), 1000u);
    made = makesheetset(s, {{}, {"山田", "川口", "林"}, 500, true, 1});
    EXPECT_EQ(made.error, seterror::toomanysheets);
    EXPECT_EQ(made.limit, 1000);
    setrequest full{prose(2 * 100 - 1), {}, 0, true, 1};
    full.sheetlimit = 2;
    EXPECT_EQ(makesheetset(s, full).pages.size(), 2u);
    full.doc = prose(2 * 100);
    EXPECT_EQ(makesheetset(s, full).error, seterror::toomanysheets);
    full.doc = prose(2'000'000);
    EXPECT_EQ(makesheetset(s, full).error, seterror::toomanysheets);

    // Nothing to write: one blank sheet, unnumbered unless asked.
    made = makesheetset(s, {});
    ASSERT_EQ(made.pages.size(), 1u);
    EXPECT_EQ(made.pages[0], (sheetpage{s, {}, 0}));
}

// Every form keeps its characters in its own cell: the centre of each run inside the cell, the
// marks in the upper right, a hanging mark below the group it hangs beside and still inside
// the cell, the brackets turned.
TEST(glyphplacement, eachforminitscell) {
    struct formcase {
        const char* text;
        groupform form;
        std::vector<std::string> runs;
        bool turned;
    };
    const formcase cases[] = {
        {"字", groupform::upright, {"字"}, false},
        {"「", groupform::rotated, {"「"}, true},
        {"ー", groupform::rotated, {"ー"}, true},
        {"。", groupform::corner, {"。"}, false},
        {"ょ", groupform::smallkana, {"ょ"}, false},
        {"12", groupform::sidebyside, {"12"}, false},
        {"。」", groupform::closingpair, {"。", "」"}, false},
    };
    const double a = 10;
    for (const formcase& c : cases) {
        for (const bool hanging : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (hanging ? " hanging" : ""));
            const groupbox box{30, 40, static_cast<float>(a), c.text, c.form, hanging, false,
                               3,  10};
            const glyphruns runs = placeglyphs(box);
            ASSERT_EQ(runs.count, c.runs.size());
            for (std::size_t i = 0; i < runs.count; ++i) {
                const glyphrun& run = runs.runs[i];
                EXPECT_EQ(run.text, c.runs[i]);
                EXPECT_EQ(run.turned, c.turned || i == 1);
                EXPECT_GT(run.x, 30);
                EXPECT_LT(run.x, 30 + a);
                EXPECT_GT(run.y, 40);
                EXPECT_LT(run.y, 40 + a);
                EXPECT_LE(run.size, 0.75 * a);
                EXPECT_LE(run.width, run.size);
                if (hanging) {
                    EXPECT_GT(run.y, 40 + a / 2) << "in the lower part of the cell";
                }
            }
            if (c.form == groupform::corner || c.form == groupform::closingpair) {
                EXPECT_GT(runs.runs[0].x, 30 + a / 2 + (hanging ? a / 4 : 0));
                EXPECT_LT(runs.runs[0].y, 40 + (hanging ? a : a / 2));
            }
        }
    }
    // The group a mark hangs beside moves up out of its way.
    groupbox beside{0, 0, 10, "た", groupform::upright, false, false, 1, 20};
    const glyphrun alone = placeglyphs(beside).runs[0];
    beside.shared = true;
    const glyphrun top = placeglyphs(beside).runs[0];
    const glyphrun below =
        placeglyphs({0, 0, 10, "。", groupform::corner, true, false, 1, 20}).runs[0];
    EXPECT_LT(top.y, alone.y);
    EXPECT_LT(top.size, alone.size);
    EXPECT_GT(below.y, top.y + top.size / 4);
}

namespace {

// The texts of one line of a page's groups, top to bottom, "□" for a blank cell.
std::string lineof(const sheetpage& page, int line, int cells) {
    std::vector<std::string> column(static_cast<std::size_t>(cells), "□");
    for (const placedgroup& g : page.groups) {
        if (g.line == line) {
            column[static_cast<std::size_t>(g.cell - 1)] = g.text;
        }
    }
    std::string out;
    for (const std::string& cell : column) {
        out += cell;
    }
    return out;
}

} // namespace

// The class stands before the name on every set's name line, one blank cell between, the name
// ending one cell above the foot; a roster's names take the typed name's place and the class
// stays. Every page knows whose set it belongs to.
TEST(sheetset, classbeforeeveryname) {
    const sheetsettings s = fixedformat(100); // lines of 10 cells
    setrequest request{{"春", "林", "花"}, {"山田", "川口　一"}, 2, false, 1};
    request.classname = "三年二組";
    const setresult made = makesheetset(s, request);
    ASSERT_EQ(made.error, seterror::none);
    ASSERT_EQ(made.pages.size(), 4u);
    EXPECT_EQ(lineof(made.pages[0], 2, 10), "□□三年二組□山田□");
    EXPECT_EQ(lineof(made.pages[2], 2, 10), "三年二組□川口□一□");
    std::vector<std::size_t> pupils;
    for (const sheetpage& page : made.pages) {
        pupils.push_back(page.pupil);
    }
    EXPECT_EQ(pupils, (std::vector<std::size_t>{0, 0, 1, 1}));

    // Without a roster: the typed name after the class, or either alone.
    const std::tuple<std::string, std::string, std::string> single[] = {
        {"三年二組", "林", "□□□三年二組□林□"},
        {"三年二組", "", "□□□□□三年二組□"},
        {"", "林", "□□□□□□□□林□"},
    };
    for (const auto& [classname, name, line] : single) {
        setrequest one{{"春", name, ""}, {}, 0, false, 1};
        one.classname = classname;
        EXPECT_EQ(lineof(makesheetset(s, one).pages[0], 2, 10), line) << classname << name;
    }
    EXPECT_EQ(nameline("三年二組", "山田　花子"), "三年二組\u3000山田　花子");

    // The class counts toward the name's limit: nine cells on a line of ten.
    request.roster = {"山田", "川口　大地"};
    const setresult toolong = makesheetset(s, request);
    EXPECT_EQ(toolong.error, seterror::nametoolong);
    EXPECT_EQ(toolong.member, 1u);
    EXPECT_EQ(toolong.limit, 9);
}
