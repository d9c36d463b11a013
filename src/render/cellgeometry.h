#pragma once
// Where the cells of a sheet are, for writing a composition into them.
//
// A line is one column of cells, counted in reading order. A B4 sheet reads its right half
// from the rightmost column leftwards, then its left half the same way; the centre column
// holds the title and school name and is no line. A portrait sheet reads its columns from the
// rightmost. Cells are numbered from the top.

#include "settings.h"

#include <optional>

namespace masuwaku {

struct gridshape {
    int lines = 0; // per sheet
    int cells = 0; // per line
    bool operator==(const gridshape&) const = default;
};

// A cell as the grid draws it: top-left corner and side in mm, shift and binding offset
// included.
struct cellsquare {
    double x = 0;
    double y = 0;
    double side = 0;
    bool operator==(const cellsquare&) const = default;
};

// The grid of the sheet these settings draw; lines and cells 0 when they draw none.
gridshape gridshapefor(const sheetsettings& settings);

// Nothing outside 1..lines and 1..cells.
std::optional<cellsquare> cellsquarefor(const sheetsettings& settings, int line, int cell);

} // namespace masuwaku
