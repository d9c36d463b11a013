#pragma once
// Where the characters of a cell group go, worked out once for every surface, so that an SVG
// file, a PDF and the printed sheet put each mark in the same place.

#include "base/cellgeometry.h"
#include "drawsurface.h"
#include "typeset/ruby.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace masuwaku {

// The ideographic em box of the Mincho faces reaches this share of the font size below the
// baseline; a glyph is centred by its em box, not by its ink.
inline constexpr double emdescent = 0.12;

// The box an emoji face draws a character in, in its em (Noto Color Emoji's, as the common emoji
// faces have it): wider than high, so the font size of an emoji is its em box's side shrunk by
// the advance, and the box is centred on the em box's centre.
inline constexpr double emojiadvance = 2550 / 2048.0;
inline constexpr double emojiascent = 1900 / 2048.0;
inline constexpr double emojidescent = 500 / 2048.0;

// Whether a cell's text is shown as an emoji, in colour: a character that is one by default
// (😀, 👍), any written with U+FE0F (❤️), a skin tone, a keycap or a joiner, or a flag; not
// one written with U+FE0E, nor ☆ ♪ ○ and the other symbols a Mincho draws.
bool emojitext(std::string_view text);

// One run of characters drawn with one font size. Lengths in mm.
struct glyphrun {
    std::string_view text;
    double x = 0; // centre of the run's em box
    double y = 0;
    double size = 0;     // the font size, as the side of the em box
    bool turned = false; // a quarter turn clockwise about (x, y)
    double width = 0;    // when above 0, the run is drawn exactly this wide
    bool emoji = false;  // drawn whole from an emoji face, its picture fitted to the em box

    // The baseline of the run before it is turned.
    double baseline() const {
        return y + size * (emoji ? (emojiascent - emojidescent) / 2 : 0.5 - emdescent);
    }
};

// The runs of one group: one, or two for a full stop with its closing bracket.
struct glyphruns {
    std::array<glyphrun, 2> runs;
    std::size_t count = 0;
    const glyphrun* begin() const { return runs.data(); }
    const glyphrun* end() const { return runs.data() + count; }
};

// The advance of a character in the cells' face, in em: a lowercase Latin letter, a digit, the
// point and the comma at their own width, everything else a full em.
double latinadvance(char32_t c);
// The advances of a text added up: the natural width of two characters sharing a cell. The pair
// is drawn at it, squeezed only where it is wider than the cell lets a pair be, never stretched.
double pairadvance(std::string_view text);

// The text of the runs points into the group's text.
glyphruns placeglyphs(const groupbox& group);

// Where each character of a reading goes: in the strip, along the stretch reach gives it, at
// rubysize, squeezed evenly when the stretch is shorter; without a reach, centred on the base
// and squeezed when it would reach more than half a cell past the base at either end. first
// and last are the squares of the base's first and last cells. A vertical line has its strip
// at its right, a horizontal row above it.
rubybox layoutruby(const placedruby& ruby, const cellsquare& first, const cellsquare& last,
                   const mmrect& strip, writingdirection direction,
                   const rubyreach* reach = nullptr);

} // namespace masuwaku
