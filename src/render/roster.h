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
    bool operator==(const rosterentry&) const = default;
};

enum class rosterproblem {
    none,
    controlcharacters, // a name holds a control character, on line
    nonames,           // not one name in the file
};

struct rosterlist {
    std::vector<rosterentry> names; // empty on a problem
    rosterproblem problem = rosterproblem::none;
    int line = 0;
    bool operator==(const rosterlist&) const = default;
};

// The names of a roster's text, one a line (CR LF, LF or CR). A line of columns separated by
// tabs, or else by commas (a column may be quoted, "" standing for one quote), gives its last
// column that is not only digits, a pupil's number; a line without such a column, or blank, is
// skipped. The spaces around a name (the ideographic space among them) are dropped. A first
// line with a column 氏名, 名前 or なまえ is a spreadsheet's header: it is skipped, and the
// names are taken from that column where a line has one there.
rosterlist rosterlines(std::string_view text);

} // namespace masuwaku
