#pragma once
// The sheet a settings record draws, as one value: every question that depends on the kind of
// sheet (its paper, its pages, its grid and cells, the strips beside the lines, the "№" fields,
// the centre column, its frame) is asked here and answered by the kind it holds.
//
// The kinds are a closed set held in a variant rather than behind a virtual base: a geometry is a
// small value that is copied, compared and kept without an allocation, and std::visit makes every
// question name every kind, so a new kind is checked for each answer when it joins the variant.

#include "b4sheet.h"
#include "horizontalsheet.h"
#include "portraitsheet.h"
#include "sheetkind.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace masuwaku {

static_assert(sheetkind<b4sheet>);
static_assert(sheetkind<portraitsheet>);
static_assert(sheetkind<horizontalsheet>);

class sheetgeometry {
public:
    using kinds = std::variant<b4sheet, portraitsheet, horizontalsheet>;

    // grid false: the settings give the kind's paper but no sheet to draw on it (the fixed
    // layout with no format, a custom side outside 5..40).
    sheetgeometry(kinds kind, bool grid) : held(kind), grid(grid) {}

    paperinfo paper() const;
    int pages() const; // one sheet's: two halves of a B4 sheet, one portrait sheet
    sheetoptions options() const;
    // How a composition is written into the grid: in rows on the horizontal sheet.
    writingdirection direction() const;

    bool drawn() const { return grid; }
    gridshape shape() const; // lines and cells 0 when nothing is drawn
    // Nothing outside 1..lines and 1..cells.
    std::optional<cellsquare> cell(int line, int cell) const;
    std::optional<mmrect> strip(int line) const;
    std::vector<numberfield> numberfields() const; // none when nothing is drawn
    std::optional<mmrect> centrecolumn() const;
    // The label the settings panel shows for the grid, such as "400字(20×20)": cells a line by
    // lines; empty when nothing is drawn.
    std::string sizelabel() const;

    // Draws the sheet; false, with nothing drawn, when there is none.
    bool draw(const sheetsettings& settings, drawsurface& surface) const;

    const kinds& kind() const { return held; }

private:
    kinds held;
    bool grid = false;
};

sheetgeometry makesheetgeometry(const sheetsettings& settings);

// makesheetgeometry(settings).draw(settings, surface)
bool drawsheet(const sheetsettings& settings, drawsurface& surface);

} // namespace masuwaku
