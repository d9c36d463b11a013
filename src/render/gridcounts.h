#pragma once
// Rows, columns and the size label of the custom sheets.

#include <string>

namespace masuwaku {

enum class custompaper { b5portrait, a4portrait, landscape };

inline constexpr int mincellside = 5;
inline constexpr int maxcellside = 40;

// The room a paper gives its cells, in mm: the rows fill a height down from the grid's top line,
// the columns a band that starts 15 mm past its origin. A B4 sheet has two such bands, one per
// half, each the size of a B5 sheet's.
struct columnband {
    double height = 0;
    double width = 0;
};
inline constexpr double gridtop = 31; // the top line of every grid: 26 + 5
inline constexpr double bandstart = 15;
inline constexpr columnband b4halfband{202, 149};
inline constexpr columnband b5band{202, 149};
inline constexpr columnband a4band{242, 175};

struct gridsize {
    int rows = 0;
    int cols = 0;
    bool operator==(const gridsize&) const = default;
};

// Rows and columns of a custom sheet; the landscape sheet counts both halves.
gridsize gridcounts(custompaper paper, int cellside);
// The label the settings panel shows, such as "400字(20×20)"; empty outside 5..40.
std::string sizelabel(custompaper paper, int cellside);

} // namespace masuwaku
