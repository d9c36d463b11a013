#pragma once
// The A4 and B5 portrait sheets: one block of columns, framed twice, no centre column. Lines are
// read from the rightmost column.

#include "sheetkind.h"

namespace masuwaku {

struct portraitparams {
    double W = 0;  // width of the column band
    double H = 0;  // height the rows may fill
    double Lr = 0; // the row-edge pass stops past this line
    paperinfo paper;
};

inline constexpr portraitparams a4cust{175, 242, 271, {210, 297, 9, false, "A4"}};
inline constexpr portraitparams b5cust{149, 202, 231, {182, 257, 13, false, "B5"}};

struct portraitsheet {
    static constexpr int pages = 1;

    portraitparams params;
    double a = 0;
    double g = 0;
    double P = 0;
    double Y0 = gridtop;
    int R = 0;
    int C = 0;
    double m = 0;
    double x0 = 0; // left edge of the first column and left line of the inner frame
    double XR = 0; // right line of the inner frame
    double Yb = 0;

    double xl(int i) const { return x0 + i * P; }

    paperinfo paper() const { return params.paper; }
    sheetoptions options() const;
    gridshape shape() const { return {C, R}; }
    cellsquare cellat(int line, int cell) const;
    mmrect stripat(int line) const;
    std::vector<numberfield> numberfields() const;
    std::optional<mmrect> centrecolumn() const { return std::nullopt; }
    void draw(const sheetsettings& settings, drawsurface& surface) const;
};

// What every portrait page draws around its grid, in one pen of the rules' colour: the № field,
// the inner frame from (x0, y0) to (xr, yb), the outer frame and the caption.
void drawportraitframe(drawsurface& surface, const sheetsettings& settings, double x0, double xr,
                       double y0, double yb, const numberfield& field);

// p is the binding offset and s the fine shift; both move every x.
portraitsheet makeportraitsheet(const portraitparams& paper, double a, double p, double s);

} // namespace masuwaku
