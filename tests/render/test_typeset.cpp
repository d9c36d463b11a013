// A composition written into the cells.

#include "typeset/typeset.h"
#include "typesetlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// One typesetting case; each expected string is one used line, "sheet.line" then cell:text per
// group, with ^ after a group hanging in the last cell.
struct layoutcase {
    const char* label;
    gridshape shape; // lines, cells
    document doc;
    std::vector<std::string> expected;
};

// Typesets each case with its shape, expects no error, and compares the rendered lines; the label
// tells which case failed.
void expectlayouts(const std::vector<layoutcase>& cases) {
    for (const layoutcase& c : cases) {
        const typesetresult r = typeset(c.doc, c.shape);
        EXPECT_EQ(r.error, typeseterror::none) << c.label;
        EXPECT_EQ(layout(r), c.expected) << c.label;
    }
}

// A document with no heading or name: only the body and the school rules.
document body(std::string text, schoolrules rules = {}) {
    return {"", "", std::move(text), rules};
}

// The defaults with one choice changed, as the command line reads it.
schoolrules with(const char* keyvalue) {
    schoolrules rules;
    EXPECT_EQ(parserule(keyvalue, rules).error, ruleerror::none) << keyvalue;
    return rules;
}

} // namespace

// The worked examples first, then every rule a school teaches and every choice a school makes.
TEST(typeset, rulesandchoices) {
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
        {"a second closing mark pushes the last character down",
         {10, 10},
         body("かきくけこさしすせ』」と"),
         {"1.1 2:か 3:き 4:く 5:け 6:こ 7:さ 8:し 9:す", "1.2 1:せ 2:』 3:」 4:と"}},
        {"a space never opens a continuation line",
         {10, 10},
         body("かきくけこさしすせ、\u3000そうだ"),
         {"1.1 2:か 3:き 4:く 5:け 6:こ 7:さ 8:し 9:す 10:せ 10:、^", "1.2 1:そ 2:う 3:だ"}},
        {"―― stays together",
         {10, 10},
         body("かきくけこさしす――そ"),
         {"1.1 2:か 3:き 4:く 5:け 6:こ 7:さ 8:し 9:す", "1.2 1:― 2:― 3:そ"}},
        {"a blank after ！ and ？, none before a closing mark",
         {20, 20},
         body("まって！ぼくも行く。「だれ？」"),
         {"1.1 2:ま 3:っ 4:て 5:！ 7:ぼ 8:く 9:も 10:行 11:く 12:。 13:「 14:だ 15:れ 16:？ "
          "17:」"}},
        {"full-width digits pair; 『 paragraphs are indented",
         {20, 20},
         body("『夏』は３０ページです。"),
         {"1.1 2:『 3:夏 4:』 5:は 6:３０ 7:ペ 8:ー 9:ジ 10:で 11:す 12:。"}},
        {"a name without a heading keeps line 1",
         {20, 20},
         {"", "木村 一", "はい。"},
         {"1.2 16:木 17:村 19:一", "1.3 2:は 3:い 4:。"}},
        {"the heading centred",
         {20, 20},
         {"秋", "", "はい。", with("heading-cell=centre")},
         {"1.1 10:秋", "1.2 2:は 3:い 4:。"}},

        // 1. A second closing mark never opens a line.
        {"」。",
         {5, 6},
         body("あいうえお」。か"),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:お 2:」 3:。 4:か"}},
        {"）。 after a bracket that opened higher up",
         {5, 6},
         body("あ（いうえ）。"),
         {"1.1 2:あ 3:（ 4:い 5:う", "1.2 1:え 2:） 3:。"}},
        {"。） hangs as one group, 」」 do not",
         {5, 6},
         body("あいうえお。）\nあいうえお」」"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お 6:。）^", "1.2 2:あ 3:い 4:う 5:え", "1.3 1:お 2:」 3:」"}},
        {"a mark in the last cell goes down with the character before it",
         {5, 6},
         body("あいうえ」」。"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:え 2:」 3:」 4:。"}},
        {"so does the bracket that opened it",
         {5, 6},
         body("あいう「え」。"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:「 2:え 3:」 4:。"}},
        {"―― is not split to make room",
         {5, 6},
         body("あいう――」。"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:― 2:― 3:」 4:。"}},
        {"a second mark beside a blank cell",
         {5, 6},
         body("あいうえ\u3000」。"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:え 3:」 4:。"}},

        // 2. A space never opens a continuation line.
        {"a run of spaces at the foot is dropped",
         {5, 6},
         body("あいうえお\u3000\u3000 か"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お", "1.2 1:か"}},
        {"its part in the last cell stays blank",
         {5, 6},
         body("あいうえ\u3000\u3000か"),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:か"}},
        {"nor the blank after ！ in the last cell",
         {5, 6},
         body("あいうえ！か"),
         {"1.1 2:あ 3:い 4:う 5:え 6:！", "1.2 1:か"}},

        // 3. …… and ―― stay together.
        {"…… in the middle", {5, 6}, body("あ……い"), {"1.1 2:あ 3:… 4:… 5:い"}},
        {"a single … takes the last cell",
         {5, 6},
         body("あいうえ…か"),
         {"1.1 2:あ 3:い 4:う 5:え 6:…", "1.2 1:か"}},
        {"—— and ‥‥",
         {5, 6},
         body("あいうえ——か\nあいうえ‥‥か"),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:— 2:— 3:か", "1.3 2:あ 3:い 4:う 5:え",
          "1.4 1:‥ 2:‥ 3:か"}},
        {"an opening bracket goes down with them",
         {5, 6},
         body("あいう「……」"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:「 2:… 3:… 4:」"}},
        {"three make a pair and one",
         {5, 6},
         body("あいう………"),
         {"1.1 2:あ 3:い 4:う 5:… 6:…", "1.2 1:…"}},

        // 4. One blank cell after ！ and ？.
        {"the typed space is the blank",
         {20, 20},
         body("まって！\u3000\u3000ぼく"),
         {"1.1 2:ま 3:っ 4:て 5:！ 7:ぼ 8:く"}},
        {"none between marks",
         {20, 20},
         body("えっ！？ほんと"),
         {"1.1 2:え 3:っ 4:！ 5:？ 7:ほ 8:ん 9:と"}},
        {"none at the end of a paragraph",
         {20, 20},
         body("やった！\nうん"),
         {"1.1 2:や 3:っ 4:た 5:！", "1.2 2:う 3:ん"}},
        {"one before an opening bracket",
         {20, 20},
         body("あっ！「え」"),
         {"1.1 2:あ 3:っ 4:！ 6:「 7:え 8:」"}},
        {"bang-space=no",
         {20, 20},
         body("まって！ぼく", with("bang-space=no")),
         {"1.1 2:ま 3:っ 4:て 5:！ 6:ぼ 7:く"}},
        {"a typed space before a closing mark is dropped",
         {20, 20},
         body("すごい！ 」\nだれ？\u3000\u3000』\nえっ！？ ）"),
         {"1.1 2:す 3:ご 4:い 5:！ 6:」", "1.2 2:だ 3:れ 4:？ 5:』",
          "1.3 2:え 3:っ 4:！ 5:？ 6:）"}},
        {"so it is with bang-space=no",
         {20, 20},
         body("すごい！ 」", with("bang-space=no")),
         {"1.1 2:す 3:ご 4:い 5:！ 6:」"}},

        // 5. Full-width digits group like ASCII digits.
        {"one, two and three full-width digits",
         {20, 20},
         body("１日２０日１２３日"),
         {"1.1 2:１ 3:日 4:２０ 5:日 6:１ 7:２ 8:３ 9:日"}},
        {"digits=single",
         {20, 20},
         body("12日と３０日", with("digits=single")),
         {"1.1 2:1 3:2 4:日 5:と 6:３ 7:０ 8:日"}},

        // 6. Only 「 opens a paragraph at the top of the line.
        {"other brackets are indented",
         {5, 5},
         body("「あ」\n『い』\n（う）\n〝え〟"),
         {"1.1 1:「 2:あ 3:」", "1.2 2:『 3:い 4:』", "1.3 2:（ 3:う 4:）", "1.4 2:〝 3:え 4:〟"}},

        // 7. Half-width forms are written full width.
        {"katakana, voiced marks composed",
         {20, 20},
         body("ｶﾞｯｺｳﾞﾎﾟﾝﾂﾞ､ｰｱﾞ"),
         {"1.1 2:ガ 3:ッ 4:コ 5:ヴ 6:ポ 7:ン 8:ヅ 9:、 10:ー 11:ア 12:゛"}},
        {"brackets and full stop", {20, 20}, body("｢ﾊｲ｣｡"), {"1.1 1:「 2:ハ 3:イ 4:」 5:。"}},
        {"ASCII ! and ?", {20, 20}, body("え?うん!"), {"1.1 2:え 3:？ 5:う 6:ん 7:！"}},

        // 8. More closing and opening marks.
        {"” ) ］ hang",
         {5, 6},
         body("あいうえお”か\nあいうえお)か\nあいうえお］か"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お 6:”^", "1.2 1:か", "1.3 2:あ 3:い 4:う 5:え 6:お 6:)^",
          "1.4 1:か", "1.5 2:あ 3:い 4:う 5:え 6:お 6:］^", "2.1 1:か"}},
        {"“ ( ［ never in the last cell",
         {5, 6},
         body("あいうえ“か\nあいうえ(か\nあいうえ［か"),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:“ 2:か", "1.3 2:あ 3:い 4:う 5:え", "1.4 1:( 2:か",
          "1.5 2:あ 3:い 4:う 5:え", "2.1 1:［ 2:か"}},

        {"ASCII , and . never open a line",
         {5, 6},
         body("あいうえお,.か\nHello, world."),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:お 2:, 3:. 4:か", "1.3 2:H 3:e 4:l 5:l 6:o 6:,^",
          "1.4 1:w 2:o 3:r 4:l 5:d 6:."}},

        // 12. Every closing bracket after 、 or 。 shares its cell, as 」 does.
        {"。） 。〟 。” 、】 。)",
         {20, 20},
         body("あ。）い。〟う。”え、】お。)"),
         {"1.1 2:あ 3:。） 4:い 5:。〟 6:う 7:。” 8:え 9:、】 10:お 11:。)"}},
        {"an opening bracket and a typed space go down together",
         {5, 6},
         body("あいう「\u3000か」\nあい（\u3000\u3000か）"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:「 3:か 4:」", "1.3 2:あ 3:い", "1.4 1:（ 4:か 5:）"}},
        {"a stray variation selector takes no cell",
         {20, 20},
         body("\uFE0Fあ\n \U000E0100い\nう \uFE0Eえ"),
         {"1.1 2:あ", "1.2 2:い", "1.3 2:う 4:え"}},
        {"a number with its point stays on one line",
         {5, 6},
         body("あいう3.5と\nあいうえ1,000\nあいうえお1,000\nあいう12.50"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:3 2:. 3:5 4:と", "1.3 2:あ 3:い 4:う 5:え",
          "1.4 1:1 2:, 3:0 4:0 5:0", "1.5 2:あ 3:い 4:う 5:え 6:お", "2.1 1:1 2:, 3:0 4:0 5:0",
          "2.2 2:あ 3:い 4:う", "2.3 1:12 2:. 3:50"}},
        {"a number longer than a line is cut where the line ends",
         {5, 3},
         body("1,000,000"),
         {"1.1 2:1 3:,", "1.2 1:0 2:0 3:0", "1.3 1:, 2:0 3:0", "1.4 1:0"}},
        {"a stop after a number is no point of it",
         {5, 6},
         body("あいうえ10.か"),
         {"1.1 2:あ 3:い 4:う 5:え 6:10 6:.^", "1.2 1:か"}},

        // 9. Invisible characters take no cell; U+2028 and U+2029 end a paragraph.
        {"invisible",
         {20, 20},
         body("あ\u200Bい\u00ADう\uFEFFえ\u200E\u202Aお\u2066か\u2060き\u200C"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お 7:か 8:き"}},
        {"line and paragraph separators",
         {20, 20},
         body("あ\u2028い\u2029う"),
         {"1.1 2:あ", "1.2 2:い", "1.3 2:う"}},

        // 10. One character, one cell.
        {"a flag, and a lone regional indicator", {20, 20}, body("🇯🇵🇯あ"), {"1.1 2:🇯🇵 3:🇯 4:あ"}},
        {"a diary's emoji, each in one cell",
         {20, 20},
         body("😀❤️👍🏽🇯🇵👨\u200D👩\u200D👧1️⃣あ"),
         {"1.1 2:😀 3:❤️ 4:👍🏽 5:🇯🇵 6:👨\u200D👩\u200D👧 7:1️⃣ 8:あ"}},
        {"a joined emoji with skin tones",
         {20, 20},
         body("🧑🏻\u200D🤝\u200D🧑🏿あ"),
         {"1.1 2:🧑🏻\u200D🤝\u200D🧑🏿 3:あ"}},
        {"a joiner between letters is dropped",
         {20, 20},
         body("あ\u200Dい\u200D"),
         {"1.1 2:あ 3:い"}},
        {"so is one after an emoji and before a letter",
         {20, 20},
         body("👍\u200Dあ"),
         {"1.1 2:👍 3:あ"}},

        // 13. A name without a heading keeps line 1 free.
        {"title-line=use",
         {20, 20},
         {"", "木村 一", "はい。", with("title-line=use")},
         {"1.1 16:木 17:村 19:一", "1.2 2:は 3:い 4:。"}},
        {"with a heading the name is on line 2 either way",
         {20, 20},
         {"春", "木村 一", "", with("title-line=use")},
         {"1.1 4:春", "1.2 16:木 17:村 19:一"}},

        // The choices.
        {"heading-cell=3",
         {10, 10},
         {"春の日", "", "", with("heading-cell=3")},
         {"1.1 3:春 4:の 5:日"}},
        {"heading-cell=centre, an even count",
         {10, 20},
         {"春の", "", "", with("heading-cell=centre")},
         {"1.1 10:春 11:の"}},
        {"heading-cell=centre fills the line",
         {10, 5},
         {"あいうえお", "", "", with("heading-cell=centre")},
         {"1.1 1:あ 2:い 3:う 4:え 5:お"}},
        {"line-top=allow",
         {5, 6},
         body("あいうえおーっ々・"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お", "1.2 1:ー 2:っ 3:々 4:・"}},
        {"line-top=avoid: ー",
         {5, 6},
         body("あいうえおー", with("line-top=avoid")),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:お 2:ー"}},
        {"line-top=avoid: small kana, 々 and ・",
         {5, 6},
         body("あいうえおっ\nあいうえお々\nあいうえお・", with("line-top=avoid")),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:お 2:っ", "1.3 2:あ 3:い 4:う 5:え", "1.4 1:お 2:々",
          "1.5 2:あ 3:い 4:う 5:え", "2.1 1:お 2:・"}},
        {"line-top=avoid: a hyphen",
         {5, 6},
         body("1-2-3-4-5-6", with("line-top=avoid")),
         {"1.1 2:1 3:- 4:2 5:-", "1.2 1:3 2:- 3:4 4:- 5:5 6:-", "1.3 1:6"}},
        {"line-top=allow: a hyphen may open a line",
         {5, 6},
         body("あいうえお-か"),
         {"1.1 2:あ 3:い 4:う 5:え 6:お", "1.2 1:- 2:か"}},
        {"line-top=avoid after a hanging mark",
         {5, 6},
         body("あいうえお。ー", with("line-top=avoid")),
         {"1.1 2:あ 3:い 4:う 5:え", "1.2 1:お 2:。 3:ー"}},
    });
}

// In rows a number with its point and commas pairs from its start, two characters a cell.
TEST(typeset, numbersinrows) {
    // Horizontal writing, five lines of ten cells.
    const gridshape rows{5, 10, writingdirection::horizontal};
    // Pairs count from the number's start, point and comma included: "1,000" gives 1, then 00,
    // then 0, and "12.5" gives 12, then .5.
    expectlayouts({
        {"1,000 and 3.5",
         rows,
         body("1,000円と3.5cm"),
         {"1.1 2:1, 3:00 4:0 5:円 6:と 7:3. 8:5 9:cm"}},
        {"12.5 and 2,024", rows, body("12.5と2,024"), {"1.1 2:12 3:.5 4:と 5:2, 6:02 7:4"}},
        {"a point that ends a sentence stays its own",
         rows,
         body("10. 3."),
         {"1.1 2:10 3:. 5:3 6:."}},
        {"digits=single",
         {5, 10, writingdirection::horizontal},
         body("1,000", with("digits=single")),
         {"1.1 2:1 3:, 4:0 5:0 6:0"}},
        {"kept on one line",
         {5, 6, writingdirection::horizontal},
         body("あいう1,000"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:1, 2:00 3:0"}},
    });
}

// A character of more than 16 code points keeps its first 16, and the result says so.
TEST(typeset, longcharacter) {
    // The kana か followed by a number of combining acute accents, all one character.
    const auto marked = [](int marks) {
        std::string text = "か";
        for (int i = 0; i < marks; ++i) {
            text += "\u0301";
        }
        return text;
    };
    // か and 15 marks make the 16 code points kept.
    const std::string kept = marked(15);
    // The cut applies in the body and in the heading alike; the second document has the long
    // character as its heading and き as its body.
    for (const document& doc : {body(marked(20) + "き"), document{marked(20), "", "き"}}) {
        const typesetresult r = typeset(doc, {20, 20});
        ASSERT_EQ(r.groups.size(), 2u);
        EXPECT_EQ(r.groups[0].text, kept);
        EXPECT_EQ(r.groups[1].text, "き");
        EXPECT_TRUE(r.cut);
    }
    // Exactly 16 code points is no cut.
    EXPECT_FALSE(typeset(body(marked(15)), {20, 20}).cut);
    // A million marks on one kana are still one cell.
    const typesetresult r = typeset(body(marked(1000000)), {20, 20});
    ASSERT_EQ(r.groups.size(), 1u);
    EXPECT_EQ(r.groups[0].text, kept);
    EXPECT_EQ(r.characters, 1);
    EXPECT_TRUE(r.cut);
}

// Rule: the heading stands on line 1 from cell 4, as one line.
TEST(typeset, heading) {
    // Ten cells a line: cells 4 to 10 hold 7 characters, R - 3.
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
    // On ten cells 田中 一 ends at cell 9: 一 at 9, a blank at 8, 中 at 7, 田 at 6.
    expectlayouts({
        {"family and given name", {10, 10}, {"", "田中 一", ""}, {"1.2 6:田 7:中 9:一"}},
        {"with the class",
         {20, 20},
         {"", "三年二組 山田 花子", ""},
         {"1.2 10:三 11:年 12:二 13:組 15:山 16:田 18:花 19:子"}},
        {"a run of spaces is one blank cell",
         {10, 10},
         {"", " 山田\u3000 \u3000花子\u3000", ""},
         {"1.2 5:山 6:田 8:花 9:子"}},
        {"a line end counts as a space",
         {10, 10},
         {"", "山田\r\n花子", ""},
         {"1.2 5:山 6:田 8:花 9:子"}},
        {"R - 1 characters start at the top",
         {10, 10},
         {"", "あいうえおかきくけ", ""},
         {"1.2 1:あ 2:い 3:う 4:え 5:お 6:か 7:き 8:く 9:け"}},
        {"no breaking rules: a closing bracket may start the line",
         {10, 10},
         {"", "」あいうえおかきく", ""},
         {"1.2 1:」 2:あ 3:い 4:う 5:え 6:お 7:か 8:き 9:く"}},
    });
}

// Rule: the body starts on the line after the heading and the name.
TEST(typeset, bodystart) {
    expectlayouts({
        {"both", {5, 5}, {"春", "山", "あ"}, {"1.1 4:春", "1.2 4:山", "1.3 2:あ"}},
        {"heading only", {5, 5}, {"春", "", "あ"}, {"1.1 4:春", "1.2 2:あ"}},
        {"name only: line 1 kept for a title", {5, 5}, {"", "山", "あ"}, {"1.2 4:山", "1.3 2:あ"}},
        {"neither", {5, 5}, {"", "", "あ"}, {"1.1 2:あ"}},
    });
}

// Rule: every paragraph starts a line, indented one cell unless it opens with 「 『 （.
TEST(typeset, paragraphs) {
    // The body's first line sits at cell 2 unless a 「 opens it at cell 1.
    expectlayouts({
        {"two paragraphs", {5, 5}, body("あ\nい"), {"1.1 2:あ", "1.2 2:い"}},
        {"opening brackets",
         {5, 5},
         body("「あ」\n『い』\n（う）\n〔え〕"),
         {"1.1 1:「 2:あ 3:」", "1.2 2:『 3:い 4:』", "1.3 2:（ 3:う 4:）", "1.4 2:〔 3:え 4:〕"}},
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
    // Digits pair only when exactly two stand together; three or a lone one take a cell each.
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
        {"full-width digits pair too", {10, 10}, body("１２"), {"1.1 2:１２"}},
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
        {"a joiner before a space is dropped",
         {10, 10},
         body("あ\u200D\u3000い"),
         {"1.1 2:あ 4:い"}},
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
        {"a blank that would open the next line is dropped",
         {3, 4},
         body("あいう\u3000え"),
         {"1.1 2:あ 3:い 4:う", "1.2 1:え"}},
    });
}

// Rule: no closing mark at the top of a line; it shares the last cell of the line before.
TEST(typeset, hanging) {
    for (const char* mark :
         {"、", "。", "，", "．", "」", "』", "）", "〕", "】", "〉", "》", ",", "."}) {
        const typesetresult r = typeset(body(std::string("あいう") + mark + "え"), {3, 4});
        EXPECT_EQ(layout(r), (std::vector<std::string>{
                                 std::string("1.1 2:あ 3:い 4:う 4:") + mark + "^", "1.2 1:え"}))
            << mark;
    }
    // A second mark cannot hang as well, so the character before goes down and takes both marks
    // with it.
    expectlayouts({
        {"。」 hangs as one group",
         {3, 4},
         body("あいう。」え"),
         {"1.1 2:あ 3:い 4:う 4:。」^", "1.2 1:え"}},
        {"only one group hangs on a line: a second takes the character down",
         {3, 4},
         body("あいう。。え"),
         {"1.1 2:あ 3:い", "1.2 1:う 2:。 3:。 4:え"}},
        {"so does a mark after a bracket",
         {3, 4},
         body("あいう」、え"),
         {"1.1 2:あ 3:い", "1.2 1:う 2:」 3:、 4:え"}},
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
    // あ い take cells 2 and 3; the bracket would land at cell 4, the foot, so it opens the next
    // line.
    for (const char* bracket : {"「", "『", "（", "〔", "【", "〈", "《"}) {
        const typesetresult r = typeset(body(std::string("あい") + bracket + "う"), {3, 4});
        EXPECT_EQ(layout(r), (std::vector<std::string>{"1.1 2:あ 3:い",
                                                       std::string("1.2 1:") + bracket + " 2:う"}))
            << bracket;
    }
    // One cell above the foot is allowed; two brackets together move on as a pair.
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
        {"ア", groupform::upright},       {"-", groupform::rotated},
        {"~", groupform::rotated},        {"1", groupform::upright},
        {"？", groupform::upright},       {"(", groupform::rotated},
        {")", groupform::rotated},        {"〝", groupform::rotated},
        {"〟", groupform::rotated},       {"“", groupform::rotated},
        {"”", groupform::rotated},        {"［", groupform::rotated},
        {"｝", groupform::rotated},       {"─", groupform::rotated},
        {"‐", groupform::rotated},        {"⋯", groupform::rotated},
        {"＝", groupform::rotated},       {"３０", groupform::sidebyside},
        {",", groupform::upright},        {".", groupform::upright},
    };
    // Each text alone in a body must come out as exactly one group, unchanged, in the listed form.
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

// Characters count used cells, so a mark hanging beside its character adds none; lines count
// across sheets, and empty lines after the last group add none.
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
    // The label names the row whose counts differ.
    for (const row& r : rows) {
        const typesetresult result = typeset(r.doc, r.shape);
        EXPECT_EQ(result.error, typeseterror::none) << r.label;
        EXPECT_EQ(std::tie(result.sheets, result.lines, result.characters),
                  std::tie(r.sheets, r.lines, r.characters))
            << r.label;
    }
}

// The limit reported is the longest allowed: cells minus 3 for the heading, cells minus 1 for the
// name, with blank cells and digit pairs counted as cells.
TEST(typeset, toolong) {
    struct row {
        const char* label;
        gridshape shape;
        document doc;
        typeseterror error;
        int limit;
    };
    // "あいうえお かきくけ" takes 5 + 1 + 4 = 10 cells on a ten-cell line, one over the name's limit of 9.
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
        // On an error nothing is placed and every count is zero.
        if (r.error != typeseterror::none) {
            EXPECT_EQ(result.limit, r.limit) << r.label;
            EXPECT_TRUE(result.groups.empty()) << r.label;
            EXPECT_EQ(std::tie(result.sheets, result.lines, result.characters),
                      std::make_tuple(0, 0, 0))
                << r.label;
        } else {
            // Every row without an error has something to place.
            EXPECT_FALSE(result.groups.empty()) << r.label;
        }
    }
}

TEST(typeset, degenerateshapes) {
    // A document whose body would otherwise place groups.
    const document doc{"", "", "「あ」。\n「「」」"};
    // A zero or negative count of lines or cells is no grid.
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

// Whatever the text and the school's choices: no cell holds two groups but a hanging one; no
// continuation line opens with a space, or with a closing mark (or a small mark the school keeps
// from the top) unless nothing on the line before could go down with it; no opening bracket
// stands at the foot; …… is never split; every visible character comes out once, in order; and
// the count is the cells used.
TEST(typeset, invariantsonmixedtext) {
    // A piece of typed text and what it should come out as; empty for spaces, line ends and
    // invisible characters.
    struct piece {
        std::string text;
        std::string shown; // as written into the cells
    };
    // 《 after a kanji opens a reading: ｜《 is the 《 of the text itself.
    const std::vector<piece> pieces{
        {"あ", "あ"},   {"漢", "漢"},   {"っ", "っ"},   {"ー", "ー"},
        {"々", "々"},   {"、", "、"},   {"。", "。"},   {"，", "，"},
        {"」", "」"},   {"』", "』"},   {"）", "）"},   {"】", "】"},
        {"”", "”"},     {"「", "「"},   {"『", "『"},   {"（", "（"},
        {"【", "【"},   {"｜《", "《"}, {"“", "“"},     {"1", "1"},
        {"2", "2"},     {"３", "３"},   {" ", ""},      {"\u3000", ""},
        {"\n", ""},     {"\n", ""},     {"𠮷", "𠮷"},   {"か\u3099", "か\u3099"},
        {"A", "A"},     {"！", "！"},   {"?", "？"},    {"……", "……"},
        {"――", "――"},   {"ｶﾞ", "ガ"},   {"\u200B", ""}, {"👍🏽", "👍🏽"},
        {"\u2029", ""}, {",", ","},     {".", "."},
    };
    // True when the text begins with any of the marks.
    const auto startswithany = [](const std::string& text,
                                  std::initializer_list<const char*> marks) {
        for (const char* mark : marks) {
            if (text.starts_with(mark)) {
                return true;
            }
        }
        return false;
    };
    // A fixed seed gives the same 200 texts every run, so any failure repeats.
    std::mt19937 rng(20240312);
    // The shapes include one-cell lines and one-line sheets, where the breaking rules cannot
    // always be kept.
    for (const gridshape shape :
         {gridshape{20, 20}, gridshape{3, 4}, gridshape{1, 5}, gridshape{4, 2}, gridshape{2, 1}}) {
        for (int round = 0; round < 40; ++round) {
            schoolrules rules;
            // Each round draws its own school choices along with its text.
            rules.bangspace = rng() % 2 == 0;
            rules.top = rng() % 2 == 0 ? linetop::allow : linetop::avoid;
            rules.digits = rng() % 2 == 0 ? digitcells::pair : digitcells::single;
            std::string text;
            std::string visible;
            // One entry per byte of visible; resize fills only the bytes just appended, so a line
            // end, which adds none, only numbers what follows.
            std::vector<int> paragraphof;   // of every byte of visible
            // Byte offsets into visible.
            std::vector<std::size_t> pairs; // where a …… or ―― starts in visible
            int paragraph = 0;
            for (int i = 0; i < 300; ++i) {
                const piece& p = pieces[rng() % pieces.size()];
                text += p.text;
                // Both a line feed and U+2029 end a paragraph.
                if (p.text == "\n" || p.text == "\u2029") {
                    ++paragraph;
                }
                if (p.text == "……" || p.text == "――") {
                    pairs.push_back(visible.size());
                }
                visible += p.shown;
                paragraphof.resize(visible.size(), paragraph);
            }
            // The whole text is printed with any failure below.
            SCOPED_TRACE(text);
            const typesetresult r = typeset(body(text, rules), shape);
            ASSERT_EQ(r.error, typeseterror::none);
            // The groups' texts joined in order, to be compared with visible at the end.
            std::string out;
            // Every (sheet, line, cell) used, a hanging group's cell included.
            std::set<std::tuple<int, int, int>> cells;
            // Byte offset in out of each group's start, parallel to r.groups.
            std::vector<std::size_t> at; // where each group starts in out
            // A group that may not open a continuation line.
            const auto mustfollow = [&](std::size_t k) {
                const std::string& t = r.groups[k].text;
                // … and ― are three bytes each, so a group starting 3 bytes after a pair's start
                // is the pair's second half.
                const bool second = std::find(pairs.begin(), pairs.end(), at[k] - 3) != pairs.end();
                return second ||
                       startswithany(t,
                                     {"、", "。", "，", "」", "』", "）", "】", "”", ",", "."}) ||
                       (rules.top == linetop::avoid && startswithany(t, {"っ", "ー", "々"}));
            };
            const auto line = [&](const placedgroup& g) {
                return (g.sheet - 1) * shape.lines + g.line;
            };
            for (std::size_t k = 0; k < r.groups.size(); ++k) {
                const placedgroup& g = r.groups[k];
                at.push_back(out.size());
                out += g.text;
                // Checked at every group, so text that is doubled or invented fails as soon as out
                // outgrows visible.
                ASSERT_LE(out.size(), visible.size());
                ASSERT_GE(g.cell, 1);
                ASSERT_LE(g.cell, shape.cells);
                ASSERT_GE(g.line, 1);
                ASSERT_LE(g.line, shape.lines);
                const auto here = std::make_tuple(g.sheet, g.line, g.cell);
                const placedgroup* before = k > 0 ? &r.groups[k - 1] : nullptr;
                // A hanging group follows another, stands in the last cell, is the only one
                // hanging on its line, and is not placed before its predecessor.
                if (g.hanging) {
                    ASSERT_NE(before, nullptr);
                    EXPECT_FALSE(before->hanging && line(*before) == line(g))
                        << "two groups hang on one line";
                    EXPECT_EQ(g.cell, shape.cells);
                    EXPECT_LE(std::make_tuple(before->sheet, before->line, before->cell), here);
                } else {
                    // Every other group takes a cell of its own, strictly after the one before.
                    EXPECT_TRUE(cells.insert(here).second) << "two groups in one cell";
                    if (before != nullptr) {
                        EXPECT_LT(std::make_tuple(before->sheet, before->line, before->cell), here);
                    }
                }
                // A mark hanging beside a blank cell adds that cell here, which the count check
                // below relies on.
                cells.insert(here);
                const bool opening = startswithany(g.text, {"「", "『", "（", "【", "《", "“"});
                // With one cell a line a bracket has nowhere else to stand.
                if (shape.cells > 1) {
                    EXPECT_FALSE(opening && g.cell == shape.cells) << "a bracket at the foot";
                }
                // A continuation line is one the previous group is not on while both belong to the
                // same paragraph, judged by each group's first byte.
                const bool continues = before != nullptr && line(*before) != line(g) &&
                                       paragraphof[at[k]] == paragraphof[at[k - 1]];
                if (!continues) {
                    continue;
                }
                // A paragraph moves on to the very next line, starting at cell 1.
                EXPECT_EQ(line(g), line(*before) + 1) << "a paragraph skips a line";
                EXPECT_EQ(g.cell, 1) << "a space opens a continuation line at " << g.text;
                if (mustfollow(k) && shape.cells > 1) {
                    // Allowed only when the line before holds nothing after its first group
                    // that could have come down.
                    std::size_t j = k - 1;
                    while (j > 0 && line(r.groups[j - 1]) == line(*before)) {
                        --j;
                    }
                    for (std::size_t m = j + 1; m < k; ++m) {
                        EXPECT_TRUE(r.groups[m].hanging || mustfollow(m))
                            << g.text << " opens a line after " << r.groups[m].text;
                    }
                }
            }
            // Every visible character came out exactly once, in order.
            EXPECT_EQ(out, visible);
            for (const std::size_t p : pairs) {
                const auto first = std::find(at.begin(), at.end(), p);
                ASSERT_NE(first, at.end());
                const std::size_t k = static_cast<std::size_t>(first - at.begin());
                // A pair's first half is never the last group.
                ASSERT_LT(k + 1, r.groups.size());
                if (shape.cells > 1) {
                    EXPECT_EQ(line(r.groups[k]), line(r.groups[k + 1])) << "a pair split";
                }
            }
            // The count of characters equals the cells used.
            EXPECT_EQ(r.characters, static_cast<int>(cells.size()));
            if (!r.groups.empty()) {
                // The totals are those of the last group placed.
                EXPECT_EQ(r.lines, line(r.groups.back()));
                EXPECT_EQ(r.sheets, r.groups.back().sheet);
            }
        }
    }
}
