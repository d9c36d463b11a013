// A class roster as a teacher types it, or as a spreadsheet saves or copies it: the names, the
// lines they stand on, and what makes a file no roster.

#include "document/roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace masuwaku {
namespace {

TEST(rosterlines, namesfromlinesandcolumns) {
    struct rostercase {
        const char* label;
        std::string text;
        std::vector<rosterentry> names;
    };
    const rostercase cases[] = {
        {"one a line, blanks and spaces dropped",
         "山田 花子\r\n\r\n  川口 一\u3000\n\t林\n \n",
         {{1, "山田 花子"}, {3, "川口 一"}, {4, "林"}}},
        {"CR alone", "山田\r川口", {{1, "山田"}, {2, "川口"}}},
        {"pasted from a spreadsheet: number, tab, name",
         "1\t山田 花子\n2\t川口 一\n",
         {{1, "山田 花子"}, {2, "川口 一"}}},
        {"saved as CSV with a header",
         "番号,氏名\r\n1,青木　太郎\r\n2, 井上 次郎 \r\n",
         {{2, "青木　太郎"}, {3, "井上 次郎"}}},
        {"the header's column is the name's, its reading column the reading",
         "番号\t名前\tふりがな\n1\t山田\tやまだ\n",
         {{2, "山田", "やまだ"}}},
        {"a header column on the left", "なまえ,出席番号\n林,1\n森,2\n", {{2, "林"}, {3, "森"}}},
        {"only the first line is a header", "山田\n名前\n", {{1, "山田"}, {2, "名前"}}},
        {"full-width numbers", "１\t林\n１２\t森\n", {{1, "林"}, {2, "森"}}},
        {"a number and no name is no pupil", "1,山田\n2,\n3\n,,\n", {{1, "山田"}}},
        {"the last column that is not a number", "1,山田,32,\n", {{1, "山田"}}},
        {"quoted, commas and quotes inside",
         "\"1\",\"青木, 太郎\"\n\"2\",\"森 \"\"はな\"\"\"\n",
         {{1, "青木, 太郎"}, {2, "森 \"はな\""}}},
        {"a digit inside a name keeps it", "3年 山田\n", {{1, "3年 山田"}}},

        // Which column holds the names.
        {"no header: number, name, gender",
         "1,青木 太郎,男\n2,井上 花子,女\n",
         {{1, "青木 太郎"}, {2, "井上 花子"}}},
        {"no header: M/F and names in letters",
         "1\tF\tAoki Hana\n2\tM\tIto Ken\n",
         {{1, "Aoki Hana"}, {2, "Ito Ken"}}},
        {"no header: the name and its reading",
         "青木 太郎,あおき たろう\n井上 花子,いのうえ はなこ\n",
         {{1, "青木 太郎", "あおき たろう"}, {2, "井上 花子", "いのうえ はなこ"}}},
        {"no header: the reading first, a pupil's name in kana",
         "1\tアオキ タロウ\t青木 太郎\n2\tもり はな\tもり はな\n",
         {{1, "青木 太郎", "アオキ タロウ"}, {2, "もり はな", "もり はな"}}},
        {"no header: a column of the class on every line is no name",
         "二組,青木 太郎\n二組,井上 花子\n",
         {{1, "青木 太郎"}, {2, "井上 花子"}}},
        {"no header: only kana names", "1,はやし\n2,もり\n", {{1, "はやし"}, {2, "もり"}}},
        {"header 番号,児童名 is no pupil",
         "番号,児童名\n1,青木 太郎\n2,井上 花子\n",
         {{2, "青木 太郎"}, {3, "井上 花子"}}},
        {"header of the name column on the right of gender and reading",
         "出席番号\t性別\tふりがな\t生徒氏名\n1\t男\tあおき たろう\t青木 太郎\n",
         {{2, "青木 太郎", "あおき たろう"}}},
        {"header 番号,姓,名: joined with a space",
         "番号,姓,名\n1,青木,太郎\n2,井上,花子\n",
         {{2, "青木 太郎"}, {3, "井上 花子"}}},
        {"header 氏,名 with other columns, one half missing",
         "出席番号,氏,名,性別\n1,森,はな,女\n2,林,,男\n",
         {{2, "森 はな"}, {3, "林"}}},
        {"header of known words only, names found by content",
         "番号,性別,メモ\n1,男,青木 太郎\n",
         {{2, "青木 太郎"}}},
    };
    // No column is chosen here, so rosterlines picks the name column itself. Every case must read
    // without a problem.
    for (const rostercase& c : cases) {
        const rosterlist read = rosterlines(c.text);
        EXPECT_EQ(read.problem, rosterproblem::none) << c.label;
        EXPECT_EQ(read.names, c.names) << c.label;
    }
}

// Two columns that could equally be the names are refused, naming both; the column chosen
// (from 1) then gives the names, with a header skipped still.
TEST(rosterlines, twocolumns) {
    // Two columns that both look like names give twocolumns. It lists their 1-based indices and
    // each column's first cell, so the caller can ask which to use, and it returns no names.
    const rosterlist both = rosterlines("1,青木,太郎\n2,井上,花子\n");
    EXPECT_EQ(both.problem, rosterproblem::twocolumns);
    EXPECT_EQ(both.columns, (std::vector<int>{2, 3}));
    EXPECT_EQ(both.firsts, (std::vector<std::string>{"青木", "太郎"}));
    EXPECT_TRUE(both.names.empty());

    struct chosencase {
        std::string text;
        int column;
        std::vector<rosterentry> names;
    };
    const chosencase cases[] = {
        {"1,青木,太郎\n2,井上,花子\n", 2, {{1, "青木"}, {2, "井上"}}},
        {"1,青木,太郎\n2,井上,花子\n", 3, {{1, "太郎"}, {2, "花子"}}},
        {"番号,姓,名\n1,青木,太郎\n", 2, {{2, "青木"}}},
        {"1,青木 太郎,男\n", 3, {{1, "男"}}},
    };
    for (const chosencase& c : cases) {
        const rosterlist read = rosterlines(c.text, c.column);
        EXPECT_EQ(read.problem, rosterproblem::none) << c.text << c.column;
        EXPECT_EQ(read.names, c.names) << c.text << c.column;
    }
    // A chosen column that no line reaches yields no names at all.
    EXPECT_EQ(rosterlines("1,青木\n", 5).problem, rosterproblem::nonames);
}

// The name as written on the sheet: its reading as ruby, word by word where the words pair up.
TEST(rosterlines, nameswithreadings) {
    // Ruby is added word by word only where the name and its reading split into the same number of
    // space-separated words, and the name's own separator is kept. A word that equals its reading
    // stays bare. "あおきたろう" against two words gives no ruby, and neither does an empty reading. A
    // name that already has markup is left as it is. The thirteen-character one-word name is also
    // left without ruby.
    const std::pair<rosterentry, std::string> cases[] = {
        {{1, "青木 太郎", "あおき たろう"}, "｜青木《あおき》 ｜太郎《たろう》"},
        {{1, "青木\u3000太郎", "あおき　たろう"}, "｜青木《あおき》\u3000｜太郎《たろう》"},
        {{1, "林", "はやし"}, "｜林《はやし》"},
        {{1, "もり はな", "もり はな"}, "もり はな"},
        {{1, "青木 はな", "あおき はな"}, "｜青木《あおき》 はな"},
        {{1, "青木 太郎", "あおきたろう"}, "青木 太郎"},
        {{1, "青木 太郎", ""}, "青木 太郎"},
        {{1, "｜青木《あおぎ》 太郎", "あおき たろう"}, "｜青木《あおぎ》 太郎"},
        {{1, "寿限無寿限無五劫の擦り切れ", "じゅげむじゅげむ"}, "寿限無寿限無五劫の擦り切れ"},
    };
    for (const auto& [entry, written] : cases) {
        EXPECT_EQ(rostername(entry), written) << entry.name;
    }
}

// A header with family and given name columns and a reading column for each: each part takes its
// own reading, as ruby on that part; a part whose reading is blank reads as it stands. A column
// of the whole name's reading is not taken for a part's.
TEST(rosterlines, readingsofthetwoparts) {
    struct headercase {
        const char* header;
        const char* row;
        const char* reading; // of the entry, "" for none
        const char* written; // the name as the sheet writes it
    };
    // The reading columns' captions vary, and the given name's column may come first: "番号,名,姓,…"
    // still writes the family name first. A blank part reading puts the part itself into the
    // entry's reading ("やまだ 花子"). A missing family part leaves only the given name. In the last
    // case a whole-name reading column wins over a family-reading column that disagrees ("やま").
    const headercase cases[] = {
        {"番号,姓,名,姓ふりがな,名ふりがな", "1,山田,花子,やまだ,はなこ", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
        {"姓\t名\tせい\tめい", "山田\t花子\tやまだ\tはなこ", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
        {"姓,名,姓（よみ）,名（よみ）", "山田,花子,やまだ,はなこ", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
        {"氏,名,ふりがな(姓),ふりがな(名)", "山田,花子,やまだ,はなこ", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
        {"番号,名,姓,名フリガナ,姓フリガナ", "1,花子,山田,ハナコ,ヤマダ", "ヤマダ ハナコ",
         "｜山田《ヤマダ》 ｜花子《ハナコ》"},
        {"姓,名,セイ,メイ,性別", "長谷川,一,はせがわ,はじめ,男", "はせがわ はじめ",
         "｜長谷川《はせがわ》 ｜一《はじめ》"},
        {"姓,名,姓よみ,名よみ", "山田,花子,やまだ,", "やまだ 花子", "｜山田《やまだ》 花子"},
        {"姓,名,姓よみ,名よみ", "山田,花子,,はなこ", "山田 はなこ", "山田 ｜花子《はなこ》"},
        {"姓,名,姓よみ,名よみ", ",花子,,はなこ", "はなこ", "｜花子《はなこ》"},
        {"姓,名,姓よみ,名よみ", "山田,花子,,", "", "山田 花子"},
        {"姓,名,ふりがな", "山田,花子,やまだ はなこ", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
        {"氏名,姓ふりがな,名ふりがな", "山田 花子,やまだ,はなこ", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
        {"氏名,ふりがな,姓ふりがな", "山田 花子,やまだ はなこ,やま", "やまだ はなこ",
         "｜山田《やまだ》 ｜花子《はなこ》"},
    };
    for (const headercase& c : cases) {
        SCOPED_TRACE(c.header);
        const rosterlist read = rosterlines(std::string(c.header) + "\n" + c.row + "\n");
        ASSERT_EQ(read.problem, rosterproblem::none);
        ASSERT_EQ(read.names.size(), 1u);
        EXPECT_EQ(read.names.front().line, 2);
        EXPECT_EQ(read.names.front().reading, c.reading);
        EXPECT_EQ(rostername(read.names.front()), c.written);
    }
}

TEST(rosterlines, noroster) {
    struct badcase {
        std::string text;
        rosterproblem problem;
        int line;
    };
    const badcase cases[] = {
        {"", rosterproblem::nonames, 0},
        {" \n\r\n", rosterproblem::nonames, 0},
        {"氏名\n", rosterproblem::nonames, 0},
        {"1\n2\n", rosterproblem::nonames, 0},
        {"山田\n川\x07口\n", rosterproblem::controlcharacters, 2},
        {"番号\t氏名\n1\t山田\x1b[31m\n", rosterproblem::controlcharacters, 2},
    };
    for (const badcase& c : cases) {
        const rosterlist read = rosterlines(c.text);
        EXPECT_EQ(read.problem, c.problem) << c.text;
        EXPECT_EQ(read.line, c.line) << c.text;
        EXPECT_TRUE(read.names.empty()) << c.text;
    }
}

// The columns a teacher chooses the names' one among: a header's captions, or what each column
// holds first.
TEST(rostercolumnsof, captions) {
    // A one-column roster gives a default-constructed value, meaning nothing to choose.
    struct columncase {
        const char* label;
        std::string text;
        rostercolumns columns;
    };
    const columncase cases[] = {
        {"one name a line has no columns to choose", "山田\n川口\n", {}},
        {"a header's captions, a blank one kept",
         "番号,氏名,,ふりがな\n1,青木,,あおき\n",
         {true, {"番号", "氏名", "", "ふりがな"}}},
        {"a family and a given name's header", "姓\t名\n青木\t太郎\n", {true, {"姓", "名"}}},
        {"no header: the first cell each column fills, a shorter first line too",
         "1,青木\n\n2,井上,花子\n",
         {false, {"1", "青木", "花子"}}},
        {"a first line of names is no header", "青木,太郎\n井上,花子\n", {false, {"青木", "太郎"}}},
        {"quoted columns", "\"番号\",\"氏名\"\n\"1\",\"青木, 太郎\"\n", {true, {"番号", "氏名"}}},
    };
    // Quoted captions are compared without their quotes, as the last case shows.
    for (const columncase& c : cases) {
        EXPECT_EQ(rostercolumnsof(c.text), c.columns) << c.label;
    }
}

} // namespace
} // namespace masuwaku
