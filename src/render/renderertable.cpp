#include "renderertable.h"

#include "b4sheet.h"
#include "portraitsheet.h"

namespace masuwaku {

std::optional<rendererrow> findrenderer(const sheetsettings& settings) {
    for (const rendererrow& row : renderertable) {
        if (row.layout == settings.layout &&
            (row.fixedformat == 0 || row.fixedformat == settings.fixedformat) &&
            row.linestyle == settings.linestyle) {
            return row;
        }
    }
    return std::nullopt;
}

void drawmodule(sheetmodule module, const sheetsettings& settings, drawsurface& surface,
                penstyle gridstyle) {
    switch (module) {
    case sheetmodule::b4400:
        return drawb4sheet(settings, surface, b4400, gridstyle);
    case sheetmodule::b4240:
        return drawb4sheet(settings, surface, b4240, gridstyle);
    case sheetmodule::b4182:
        return drawb4sheet(settings, surface, b4182, gridstyle);
    case sheetmodule::b4100:
        return drawb4sheet(settings, surface, b4100, gridstyle);
    case sheetmodule::b4cust:
        return drawb4sheet(settings, surface, b4cust(settings.cellside), gridstyle);
    case sheetmodule::a4cust:
        return drawportraitsheet(settings, surface, a4cust, gridstyle);
    case sheetmodule::b5cust:
        return drawportraitsheet(settings, surface, b5cust, gridstyle);
    }
}

bool drawsheet(const sheetsettings& settings, drawsurface& surface) {
    const std::optional<rendererrow> row = findrenderer(settings);
    if (!row) {
        return false;
    }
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
    return {364, 257, 12, true, "B4"};
}

} // namespace masuwaku
