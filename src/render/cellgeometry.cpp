#include "cellgeometry.h"

#include "gridcounts.h"
#include "renderertable.h"

namespace masuwaku {

namespace {

// The geometry of the sheet the renderer table picks, so that the cells the text goes into
// are the cells that are drawn.
struct grid {
    bool halves = false; // a B4 sheet; otherwise portrait
    b4geometry b4;
    portraitgeometry portrait;
};

std::optional<grid> gridfor(const sheetsettings& settings) {
    const std::optional<rendererrow> row = findrenderer(settings);
    if (!row) {
        return std::nullopt;
    }
    // The panel and the command line keep a custom side in 5..40; outside it the geometry
    // would divide by nothing.
    const bool sideok = settings.cellside >= mincellside && settings.cellside <= maxcellside;
    if (const std::optional<b4params> b4 = b4paramsfor(row->module, settings.cellside)) {
        if (row->module == sheetmodule::b4cust && !sideok) {
            return std::nullopt;
        }
        grid g;
        g.halves = true;
        g.b4 = makeb4geometry(b4->a, b4->t, settings.shift);
        return g;
    }
    const std::optional<portraitparams> paper = portraitparamsfor(row->module);
    if (!paper || !sideok) {
        return std::nullopt;
    }
    grid g;
    g.portrait =
        makeportraitgeometry(*paper, settings.cellside, settings.bindshift, settings.shift);
    return g;
}

gridshape shapeof(const grid& g) {
    if (g.halves) {
        return {2 * g.b4.C, g.b4.R};
    }
    return {g.portrait.C, g.portrait.R};
}

} // namespace

gridshape gridshapefor(const sheetsettings& settings) {
    const std::optional<grid> g = gridfor(settings);
    return g ? shapeof(*g) : gridshape{};
}

std::optional<cellsquare> cellsquarefor(const sheetsettings& settings, int line, int cell) {
    const std::optional<grid> g = gridfor(settings);
    if (!g) {
        return std::nullopt;
    }
    const gridshape shape = shapeof(*g);
    if (line < 1 || line > shape.lines || cell < 1 || cell > shape.cells) {
        return std::nullopt;
    }
    if (g->halves) {
        const b4geometry& geo = g->b4;
        const double x = line <= geo.C ? geo.xr(geo.C - line) : geo.xl(2 * geo.C - line);
        return cellsquare{x, geo.Y0 + (cell - 1) * geo.a, geo.a};
    }
    const portraitgeometry& geo = g->portrait;
    return cellsquare{geo.xl(geo.C - line), geo.Y0 + (cell - 1) * geo.a, geo.a};
}

} // namespace masuwaku
