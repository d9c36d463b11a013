// Readings (ruby): the markup read out of a text, the base typeset as if it were not there and
// kept whole on its line, and the reading drawn in the strip beside the base.

#include "document/sheetset.h"
#include "recordingsurface.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "typeset/ruby.h"
#include "typeset/typeset.h"
#include "typesetlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// The spans as "base:reading", their bases cut from the plain text.
std::vector<std::string> spansof(const rubytext& t) {
    std::vector<std::string> out;
    for (const rubyspan& s : t.spans) {
        out.push_back(t.plain.substr(s.begin, s.end - s.begin) + ":" + s.reading);
    }
    return out;
}

// "sheet.line cells reading", one a reading.
std::vector<std::string> readingsof(const std::vector<placedruby>& readings) {
    std::vector<std::string> out;
    for (const placedruby& r : readings) {
        out.push_back(std::to_string(r.sheet) + "." + std::to_string(r.line) + " " +
                      std::to_string(r.first) + "-" + std::to_string(r.last) + " " + r.reading);
    }
    return out;
}

} // namespace

TEST(ruby, markup) {
    struct markupcase {
        const char* text;
        const char* plain;
        std::vector<std::string> spans;
    };
    const markupcase cases[] = {
        {"｜漢字《かんじ》です", "漢字です", {"漢字:かんじ"}},
        // Without ｜ the base is the run of kanji just before 《, not the kana before it.
        {"今日は晴天《せいてん》だ", "今日は晴天だ", {"晴天:せいてん"}},
        {"人々《ひとびと》と〇《まる》", "人々と〇", {"人々:ひとびと", "〇:まる"}},
        {"｜春の海《はるのうみ》", "春の海", {"春の海:はるのうみ"}},
        // A reading ends a base: the next kanji starts a run of its own.
        {"漢《かん》字《じ》", "漢字", {"漢:かん", "字:じ"}},
        // ｜《 is a 《 of the text; its 》 is then an ordinary character too.
        {"｜《本》を読む", "《本》を読む", {}},
        {"題｜《本》", "題《本》", {}},
        // A 《 with nothing to stand over is written as it stands.
        {"あ《い》", "あ《い》", {}},
        // A ｜ that no 《 follows on its line, or one a later ｜ replaces, is a character.
        {"｜あいう\n漢字", "｜あいう\n漢字", {}},
        {"Ａ｜ｘ｜漢字《かんじ》", "Ａ｜ｘ漢字", {"漢字:かんじ"}},
        {"｜あ\n字《じ》", "｜あ\n字", {"字:じ"}},
        // A variation selector belongs to the kanji before it.
        {"葛\U000E0100城《かつらぎ》", "葛\U000E0100城", {"葛\U000E0100城:かつらぎ"}},
        // Ten characters are the most a base holds.
        {"｜一二三四五六七八九十《かず》", "一二三四五六七八九十", {"一二三四五六七八九十:かず"}},
        {"", "", {}},
    };
    for (const markupcase& c : cases) {
        const rubytext t = parseruby(c.text);
        EXPECT_EQ(t.error, rubyerror::none) << c.text;
        EXPECT_EQ(t.plain, c.plain) << c.text;
        EXPECT_EQ(spansof(t), c.spans) << c.text;
    }
}

TEST(ruby, markuperrors) {
    struct errorcase {
        const char* text;
        rubyerror error;
        int line;
    };
    const errorcase cases[] = {
        {"漢字《かんじ", rubyerror::unclosed, 1},
        {"一行目\n二行目\n漢字《かんじ", rubyerror::unclosed, 3},
        // A reading does not run over a line end.
        {"漢字《かん\nじ》", rubyerror::unclosed, 1},
        {"はい\n漢字《》", rubyerror::emptyreading, 2},
        {"｜漢字《》", rubyerror::emptyreading, 1},
        {"\n\n｜一二三四五六七八九十壱《かず》", rubyerror::longbase, 3},
        {"一二三四五六七八九十壱《かず》", rubyerror::longbase, 1},
    };
    for (const errorcase& c : cases) {
        const rubytext t = parseruby(c.text);
        EXPECT_EQ(t.error, c.error) << c.text;
        EXPECT_EQ(t.line, c.line) << c.text;
        EXPECT_TRUE(t.plain.empty() && t.spans.empty()) << c.text;
    }
}

// Markup changes neither where the text stands nor what is counted, as long as no base meets
// a line end.
TEST(ruby, basetypesetasplaintext) {
    struct samecase {
        document marked;
        document plain;
        std::vector<std::string> readings;
    };
    const gridshape shape{20, 20};
    const samecase cases[] = {
        {{"", "", "今日は晴天《せいてん》です。"},
         {"", "", "今日は晴天です。"},
         {"1.1 5-6 せいてん"}},
        {{"｜春《はる》", "田中《たなか》 一",
          "｜春の海《はるのうみ》は、\nひねもす｜のたり《ゆったり》。"},
         {"春", "田中 一", "春の海は、\nひねもすのたり。"},
         {"1.1 4-4 はる", "1.2 16-17 たなか", "1.3 2-4 はるのうみ", "1.4 6-8 ゆったり"}},
        {{"", "", "｜《本》と「本《ほん》」"}, {"", "", "《本》と「本」"}, {"1.1 7-7 ほん"}},
    };
    for (const samecase& c : cases) {
        const typesetresult marked = typeset(c.marked, shape);
        const typesetresult plain = typeset(c.plain, shape);
        ASSERT_EQ(marked.error, typeseterror::none) << c.marked.body;
        EXPECT_EQ(marked.groups, plain.groups) << c.marked.body;
        EXPECT_EQ(marked.characters, plain.characters) << c.marked.body;
        EXPECT_EQ(marked.lines, plain.lines) << c.marked.body;
        EXPECT_EQ(readingsof(marked.readings), c.readings) << c.marked.body;
        EXPECT_TRUE(plain.readings.empty());
    }
}

// Words chosen for a reading take in the whole markup they touch, and their base is what stands
// in the cells: written back with a new reading, the line's cells stay as they were and the
// chosen words carry that reading alone.
TEST(ruby, choosingwordsforareading) {
    struct choicecase {
        const char* line;
        const char* chosen; // its first place in the line
        const char* taken;
        const char* base;
    };
    const choicecase cases[] = {
        {"今日は晴天です。", "晴天", "晴天", "晴天"},
        // Chosen again, inside the markup, over part of it, or over the whole of it.
        {"今日は｜晴天《せいてん》です。", "晴天", "｜晴天《せいてん》", "晴天"},
        {"今日は｜晴天《せいてん》です。", "天《せ", "｜晴天《せいてん》", "晴天"},
        {"今日は｜晴天《せいてん》です。", "｜晴天《せいてん》", "｜晴天《せいてん》", "晴天"},
        {"今日は｜晴天《せいてん》です。", "》", "｜晴天《せいてん》", "晴天"},
        // A base without ｜ is the run of kanji before 《: touching it takes the run.
        {"今日は晴天《せいてん》です。", "は晴", "は晴天《せいてん》", "は晴天"},
        {"漢《かん》字《じ》", "漢《かん》字", "漢《かん》字《じ》", "漢字"},
        {"｜一二三四五六七八九十《かず》", "五", "｜一二三四五六七八九十《かず》",
         "一二三四五六七八九十"},
        // A 《 of the text keeps the ｜ that makes it one.
        {"｜《本》を読む", "《本》", "｜《本》", "《本》"},
        // Beside markup, not in it.
        {"｜春《はる》の海", "の海", "の海", "の海"},
        {"今日は晴天です。", "", "", ""},
    };
    for (const choicecase& c : cases) {
        const std::string line = c.line;
        const std::size_t at = line.find(c.chosen);
        ASSERT_NE(at, std::string::npos) << c.line;
        const rubychoice choice = chooserubybase(line, at, at + std::string(c.chosen).size());
        EXPECT_EQ(line.substr(choice.begin, choice.end - choice.begin), c.taken)
            << c.line << " / " << c.chosen;
        EXPECT_EQ(choice.base, c.base) << c.line << " / " << c.chosen;
        if (choice.base.empty()) {
            continue;
        }
        std::string written = line;
        written.replace(choice.begin, choice.end - choice.begin, rubymarkup(choice.base, "よみ"));
        const rubytext before = parseruby(line);
        const rubytext after = parseruby(written);
        EXPECT_EQ(after.error, rubyerror::none) << written;
        EXPECT_EQ(after.plain, before.plain) << written;
        const std::vector<std::string> spans = spansof(after);
        EXPECT_EQ(std::count(spans.begin(), spans.end(), std::string(c.base) + ":よみ"), 1)
            << written;
    }

    // Markup that cannot be read: the chosen text as typed.
    const std::string open = "晴天です。漢字《かんじ";
    const std::size_t at = open.find("字《か");
    EXPECT_EQ(chooserubybase(open, at, at + std::string("字《か").size()),
              (rubychoice{at, at + std::string("字《か").size(), "字《か"}));
}

// A base never stands on two lines: it goes whole to the next one, with an opening bracket
// before it, and a closing mark that takes the line's last character down takes the base.
TEST(ruby, basekeptwhole) {
    struct wholecase {
        const char* label;
        gridshape shape;
        const char* body;
        std::vector<std::string> groups;
        std::vector<std::string> readings;
    };
    const wholecase cases[] = {
        {"the foot stays empty",
         {10, 10},
         "あいうえおかきく漢字《かんじ》だ",
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く", "1.2 1:漢 2:字 3:だ"},
         {"1.2 1-2 かんじ"}},
        {"a base that fits stays",
         {10, 10},
         "あいうえおかき漢字《かんじ》だ",
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:漢 10:字", "1.2 1:だ"},
         {"1.1 9-10 かんじ"}},
        {"the bracket goes down with it",
         {10, 10},
         "あいうえおかき「漢字《かんじ》」",
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き", "1.2 1:「 2:漢 3:字 4:」"},
         {"1.2 2-3 かんじ"}},
        {"a hanging mark leaves it",
         {10, 10},
         "あいうえおかき漢字《かんじ》。",
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:漢 10:字 10:。^"},
         {"1.1 9-10 かんじ"}},
        {"a second closing mark takes the whole base down",
         {10, 10},
         "あいうえおかき漢字《かんじ》』」",
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き", "1.2 1:漢 2:字 3:』 4:」"},
         {"1.2 1-2 かんじ"}},
        {"onto the next sheet",
         {1, 5},
         "あいう｜春の海《はるのうみ》",
         {"1.1 2:あ 3:い 4:う", "2.1 1:春 2:の 3:海"},
         {"2.1 1-3 はるのうみ"}},
        {"at a paragraph's start it moves whole",
         {10, 10},
         "｜一二三四五六七八九十《じゅう》。",
         {"1.2 1:一 2:二 3:三 4:四 5:五 6:六 7:七 8:八 9:九 10:十 10:。^"},
         {"1.2 1-10 じゅう"}},
        {"a base that fits after the indent stays",
         {10, 10},
         "｜一二三四五六七八九《く》。",
         {"1.1 2:一 3:二 4:三 5:四 6:五 7:六 8:七 9:八 10:九 10:。^"},
         {"1.1 2-10 く"}},
        {"longer than a line, it is shared out",
         {5, 3},
         "漢字漢字《かんじかんじ》",
         {"1.1 2:漢 3:字", "1.2 1:漢 2:字"},
         {"1.1 2-3 かんじ", "1.2 1-2 かんじ"}},
    };
    for (const wholecase& c : cases) {
        const typesetresult r = typeset({"", "", c.body}, c.shape);
        ASSERT_EQ(r.error, typeseterror::none) << c.label;
        EXPECT_EQ(layout(r), c.groups) << c.label;
        EXPECT_EQ(readingsof(r.readings), c.readings) << c.label;
    }
}

TEST(ruby, typeseterrorsnamethefield) {
    struct fieldcase {
        document doc;
        rubyproblem problem;
    };
    const fieldcase cases[] = {
        {{"春《", "", ""}, {rubyerror::unclosed, rubyfield::heading, 1}},
        {{"", "田中《》", ""}, {rubyerror::emptyreading, rubyfield::name, 1}},
        {{"", "", "一\n二\n三《さん"}, {rubyerror::unclosed, rubyfield::body, 3}},
    };
    for (const fieldcase& c : cases) {
        const typesetresult r = typeset(c.doc, {20, 20});
        EXPECT_EQ(r.error, typeseterror::ruby);
        EXPECT_EQ(r.ruby, c.problem);
        EXPECT_TRUE(r.groups.empty());
    }
    // A roster's pupil is named by the place in the roster.
    setrequest request;
    request.doc = {"", "", "はい"};
    request.roster = {"山田《やまだ》", "木村《"};
    const setresult made = makesheetset(sheetsettings{}, request);
    EXPECT_EQ(made.error, seterror::ruby);
    EXPECT_EQ(made.member, 1U);
    EXPECT_EQ(made.ruby, (rubyproblem{rubyerror::unclosed, rubyfield::name, 1}));
    EXPECT_TRUE(made.pages.empty());
}

// The reading in its strip: centred on the base, its size, the squeeze, the forms.
TEST(ruby, readinginthestrip) {
    struct stripcase {
        const char* label;
        writingdirection direction;
        int cells; // of the base, from the top or the left
        const char* reading;
        double across; // the strip's width across the line, mm
        double size;   // expected
        double pitch;  // expected, from one character's centre to the next
    };
    const double a = 10;
    const stripcase cases[] = {
        {"vertical, in 0.9 of the strip", writingdirection::vertical, 2, "かんじ", 4, 3.6, 3.6},
        {"at most half a cell", writingdirection::vertical, 1, "はる", 12, 5, 5},
        {"reaching half a cell past each end is allowed", writingdirection::vertical, 1,
         "あいうえお", 4, 3.6, 3.6},
        {"squeezed to the base and half a cell either side", writingdirection::vertical, 1,
         "あいうえおかき", 4, 3.6, 20.0 / 7},
        {"horizontal, above the row", writingdirection::horizontal, 2, "かんじ", 4, 3.6, 3.6},
        {"horizontal squeezed", writingdirection::horizontal, 2, "はるのうみやまかわ", 4, 3.6,
         30.0 / 9},
    };
    for (const stripcase& c : cases) {
        SCOPED_TRACE(c.label);
        const bool vertical = c.direction == writingdirection::vertical;
        // A vertical line at x = 100 from y = 31 with its strip on the right; a horizontal row
        // at y = 50 from x = 20 with its strip above.
        const cellsquare first = vertical ? cellsquare{100, 31, a} : cellsquare{20, 50, a};
        const cellsquare last = vertical ? cellsquare{100, 31 + (c.cells - 1) * a, a}
                                         : cellsquare{20 + (c.cells - 1) * a, 50, a};
        const mmrect strip = vertical ? mmrect{110, 31, c.across, 20 * a}
                                      : mmrect{20, 50 - c.across, 20 * a, c.across};
        const placedruby ruby{1, 3, 5, 4 + c.cells, c.reading};
        const rubybox box = layoutruby(ruby, first, last, strip, c.direction);
        EXPECT_EQ(box.line, 3);
        EXPECT_EQ(box.first, 5);
        EXPECT_EQ(box.last, 4 + c.cells);
        const std::vector<std::string_view> chars = rubycharacters(c.reading);
        ASSERT_EQ(box.glyphs.size(), chars.size());
        const double centre = (vertical ? first.y : first.x) + c.cells * a / 2;
        const double middle = vertical ? 110 + c.across / 2 : 50 - c.across / 2;
        const double n = static_cast<double>(chars.size());
        const double squeeze = c.pitch / c.size;
        for (std::size_t k = 0; k < chars.size(); ++k) {
            const rubyglyph& g = box.glyphs[k];
            EXPECT_EQ(g.text, chars[k]);
            EXPECT_NEAR(g.size, c.size, 1e-4);
            const double along = centre + (static_cast<double>(k) + 0.5 - n / 2) * c.pitch;
            EXPECT_NEAR(vertical ? g.y : g.x, along, 1e-4) << k;
            EXPECT_NEAR(vertical ? g.x : g.y, middle, 1e-4) << k;
            EXPECT_NEAR(vertical ? g.scaley : g.scalex, squeeze, 1e-6);
            EXPECT_EQ(vertical ? g.scalex : g.scaley, 1.0F);
            EXPECT_FALSE(g.turned);
        }
        // Never past half a cell beyond either end of the base.
        const double reach = n * c.pitch / 2;
        EXPECT_LE(reach, c.cells * a / 2 + a / 2 + 1e-9);
    }
}

// The readings of one line spread so that none reaches over another, in cells along the line,
// a character half a cell.
TEST(ruby, neighbouringreadings) {
    struct spreadcase {
        const char* label;
        int cells; // of the line
        std::vector<placedruby> line;
        std::vector<rubyreach> expected;
    };
    const spreadcase cases[] = {
        {"alone, centred on its base", 20, {{1, 1, 2, 2, "たか"}}, {{1, 2}}},
        {"half a cell past either end", 20, {{1, 1, 5, 6, "あいうえおか"}}, {{3.5, 6.5}}},
        {"squeezed to that", 20, {{1, 1, 5, 5, "あいうえおか"}}, {{3.5, 5.5}}},
        {"the later one moves on over the kana after it",
         20,
         {{1, 1, 2, 2, "こころざし"}, {1, 1, 3, 3, "たか"}},
         {{0.5, 2.5}, {2.5, 3.5}}},
        {"no room to move on: both squeezed",
         20,
         {{1, 1, 2, 2, "こころざし"}, {1, 1, 3, 3, "ふふふふ"}},
         {{0.5, 2}, {2, 3.5}}},
        {"short ones keep to their bases",
         20,
         {{1, 1, 2, 2, "き"}, {1, 1, 3, 3, "た"}},
         {{1.25, 1.75}, {2.25, 2.75}}},
        {"never past the line's ends",
         20,
         {{1, 1, 1, 1, "あいうえ"}, {1, 1, 20, 20, "あいうえ"}},
         {{0, 1.5}, {18.5, 20}}},
        {"three in a row",
         10,
         {{1, 1, 1, 1, "あいう"}, {1, 1, 2, 2, "あいう"}, {1, 1, 3, 3, "あいう"}},
         {{0, 1.25}, {1.25, 2.375}, {2.375, 3.5}}},
    };
    for (const spreadcase& c : cases) {
        const std::vector<rubyreach> got = spreadreadings(c.line, c.cells, 0.5);
        ASSERT_EQ(got.size(), c.expected.size()) << c.label;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].from, c.expected[k].from, 1e-9) << c.label << " " << k;
            EXPECT_NEAR(got[k].to, c.expected[k].to, 1e-9) << c.label << " " << k;
        }
    }

    // Drawn along its stretch: たか beside cell 3 of a line from y = 31, moved on half a cell.
    const rubyreach reach{2.5, 3.5};
    const rubybox box = layoutruby({1, 1, 3, 3, "たか"}, {100, 51, 10}, {100, 51, 10},
                                   {110, 31, 12, 200}, writingdirection::vertical, &reach);
    ASSERT_EQ(box.glyphs.size(), 2U);
    EXPECT_NEAR(box.glyphs[0].y, 58.5, 1e-4);
    EXPECT_NEAR(box.glyphs[1].y, 63.5, 1e-4);
    EXPECT_EQ(box.glyphs[0].scaley, 1.0F);

    // On the sheet, whatever the words: no two readings of a line meet.
    for (const char* body :
         {"\u3000志《こころざし》高《たか》く", "志《こころざし》高《たかたかた》",
          "一《いちいち》二《にに》三《さんさんさん》"}) {
        SCOPED_TRACE(body);
        setrequest request;
        request.doc = {"", "", body};
        const setresult made = makesheetset(sheetsettings{}, request);
        ASSERT_EQ(made.error, seterror::none);
        recordingsurface surface;
        ASSERT_TRUE(drawpage(made.pages.front(), surface));
        const std::vector<rubybox> drawn = surface.readings();
        ASSERT_GE(drawn.size(), 2U);
        for (std::size_t k = 1; k < drawn.size(); ++k) {
            const rubyglyph& end = drawn[k - 1].glyphs.back();
            const rubyglyph& start = drawn[k].glyphs.front();
            EXPECT_LE(end.y + end.size * end.scaley / 2,
                      start.y - start.size * start.scaley / 2 + 1e-3)
                << k;
        }
    }
}

// Small kana keep the reading's size and sit toward the upper right, as in the cells; ー turns.
// A horizontal row writes them upright where they stand.
TEST(ruby, smallkanaandlongvowel) {
    const cellsquare first{100, 31, 10};
    const mmrect strip{110, 31, 4, 200};
    const rubybox vertical =
        layoutruby({1, 1, 1, 2, "きょー"}, first, {100, 41, 10}, strip, writingdirection::vertical);
    ASSERT_EQ(vertical.glyphs.size(), 3U);
    const rubyglyph& ki = vertical.glyphs[0];
    const rubyglyph& yo = vertical.glyphs[1];
    const rubyglyph& bar = vertical.glyphs[2];
    EXPECT_EQ(yo.size, ki.size);
    // ょ stands in the middle place, centred on the base (y = 41): right of the others, and up.
    EXPECT_GT(yo.x, ki.x);
    EXPECT_NEAR(yo.y, 41 - 0.2 * ki.size, 1e-4);
    EXPECT_TRUE(bar.turned);
    EXPECT_FALSE(ki.turned);

    const rubybox horizontal = layoutruby({1, 1, 1, 2, "きょー"}, {20, 50, 10}, {30, 50, 10},
                                          {20, 46, 200, 4}, writingdirection::horizontal);
    ASSERT_EQ(horizontal.glyphs.size(), 3U);
    for (const rubyglyph& g : horizontal.glyphs) {
        EXPECT_FALSE(g.turned) << g.text;
        EXPECT_NEAR(g.y, 48, 1e-4) << g.text;
        EXPECT_EQ(g.size, horizontal.glyphs[0].size);
    }
}

// On a sheet: the reading is drawn after the groups, in the strip the geometry gives its line,
// and the SVG names its line and cells; a page without readings draws none.
TEST(ruby, drawnonthesheet) {
    sheetsettings settings; // the vertical 400 sheet
    setrequest request;
    request.doc = {"", "", "今日は晴天《せいてん》です。"};
    const setresult made = makesheetset(settings, request);
    ASSERT_EQ(made.error, seterror::none);
    ASSERT_EQ(made.pages.size(), 1U);
    const sheetpage& page = made.pages.front();
    ASSERT_EQ(page.readings.size(), 1U);
    EXPECT_EQ(page.readings.front(), (placedruby{1, 1, 5, 6, "せいてん"}));

    recordingsurface surface;
    ASSERT_TRUE(drawpage(page, surface));
    const std::vector<rubybox> drawn = surface.readings();
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(surface.ops.back().kind, opkind::drawruby);
    const sheetgeometry geometry = makesheetgeometry(settings);
    const mmrect strip = *geometry.strip(1);
    const cellsquare five = *geometry.cell(1, 5);
    const cellsquare six = *geometry.cell(1, 6);
    EXPECT_EQ(drawn.front(),
              layoutruby(page.readings.front(), five, six, strip, writingdirection::vertical));
    for (const rubyglyph& g : drawn.front().glyphs) {
        EXPECT_GT(g.x, strip.x);
        EXPECT_LT(g.x, strip.x + strip.width);
        EXPECT_GT(g.y, five.y);
        EXPECT_LT(g.y, six.y + six.side);
    }

    svgsurface svg(geometry.paper().widthmm, geometry.paper().heightmm, 600);
    ASSERT_TRUE(drawpage(page, svg));
    const std::string text = svg.finish();
    std::size_t found = 0;
    for (std::size_t at = text.find("<text data-ruby-line=\"1\" data-ruby-cells=\"5-6\"");
         at != std::string::npos;
         at = text.find("<text data-ruby-line=\"1\" data-ruby-cells=\"5-6\"", at + 1)) {
        ++found;
    }
    EXPECT_EQ(found, 4U);
    for (const char* kana : {">せ</text>", ">い</text>", ">て</text>", ">ん</text>"}) {
        EXPECT_NE(text.find(kana), std::string::npos) << kana;
    }

    request.doc.body = "今日は晴天です。";
    recordingsurface plain;
    ASSERT_TRUE(drawpage(makesheetset(settings, request).pages.front(), plain));
    EXPECT_TRUE(plain.readings().empty());
    // Otherwise the same operations.
    std::vector<op> withoutruby = surface.ops;
    withoutruby.pop_back();
    EXPECT_EQ(withoutruby, plain.ops);
}
