#pragma once
// A "№" field above the grid, where a sheet carries its page number.

namespace masuwaku {

// Where the "№" stands (the top-left of its line box) and the writing line after it, mm.
struct numberfield {
    double markx = 0;
    double marky = 0;
    double x1 = 0;
    double x2 = 0;
    double y = 0;
};

// The size of the "№" and of the number written after it, points.
inline constexpr float numberpoints = 10;

} // namespace masuwaku
