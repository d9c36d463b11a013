#include "b4sheet.h"

#include "options/optiontable.h"

#include <array>
#include <cmath>
#include <string>

namespace masuwaku {

namespace {

// Centre widening per cell side 5..40. Chosen by eye per side, not by a rule.
constexpr std::array<double, 36> wideningtable{
    3,    1,  3, 2.5, -1,    0,  -1, -3, 2,  -1, 3, -3,  1, -7,  -3.5, 0,   5,   -7,
    -3.5, -1, 2, 4.5, -11.5, -9, -7, -5, -3, -1, 1, 3.5, 5, -15, -13,  -12, -10, -9,
};

constexpr double gridbottomlimit = 231; // the row-edge pass stops past this line
constexpr double bandend = bandstart + b4halfband.width;

inline float f(double v) {
    return static_cast<float>(v);
}

// One half's cells: row edges across each cell only, and both column sides again per row.
void gridpass(drawsurface& surface, const b4sheet& geo, double origin, int c) {
    for (int k = 0; geo.Y0 + k * geo.a <= gridbottomlimit; ++k) {
        const double y = geo.Y0 + k * geo.a;
        for (int i = 0; i == 0 || bandstart + (i + 1) * geo.P <= bandend; ++i) {
            const double x = origin + geo.m + bandstart + i * geo.P;
            surface.drawline(f(x), f(y), f(x + geo.a), f(y), c);
            surface.drawline(f(x), f(geo.Y0), f(x), f(geo.Yb), c);
            surface.drawline(f(x + geo.a), f(geo.Y0), f(x + geo.a), f(geo.Yb), c);
        }
    }
}

void text(drawsurface& surface, double x, double y, std::string_view s) {
    surface.moveto(f(x), f(y));
    surface.drawtext(s);
}

void line(drawsurface& surface, double x1, double y1, double x2, double y2, int c) {
    surface.drawline(f(x1), f(y1), f(x2), f(y2), c);
}

template <std::size_t n>
void centrecharacters(drawsurface& surface, const b4sheet& geo,
                      const std::array<std::string, n>& cells, double top) {
    surface.setfontbold(true);
    surface.setfontname(fontmincho);
    surface.setfontsize(18);
    for (std::size_t j = 0; j < n; ++j) {
        text(surface, geo.xc - 3.25, top + 8.0 * static_cast<double>(j), cells[j]);
    }
}

} // namespace

double b4widening(int cellside) {
    if (cellside < 5 || cellside > 40) {
        return 0;
    }
    return wideningtable[static_cast<std::size_t>(cellside - 5)];
}

b4params b4cust(int cellside) {
    return {cellside, b4widening(cellside), "Masuwaku"};
}

std::optional<b4params> b4format(int fixedformat) {
    switch (fixedformat) {
    case 400:
        return b4400;
    case 240:
        return b4240;
    case 182:
        return b4182;
    case 100:
        return b4100;
    default:
        return std::nullopt;
    }
}

b4sheet makeb4sheet(const b4params& params, double s, bool fixed) {
    b4sheet geo;
    geo.params = params;
    geo.fixed = fixed;
    const double a = params.a;
    const double t = params.t;
    geo.a = a;
    geo.t = t;
    geo.s = s;
    geo.g = a * 0.4;
    geo.P = geo.g + a;
    geo.R = static_cast<int>(std::floor(b4halfband.height / a));
    geo.Yb = geo.Y0 + geo.R * a;
    geo.C = static_cast<int>(std::floor(b4halfband.width / geo.P));
    geo.E = bandstart + geo.C * geo.P;
    geo.m = std::floor(bandend - geo.E) / 2;
    geo.hL = s + 14 - t;
    geo.hR = s + 165 + t;
    geo.XL = geo.hL + geo.m + geo.E;
    geo.XR = geo.hR + geo.m + geo.E;
    geo.xc = geo.xr(0) + (geo.XL - geo.xr(0)) / 2;
    return geo;
}

sheetoptions b4sheet::options() const {
    return optionsfor(fixed ? layoutkind::fixed : layoutkind::landscape);
}

cellsquare b4sheet::cellat(int line, int cell) const {
    return {linex(line), Y0 + (cell - 1) * a, a};
}

mmrect b4sheet::stripat(int line) const {
    return {linex(line) + a, Y0, g, Yb - Y0};
}

std::vector<numberfield> b4sheet::numberfields() const {
    const double xr0 = xr(0);
    return {{xr0 + 9, 25, xr0 + 13, xr0 + 33, 28}, {XL - 33, 25, XL - 29, XL - 9, 28}};
}

std::optional<mmrect> b4sheet::centrecolumn() const {
    return mmrect{XL, Y0, xr(0) - XL, Yb - Y0};
}

void b4sheet::draw(const sheetsettings& settings, drawsurface& surface) const {
    const b4sheet& geo = *this;
    const penstyle gridstyle = settings.linestyle;
    const int c = settings.linecolor;
    const int w = settings.linewidth;
    const double Y0 = geo.Y0;
    const double Yb = geo.Yb;
    const double XL = geo.XL;
    const double XR = geo.XR;
    const double xl0 = geo.xl(0);
    const double xr0 = geo.xr(0);

    // 1. start
    surface.setcolor(c);
    surface.setfontname(fontmincho);
    surface.setfontbold(true);
    surface.setpen(w, gridstyle);

    // 2. left half's cells
    gridpass(surface, geo, geo.hL, c);

    // 3. left number field
    const numberfield left = numberfields()[1];
    surface.setpen(w, penstyle::solid);
    line(surface, left.x1, left.y, left.x2, left.y, c);
    surface.setfontsize(numberpoints);
    text(surface, left.markx, left.marky, "№");

    // 4. inner frame of the left half
    surface.setpen(w, penstyle::solid);
    line(surface, XL, Y0, XL, Yb, c);
    line(surface, xl0, Y0, xl0, Yb, c);
    line(surface, xl0, Y0, XL, Y0, c);
    line(surface, xl0, Yb, XL, Yb, c);

    // 5. outer frame of the left half
    surface.setpen(w + 4, penstyle::solid);
    line(surface, xl0 - 1, 30, xl0 - 1, Yb + 1, c);
    line(surface, xl0 - 1, 30, XL + 1, 30, c);
    line(surface, xl0 - 1, Yb + 1, XL + 1, Yb + 1, c);

    // 6. caption
    surface.setfontsize(6);
    text(surface, xl0 + 5, Yb + 2, params.caption);

    // 7. outer frame across the centre column
    surface.setpen(w + 4, penstyle::solid);
    line(surface, XL + 1, 30, xr0 - 1, 30, c);
    line(surface, XL + 1, Yb + 1, xr0 - 1, Yb + 1, c);

    // 8. centre column, top and bottom
    surface.setpen(w, penstyle::solid);
    line(surface, XL, Y0, xr0, Y0, c);
    line(surface, XL, Yb, xr0, Yb, c);

    // 9. centre column, sides
    surface.setpen(w, penstyle::solid);
    line(surface, XL, Y0, XL, Yb, c);
    line(surface, xr0, Y0, xr0, Yb, c);

    // 10. fishtail mark: a band of two lines over two fans meeting at (xc, 61)
    surface.setpen(w, penstyle::solid);
    line(surface, XL, 60, xr0, 60, c);
    surface.setpen(w + 1, penstyle::solid);
    line(surface, XL, 61, xr0, 61, c);
    // d is accumulated, not counted: forty steps of 0.1 end just above 4.
    for (double d = 0; d < 4; d += 0.1) {
        line(surface, XL, 61 + d, geo.xc, 61, c);
    }
    for (double d = 0; d < 4; d += 0.1) {
        line(surface, xr0, 61 + d, geo.xc, 61, c);
    }

    // 11. separator between the middle and the lower section
    surface.setpen(w + 4, penstyle::solid);
    line(surface, XL, Yb - 69, xr0, Yb - 69, c);
    surface.setpen(w, penstyle::solid);
    line(surface, XL, Yb - 68, xr0, Yb - 68, c);

    // 12, 13. school name and title, hanging from the grid's bottom line
    centrecharacters(surface, geo, settings.lowertext, Yb - 65);
    centrecharacters(surface, geo, settings.middletext, Yb - 157);

    // 14. right half's cells
    surface.setpen(w, gridstyle);
    gridpass(surface, geo, geo.hR, c);

    // 15. right number field
    const numberfield right = numberfields()[0];
    surface.setpen(w, penstyle::solid);
    line(surface, right.x1, right.y, right.x2, right.y, c);
    surface.setfontsize(numberpoints);
    text(surface, right.markx, right.marky, "№");

    // 16. inner frame of the right half
    surface.setpen(w, penstyle::solid);
    line(surface, XR, Y0, XR, Yb, c);
    line(surface, xr0, Y0, xr0, Yb, c);
    line(surface, xr0, Y0, XR, Y0, c);
    line(surface, xr0, Yb, XR, Yb, c);

    // 17. outer frame of the right half
    surface.setpen(w + 4, penstyle::solid);
    line(surface, XR + 1, 30, XR + 1, Yb + 1, c);
    line(surface, xr0 - 1, 30, XR + 1, 30, c);
    line(surface, xr0 - 1, Yb + 1, XR + 1, Yb + 1, c);

    // 18. stars: lines are read from the right, so line 1 is the right half's last column
    if (settings.marks && settings.titlemark) {
        surface.setfontsize(10);
        text(surface, geo.xr(geo.C - 1) + geo.a, Y0 + 3 * geo.a + 1, "★");
    }
    if (settings.marks && settings.bodymark) {
        surface.setfontsize(10);
        text(surface, geo.xr(geo.C - 3) + geo.a, Y0 + geo.a + 1, "★");
    }
}

} // namespace masuwaku
