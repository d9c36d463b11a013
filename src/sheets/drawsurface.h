#pragma once
// What a sheet draws on: millimetres from the surface's top-left corner, y downwards.

#include "base/settings.h"
#include "typeset/cellgroups.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// Face names the sheets ask for; surfaces map them to installed faces.
inline constexpr std::string_view fontmincho = "ＭＳ 明朝";
inline constexpr std::string_view fontgothic = "ＭＳゴシック";
inline constexpr std::string_view fontpgothic = "ＭＳ Ｐゴシック";

// The family a face writes a composition in before the Mincho, which gives every character the
// face lacks; empty for the Mincho itself.
constexpr std::string_view facefamily(typeface face) {
    switch (face) {
    case typeface::kyokasho:
        return "Klee One";
    case typeface::ud:
        return "BIZ UDMincho";
    case typeface::mincho:
        break;
    }
    return {};
}

// A cell group of a composition as a sheet hands it to its surface: the cell's square in mm and
// what stands in it.
struct groupbox {
    float x = 0; // top-left corner of the cell
    float y = 0;
    float side = 0;
    std::string text;
    groupform form = groupform::upright;
    bool hanging = false;    // shares the last cell of its line with the group drawn there
    bool shared = false;     // a hanging group shares this cell: the group keeps to its upper part
    int line = 1;            // on its sheet, in reading order
    int cell = 1;            // from the top, or from the left in a row
    bool horizontal = false; // written in a row: nothing is turned
    int ink = 0;             // palette index: black, or traceink on a tracing sheet
    typeface face = typeface::mincho;
    bool operator==(const groupbox&) const = default;
};

// One character of a reading, placed: its em box centred on (x, y), in mm.
struct rubyglyph {
    std::string text;
    float x = 0;
    float y = 0;
    float size = 0;      // the font size, as the side of the em box
    bool turned = false; // a quarter turn clockwise about (x, y), as in vertical writing
    // Squeezed about (x, y) along the sheet's x and y axes, after the turn.
    float scalex = 1;
    float scaley = 1;
    bool operator==(const rubyglyph&) const = default;
};

// The reading of a base, beside cells first..last of a line, character by character.
struct rubybox {
    int line = 1;
    int first = 1;
    int last = 1;
    std::vector<rubyglyph> glyphs;
    int ink = 0; // palette index, as a group's
    typeface face = typeface::mincho;
    bool operator==(const rubybox&) const = default;
};

class drawsurface {
public:
    virtual ~drawsurface() = default;
    virtual void setcolor(int index) = 0;
    virtual void setpen(int width, penstyle style) = 0; // width in device pixels
    virtual void setfontname(std::string_view name) = 0;
    virtual void setfontsize(float points) = 0;
    virtual void setfontbold(bool bold) = 0;
    virtual void moveto(float x, float y) = 0;
    // Places the top-left corner of the text's line box at the text position.
    virtual void drawtext(std::string_view text) = 0;
    virtual void drawline(float x1, float y1, float x2, float y2, int color) = 0;
    // Writes a group in its vertical or horizontal form, in its face (the Mincho for what the
    // face lacks) and its ink whatever the sheet's colour and font, and leaves the text state as
    // it was.
    virtual void drawgroup(const groupbox& group) = 0;
    // Writes a reading in its face and ink, as a group, and leaves the text state as it was.
    virtual void drawruby(const rubybox& ruby) = 0;

    // The figures of the calibration sheet a ruler is laid on, with the current pen. A surface
    // that can name them (the SVG) writes each as one element; by default they are lines: the
    // square's four sides, the line, the cross of a corner mark (its arms reach arm mm each way).
    virtual void drawmeasuredsquare(float x, float y, float side, int color);
    virtual void drawmeasuredline(float x1, float y1, float x2, float y2, int color);
    virtual void drawcornermark(float x, float y, float arm, int color);
};

struct rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const rgb&) const = default;
};

// The fixed 16-colour palette; indices outside 0..15 give black.
rgb palettecolor(int index);
// The ink of a tracing sheet's characters: the palette's light grey (#c0c0c0), pale enough to
// write over and dark enough to read on any printer.
inline constexpr int traceink = 7;
// "#rrggbb"
std::string hexcolor(int index);

// The dot pattern of dotted rules on paper, the same on every device.
inline constexpr double dotlengthmm = 0.3;
inline constexpr double dotgapmm = 0.6;

// The share of the font size above the baseline, for the faces that stand in for the
// ones the sheets name. Used where no font metrics are at hand (the SVG writer).
double fontascent(std::string_view facename);

} // namespace masuwaku
