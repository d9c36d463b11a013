#pragma once
// Where the characters of a cell group go, worked out once for every surface, so that an SVG
// file, a PDF and the printed sheet put each mark in the same place.

#include "drawsurface.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace masuwaku {

// The ideographic em box of the Mincho faces reaches this share of the font size below the
// baseline; a glyph is centred by its em box, not by its ink.
inline constexpr double emdescent = 0.12;

// One run of characters drawn with one font size. Lengths in mm.
struct glyphrun {
    std::string_view text;
    double x = 0; // centre of the run's em box
    double y = 0;
    double size = 0;     // the font size, as the side of the em box
    bool turned = false; // a quarter turn clockwise about (x, y)
    double width = 0;    // when above 0, the run is drawn exactly this wide

    // The baseline of the run before it is turned.
    double baseline() const { return y + size * (0.5 - emdescent); }
};

// The runs of one group: one, or two for a full stop with its closing bracket.
struct glyphruns {
    std::array<glyphrun, 2> runs;
    std::size_t count = 0;
    const glyphrun* begin() const { return runs.data(); }
    const glyphrun* end() const { return runs.data() + count; }
};

// The text of the runs points into the group's text.
glyphruns placeglyphs(const groupbox& group);

} // namespace masuwaku
