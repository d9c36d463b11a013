#include "glyphplacement.h"

#include "base/utf8.h"

#include <algorithm>
#include <iterator>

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
// Two characters sharing a cell take at most this share of the em between them.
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

// The characters of the basic plane and the enclosed letters shown as emoji without U+FE0F.
bool emojipresentation(char32_t c) {
    static constexpr char32_t singles[] = {
        0x231A,  0x231B,  0x23F0,  0x23F3,  0x25FD,  0x25FE, 0x2614, 0x2615, 0x267F,  0x2693,
        0x26A1,  0x26AA,  0x26AB,  0x26BD,  0x26BE,  0x26C4, 0x26C5, 0x26CE, 0x26D4,  0x26EA,
        0x26F2,  0x26F3,  0x26F5,  0x26FA,  0x26FD,  0x2705, 0x270A, 0x270B, 0x2728,  0x274C,
        0x274E,  0x2757,  0x27B0,  0x27BF,  0x2B1B,  0x2B1C, 0x2B50, 0x2B55, 0x1F004, 0x1F0CF,
        0x1F18E, 0x1F201, 0x1F21A, 0x1F22F, 0x1F250, 0x1F251};
    if (c >= 0x1F300 && c <= 0x1FAFF) {
        return !(c >= 0x1F3FB && c <= 0x1F3FF);
    }
    if ((c >= 0x23E9 && c <= 0x23EC) || (c >= 0x2648 && c <= 0x2653) ||
        (c >= 0x2753 && c <= 0x2755) || (c >= 0x2795 && c <= 0x2797) ||
        (c >= 0x1F191 && c <= 0x1F19A) || (c >= 0x1F232 && c <= 0x1F236) ||
        (c >= 0x1F238 && c <= 0x1F23A)) {
        return true;
    }
    return std::find(std::begin(singles), std::end(singles), c) != std::end(singles);
}

} // namespace

bool emojitext(std::string_view text) {
    bool first = true;
    bool emoji = false;
    while (!text.empty()) {
        const utf8point point = decodeutf8(text);
        const char32_t c = point.cp;
        if (c == 0xFE0E) {
            return false;
        }
        if (first) {
            emoji = emojipresentation(c) || (c >= 0x1F1E6 && c <= 0x1F1FF);
        } else if (c == 0xFE0F || c == 0x200D || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) ||
                   (c >= 0xE0020 && c <= 0xE007F)) {
            emoji = true;
        }
        first = false;
        text.remove_prefix(point.length == 0 ? 1 : point.length);
    }
    return emoji;
}

double latinadvance(char32_t c) {
    // IPAex Mincho's advances in its units of 2048 to the em: the face the sheets name for a
    // cell, on paper and on the page alike.
    static constexpr unsigned short lower[26] = {
        1112, 1231, 1096, 1257, 1143, 641, 1128, 1262, 616,  623,  1155, 600,  1837,
        1286, 1206, 1260, 1225, 829,  975, 680,  1247, 1092, 1597, 1065, 1094, 944};
    if (c >= U'a' && c <= U'z') {
        return lower[c - U'a'] / 2048.0;
    }
    if (c >= U'0' && c <= U'9') {
        return 1266 / 2048.0;
    }
    if (c == U'.' || c == U',') {
        return 487 / 2048.0;
    }
    return 1;
}

double pairadvance(std::string_view text) {
    double advance = 0;
    while (!text.empty()) {
        const utf8point point = decodeutf8(text);
        advance += latinadvance(point.cp);
        text.remove_prefix(point.length == 0 ? 1 : point.length);
    }
    return advance;
}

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
    if (emojitext(text)) {
        // Upright in either direction, its picture as wide as the em box.
        run.size = em / emojiadvance;
        run.emoji = true;
        return out;
    }
    if (g.horizontal) {
        // The faces' horizontal forms already stand as a row wants them: 、。，． and small kana
        // in the lower left of the em box, ー and the dashes along the row, brackets upright.
        // Two characters sharing a cell are narrowed into it. A stop and its closing bracket
        // both keep to the left of their em boxes: the bracket's box starts half an em on, at a
        // place of its own, so that no renderer sets it after the stop's trimmed advance.
        if (g.form == groupform::sidebyside) {
            run.width = std::min(pairadvance(text), pairwidth) * em;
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
        run.width = std::min(pairadvance(text), pairwidth) * em;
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

rubybox layoutruby(const placedruby& ruby, const cellsquare& first, const cellsquare& last,
                   const mmrect& strip, writingdirection direction, const rubyreach* reach) {
    const bool vertical = direction == writingdirection::vertical;
    rubybox box;
    box.line = ruby.line;
    box.first = ruby.first;
    box.last = ruby.last;
    const double cell = first.side;
    const double size = rubysize(vertical ? strip.width : strip.height, cell);
    const double start = vertical ? std::min(first.y, last.y) : std::min(first.x, last.x);
    const double end =
        vertical ? std::max(first.y, last.y) + last.side : std::max(first.x, last.x) + last.side;
    const double middle = vertical ? strip.x + strip.width / 2 : strip.y + strip.height / 2;
    const std::vector<std::string_view> chars = rubycharacters(ruby.reading);
    const auto n = static_cast<double>(chars.size());
    if (chars.empty() || size <= 0) {
        return box;
    }
    // Half a cell past either end of the base is as far as a reading may reach, unless its
    // stretch is given; the cells of a line follow one another without a gap.
    double centre = (start + end) / 2;
    double room = end - start + cell;
    if (reach != nullptr) {
        const auto along = [&](double cells) { return start + (cells - (ruby.first - 1)) * cell; };
        centre = (along(reach->from) + along(reach->to)) / 2;
        room = (reach->to - reach->from) * cell;
    }
    // A stretch as long as the reading, give or take the rounding of its cells, is no squeeze.
    const double pitch = n * size > room * (1 + 1e-9) ? room / n : size;
    const double squeeze = pitch / size;
    std::vector<cellgroup> forms;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const double along = centre + (static_cast<double>(k) + 0.5 - n / 2) * pitch;
        const double cx = vertical ? middle : along;
        const double cy = vertical ? along : middle;
        // Each character is laid out as a group in a square of its own, whose em box fills
        // three quarters of it: small kana keep their size and sit as the vertical forms do,
        // ー turns. A horizontal row writes them all upright.
        groupbox square;
        const double side = size / 0.75;
        square.x = static_cast<float>(cx - side / 2);
        square.y = static_cast<float>(cy - side / 2);
        square.side = static_cast<float>(side);
        square.text = std::string(chars[k]);
        square.horizontal = !vertical;
        if (vertical) {
            forms.clear();
            splitgroups(chars[k], spacerule::field, schoolrules{}, forms);
            if (!forms.empty() && forms.front().form != groupform::sidebyside &&
                forms.front().form != groupform::closingpair) {
                square.form = forms.front().form;
            }
        }
        const glyphrun run = placeglyphs(square).runs[0];
        rubyglyph glyph;
        glyph.text = square.text;
        // The offset of a form from the square's centre shrinks with the squeeze.
        glyph.x = static_cast<float>(cx + (run.x - cx) * (vertical ? 1 : squeeze));
        glyph.y = static_cast<float>(cy + (run.y - cy) * (vertical ? squeeze : 1));
        glyph.size = static_cast<float>(run.size);
        glyph.turned = run.turned;
        glyph.scalex = static_cast<float>(vertical ? 1 : squeeze);
        glyph.scaley = static_cast<float>(vertical ? squeeze : 1);
        box.glyphs.push_back(std::move(glyph));
    }
    return box;
}

} // namespace masuwaku
