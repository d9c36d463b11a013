#pragma once
// The A4 and B5 sheets for horizontal writing: the portrait sheet's grid turned, rows of cells
// read from the top, each with a strip above it, framed twice, no centre column. The writing
// area, the "№" field and the caption are the portrait sheet's.

#include "portraitsheet.h"
#include "sheetkind.h"

namespace masuwaku {

struct horizontalsheet {
    static constexpr int pages = 1;

    portraitparams params;
    double a = 0;
    double g = 0; // the strip above every row
    double P = 0; // row pitch: strip and row
    double Y0 = gridtop;
    int L = 0; // rows, the lines of the sheet
    int N = 0; // cells a row
    double m = 0;
    double x0 = 0; // left edge of the first cell and left line of the inner frame
    double XR = 0; // right edge of the last cell and right line of the inner frame
    double Yb = 0; // bottom edge of the last row and bottom line of the inner frame

    // Top of row k (k = 0 at the top), under its strip.
    double yt(int k) const { return Y0 + k * P + g; }

    paperinfo paper() const { return params.paper; }
    sheetoptions options() const;
    gridshape shape() const { return {L, N, writingdirection::horizontal}; }
    cellsquare cellat(int line, int cell) const;
    mmrect stripat(int line) const;
    std::vector<numberfield> numberfields() const;
    std::optional<mmrect> centrecolumn() const { return std::nullopt; }
    void draw(const sheetsettings& settings, drawsurface& surface) const;
};

// p is the binding offset and s the fine shift; both move every x.
horizontalsheet makehorizontalsheet(const portraitparams& paper, double a, double p, double s);

} // namespace masuwaku
