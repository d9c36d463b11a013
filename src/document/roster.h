#pragma once
// A class roster: one pupil a line, as a teacher types it or as a spreadsheet saves or copies it
// (columns separated by tabs or commas, a header line above the names).

#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// A name of a roster and the line it stands on, counted from 1.
struct rosterentry {
    int line = 0;
    std::string name;
    std::string reading = {}; // from a reading column (ふりがな), or empty
    bool operator==(const rosterentry&) const = default;
};

// The name as the sheet writes it: with its reading as ruby (｜青木《あおき》 ｜太郎《たろう》,
// word by word when both have as many words), or the name alone.
std::string rostername(const rosterentry& entry);

enum class rosterproblem {
    none,
    controlcharacters, // a name holds a control character, on line
    nonames,           // not one name in the file
    twocolumns,        // more than one column could be the names (columns), none chosen
};

struct rosterlist {
    std::vector<rosterentry> names; // empty on a problem
    rosterproblem problem = rosterproblem::none;
    int line = 0;
    std::vector<int> columns;        // twocolumns: the columns that could be the names, from 1
    std::vector<std::string> firsts; // and the first name each holds
    bool operator==(const rosterlist&) const = default;
};

// The names of a roster's text, one a line (CR LF, LF or CR). A line of columns is separated by
// tabs, or else by commas (a column may be quoted, "" standing for one quote); a blank line is
// skipped, and the spaces around a name (the ideographic space among them) are dropped.
// A first line whose columns are header words (番号, 氏名, ふりがな, 性別, 姓, 名…) is a
// spreadsheet's header, no pupil: its name column (氏名, 名前, 児童名…) gives the names, or its
// family and given name columns (姓 and 名, 氏 and 名) joined with a space; its reading column
// (ふりがな, よみ…) the readings. Without a header the names' column is found by what it holds:
// the column of kanji names, never one of numbers or of 男/女, a column only of kana being the
// readings when a kanji column stands beside it. When two columns could equally be the names,
// column (from 1) chooses; without it the roster is refused. A line without a name is skipped.
rosterlist rosterlines(std::string_view text, int column = 0);

// The columns of a roster's lines, for a teacher to choose the names' one: each column's caption
// in the header line when the first line is a spreadsheet's header (as rosterlines takes it),
// else the first cell the column fills; no column when no line has two.
struct rostercolumns {
    bool header = false;
    std::vector<std::string> captions; // from column 1
    bool operator==(const rostercolumns&) const = default;
};
rostercolumns rostercolumnsof(std::string_view text);

} // namespace masuwaku
