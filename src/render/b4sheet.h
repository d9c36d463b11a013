#pragma once
// The B4 landscape sheet: two half-pages of cells with the centre column between them.
// The four fixed formats and the custom landscape sheet are this one drawing with
// other parameters.

#include "drawsurface.h"
#include "gridcounts.h"
#include "numberfield.h"
#include "settings.h"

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

// The widening of the centre column for a custom cell side (5..40); 0 outside.
double b4widening(int cellside);
// The custom landscape sheet's parameters for a cell side.
b4params b4cust(int cellside);

// Everything derived from the cell side, the widening and the shift; mm.
struct b4geometry {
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

    // Left edges of column i of each half; i may lie outside 0..C-1 (the body star
    // of a two-column half is placed from column -1).
    double xl(int i) const { return hL + m + bandstart + i * P; }
    double xr(int i) const { return hR + m + bandstart + i * P; }
};

b4geometry makeb4geometry(double a, double t, double s);

// The number fields of the left and the right half.
numberfield b4leftfield(const b4geometry& geo);
numberfield b4rightfield(const b4geometry& geo);

void drawb4sheet(const sheetsettings& settings, drawsurface& surface, const b4params& params,
                 penstyle gridstyle);

} // namespace masuwaku
