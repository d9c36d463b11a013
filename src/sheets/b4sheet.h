#pragma once
// The B4 landscape sheet: two half-pages of cells with the centre column between them. The four
// fixed formats and the custom landscape sheet are this one kind with other parameters.
//
// Lines are read from the right: the right half from its rightmost column leftwards, then the
// left half the same way. The centre column holds the title and the school name and is no line.

#include "sheetkind.h"

#include <string_view>

namespace masuwaku {

struct b4params {
    int a = 10;               // cell side, mm
    double t = 0;             // centre widening, mm
    std::string_view caption; // drawn under the grid
};

inline constexpr b4params b4400{10, 0, "Masuwaku  20×20"};
inline constexpr b4params b4240{13, 2, "Masuwaku  15×16"};
inline constexpr b4params b4182{15, 3, "Masuwaku  13×14"};
inline constexpr b4params b4100{20, 0, "Masuwaku  10×10"};

// Each half's band is the size of a B5 sheet's.
inline constexpr columnband b4halfband{202, 149};

// The widening of the centre column for a custom cell side (5..40); 0 outside.
double b4widening(int cellside);
// The custom landscape sheet's parameters for a cell side.
b4params b4cust(int cellside);
// A fixed format's parameters; nothing for a format that is none of the four.
std::optional<b4params> b4format(int fixedformat);

struct b4sheet {
    static constexpr int pages = 2;

    b4params params;
    bool fixed = true; // a fixed format; otherwise the custom landscape sheet
    double a = 0;
    double t = 0;
    double s = 0;
    double g = 0; // gap right of every column
    double P = 0; // column pitch
    double Y0 = gridtop;
    int R = 0;     // cells per column
    double Yb = 0; // bottom line of the grid
    int C = 0;     // columns per half
    double E = 0;  // end of the used part of a half's band
    double m = 0;  // centring offset
    double hL = 0; // origin of the left half
    double hR = 0; // origin of the right half
    double XL = 0; // right inner line of the left half = left side of the centre column
    double XR = 0; // right inner line of the right half
    double xc = 0; // centre line of the centre column

    // Left edges of column i of each half; i may lie outside 0..C-1 (the body star of a
    // two-column half is placed from column -1).
    double xl(int i) const { return hL + m + bandstart + i * P; }
    double xr(int i) const { return hR + m + bandstart + i * P; }
    // Left edge of a line's column.
    double linex(int line) const { return line <= C ? xr(C - line) : xl(2 * C - line); }

    paperinfo paper() const { return {364, 257, 12, true, "B4"}; }
    sheetoptions options() const;
    gridshape shape() const { return {2 * C, R}; }
    cellsquare cellat(int line, int cell) const;
    mmrect stripat(int line) const;
    std::vector<numberfield> numberfields() const; // the right half's, then the left half's
    std::optional<mmrect> centrecolumn() const;
    void draw(const sheetsettings& settings, drawsurface& surface) const;
};

// s is the fine shift; it moves every x.
b4sheet makeb4sheet(const b4params& params, double s, bool fixed = true);

} // namespace masuwaku
