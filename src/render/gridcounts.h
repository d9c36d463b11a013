#pragma once
// Rows, columns and the size label of the custom sheets.

#include <string_view>

namespace masuwaku {

enum class custompaper { b5portrait, a4portrait, landscape };

inline constexpr int mincellside = 5;
inline constexpr int maxcellside = 40;

struct gridsize {
    int rows = 0;
    int cols = 0;
    bool operator==(const gridsize&) const = default;
};

// Rows and columns of a custom sheet; the landscape sheet counts both halves.
gridsize gridcounts(custompaper paper, int cellside);
// The label the settings panel shows, such as "400字(20×20)"; empty outside 5..40.
std::string_view sizelabel(custompaper paper, int cellside);

} // namespace masuwaku
