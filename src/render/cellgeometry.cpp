#include "cellgeometry.h"

#include "b4sheet.h"
#include "gridcounts.h"
#include "portraitsheet.h"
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
    const auto halves = [&](const b4params& params) -> std::optional<grid> {
        grid g;
        g.halves = true;
        g.b4 = makeb4geometry(params.a, params.t, settings.shift);
        return g;
    };
    const auto single = [&](const portraitparams& paper) -> std::optional<grid> {
        if (!sideok) {
            return std::nullopt;
        }
        grid g;
        g.portrait =
            makeportraitgeometry(paper, settings.cellside, settings.bindshift, settings.shift);
        return g;
    };
    switch (row->module) {
    case sheetmodule::b4400:
        return halves(b4400);
    case sheetmodule::b4240:
        return halves(b4240);
    case sheetmodule::b4182:
        return halves(b4182);
    case sheetmodule::b4100:
        return halves(b4100);
    case sheetmodule::b4cust:
        if (!sideok) {
            return std::nullopt;
        }
        return halves(b4cust(settings.cellside));
    case sheetmodule::a4cust:
        return single(a4cust);
    case sheetmodule::b5cust:
        return single(b5cust);
    }
    return std::nullopt;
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
