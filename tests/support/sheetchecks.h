#pragma once
// Helpers for reading a recorded sheet.

#include "recordingsurface.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace masuwaku::testing {

inline bool near(double a, double b, double tolerance = 1e-3) {
    return std::fabs(a - b) <= tolerance;
}

inline bool sameline(const recordedline& l, double x1, double y1, double x2, double y2) {
    return near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2);
}

// Lines with repeats (same ends, pen and colour) left out, first drawing kept.
inline std::vector<recordedline> distinctlines(const std::vector<recordedline>& lines) {
    std::set<std::tuple<float, float, float, float, int, int, int>> seen;
    std::vector<recordedline> out;
    for (const recordedline& l : lines) {
        if (seen.insert({l.x1, l.y1, l.x2, l.y2, l.color, l.width, static_cast<int>(l.style)})
                .second) {
            out.push_back(l);
        }
    }
    return out;
}

// Whether a solid line of the sheet lies over the segment (collinear and containing it).
inline bool coveredbysolid(const std::vector<recordedline>& lines, const recordedline& seg) {
    for (const recordedline& l : lines) {
        if (l.style != penstyle::solid) {
            continue;
        }
        const bool vertical = near(seg.x1, seg.x2) && near(l.x1, l.x2) && near(l.x1, seg.x1);
        const bool horizontal = near(seg.y1, seg.y2) && near(l.y1, l.y2) && near(l.y1, seg.y1);
        if (vertical && std::min(l.y1, l.y2) <= std::min(seg.y1, seg.y2) + 1e-3 &&
            std::max(l.y1, l.y2) >= std::max(seg.y1, seg.y2) - 1e-3) {
            return true;
        }
        if (horizontal && std::min(l.x1, l.x2) <= std::min(seg.x1, seg.x2) + 1e-3 &&
            std::max(l.x1, l.x2) >= std::max(seg.x1, seg.x2) - 1e-3) {
            return true;
        }
    }
    return false;
}

// The operation kinds as a run-length string: "L630" for 630 drawline calls in a row.
inline std::string opshape(const std::vector<op>& ops) {
    static constexpr char letters[] = {'C', 'P', 'F', 'S', 'B', 'M', 'T', 'L', 'G'};
    std::string out;
    for (std::size_t i = 0; i < ops.size();) {
        std::size_t j = i;
        while (j < ops.size() && ops[j].kind == ops[i].kind) {
            ++j;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += letters[static_cast<int>(ops[i].kind)];
        if (j - i > 1) {
            out += std::to_string(j - i);
        }
        i = j;
    }
    return out;
}

} // namespace masuwaku::testing
