#pragma once
// Writes a sheet as SVG in millimetres: the rules of one pen and colour as one <path> in a <g>
// that holds the pen, texts as <text> at their baseline, and every cell group as a <text> that
// names its line and cell (a group of two runs, 。」, as two, the second marked data-glyph="2"),
// written one after another inside a <g> holding the face, size and ink they share. A browser
// makes a sheet of the page from this at every key, so it is kept small.

#include "correction.h"
#include "drawsurface.h"
#include "repeatfilter.h"

#include <functional>
#include <string>

namespace masuwaku {

struct glyphrun;

class svgsurface final : public drawsurface {
public:
    // dpi is the resolution the pen widths (device pixels) are counted at. A printer's
    // correction, when not the identity, holds everything drawn on the white paper.
    svgsurface(double widthmm, double heightmm, double dpi, const printcorrection& correction = {});

    void setcolor(int index) override { textcolor = index; }
    void setpen(int width, penstyle style) override;
    void setfontname(std::string_view name) override { fontname = name; }
    void setfontsize(float points) override { fontsize = points; }
    void setfontbold(bool bold) override { fontbold = bold; }
    void moveto(float x, float y) override {
        posx = x;
        posy = y;
    }
    void drawtext(std::string_view text) override;
    void drawline(float x1, float y1, float x2, float y2, int color) override;
    void drawgroup(const groupbox& group) override;
    // One <text> a character, each naming the line and the base's cells.
    void drawruby(const rubybox& ruby) override;
    // A <rect>, a <line> and a <path> named by data-measure: square, line, corner.
    void drawmeasuredsquare(float x, float y, float side, int color) override;
    void drawmeasuredline(float x1, float y1, float x2, float y2, int color) override;
    void drawcornermark(float x, float y, float arm, int color) override;

    // The face a group's text is best drawn from, named first in its font list (a face of the
    // group's that lists the form a variation selector asks for); empty for the usual list.
    void setgroupface(std::function<std::string(std::string_view text, typeface face)> pick) {
        groupface = std::move(pick);
    }

    // The finished document.
    std::string finish();

private:
    enum class groupkind { none, rules, texts };
    void closegroup();
    // Opens a <g> with these attributes for the texts that follow, unless one is open already;
    // a new one takes the size of the run that opens it.
    void opentextgroup(std::string attributes, double size);
    // A run's place, and its size where it is not its group's.
    void placetext(const glyphrun& run);
    // The stroke of a measured figure: colour and the pen's width, with no fill.
    void strokeattributes(int color);

    std::string out;
    double dpi;
    int textcolor = 0;
    int penwidth = 1;
    penstyle pen = penstyle::solid;
    std::string fontname{fontgothic};
    float fontsize = 9;
    bool fontbold = false;
    float posx = 0;
    float posy = 0;
    groupkind open = groupkind::none;
    std::string path;            // the open rules' path data
    std::string groupattributes; // the open texts' shared attributes
    double groupsize = 0;        // and their font size
    bool corrected = false;      // the sheet is inside the correction's <g>
    int groupcolor = -1;
    int groupwidth = -1;
    penstyle groupstyle = penstyle::solid;
    repeatfilter repeats;
    std::function<std::string(std::string_view, typeface)> groupface;
};

} // namespace masuwaku
