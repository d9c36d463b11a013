#pragma once
// The calibration sheet: figures of known size for a ruler, on the paper of a layout (B4
// landscape, A4 or B5 portrait), from which the teacher finds what the printer does to a page.

#include "drawsurface.h"
#include "sheetkind.h"

namespace masuwaku {

// Where the figures stand on a paper, in mm from its top-left corner.
struct calibrationplan {
    double squarex = 0; // the square's top-left corner; its side is squareside
    double squarey = 0;
    double linex1 = 0; // the long line, along the paper's long side
    double liney1 = 0;
    double linex2 = 0;
    double liney2 = 0;
};

calibrationplan makecalibrationplan(const paperinfo& paper);

// Draws the whole sheet: the square, the long line and the four corner marks, each with what to
// measure in Japanese, millimetre scales along the square and the line, and how to measure.
void drawcalibration(const paperinfo& paper, drawsurface& surface);

} // namespace masuwaku
