#pragma once
// A printer's correction: what a ruler laid on the calibration sheet says the printer does to a
// page, undone. Every element of a page is scaled about the paper's top-left corner by scalex %
// across and scaley % down, then shifted shiftx mm right and shifty mm down. It belongs to a
// printer (or a device), never to a document.

#include "sheetkind.h"

#include <optional>
#include <string>
#include <string_view>

namespace masuwaku {

struct printcorrection {
    double scalex = 100; // per cent
    double scaley = 100;
    double shiftx = 0; // mm, right
    double shifty = 0; // mm, down
    bool operator==(const printcorrection&) const = default;
};

// The range a correction may take: a printer that needs more is not mended by scaling.
inline constexpr double minscale = 90;
inline constexpr double maxscale = 110;
inline constexpr double maxshift = 10;

bool identity(const printcorrection& correction);

// Which value of a correction is out of its range: the first, across before down, scale before
// shift; none when all are in range.
enum class correctionfault { none, scalex, scaley, shiftx, shifty };
correctionfault checkcorrection(const printcorrection& correction);

// Where a point of the sheet lands once corrected, in mm.
double correctedx(const printcorrection& correction, double x);
double correctedy(const printcorrection& correction, double y);

// "X,Y,DX,DY" (98.5,101,1.5,-0.5): four decimal numbers, blanks allowed around them; nothing when
// the text is not that. The range is checkcorrection's.
std::optional<printcorrection> readcorrection(std::string_view text);
// One decimal number, blanks allowed around it, as each of the four is read.
std::optional<double> readdecimal(std::string_view text);
// The same form back, each value at most to the hundredth.
std::string correctiontext(const printcorrection& correction);

// The calibration sheet's figures, as they are drawn on its paper.
inline constexpr double squareside = 100;      // mm
inline constexpr double cornerinset = 10;      // the corner marks from the paper's edges, mm
double longlinelength(const paperinfo& paper); // 300 on B4, 250 on A4, 220 on B5

// What a ruler shows on the calibration sheet as it came out of the printer, in mm; what was not
// measured is left out. The corner marks' distances are from the paper's edges: left and top at
// the top-left mark, right and bottom at the bottom-right one.
struct rulermeasures {
    std::optional<double> squarewidth = {};
    std::optional<double> squareheight = {};
    std::optional<double> linelength = {}; // along the paper's long side
    std::optional<double> left = {};
    std::optional<double> top = {};
    std::optional<double> right = {};
    std::optional<double> bottom = {};
};

enum class measurefault {
    none,
    nothing,     // no measure at all
    notpositive, // a length of zero or less
    outofrange,  // the correction they give is beyond the range: see fault
};

struct correctionresult {
    measurefault problem = measurefault::none;
    correctionfault fault = correctionfault::none; // with outofrange
    printcorrection correction;                    // rounded to the hundredth
};

// The correction that makes a sheet printed as measured come out true. Each direction's scale
// comes from the longest length measured along it (the long line, else the square, else the
// span between two corner marks), its shift from the nearer corner mark; a direction measured
// not at all keeps 100 % and 0 mm. The sheet is taken as printed with no correction.
correctionresult makecorrection(const paperinfo& paper, const rulermeasures& measures);

} // namespace masuwaku
