#include "glyphplacement.h"

#include "utf8.h"

namespace masuwaku {

namespace {

// The em box fills three quarters of the cell.
constexpr double fill = 0.75;
// A full stop or comma moves from the lower left of its em box to the upper right, as the
// vertical forms of the fonts have it.
constexpr double cornershift = 0.62;
// Small kana move toward the upper right.
constexpr double smallright = 0.12;
constexpr double smallup = 0.2;
// Two digits take a little less than one em between them.
constexpr double pairwidth = 0.9;
// Under a full stop the turned bracket drops by this share of the em.
constexpr double bracketdrop = 0.3;

// The square a group is laid out in: the cell itself, or the part of it that a group takes
// when a mark hangs in the same cell.
struct square {
    double x = 0;
    double y = 0;
    double side = 0;
};

square squarefor(const groupbox& g) {
    const double a = g.side;
    if (g.horizontal) {
        // In a row the hanging mark takes the lower right of the cell and the group already
        // there keeps to the upper left, out of its way.
        if (g.hanging) {
            return {g.x + 0.5 * a, g.y + 0.5 * a, 0.5 * a};
        }
        if (g.shared) {
            return {g.x, g.y, 0.8 * a};
        }
        return {g.x, g.y, a};
    }
    if (g.hanging) {
        // The lower right of the cell, under the group already there.
        return {g.x + 0.45 * a, g.y + 0.56 * a, 0.5 * a};
    }
    if (g.shared) {
        return {g.x + 0.1 * a, g.y, 0.8 * a};
    }
    return {g.x, g.y, a};
}

std::size_t firstcharacterlength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // A group's text is clean: a byte that starts no character does not come here.
    const std::size_t length = decodeutf8(text).length;
    return length == 0 ? 1 : length;
}

} // namespace

glyphruns placeglyphs(const groupbox& g) {
    const square s = squarefor(g);
    const double em = fill * s.side;
    const double cx = s.x + s.side / 2;
    const double cy = s.y + s.side / 2;
    const std::string_view text = g.text;
    glyphruns out;
    out.count = 1;
    glyphrun& run = out.runs[0];
    run = {text, cx, cy, em, false, 0};
    if (g.horizontal) {
        // The faces' horizontal forms already stand as a row wants them: 、。，． and small kana
        // in the lower left of the em box, ー and the dashes along the row, brackets upright.
        // Two characters sharing a cell are narrowed into it. A stop and its closing bracket
        // both keep to the left of their em boxes: the bracket's box starts half an em on, at a
        // place of its own, so that no renderer sets it after the stop's trimmed advance.
        if (g.form == groupform::sidebyside) {
            run.width = pairwidth * em;
        } else if (g.form == groupform::closingpair) {
            const std::size_t mark = firstcharacterlength(text);
            run.text = text.substr(0, mark);
            out.runs[1] = {text.substr(mark), cx + 0.5 * em, cy, em, false, 0};
            out.count = 2;
        }
        return out;
    }
    switch (g.form) {
    case groupform::upright:
        break;
    case groupform::rotated:
        run.turned = true;
        break;
    case groupform::corner:
        run.x += cornershift * em;
        run.y -= cornershift * em;
        break;
    case groupform::smallkana:
        run.x += smallright * em;
        run.y -= smallup * em;
        break;
    case groupform::sidebyside:
        run.width = pairwidth * em;
        break;
    case groupform::closingpair: {
        const std::size_t mark = firstcharacterlength(text);
        run.text = text.substr(0, mark);
        run.x += cornershift * em;
        run.y -= cornershift * em;
        out.runs[1] = {text.substr(mark), cx, cy + bracketdrop * em, em, true, 0};
        out.count = 2;
        break;
    }
    }
    return out;
}

} // namespace masuwaku
