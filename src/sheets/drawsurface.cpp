/*
 * Maps palette indices to rgb and "#rrggbb" text, draws the calibration figures as plain lines for
 * surfaces that have no form of their own for them, and gives the ascent share used where no font
 * metrics exist.
 */
#include "drawsurface.h"

#include <array>
#include <cstdio>

namespace masuwaku {

rgb palettecolor(int index) {
    static constexpr std::array<rgb, 16> palette{{
        {0x00, 0x00, 0x00},
        {0x00, 0x00, 0x80},
        {0x00, 0x80, 0x00},
        {0x00, 0x80, 0x80},
        {0x80, 0x00, 0x00},
        {0x80, 0x00, 0x80},
        {0x80, 0x80, 0x00},
        {0xC0, 0xC0, 0xC0},
        {0x80, 0x80, 0x80},
        {0x00, 0x00, 0xFF},
        {0x00, 0xFF, 0x00},
        {0x00, 0xFF, 0xFF},
        {0xFF, 0x00, 0x00},
        {0xFF, 0x00, 0xFF},
        {0xFF, 0xFF, 0x00},
        {0xFF, 0xFF, 0xFF},
    }};
    // Any index below 0 or from 16 up falls back to the first entry, so hexcolor(20) gives the
    // same string as hexcolor(0).
    if (index < 0 || index >= static_cast<int>(palette.size())) {
        return palette[0];
    }
    return palette[static_cast<std::size_t>(index)];
}

std::string hexcolor(int index) {
    const rgb c = palettecolor(index);
    // Seven characters of "#rrggbb" and the terminator; each channel prints as two lowercase hex
    // digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

void drawsurface::drawmeasuredsquare(float x, float y, float side, int color) {
    // Sides go top, right, bottom, left, each ending where the next begins, so the outline closes.
    drawline(x, y, x + side, y, color);
    drawline(x + side, y, x + side, y + side, color);
    drawline(x + side, y + side, x, y + side, color);
    drawline(x, y + side, x, y, color);
}

void drawsurface::drawmeasuredline(float x1, float y1, float x2, float y2, int color) {
    drawline(x1, y1, x2, y2, color);
}

void drawsurface::drawcornermark(float x, float y, float arm, int color) {
    drawline(x - arm, y, x + arm, y, color);
    drawline(x, y - arm, x, y + arm, color);
}

double fontascent(std::string_view facename) {
    // The line boxes of IPAex Mincho and IPAex Gothic, which stand in for the two faces.
    return facename == fontmincho ? 0.916 : 0.88;
}

} // namespace masuwaku
