#include "horizontalsheet.h"

#include "options/optiontable.h"

#include <cmath>

namespace masuwaku {

namespace {
inline float f(double v) {
    return static_cast<float>(v);
}
} // namespace

horizontalsheet makehorizontalsheet(const portraitparams& paper, double a, double p, double s) {
    horizontalsheet geo;
    geo.params = paper;
    geo.a = a;
    geo.g = 0.4 * a;
    geo.P = a + geo.g;
    geo.N = static_cast<int>(std::floor(paper.W / a));
    geo.L = static_cast<int>(std::floor(paper.H / geo.P));
    // The width left over is floored to whole millimetres before it is halved, as on the
    // portrait sheet, so that both kinds of one paper put their frames on the same half mm.
    geo.m = std::floor(paper.W - geo.N * a) / 2;
    geo.x0 = bandstart + geo.m + p + s;
    geo.XR = geo.x0 + geo.N * a;
    geo.Yb = geo.Y0 + geo.L * geo.P;
    return geo;
}

sheetoptions horizontalsheet::options() const {
    // A4 and B5 take the same options.
    return optionsfor(layoutkind::a4portrait);
}

cellsquare horizontalsheet::cellat(int line, int cell) const {
    return {x0 + (cell - 1) * a, yt(line - 1), a};
}

mmrect horizontalsheet::stripat(int line) const {
    return {x0, Y0 + (line - 1) * P, XR - x0, g};
}

std::vector<numberfield> horizontalsheet::numberfields() const {
    return {{XR - 33, 25, XR - 29, XR - 9, 28}};
}

void horizontalsheet::draw(const sheetsettings& settings, drawsurface& surface) const {
    const int c = settings.linecolor;
    const int w = settings.linewidth;
    auto line = [&](double x1, double y1, double x2, double y2) {
        surface.drawline(f(x1), f(y1), f(x2), f(y2), c);
    };

    surface.setcolor(c);
    surface.setpen(w, settings.linestyle);

    // Cells: each row's top and bottom edges across the whole width, the edges between its
    // cells across the row only, never across the strip above it.
    for (int k = 0; k < L; ++k) {
        const double top = yt(k);
        const double bottom = top + a;
        line(x0, top, XR, top);
        line(x0, bottom, XR, bottom);
        for (int i = 0; i <= N; ++i) {
            const double x = x0 + i * a;
            line(x, top, x, bottom);
        }
    }

    drawportraitframe(surface, settings, x0, XR, Y0, Yb, numberfields().front());
}

} // namespace masuwaku
