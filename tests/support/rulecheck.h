#pragma once
// Where the rules of a page stand in a picture of it. Each rule parallel to an edge is looked for
// where a printer's correction puts it: the centre of the ink across the rule, at a few places
// along it away from crossing rules, against x * X / 100 + DX (or y * Y / 100 + DY).

#include "document/sheetset.h"
#include "recordingsurface.h"
#include "sheets/correction.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace masuwaku::testing {

// The lines a page draws, in mm, as its sheet gives them to a surface.
inline std::vector<recordedline> pagelines(const sheetpage& page) {
    recordingsurface surface;
    // A page its settings draw no sheet for has no rules at all.
    if (!drawpage(page, surface)) {
        return {};
    }
    return surface.lines();
}

struct rulefound {
    recordedline line;
    bool vertical = false;
    double expected = 0; // mm, across the rule, where the correction puts it
    double found = std::numeric_limits<double>::quiet_NaN(); // no ink there: NaN
};

// Every rule of at least 1 mm, found or not. A rule is looked for within 0.8 mm of where it
// should be (less where a parallel rule is nearer), so one left where it was drawn is not found.
inline std::vector<rulefound> findrules(const QImage& given, double dpi,
                                        const std::vector<recordedline>& lines,
                                        const printcorrection& c) {
    const QImage picture = given.convertToFormat(QImage::Format_Grayscale8);
    const double px = dpi / 25.4; // pixels per mm
    const auto darkness = [&picture](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) {
            return 0.0;
        }
        return (255 - picture.constScanLine(y)[x]) / 255.0;
    };
    std::vector<rulefound> out;
    for (const recordedline& l : lines) {
        const bool vertical = l.x1 == l.x2;
        if (!vertical && l.y1 != l.y2) {
            continue;
        }
        const double at = vertical ? l.x1 : l.y1;
        const double from = vertical ? std::min(l.y1, l.y2) : std::min(l.x1, l.x2);
        const double to = vertical ? std::max(l.y1, l.y2) : std::max(l.x1, l.x2);
        if (to - from < 1) {
            continue;
        }
        // The nearest parallel rule beside it, and the crossing rules along it.
        double window = 0.8;
        std::vector<double> crossings;
        // A slanting line (a fishtail's) near the rule spoils the stretch along it that it spans.
        std::vector<std::pair<double, double>> slanting;
        for (const recordedline& o : lines) {
            if (o.x1 == o.x2 || o.y1 == o.y2) {
                continue;
            }
            const double across1 = vertical ? std::min(o.x1, o.x2) : std::min(o.y1, o.y2);
            const double across2 = vertical ? std::max(o.x1, o.x2) : std::max(o.y1, o.y2);
            if (across1 <= at + 1 && across2 >= at - 1) {
                slanting.emplace_back(
                    (vertical ? std::min(o.y1, o.y2) : std::min(o.x1, o.x2)) - 0.3,
                    (vertical ? std::max(o.y1, o.y2) : std::max(o.x1, o.x2)) + 0.3);
            }
        }
        for (const recordedline& o : lines) {
            const bool overtical = o.x1 == o.x2;
            const double oat = overtical ? o.x1 : o.y1;
            const double ofrom = overtical ? std::min(o.y1, o.y2) : std::min(o.x1, o.x2);
            const double oto = overtical ? std::max(o.y1, o.y2) : std::max(o.x1, o.x2);
            if (overtical == vertical && std::abs(oat - at) > 0.05 && ofrom < to && oto > from) {
                window = std::min(window, std::abs(oat - at) * 0.45);
            } else if (overtical != vertical && ofrom <= at + window && oto >= at - window) {
                crossings.push_back(oat);
            }
        }
        const double expected = vertical ? correctedx(c, at) : correctedy(c, at);
        std::vector<double> centres;
        // Off the whole millimetres, where a scale's ticks and a grid's rules stand.
        // Moved aside by half a millimetre where a crossing rule passes.
        const auto clear = [&crossings, &slanting](double along) {
            return std::none_of(crossings.begin(), crossings.end(),
                                [along](double x) { return std::abs(x - along) < 0.2; }) &&
                   std::none_of(slanting.begin(), slanting.end(), [along](const auto& span) {
                       return along >= span.first && along <= span.second;
                   });
        };
        for (const double t : {0.155, 0.305, 0.505, 0.705, 0.855}) {
            double along = from + t * (to - from);
            if (!clear(along)) {
                along += clear(along + 0.45) ? 0.45 : -0.45;
            }
            if (!clear(along) || along <= from || along >= to) {
                continue;
            }
            const double alongc = vertical ? correctedy(c, along) : correctedx(c, along);
            const int row = static_cast<int>(std::floor(alongc * px));
            const int first = static_cast<int>(std::floor((expected - window) * px));
            const int last = static_cast<int>(std::ceil((expected + window) * px));
            double ink = 0;
            double moment = 0;
            for (int r = row - 1; r <= row + 1; ++r) {
                for (int i = first; i <= last; ++i) {
                    const double d = vertical ? darkness(i, r) : darkness(r, i);
                    ink += d;
                    moment += d * (i + 0.5);
                }
            }
            if (ink > 0.5) {
                centres.push_back(moment / ink / px);
            }
        }
        rulefound f{l, vertical, expected};
        if (!centres.empty()) {
            std::sort(centres.begin(), centres.end());
            f.found = centres[centres.size() / 2];
        }
        out.push_back(f);
    }
    return out;
}

// The rules not within tolerance mm of where they should be, in words; empty when all are.
inline std::string misplaced(const std::vector<rulefound>& rules, double tolerance) {
    std::ostringstream out;
    int shown = 0;
    for (const rulefound& r : rules) {
        if (!(std::abs(r.found - r.expected) <= tolerance) && shown++ < 12) {
            out << (r.vertical ? "vertical" : "horizontal") << " rule (" << r.line.x1 << ", "
                << r.line.y1 << ")-(" << r.line.x2 << ", " << r.line.y2 << ") should be at "
                << r.expected << " mm, found at " << r.found << "\n";
        }
    }
    return out.str();
}

} // namespace masuwaku::testing
