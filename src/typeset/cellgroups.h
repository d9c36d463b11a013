#pragma once
// A line of text cut into cell groups: what goes into one cell of the grid, and what each
// group is to the line breaking and to the drawing.

#include "base/cellgeometry.h"
#include "schoolrules.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// How a group sits in its cell. The layout only sorts the groups; the sheet draws them. The
// forms are named for vertical writing: a horizontal sheet turns nothing and leaves the marks and
// small kana where the faces' own horizontal forms put them, in the lower left.
enum class groupform {
    upright,
    rotated,     // a quarter turn clockwise: brackets, the long vowel mark, dashes, hyphens,
                 // the wave dash and ~, ellipses
    corner,      // 、。，． in the upper right
    smallkana,   // toward the upper right
    sidebyside,  // two digits across one cell, or two lowercase letters in a row
    closingpair, // 。」 and its kin: the mark in the upper right, the bracket turned
};

// What a group is to the line breaking.
enum class groupkind {
    plain,
    blank,   // spaces: the cells stay empty
    closing, // never at the top of a line
    opening, // never at the foot of a line
};

// The most code points one character keeps; the rest of a longer one is left out.
inline constexpr std::size_t maxclusterpoints = 16;

struct cellgroup {
    std::size_t begin = 0; // bytes into the line
    std::size_t size = 0;
    char32_t first = 0; // the group's first code point
    groupform form = groupform::upright;
    groupkind kind = groupkind::plain;
    int cells = 1;          // a blank group: the cells of its run of spaces
    bool joinsnext = false; // the first of …… or ――: the next group stands on the same line
    bool joinsprevious = false; // inside a number with a point or commas: never opens a line
    bool bang = false;          // ！ or ？: a sentence may end here
    bool smallmark = false; // ー, small kana, 々, ・, -: kept from a line's top when a school asks
    bool cut = false;       // a character longer than maxclusterpoints, cut to them
};

// The text as the layout reads it: every line end (CR LF, LF, CR, U+2028, U+2029) one '\n', a
// tab a space, every byte that is not part of a UTF-8 character one U+FFFD. Half-width katakana
// and marks become full width (ｶﾞ one ガ), ASCII ! and ? full width. Control characters,
// U+FFFE/U+FFFF and the invisible format characters (zero-width spaces, direction marks, the
// soft hyphen, a byte order mark) are left out: they can neither be drawn nor take a cell.
std::string cleantext(std::string_view text);

// What happens to spaces (U+0020, U+3000) in a line.
enum class spacerule {
    paragraph, // dropped at either end; every inner space a blank cell
    field,     // dropped at either end; every inner run one blank cell; a '\n' is a space
};

// Appends the groups of one line of cleaned text. A group is one character: a code point with
// the marks that follow it, an emoji with its modifier or the emoji joined to it by U+200D, a
// flag of two regional indicators. A U+200D that joins no emoji, and a variation selector with
// no character before it, are left out. Besides, 、 or 。 before a closing bracket is one group
// with it, and so are exactly two digits (0-9 or ０-９) standing alone when the rules pair
// digits. A paragraph's inner run of spaces is one blank group. Written horizontally, a run of
// digits pairs from its start when the rules pair digits, a number with its point and commas
// (3.5, 1,000) too, and so does a run of lowercase Latin letters (capitals take a cell each).
void splitgroups(std::string_view line, spacerule rule, const schoolrules& rules,
                 std::vector<cellgroup>& out,
                 writingdirection direction = writingdirection::vertical);

} // namespace masuwaku
