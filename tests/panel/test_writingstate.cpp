// The writing tab's state: the count and the warnings for the chosen sheet, the number box that
// follows the text, the roster, and what counts as an unsaved body.

#include "panel/writingstate.h"
#include "words/japanese.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace masuwaku {
namespace {

sheetsettings sheetof(layoutkind layout, std::int16_t format = 400, std::int16_t side = 10) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = layout == layoutkind::fixed ? format : 0;
    s.cellside = side;
    return s;
}

std::string repeated(const std::string& c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += c;
    }
    return out;
}

// The count is the layout's, on the sheet of the other tabs; a line that cannot fit is said.
TEST(writingstate, countandwarningsforthesheet) {
    struct countcase {
        const char* name;
        sheetsettings sheet;
        std::string heading, pupil, body;
        const char* count;
        const char* warning;
    };
    const countcase cases[] = {
        {"nothing: one blank sheet", sheetof(layoutkind::fixed), "", "", "", "0字　0行　1枚", ""},
        {"heading, name and a short body", sheetof(layoutkind::fixed), "春", "田中 一",
         "花がさいた。", "10字　3行　1枚", ""},
        // 400 format: 20 lines of 20 cells; 19 cells of the first line, then a sheet more.
        {"a body past one sheet", sheetof(layoutkind::fixed), "", "", repeated("あ", 400),
         "400字　21行　2枚", ""},
        {"heading of R - 3 cells", sheetof(layoutkind::fixed), repeated("題", 17), "", "",
         "17字　1行　1枚", ""},
        {"heading one cell too long", sheetof(layoutkind::fixed), repeated("題", 18), "", "",
         "0字　0行　1枚", "題名が長すぎます（最大 17 字）　空白も１字に数えます"},
        {"the 100 format is shorter", sheetof(layoutkind::fixed, 100), repeated("題", 8), "", "",
         "0字　0行　1枚", "題名が長すぎます（最大 7 字）　空白も１字に数えます"},
        {"name too long on A4 side 30", sheetof(layoutkind::a4portrait, 0, 30), "",
         "三年二組 山田 花子", "", "0字　0行　1枚",
         "名前が長すぎます（最大 7 字）　空白も１字に数えます"},
        // Both named at once, and the body still counted: it needs its two sheets whatever.
        {"heading and name too long, with a body", sheetof(layoutkind::fixed), repeated("題", 18),
         repeated("名", 20), repeated("あ", 400), "400字　21行　2枚",
         "題名が長すぎます（最大 17 字）　名前が長すぎます（最大 19 字）　空白も１字に数えます"},
        {"control characters in the body", sheetof(layoutkind::fixed), "", "", "春\n夏\x07\n\x01秋",
         "3字　3行　1枚", "本文の制御文字 2 個は書きません（2 行目から）"},
        {"and a heading too long", sheetof(layoutkind::fixed, 100), repeated("題", 8), "", "春\x1b",
         "1字　1行　1枚",
         "題名が長すぎます（最大 7 字）　空白も１字に数えます　本文の制御文字 1 個は書きません（1 "
         "行目から）"},
    };
    for (const countcase& c : cases) {
        SCOPED_TRACE(c.name);
        writingstate s;
        setheading(s, c.heading);
        setname(s, c.pupil);
        setbody(s, c.body);
        const writingcount counted = countwriting(s, c.sheet);
        EXPECT_EQ(counted.count, c.count);
        EXPECT_EQ(counted.warning, c.warning);
    }
    // The count follows the school's choices: a centred heading may fill the line, and a name
    // without a heading stands on line 2 unless line 1 is used.
    writingstate s;
    setheading(s, repeated("題", 20));
    EXPECT_EQ(countwriting(s, sheetof(layoutkind::fixed)).warning,
              "題名が長すぎます（最大 17 字）　空白も１字に数えます");
    ASSERT_EQ(parserule("heading-cell=centre", s.rules).error, ruleerror::none);
    EXPECT_EQ(countwriting(s, sheetof(layoutkind::fixed)).count, "20字　1行　1枚");
    EXPECT_EQ(requestof(s).doc.rules, s.rules);
    setheading(s, "");
    setname(s, "田中 一");
    EXPECT_EQ(countwriting(s, sheetof(layoutkind::fixed)).count, "3字　2行　1枚");
    s.rules.title = titleline::use;
    EXPECT_EQ(countwriting(s, sheetof(layoutkind::fixed)).count, "3字　1行　1枚");
    // A character cut short is said under the count.
    setbody(s, "か" + repeated("\u0301", 20));
    const writingcount cut = countwriting(s, sheetof(layoutkind::fixed));
    EXPECT_EQ(cut.count, "4字　2行　1枚");
    EXPECT_EQ(cut.warning, "長すぎる文字を切りました（1 字は 16 符号位置まで）");
}

// In a class set the first pupil's set is counted, and a pupil whose name cannot fit is named.
TEST(writingstate, classsetcountsonesetandcheckseveryname) {
    writingstate s;
    setheading(s, "遠足");
    s.roster =
        rosternames("山田 花子\r\n\r\n  佐藤 一郎　\n田中 長い長い長い長い長い名前\r").value();
    EXPECT_EQ(s.roster, (std::vector<std::string>{"山田 花子", "佐藤 一郎",
                                                  "田中 長い長い長い長い長い名前"}));
    EXPECT_FALSE(classset(s)); // the box is not ticked yet
    s.classset = true;
    EXPECT_EQ(documentof(s).name, "山田 花子");
    const writingcount counted = countwriting(s, sheetof(layoutkind::fixed, 100));
    EXPECT_EQ(counted.warning, "名前が長すぎます（最大 9 字）：田中 長い長い長い長い長い名前　"
                               "空白も１字に数えます");
    s.roster.pop_back();
    EXPECT_EQ(countwriting(s, sheetof(layoutkind::fixed, 100)).warning, "");
}

// A class set's count says the whole job and each pupil's share: every pupil's set is as long
// as the first (the names stand on the name line, never in the body).
TEST(writingstate, aclasssetcountsthewholejob) {
    struct setcase {
        const char* name;
        std::vector<std::string> roster;
        bool ticked;
        std::string starts, ends;
    };
    // 400 characters on the 400 format: 20 lines of 20 and the name's line, two sheets a set.
    // The first pupil's name is counted with the body (山田花子, 4 characters).
    const setcase cases[] = {
        {"three pupils",
         {"山田 花子", "佐藤 一郎", "林 大地"},
         true,
         "404字　",
         "行　3人　6枚（1人 2枚）"},
        {"one pupil", {"山田 花子"}, true, "404字　", "行　1人　2枚"},
        {"the box not ticked", {"山田 花子", "佐藤 一郎"}, false, "400字　", "行　2枚"},
    };
    for (const setcase& c : cases) {
        SCOPED_TRACE(c.name);
        writingstate s;
        setbody(s, repeated("あ", 400));
        s.roster = c.roster;
        s.classset = c.ticked;
        const std::string count = countwriting(s, sheetof(layoutkind::fixed)).count;
        EXPECT_TRUE(count.starts_with(c.starts)) << count;
        EXPECT_TRUE(count.ends_with(c.ends)) << count;
        EXPECT_FALSE(count.ends_with("　" + c.ends)) << count << ": the lines come first";
    }
}

// A body past the sheets one print may take is counted only that far: the count says so, and so
// does the warning, without the rest being typeset. Up to the limit the count is whole. On the
// 400 sheet a paragraph of one character takes one of its 20 lines.
TEST(writingstate, abodypastthelimitiscountedonlytoit) {
    writingstate s;
    setbody(s, repeated("あ\n", 20000)); // 1000 sheets exactly
    const writingcount full = countwriting(s, sheetof(layoutkind::fixed));
    EXPECT_EQ(full.count, "20000字　20000行　1000枚");
    EXPECT_EQ(full.warning, "");
    EXPECT_FALSE(full.layout.stopped);

    setbody(s, repeated("あ\n", 20000) + repeated("い\n", 200000));
    const writingcount past = countwriting(s, sheetof(layoutkind::fixed));
    EXPECT_TRUE(past.layout.stopped);
    EXPECT_EQ(past.count, "1000枚を超えます");
    EXPECT_EQ(past.warning, "用紙が多すぎます（最大 1000 枚）");
    // More paragraphs than lines: known without typesetting any.
    EXPECT_TRUE(past.layout.groups.empty());
    // Fewer paragraphs of two lines each (1 + 19, then 20 cells): typeset to a line past the
    // limit, not to the body's end.
    setbody(s, repeated(repeated("あ", 39) + "\n", 15000));
    const writingcount longer = countwriting(s, sheetof(layoutkind::fixed));
    EXPECT_TRUE(longer.layout.stopped);
    EXPECT_EQ(longer.count, "1000枚を超えます");
    EXPECT_LE(longer.layout.groups.size(), 39U * 10001U);

    // A class set of 4: each set may take 250 sheets, 5000 lines.
    s.roster = {"山田 花子", "佐藤 一郎", "田中 太郎", "林 大地"};
    s.classset = true;
    setbody(s, repeated("あ\n", 6000));
    const writingcount set = countwriting(s, sheetof(layoutkind::fixed));
    EXPECT_TRUE(set.layout.stopped);
    EXPECT_EQ(set.count, "1000枚を超えます");
}

// A wrong reading on a roster's name, the first or a later one, is told under the body in the
// words printing refuses it with: the name's line in its file, or its place in the roster when
// the line is not known (a roster of an older document).
TEST(writingstate, areadingwrongonarostersnameistoldasprintingtellsit) {
    struct rostercase {
        const char* name;
        std::vector<rosterentry> roster;
        bool lines;
        const char* said;
    };
    const rostercase cases[] = {
        {"the second name, under a header",
         {{2, "青木 太郎"}, {3, "｜林《はやし 大地"}},
         true,
         "名簿 3 行目の名前のルビを閉じる》がありません"},
        {"the first name",
         {{4, "｜青木《》太郎"}, {6, "林 大地"}},
         true,
         "名簿 4 行目の名前のルビ《》が空です"},
        {"lines not known",
         {{0, "青木 太郎"}, {0, "｜林《はやし 大地"}},
         false,
         "名簿の 2 人目の名前のルビを閉じる》がありません"},
    };
    const sheetsettings sheet = sheetof(layoutkind::fixed);
    for (const rostercase& c : cases) {
        SCOPED_TRACE(c.name);
        writingstate s;
        setbody(s, "春が来た。");
        setroster(s, c.roster);
        if (!c.lines) {
            s.rosterlines.clear();
        }
        s.classset = true;
        const documentresult made = makedocument(documentrequestof(s, sheet));
        EXPECT_EQ(problemwords(made.problem), c.said);
        const writingcount told = countwriting(s, sheet, made);
        EXPECT_EQ(told.warning, c.said);
    }
}

// A spreadsheet's roster in the windows: the reading column is the name's ruby, and two columns
// that could each be the names are refused in the windows' words, naming both.
TEST(writingstate, rosterfromaspreadsheet) {
    EXPECT_EQ(rosternames("番号,氏名,ふりがな\n1,青木 太郎,あおき たろう\n2,林,\n").value(),
              (std::vector<std::string>{"｜青木《あおき》 ｜太郎《たろう》", "林"}));
    EXPECT_EQ(rosternames("1,青木,太郎\n").message(),
              "名簿のどの列が名前か決められません（2 列目「青木」、3 列目「太郎」）。"
              "名前の列に見出し「氏名」を付けてください。");
}

TEST(writingstate, numberboxfollowsthetextuntilsetbyhand) {
    writingstate s;
    EXPECT_FALSE(s.numbered);
    setbody(s, "あ");
    EXPECT_TRUE(s.numbered);
    setbody(s, "");
    EXPECT_FALSE(s.numbered);
    setheading(s, "題");
    EXPECT_TRUE(s.numbered);
    setnumbered(s, false);
    setname(s, "名");
    EXPECT_FALSE(s.numbered); // the teacher's choice stands
    setheading(s, "");
    setname(s, "");
    setnumbered(s, true);
    EXPECT_TRUE(s.numbered); // numbered blank sheets, if that is what is wanted
}

TEST(writingstate, onlyatypedchangeofthebodyisunsaved) {
    writingstate s;
    setheading(s, "題");
    EXPECT_FALSE(s.bodychanged);
    bodyfromfile(s, "一行目\n二行目", "/tmp/a.txt");
    EXPECT_FALSE(s.bodychanged);
    EXPECT_TRUE(s.numbered);
    setbody(s, "一行目\n二行目"); // the same text: nothing typed
    EXPECT_FALSE(s.bodychanged);
    setbody(s, "一行目\n二行目。");
    EXPECT_TRUE(s.bodychanged);
    bodysaved(s, "/tmp/b.txt");
    EXPECT_FALSE(s.bodychanged);
    EXPECT_EQ(s.bodyfile, "/tmp/b.txt");
}

// The count told from the sheets already made is the count of the tab, whatever the state: the
// browser makes the sheets once and tells both.
TEST(writingstate, countfromthesheetsmadeisthetabscount) {
    struct countcase {
        const char* what;
        sheetsettings sheet;
        writingstate state;
    };
    const auto state = [](std::string heading, std::string name, std::string body,
                          std::vector<std::string> roster = {}) {
        writingstate w;
        setheading(w, std::move(heading));
        setname(w, std::move(name));
        setbody(w, std::move(body));
        w.roster = std::move(roster);
        w.classset = !w.roster.empty();
        return w;
    };
    const countcase cases[] = {
        {"nothing", sheetof(layoutkind::fixed), writingstate{}},
        {"a composition", sheetof(layoutkind::fixed), state("遠足", "山田", repeated("字。", 300))},
        {"on A4", sheetof(layoutkind::a4portrait), state("春", "林", "あ\nい\x07う")},
        {"a class set", sheetof(layoutkind::fixed, 100),
         state("春", "", repeated("字", 150), {"林", "川口 大地"})},
        {"a heading too long", sheetof(layoutkind::fixed, 100),
         state(repeated("題", 8), "林", "本文")},
        {"a roster name too long", sheetof(layoutkind::fixed, 100),
         state("", "", "本文", {"林", repeated("名", 10)})},
        {"too many sheets", sheetof(layoutkind::fixed, 100),
         state("", "", repeated("字", 100 * 600), {"林", "森"})},
    };
    for (const countcase& c : cases) {
        const documentresult made = makedocument(documentrequestof(c.state, c.sheet));
        const writingcount shared = countwriting(c.state, c.sheet, made);
        const writingcount alone = countwriting(c.state, c.sheet);
        EXPECT_EQ(shared.count, alone.count) << c.what;
        EXPECT_EQ(shared.warning, alone.warning) << c.what;
    }
}

// A copying sheet's count is the sheets the model and its blank lines take, on the tab and in
// the sheets made, a class set's each pupil's alike.
TEST(writingstate, copyingsheetcount) {
    struct countcase {
        const char* what;
        sheetsettings sheet;
        std::string heading, pupil, body;
        practicesheet practice;
        const char* count;
    };
    const countcase cases[] = {
        {"plain",
         sheetof(layoutkind::fixed),
         "春",
         "田中 一",
         "花がさいた。",
         {},
         "10字　3行　1枚"},
        {"copy: a blank line after each",
         sheetof(layoutkind::fixed),
         "春",
         "田中 一",
         "花がさいた。",
         {false, true},
         "10字　6行　1枚"},
        {"tracing alone counts as plain",
         sheetof(layoutkind::fixed),
         "春",
         "田中 一",
         "花がさいた。",
         {true, false},
         "10字　3行　1枚"},
        // 400 format: 19 cells of the first line, then 20 a line: 21 model lines, ten a sheet.
        {"copy of a long body",
         sheetof(layoutkind::fixed),
         "",
         "",
         repeated("あ", 400),
         {true, true},
         "400字　42行　3枚"},
        // 100 format: 10 lines, five model lines a sheet; heading, name and four lines of body.
        {"copy on the 100 format",
         sheetof(layoutkind::fixed, 100),
         "春",
         "林",
         repeated("あいうえおかきくけ\n", 4),
         {false, true},
         "38字　12行　2枚"},
    };
    for (const countcase& c : cases) {
        SCOPED_TRACE(c.what);
        writingstate s;
        setheading(s, c.heading);
        setname(s, c.pupil);
        setbody(s, c.body);
        s.practice = c.practice;
        EXPECT_EQ(countwriting(s, c.sheet).count, c.count);
        const documentresult made = makedocument(documentrequestof(s, c.sheet));
        ASSERT_FALSE(made.problem);
        EXPECT_EQ(countwriting(s, c.sheet, made).count, c.count);
        for (const sheetpage& page : made.pages) {
            EXPECT_EQ(page.traced, c.practice.trace);
        }
    }
}

} // namespace
} // namespace masuwaku
