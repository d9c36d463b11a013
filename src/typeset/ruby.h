#pragma once
// Readings (ruby, ふりがな) as writers type them: ｜漢字《かんじ》 names its base from ｜ to 《,
// 漢字《かんじ》 takes the run of kanji just before 《, and ｜《 writes a 《 of its own. The markup
// is taken out before a text is typeset, so the base stands in its cells as if it were not
// there; the reading is drawn afterwards in the strip beside the base's cells.

#include "base/cellgeometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// The most characters a base may have: a reading spread over more is no help to a reader.
inline constexpr int maxbaselength = 10;

enum class rubyerror {
    none,
    unclosed,     // a 《 without its 》 on the same line
    emptyreading, // 《》
    longbase,     // more than maxbaselength characters under one reading
};

// A base in the text with its markup taken out: bytes [begin, end) of the plain text.
struct rubyspan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string reading;
    bool operator==(const rubyspan&) const = default;
};

struct rubytext {
    std::string plain;           // the text as it stands in the cells
    std::vector<rubyspan> spans; // in text order, never overlapping
    rubyerror error = rubyerror::none;
    int line = 0; // with an error: the line of the text it is on, from 1
};

// Reads the markup of a text of one or more lines ('\n' between them). A base never reaches
// over a line end, and a 《 with no base before it (no ｜, no kanji) is an ordinary character.
// On an error the plain text and spans are empty.
rubytext parseruby(std::string_view text);

// The markup that gives base its reading: ｜base《reading》, whatever the base is (a 《 in it is
// written ｜《). The reading loses what would end it early or leave it open (》, 《, line ends).
std::string rubymarkup(std::string_view base, std::string_view reading);

// Words chosen in one line of marked-up text to be given a reading: bytes [begin, end) of the
// line, widened to the whole markup of every reading they touch, and the base, that part as it
// stands in the cells, without the readings it had. So a reading chosen again replaces the old
// one rather than nesting in it. Where the markup cannot be read, the base is the text as typed.
struct rubychoice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string base;
    bool operator==(const rubychoice&) const = default;
};
rubychoice chooserubybase(std::string_view line, std::size_t begin, std::size_t end);

// The characters of a text, each with the marks that join it (a voiced mark, a variation
// selector): what a base's length and a reading's spacing count.
std::vector<std::string_view> rubycharacters(std::string_view text);

// The field of a composition a markup problem is in.
enum class rubyfield { heading, name, body };

struct rubyproblem {
    rubyerror error = rubyerror::none;
    rubyfield field = rubyfield::body;
    int line = 0; // in the field, from 1
    bool operator==(const rubyproblem&) const = default;
};

// A reading as typeset: beside cells first..last of one line.
struct placedruby {
    int sheet = 1;
    int line = 1;
    int first = 1;
    int last = 1;
    std::string reading;
    bool operator==(const placedruby&) const = default;
};

// The reading's size beside cells of side cell in a strip this wide across: 0.9 of the strip,
// at most half a cell.
double rubysize(double stripacross, double cell);

// The stretch of its line a reading takes, in cells from the line's start: cell k spans k - 1
// to k.
struct rubyreach {
    double from = 0;
    double to = 0;
    bool operator==(const rubyreach&) const = default;
};

// The stretches of the readings of one line, in order along it, on a line of cells cells where
// a reading's character takes share of a cell (rubysize over the cell's side). Each is centred
// on its base, reaches at most half a cell past either end of it and never past the line's
// ends, squeezed when it would; and none reaches over another: a reading that would meet the
// one before moves on, and when its half cell does not give it the room, the two are squeezed
// into what they have together.
std::vector<rubyreach> spreadreadings(const std::vector<placedruby>& line, int cells, double share);

} // namespace masuwaku
