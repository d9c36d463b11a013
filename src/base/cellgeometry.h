#pragma once
// The grid of a sheet as writing sees it: lines of cells, and where a cell or the strip beside a
// line stands. A sheet's kind answers these (sheetgeometry.h).

namespace masuwaku {

// Which way a composition is written: in columns read from the right, or in rows from the top.
enum class writingdirection { vertical, horizontal };

struct gridshape {
    int lines = 0; // per sheet
    int cells = 0; // per line
    // Rows of a horizontal sheet pair lowercase letters and runs of digits in their cells.
    writingdirection direction = writingdirection::vertical;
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

// A rectangle on the sheet, mm.
struct mmrect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const mmrect&) const = default;
};

} // namespace masuwaku
