#pragma once
// The A4 and B5 portrait sheets: one block of columns, framed twice, no centre column.

#include "drawsurface.h"
#include "gridcounts.h"
#include "numberfield.h"
#include "settings.h"

namespace masuwaku {

struct portraitparams {
    double W = 0;  // width of the column band
    double H = 0;  // height the rows may fill
    double Lr = 0; // the row-edge pass stops past this line
};

inline constexpr portraitparams a4cust{a4band.width, a4band.height, 271};
inline constexpr portraitparams b5cust{b5band.width, b5band.height, 231};

struct portraitgeometry {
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
};

// p is the binding offset and s the fine shift; both move every x.
portraitgeometry makeportraitgeometry(const portraitparams& paper, double a, double p, double s);

numberfield portraitfield(const portraitgeometry& geo);

void drawportraitsheet(const sheetsettings& settings, drawsurface& surface,
                       const portraitparams& paper, penstyle gridstyle);

} // namespace masuwaku
