// A composition written into the cells.

#include "render/typeset.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace masuwaku;

namespace {

// The result line by line: "sheet.line cell:group ...", with "^" after a hanging group.
std::vector<std::string> layout(const typesetresult& r) {
    std::vector<std::string> out;
    int sheet = 0;
    int line = 0;
    for (const placedgroup& g : r.groups) {
        if (g.sheet != sheet || g.line != line) {
            sheet = g.sheet;
            line = g.line;
            out.push_back(std::to_string(sheet) + "." + std::to_string(line));
        }
        out.back() += " " + std::to_string(g.cell) + ":" + g.text + (g.hanging ? "^" : "");
    }
    return out;
}

struct layoutcase {
    const char* label;
    gridshape shape; // lines, cells
    document doc;
    std::vector<std::string> expected;
};

void expectlayouts(const std::vector<layoutcase>& cases) {
    for (const layoutcase& c : cases) {
        const typesetresult r = typeset(c.doc, c.shape);
        EXPECT_EQ(r.error, typeseterror::none) << c.label;
        EXPECT_EQ(layout(r), c.expected) << c.label;
    }
}

document body(std::string text) {
    return {"", "", std::move(text)};
}

} // namespace

TEST(typeset, workedexamples) {
    expectlayouts({
        {"heading, name and body",
         {20, 20},
         {"春", "田中 一", "花がさいた。"},
         {"1.1 4:春", "1.2 16:田 17:中 19:一", "1.3 2:花 3:が 4:さ 5:い 6:た 7:。"}},
        {"a full stop at the top of a line hangs",
         {20, 20},
         body("あいうえおかきくけこさしすせそたちつて。とな"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く 10:け 11:こ 12:さ 13:し 14:す 15:せ "
          "16:そ 17:た 18:ち 19:つ 20:て 20:。^",
          "1.2 1:と 2:な"}},
        {"an opening bracket in the last cell moves on",
         {20, 20},
         body("あいうえおかきくけこさしすせそたちつ「て」と"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く 10:け 11:こ 12:さ 13:し 14:す 15:せ "
          "16:そ 17:た 18:ち 19:つ",
          "1.2 1:「 2:て 3:」 4:と"}},
        {"brackets, an empty line, digits",
         {10, 10},
         body("「はい。」\n\n\u3000とこたえた。2024年の3月12日"),
         {"1.1 1:「 2:は 3:い 4:。」", "1.3 2:と 3:こ 4:た 5:え 6:た 7:。 8:2 9:0 10:2",
          "1.4 1:4 2:年 3:の 4:3 5:月 6:12 7:日"}},
    });
}

// Rule: the heading stands on line 1 from cell 4, as one line.
TEST(typeset, heading) {
    expectlayouts({
        {"one character", {10, 10}, {"春", "", ""}, {"1.1 4:春"}},
        {"R - 3 characters fill the line",
         {10, 10},
         {"あいうえおかき", "", ""},
         {"1.1 4:あ 5:い 6:う 7:え 8:お 9:か 10:き"}},
        {"ends trimmed, an inner run of spaces one blank cell",
         {10, 10},
         {"\u3000 読書\u3000 \t感想 ", "", ""},
         {"1.1 4:読 5:書 7:感 8:想"}},
        {"two digits share a cell", {10, 10}, {"12月の本", "", ""}, {"1.1 4:12 5:月 6:の 7:本"}},
        {"no breaking rules: a bracket may end the line",
         {10, 10},
         {"あいうえおか「", "", ""},
         {"1.1 4:あ 5:い 6:う 7:え 8:お 9:か 10:「"}},
        {"only spaces is no heading", {10, 10}, {"\u3000 ", "", "あ"}, {"1.1 2:あ"}},
    });
}

// Rule: the name stands on the next line and ends one cell above the foot.
TEST(typeset, name) {
    expectlayouts({
        {"family and given name", {10, 10}, {"", "田中 一", ""}, {"1.1 6:田 7:中 9:一"}},
        {"with the class",
         {20, 20},
         {"", "三年二組 山田 花子", ""},
         {"1.1 10:三 11:年 12:二 13:組 15:山 16:田 18:花 19:子"}},
        {"a run of spaces is one blank cell",
         {10, 10},
         {"", " 山田\u3000 \u3000花子\u3000", ""},
         {"1.1 5:山 6:田 8:花 9:子"}},
        {"a line end counts as a space",
         {10, 10},
         {"", "山田\r\n花子", ""},
         {"1.1 5:山 6:田 8:花 9:子"}},
        {"R - 1 characters start at the top",
         {10, 10},
         {"", "あいうえおかきくけ", ""},
         {"1.1 1:あ 2:い 3:う 4:え 5:お 6:か 7:き 8:く 9:け"}},
        {"no breaking rules: a closing bracket may start the line",
         {10, 10},
         {"", "」あいうえおかきく", ""},
         {"1.1 1:」 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く"}},
    });
}

// Rule: the body starts on the line after the heading and the name.
TEST(typeset, bodystart) {
    expectlayouts({
        {"both", {5, 5}, {"春", "山", "あ"}, {"1.1 4:春", "1.2 4:山", "1.3 2:あ"}},
        {"heading only", {5, 5}, {"春", "", "あ"}, {"1.1 4:春", "1.2 2:あ"}},
        {"name only", {5, 5}, {"", "山", "あ"}, {"1.1 4:山", "1.2 2:あ"}},
        {"neither", {5, 5}, {"", "", "あ"}, {"1.1 2:あ"}},
    });
}

// Rule: every paragraph starts a line, indented one cell unless it opens with 「 『 （.
TEST(typeset, paragraphs) {
    expectlayouts({
        {"two paragraphs", {5, 5}, body("あ\nい"), {"1.1 2:あ", "1.2 2:い"}},
        {"opening brackets",
         {5, 5},
         body("「あ」\n『い』\n（う）\n〔え〕"),
         {"1.1 1:「 2:あ 3:」", "1.2 1:『 2:い 3:』", "1.3 1:（ 2:う 3:）", "1.4 2:〔 3:え 4:〕"}},
        {"leading spaces dropped", {5, 5}, body("\u3000 \tあ"), {"1.1 2:あ"}},
        {"an empty line leaves a line empty", {5, 5}, body("あ\n\nい"), {"1.1 2:あ", "1.3 2:い"}},
        {"so does an empty first line", {5, 5}, body("\nあ"), {"1.2 2:あ"}},
        {"a line of spaces is empty", {5, 5}, body("あ\n\u3000 \nい"), {"1.1 2:あ", "1.3 2:い"}},
        {"every line end",
         {5, 5},
         body("あ\r\nい\rう\nえ"),
         {"1.1 2:あ", "1.2 2:い", "1.3 2:う", "1.4 2:え"}},
        {"trailing spaces make no line of their own",
         {5, 5},
         body("あいう\u3000 \nえ"),
         {"1.1 2:あ 3:い 4:う", "1.2 2:え"}},
    });
}

// Rule: what makes a cell group, and what a character is.
TEST(typeset, cellgroups) {
    expectlayouts({
        {"。」 is one group", {10, 10}, body("はい。」"), {"1.1 2:は 3:い 4:。」"}},
        {"、』 is one group", {10, 10}, body("あ、』"), {"1.1 2:あ 3:、』"}},
        {"。 then 」 only when next to each other",
         {10, 10},
         body("あ。\u3000」。。」"),
         {"1.1 2:あ 3:。 5:」 6:。 7:。」"}},
        {"」。 is two groups", {10, 10}, body("」。"), {"1.1 2:」 3:。"}},
        {"two digits share a cell", {10, 10}, body("12日"), {"1.1 2:12 3:日"}},
        {"one digit", {10, 10}, body("1日"), {"1.1 2:1 3:日"}},
        {"three digits", {10, 10}, body("123"), {"1.1 2:1 3:2 4:3"}},
        {"two digits between letters", {10, 10}, body("a12b"), {"1.1 2:a 3:12 4:b"}},
        {"full-width digits are characters", {10, 10}, body("１２"), {"1.1 2:１ 3:２"}},
        {"a space parts digits", {10, 10}, body("1 23 4"), {"1.1 2:1 4:23 6:4"}},
        {"a keycap is no digit", {10, 10}, body("1\u20E312"), {"1.1 2:1\u20E3 3:12"}},
        {"every space is a blank cell",
         {10, 10},
         body("あ\u3000い  う\tえ"),
         {"1.1 2:あ 4:い 7:う 9:え"}},
        {"a plane-2 kanji", {10, 10}, body("𠮷野家"), {"1.1 2:𠮷 3:野 4:家"}},
        {"a voiced mark", {10, 10}, body("か\u3099き\u309A"), {"1.1 2:か\u3099 3:き\u309A"}},
        {"combining accents",
         {10, 10},
         body("e\u0300\u036Fx\u20DD\u20FF"),
         {"1.1 2:e\u0300\u036F 3:x\u20DD\u20FF"}},
        {"variation selectors",
         {10, 10},
         body("葛\U000E0100\U000E01EF辻\uFE0F"),
         {"1.1 2:葛\U000E0100\U000E01EF 3:辻\uFE0F"}},
        {"an emoji modifier", {10, 10}, body("👍\U0001F3FFあ"), {"1.1 2:👍\U0001F3FF 3:あ"}},
        {"joined emoji", {10, 10}, body("👩\u200D👩\u200D👧あ"), {"1.1 2:👩\u200D👩\u200D👧 3:あ"}},
        {"a joiner before a space keeps the space",
         {10, 10},
         body("あ\u200D\u3000い"),
         {"1.1 2:あ\u200D 4:い"}},
        {"a mark with nothing before it", {10, 10}, body("\u3099あ"), {"1.1 2:\u3099 3:あ"}},
        {"bad bytes, each one character",
         {10, 10},
         body("あ\xFFい\xE3\x81"),
         {"1.1 2:あ 3:\uFFFD 4:い 5:\uFFFD 6:\uFFFD"}},
        {"controls and noncharacters dropped",
         {10, 10},
         body("あ\x01\x7F\u0085\uFFFEい\uFFFF"),
         {"1.1 2:あ 3:い"}},
    });
}

// Rule: groups fill the lines top down, line after line, sheet after sheet.
TEST(typeset, flow) {
    expectlayouts({
        {"onto the next line and sheet",
         {2, 3},
         body("あいうえおかき"),
         {"1.1 2:あ 3:い", "1.2 1:う 2:え 3:お", "2.1 1:か 2:き"}},
        {"a paragraph ending exactly at the foot",
         {3, 4},
         body("あいう\nえ"),
         {"1.1 2:あ 3:い 4:う", "1.2 2:え"}},
        {"a paragraph ending exactly at the end of the sheet",
         {2, 4},
         body("あいうえおかき\nく"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:え 2:お 3:か 4:き", "2.1 2:く"}},
        {"and an empty line after it",
         {2, 4},
         body("あいうえおかき\n\nく"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:え 2:お 3:か 4:き", "2.2 2:く"}},
        {"a blank wraps like a character",
         {3, 4},
         body("あいう\u3000え"),
         {"1.1 2:あ 3:い 4:う", "1.2 2:え"}},
    });
}

// Rule: no closing mark at the top of a line; it shares the last cell of the line before.
TEST(typeset, hanging) {
    for (const char* mark : {"、", "。", "，", "．", "」", "』", "）", "〕", "】", "〉", "》"}) {
        const typesetresult r = typeset(body(std::string("あいう") + mark + "え"), {3, 4});
        EXPECT_EQ(layout(r), (std::vector<std::string>{
                                 std::string("1.1 2:あ 3:い 4:う 4:") + mark + "^", "1.2 1:え"}))
            << mark;
    }
    expectlayouts({
        {"。」 hangs as one group",
         {3, 4},
         body("あいう。」え"),
         {"1.1 2:あ 3:い 4:う 4:。」^", "1.2 1:え"}},
        {"only one group hangs on a line",
         {3, 4},
         body("あいう。。え"),
         {"1.1 2:あ 3:い 4:う 4:。^", "1.2 1:。 2:え"}},
        {"nor after a bracket",
         {3, 4},
         body("あいう」、え"),
         {"1.1 2:あ 3:い 4:う 4:」^", "1.2 1:、 2:え"}},
        {"other marks take the top cell",
         {3, 4},
         body("あいうーっ…"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:ー 2:っ 3:…"}},
        {"onto the last line of the sheet before",
         {1, 4},
         body("あいう。え"),
         {"1.1 2:あ 3:い 4:う 4:。^", "2.1 1:え"}},
        {"ending a paragraph at the end of a sheet",
         {2, 4},
         body("あいうえおかき。\nく"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:え 2:お 3:か 4:き 4:。^", "2.1 2:く"}},
        {"beside a blank cell",
         {3, 4},
         body("あい\u3000。え"),
         {"1.1 2:あ 3:い 4:。^", "1.2 1:え"}},
        {"a bracket that opened higher up", {3, 4}, body("あ「い」"), {"1.1 2:あ 3:「 4:い 4:」^"}},
    });
}

// Rule: no opening bracket at the foot of a line; it starts the next one.
TEST(typeset, openingbrackets) {
    for (const char* bracket : {"「", "『", "（", "〔", "【", "〈", "《"}) {
        const typesetresult r = typeset(body(std::string("あい") + bracket + "う"), {3, 4});
        EXPECT_EQ(layout(r), (std::vector<std::string>{"1.1 2:あ 3:い",
                                                       std::string("1.2 1:") + bracket + " 2:う"}))
            << bracket;
    }
    expectlayouts({
        {"one cell higher it stays", {3, 4}, body("あ「いう"), {"1.1 2:あ 3:「 4:い", "1.2 1:う"}},
        {"two in a row", {3, 4}, body("あい「「う"), {"1.1 2:あ 3:い", "1.2 1:「 2:「 3:う"}},
        {"after a blank cell", {3, 4}, body("あ\u3000「う"), {"1.1 2:あ", "1.2 1:「 2:う"}},
        {"onto the next sheet",
         {1, 4},
         body("あい「う」"),
         {"1.1 2:あ 3:い", "2.1 1:「 2:う 3:」"}},
    });
}

// How each group is drawn.
TEST(typeset, forms) {
    struct row {
        const char* text;
        groupform form;
    };
    const row rows[] = {
        {"「", groupform::rotated},       {"』", groupform::rotated},
        {"（", groupform::rotated},       {"）", groupform::rotated},
        {"〔", groupform::rotated},       {"〕", groupform::rotated},
        {"【", groupform::rotated},       {"】", groupform::rotated},
        {"〈", groupform::rotated},       {"》", groupform::rotated},
        {"ー", groupform::rotated},       {"～", groupform::rotated},
        {"〜", groupform::rotated},       {"…", groupform::rotated},
        {"‥", groupform::rotated},        {"―", groupform::rotated},
        {"—", groupform::rotated},        {"－", groupform::rotated},
        {"、", groupform::corner},        {"。", groupform::corner},
        {"，", groupform::corner},        {"．", groupform::corner},
        {"ぁ", groupform::smallkana},     {"っ", groupform::smallkana},
        {"ゎ", groupform::smallkana},     {"ッ", groupform::smallkana},
        {"ヵ", groupform::smallkana},     {"ヶ", groupform::smallkana},
        {"ョ", groupform::smallkana},     {"12", groupform::sidebyside},
        {"。」", groupform::closingpair}, {"、』", groupform::closingpair},
        {"あ", groupform::upright},       {"つ", groupform::upright},
        {"ア", groupform::upright},       {"ｰ", groupform::upright},
        {"-", groupform::upright},        {"1", groupform::upright},
        {"(", groupform::upright},        {"？", groupform::upright},
    };
    for (const row& r : rows) {
        const typesetresult result = typeset(body(r.text), {10, 10});
        ASSERT_EQ(result.groups.size(), 1u) << r.text;
        EXPECT_EQ(result.groups[0].text, r.text);
        EXPECT_EQ(result.groups[0].form, r.form) << r.text;
    }
    // The heading and name are drawn by the same forms.
    const typesetresult r = typeset({"「春」", "っ", ""}, {10, 10});
    ASSERT_EQ(r.groups.size(), 4u);
    EXPECT_EQ(r.groups[0].form, groupform::rotated);
    EXPECT_EQ(r.groups[1].form, groupform::upright);
    EXPECT_EQ(r.groups[2].form, groupform::rotated);
    EXPECT_EQ(r.groups[3].form, groupform::smallkana);
}

TEST(typeset, counts) {
    struct row {
        const char* label;
        gridshape shape;
        document doc;
        int sheets, lines, characters;
    };
    const row rows[] = {
        {"nothing", {20, 20}, {}, 0, 0, 0},
        {"only spaces and empty lines", {20, 20}, {" ", "\u3000", "\n\u3000\n\n"}, 0, 0, 0},
        {"heading, name and body", {20, 20}, {"春", "田中 一", "花がさいた。"}, 1, 3, 10},
        {"a heading alone", {20, 20}, {"春", "", ""}, 1, 1, 1},
        {"a hanging mark shares its cell", {3, 4}, body("あいう。え"), 1, 2, 4},
        {"blank cells do not count", {3, 4}, body("あ\u3000い"), 1, 1, 2},
        {"a mark hanging beside a blank counts", {3, 4}, body("あい\u3000。"), 1, 1, 3},
        {"empty lines inside count", {5, 4}, body("あ\n\nい"), 1, 3, 2},
        {"empty lines at the end do not", {2, 4}, body("あ\n\n\n\n"), 1, 1, 1},
        {"onto a second sheet", {2, 4}, body("あいうえおかきく"), 2, 3, 8},
        {"a hang keeps the sheet", {2, 4}, body("あいうえおかき。"), 1, 2, 7},
        {"the name on a sheet of its own", {1, 20}, {"春", "山", ""}, 2, 2, 2},
    };
    for (const row& r : rows) {
        const typesetresult result = typeset(r.doc, r.shape);
        EXPECT_EQ(result.error, typeseterror::none) << r.label;
        EXPECT_EQ(std::tie(result.sheets, result.lines, result.characters),
                  std::tie(r.sheets, r.lines, r.characters))
            << r.label;
    }
}

TEST(typeset, toolong) {
    struct row {
        const char* label;
        gridshape shape;
        document doc;
        typeseterror error;
        int limit;
    };
    const row rows[] = {
        {"heading of R - 3", {10, 10}, {"あいうえおかき", "", "本文"}, typeseterror::none, 0},
        {"heading of R - 2",
         {10, 10},
         {"あいうえおかきく", "", "本文"},
         typeseterror::headingtoolong,
         7},
        {"trimmed ends do not count",
         {10, 10},
         {"\u3000あいうえおかき ", "", ""},
         typeseterror::none,
         0},
        {"two digits count once", {10, 10}, {"あいうえお12月", "", ""}, typeseterror::none, 0},
        {"name of R - 1", {10, 10}, {"", "あいうえお かきく", "本文"}, typeseterror::none, 0},
        {"name of R", {10, 10}, {"", "あいうえお かきくけ", "本文"}, typeseterror::nametoolong, 9},
        {"the heading is told first",
         {10, 10},
         {"あいうえおかきく", "あいうえおかきくけこ", ""},
         typeseterror::headingtoolong,
         7},
        {"no room for a heading", {10, 3}, {"春", "", ""}, typeseterror::headingtoolong, 0},
        {"nor for a name", {10, 1}, {"", "山", ""}, typeseterror::nametoolong, 0},
        {"a short line without them", {10, 3}, {"", "", "あ"}, typeseterror::none, 0},
    };
    for (const row& r : rows) {
        const typesetresult result = typeset(r.doc, r.shape);
        EXPECT_EQ(result.error, r.error) << r.label;
        if (r.error != typeseterror::none) {
            EXPECT_EQ(result.limit, r.limit) << r.label;
            EXPECT_TRUE(result.groups.empty()) << r.label;
            EXPECT_EQ(std::tie(result.sheets, result.lines, result.characters),
                      std::make_tuple(0, 0, 0))
                << r.label;
        } else {
            EXPECT_FALSE(result.groups.empty()) << r.label;
        }
    }
}

TEST(typeset, degenerateshapes) {
    const document doc{"", "", "「あ」。\n「「」」"};
    for (const gridshape shape :
         {gridshape{0, 0}, gridshape{0, 20}, gridshape{20, 0}, gridshape{-1, -5}}) {
        const typesetresult r = typeset(doc, shape);
        EXPECT_EQ(r.error, typeseterror::nogrid);
        EXPECT_TRUE(r.groups.empty());
        EXPECT_EQ(r.sheets, 0);
    }
    // One cell a line: brackets cannot move on, and a closing mark hangs only in its own
    // paragraph.
    expectlayouts({
        {"one cell a line",
         {2, 1},
         body("「あ」。\n」"),
         {"1.1 1:「", "1.2 1:あ 1:」^", "2.1 1:。", "2.2 1:」"}},
        {"two cells a line", {20, 2}, body("「「「あ"), {"1.1 1:「", "1.2 1:「", "1.3 1:「 2:あ"}},
    });
}

// Whatever the text, no cell holds two groups but a hanging one, no closing mark starts a
// line unless one already hangs there, no opening bracket stands at the foot, and every
// visible character comes out once, in order.
TEST(typeset, invariantsonmixedtext) {
    const std::vector<std::string> pieces{
        "あ", "漢", "っ", "ー", "、", "。", "，",     "」", "』", "）", "】",       "「", "『",
        "（", "【", "《", "1",  "2",  " ",  "\u3000", "\n", "\n", "𠮷", "か\u3099", "A"};
    std::mt19937 rng(20240312);
    for (const gridshape shape :
         {gridshape{20, 20}, gridshape{3, 4}, gridshape{1, 5}, gridshape{4, 2}, gridshape{2, 1}}) {
        for (int round = 0; round < 20; ++round) {
            std::string text;
            std::string visible;
            for (int i = 0; i < 300; ++i) {
                const std::string& p = pieces[rng() % pieces.size()];
                text += p;
                if (p != " " && p != "\u3000" && p != "\n") {
                    visible += p;
                }
            }
            SCOPED_TRACE(text);
            const typesetresult r = typeset(body(text), shape);
            ASSERT_EQ(r.error, typeseterror::none);
            std::string out;
            std::set<std::tuple<int, int, int>> cells;
            const placedgroup* before = nullptr;
            for (const placedgroup& g : r.groups) {
                out += g.text;
                ASSERT_GE(g.cell, 1);
                ASSERT_LE(g.cell, shape.cells);
                ASSERT_GE(g.line, 1);
                ASSERT_LE(g.line, shape.lines);
                const auto at = std::make_tuple(g.sheet, g.line, g.cell);
                if (g.hanging) {
                    ASSERT_NE(before, nullptr);
                    if (before->hanging) {
                        EXPECT_LT(std::make_tuple(before->sheet, before->line),
                                  std::make_tuple(g.sheet, g.line))
                            << "two groups hang on one line";
                    }
                    EXPECT_EQ(g.cell, shape.cells);
                    // Beside the group before it, or beside a blank cell after it.
                    EXPECT_LE(std::make_tuple(before->sheet, before->line, before->cell), at);
                } else {
                    EXPECT_TRUE(cells.insert(at).second) << "two groups in one cell";
                    if (before != nullptr) {
                        EXPECT_LT(std::make_tuple(before->sheet, before->line, before->cell), at);
                    }
                }
                cells.insert(at);
                const bool closing = g.text.starts_with("、") || g.text.starts_with("。") ||
                                     g.text.starts_with("，") || g.text.starts_with("」") ||
                                     g.text.starts_with("』") || g.text.starts_with("）") ||
                                     g.text.starts_with("】");
                if (closing && g.cell == 1 && !g.hanging && shape.cells > 1) {
                    ASSERT_NE(before, nullptr);
                    EXPECT_TRUE(before->hanging) << "a closing mark starts a line";
                }
                const bool opening = g.text == "「" || g.text == "『" || g.text == "（" ||
                                     g.text == "【" || g.text == "《";
                if (shape.cells > 1) {
                    EXPECT_FALSE(opening && g.cell == shape.cells) << "a bracket at the foot";
                }
                before = &g;
            }
            EXPECT_EQ(out, visible);
            EXPECT_EQ(r.characters, static_cast<int>(cells.size()));
            if (before != nullptr) {
                EXPECT_EQ(r.lines, (before->sheet - 1) * shape.lines + before->line);
                EXPECT_EQ(r.sheets, before->sheet);
            }
        }
    }
}
