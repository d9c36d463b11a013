/*
 * Builds the portrait sheet's geometry from paper parameters and a cell side, maps line and cell
 * numbers to cell squares and reading strips with lines counted from the rightmost column, and
 * draws the grid before the frame. The horizontal sheet calls drawportraitframe too, so both kinds
 * share the № field, frames and caption.
 */
#include "portraitsheet.h"

#include "options/optiontable.h"

#include <cmath>

namespace masuwaku {

namespace {
inline float f(double v) {
    return static_cast<float>(v);
}
} // namespace

// With A4's band (W 175, H 242) and a = 10: g = 4, P = 14, R = 24 rows, C = 12 columns, the 7 mm
// left over halves to m = 3.5, and XR lies 168 mm right of x0.
portraitsheet makeportraitsheet(const portraitparams& paper, double a, double p, double s) {
    portraitsheet geo;
    geo.params = paper;
    geo.a = a;
    geo.g = 0.4 * a;
    geo.P = a + geo.g;
    geo.R = static_cast<int>(std::floor(paper.H / a));
    geo.C = static_cast<int>(std::floor(paper.W / geo.P));
    geo.m = std::floor(paper.W - geo.C * geo.P) / 2;
    geo.x0 = bandstart + geo.m + p + s;
    geo.XR = geo.x0 + geo.C * geo.P;
    geo.Yb = geo.Y0 + geo.R * a;
    return geo;
}

sheetoptions portraitsheet::options() const {
    // A4 and B5 take the same options.
    return optionsfor(layoutkind::a4portrait);
}

cellsquare portraitsheet::cellat(int line, int cell) const {
    return {xl(C - line), Y0 + (cell - 1) * a, a};
}

mmrect portraitsheet::stripat(int line) const {
    // The strip lies just right of its column's cells, g wide, over the grid's whole height.
    return {xl(C - line) + a, Y0, g, Yb - Y0};
}

std::vector<numberfield> portraitsheet::numberfields() const {
    return {{XR - 33, 25, XR - 29, XR - 9, 28}};
}

void portraitsheet::draw(const sheetsettings& settings, drawsurface& surface) const {
    const portraitsheet& geo = *this;
    const portraitparams& paper = params;
    const penstyle gridstyle = settings.linestyle;
    const int c = settings.linecolor;
    const int w = settings.linewidth;
    const double Y0 = geo.Y0;
    const double Yb = geo.Yb;
    const double x0 = geo.x0;
    const double XR = geo.XR;
    auto line = [&](double x1, double y1, double x2, double y2) {
        surface.drawline(f(x1), f(y1), f(x2), f(y2), c);
    };

    // 1.
    surface.setcolor(c);
    surface.setpen(w, gridstyle);

    // 2. cells; the last row's bottom edge may come from the inner frame alone
    for (int k = 0; Y0 + k * geo.a <= paper.Lr; ++k) {
        const double y = Y0 + k * geo.a;
        for (int i = 0; i == 0 || bandstart + (i + 1) * geo.P <= bandstart + paper.W; ++i) {
            const double xl = geo.xl(i);
            const double xr = xl + geo.a;
            line(xl, y, xr, y);
            line(xl, Y0, xl, Yb);
            line(xr, Y0, xr, Yb);
        }
    }

    drawportraitframe(surface, settings, x0, XR, Y0, Yb, numberfields().front());
}

void drawportraitframe(drawsurface& surface, const sheetsettings& settings, double x0, double XR,
                       double Y0, double Yb, const numberfield& field) {
    const int c = settings.linecolor;
    const int w = settings.linewidth;
    auto line = [&](double x1, double y1, double x2, double y2) {
        surface.drawline(f(x1), f(y1), f(x2), f(y2), c);
    };

    // The № field
    surface.setpen(w, penstyle::solid);
    line(field.x1, field.y, field.x2, field.y);
    surface.setfontsize(numberpoints);
    surface.moveto(f(field.markx), f(field.marky));
    surface.drawtext("№");

    // Inner frame
    surface.setpen(w, penstyle::solid);
    line(XR, Y0, XR, Yb);
    line(x0, Y0, x0, Yb);
    line(x0, Y0, XR, Y0);
    line(x0, Yb, XR, Yb);

    // Outer frame
    surface.setpen(w + 3, penstyle::solid);
    // The outer frame's top is fixed at 30 mm; its other sides stand 1 mm outside the inner frame,
    // in a pen 3 pixels wider.
    line(XR + 1, 30, XR + 1, Yb + 1);
    line(x0 - 1, 30, x0 - 1, Yb + 1);
    line(x0 - 1, 30, XR + 1, 30);
    line(x0 - 1, Yb + 1, XR + 1, Yb + 1);

    // Caption
    surface.setfontsize(6);
    surface.moveto(f(x0 + 5), f(Yb + 2));
    surface.drawtext("Masuwaku");
}

} // namespace masuwaku
