/*
 * Turns a custom paper and a cell side in millimetres into the count of rows and columns that fit,
 * and builds the settings label from that count. Each column takes a cell plus a strip 0.4 of a
 * cell wide.
 */
#include "gridcounts.h"

#include <cmath>

namespace masuwaku {

namespace {

columnband bandof(custompaper paper) {
    switch (paper) {
    case custompaper::b5portrait:
        return b5band;
    case custompaper::a4portrait:
        return a4band;
    case custompaper::landscape:
        break;
    }
    // Landscape falls through to the B4 half band, so that band serves the custom landscape sheet.
    return b4halfband;
}

} // namespace

gridsize gridcounts(custompaper paper, int cellside) {
    const columnband band = bandof(paper);
    const double a = cellside;
    const double g = a * 0.4;
    const double P = g + a;
    // Example on B5 with a 10 mm side: the rows are floor(202/10) = 20, P is 14 and the columns
    // floor(149/14) = 10. Landscape doubles the columns to 20.
    const int halves = paper == custompaper::landscape ? 2 : 1;
    return {static_cast<int>(std::floor(band.height / a)),
            halves * static_cast<int>(std::floor(band.width / P))};
}

// "400字(20×20)": ASCII digits and parentheses, the multiplication sign, no spaces.
std::string sizelabel(custompaper paper, int cellside) {
    // Out of range gives an empty label, and the counts are never computed.
    if (cellside < mincellside || cellside > maxcellside) {
        return {};
    }
    const gridsize g = gridcounts(paper, cellside);
    return std::to_string(g.rows * g.cols) + "字(" + std::to_string(g.rows) + "×" +
           std::to_string(g.cols) + ")";
}

} // namespace masuwaku
