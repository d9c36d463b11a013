#pragma once
// A line of text cut into cell groups: what goes into one cell of the grid, and what each
// group is to the line breaking and to the drawing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// How a group sits in its cell. The layout only sorts the groups; the sheet draws them.
enum class groupform {
    upright,
    rotated,     // a quarter turn clockwise: brackets, the long vowel mark, dashes, ellipses
    corner,      // 、。，． in the upper right
    smallkana,   // toward the upper right
    sidebyside,  // two digits across one cell
    closingpair, // 。」 and its kin: the mark in the upper right, the bracket turned
};

// What a group is to the line breaking.
enum class groupkind {
    plain,
    blank,   // a space: the cell stays empty
    closing, // never at the top of a line
    opening, // never at the foot of a line
};

struct cellgroup {
    std::size_t begin = 0; // bytes into the line
    std::size_t size = 0;
    char32_t first = 0; // the group's first code point
    groupform form = groupform::upright;
    groupkind kind = groupkind::plain;
};

// The text as the layout reads it: every line end (CR LF, LF, CR) one '\n', a tab a space,
// every byte that is not part of a UTF-8 character one U+FFFD. Control characters and
// U+FFFE/U+FFFF are left out: they can be neither drawn nor written into XML.
std::string cleantext(std::string_view text);

// What happens to spaces (U+0020, U+3000) in a line.
enum class spacerule {
    paragraph, // dropped at either end; every inner space a blank cell
    field,     // dropped at either end; every inner run one blank cell; a '\n' is a space
};

// Appends the groups of one line of cleaned text. A group is one character (a code point with
// the marks and joined code points that follow it), except that 、 or 。 before 」 or 』 is one
// group with it, and so are exactly two ASCII digits standing alone.
void splitgroups(std::string_view line, spacerule rule, std::vector<cellgroup>& out);

} // namespace masuwaku
