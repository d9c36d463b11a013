#include "horizontalsheet.h"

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
    return {.cellside = true, .bindshift = true, .direction = true};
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

    // Number field.
    const numberfield field = numberfields().front();
    surface.setpen(w, penstyle::solid);
    line(field.x1, field.y, field.x2, field.y);
    surface.setfontsize(numberpoints);
    surface.moveto(f(field.markx), f(field.marky));
    surface.drawtext("№");

    // Inner frame.
    line(XR, Y0, XR, Yb);
    line(x0, Y0, x0, Yb);
    line(x0, Y0, XR, Y0);
    line(x0, Yb, XR, Yb);

    // Outer frame.
    surface.setpen(w + 3, penstyle::solid);
    line(XR + 1, 30, XR + 1, Yb + 1);
    line(x0 - 1, 30, x0 - 1, Yb + 1);
    line(x0 - 1, 30, XR + 1, 30);
    line(x0 - 1, Yb + 1, XR + 1, Yb + 1);

    // Caption.
    surface.setfontsize(6);
    surface.moveto(f(x0 + 5), f(Yb + 2));
    surface.drawtext("Masuwaku");
}

} // namespace masuwaku
