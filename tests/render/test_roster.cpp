// A class roster as a teacher types it, or as a spreadsheet saves or copies it: the names, the
// lines they stand on, and what makes a file no roster.

#include "render/roster.h"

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
        {"the header's column is the name's",
         "番号\t名前\tふりがな\n1\t山田\tやまだ\n",
         {{2, "山田"}}},
        {"a header column on the left", "なまえ,出席番号\n林,1\n森,2\n", {{2, "林"}, {3, "森"}}},
        {"only the first line is a header", "山田\n名前\n", {{1, "山田"}, {2, "名前"}}},
        {"full-width numbers", "１\t林\n１２\t森\n", {{1, "林"}, {2, "森"}}},
        {"a number and no name is no pupil", "1,山田\n2,\n3\n,,\n", {{1, "山田"}}},
        {"the last column that is not a number", "1,山田,32,\n", {{1, "山田"}}},
        {"quoted, commas and quotes inside",
         "\"1\",\"青木, 太郎\"\n\"2\",\"森 \"\"はな\"\"\"\n",
         {{1, "青木, 太郎"}, {2, "森 \"はな\""}}},
        {"a digit inside a name keeps it", "3年 山田\n", {{1, "3年 山田"}}},
    };
    for (const rostercase& c : cases) {
        const rosterlist read = rosterlines(c.text);
        EXPECT_EQ(read.problem, rosterproblem::none) << c.label;
        EXPECT_EQ(read.names, c.names) << c.label;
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

} // namespace
} // namespace masuwaku
