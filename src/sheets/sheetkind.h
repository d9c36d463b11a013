#pragma once
// What every kind of sheet answers, and the values it answers with. A kind is one value type
// built from the settings (the B4 sheet, the portrait sheet, the horizontal sheet); sheetgeometry
// holds one of them and is what the rest of the program asks. A new kind is one more type that
// meets sheetkind.

#include "base/cellgeometry.h"
#include "base/settings.h"
#include "drawsurface.h"
#include "numberfield.h"
#include "options/sheetoptions.h"

#include <concepts>
#include <optional>
#include <vector>

namespace masuwaku {

// The top line of every grid (26 + 5) and the start of a column band past its origin, mm.
inline constexpr double gridtop = 31;
inline constexpr double bandstart = 15;

// The room a paper gives its cells, mm: the rows fill a height down from the grid's top line,
// the columns a band that starts bandstart past its origin.
struct columnband {
    double height = 0;
    double width = 0;
};

// The paper a sheet is printed on.
struct paperinfo {
    double widthmm = 0; // as the sheet is drawn: B4 is landscape
    double heightmm = 0;
    int papercode = 0; // the printer's code: 9 A4, 12 B4, 13 B5
    bool landscape = false;
    const char* name = "";
};

// Lines are counted in reading order from 1, cells along a line from 1; a kind is asked only
// about lines and cells of its shape.
template <class kind>
concept sheetkind = requires(const kind& k, int line, int cell, const sheetsettings& settings,
                             drawsurface& surface) {
    { kind::pages } -> std::convertible_to<int>; // pages one sheet carries
    { k.paper() } -> std::same_as<paperinfo>;
    { k.options() } -> std::same_as<sheetoptions>;
    { k.shape() } -> std::same_as<gridshape>;
    { k.cellat(line, cell) } -> std::same_as<cellsquare>;
    // The strip that runs beside a line for what is written beside it (readings): right of a
    // vertical line, above a horizontal one.
    { k.stripat(line) } -> std::same_as<mmrect>;
    // The "№" fields, the first page's first.
    { k.numberfields() } -> std::same_as<std::vector<numberfield>>;
    { k.centrecolumn() } -> std::same_as<std::optional<mmrect>>;
    // The frame, the grid, the caption, the centre column and the marks.
    { k.draw(settings, surface) } -> std::same_as<void>;
};

} // namespace masuwaku
