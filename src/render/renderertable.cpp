/*
 * Picks the module that draws a settings record by scanning renderertable in order, then hands
 * that module's B4 or portrait parameters to its draw function. drawsheet joins the lookup and the
 * drawing. paperfor maps a layout to its paper size, printer code and orientation.
 */
#include "renderertable.h"

namespace masuwaku {

std::optional<rendererrow> findrenderer(const sheetsettings& settings) {
    for (const rendererrow& row : renderertable) {
        // A row matches only when layout and line style are equal; a row's fixedformat of 0
        // accepts any format in the settings.
        if (row.layout == settings.layout &&
            (row.fixedformat == 0 || row.fixedformat == settings.fixedformat) &&
            row.linestyle == settings.linestyle) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<b4params> b4paramsfor(sheetmodule module, int cellside) {
    switch (module) {
    case sheetmodule::b4400:
        return b4400;
    case sheetmodule::b4240:
        return b4240;
    case sheetmodule::b4182:
        return b4182;
    case sheetmodule::b4100:
        return b4100;
    case sheetmodule::b4cust:
        // The custom B4 parameters depend on the cell side, unlike the four fixed B4 modules.
        return b4cust(cellside);
    case sheetmodule::a4cust:
    // The portrait modules give nothing here, so drawmodule falls through to portraitparamsfor.
    case sheetmodule::b5cust:
        break;
    }
    return std::nullopt;
}

std::optional<portraitparams> portraitparamsfor(sheetmodule module) {
    if (module == sheetmodule::a4cust) {
        return a4cust;
    }
    if (module == sheetmodule::b5cust) {
        return b5cust;
    }
    return std::nullopt;
}

void drawmodule(sheetmodule module, const sheetsettings& settings, drawsurface& surface,
                penstyle gridstyle) {
    // The B4 lookup is tried first; each module yields parameters from exactly one of the two
    // lookups.
    if (const std::optional<b4params> b4 = b4paramsfor(module, settings.cellside)) {
        drawb4sheet(settings, surface, *b4, gridstyle);
    } else if (const std::optional<portraitparams> portrait = portraitparamsfor(module)) {
        drawportraitsheet(settings, surface, *portrait, gridstyle);
    }
}

bool drawsheet(const sheetsettings& settings, drawsurface& surface) {
    const std::optional<rendererrow> row = findrenderer(settings);
    if (!row) {
        return false;
    }
    // The row's line style is passed as the grid style; a row only matches when it equals the
    // settings' style.
    drawmodule(row->module, settings, surface, row->linestyle);
    return true;
}

paperinfo paperfor(layoutkind layout) {
    switch (layout) {
    case layoutkind::a4portrait:
        return {210, 297, 9, false, "A4"};
    case layoutkind::b5portrait:
        return {182, 257, 13, false, "B5"};
    case layoutkind::fixed:
    case layoutkind::landscape:
        break;
    }
    // Fixed and landscape layouts both print on B4 turned landscape, 364 by 257 mm, twice a B5
    // width.
    return {364, 257, 12, true, "B4"};
}

} // namespace masuwaku
