/*
 * Builds the sheet a settings record describes and answers each question about it through the kind
 * it holds. makesheetgeometry picks the kind from the layout: A4 or B5 portrait gives a horizontal
 * or portrait sheet by writing direction, landscape a custom B4 sheet sized by the cell side, and
 * fixed a B4 sheet from its named format. Settings that fail still yield a kind, with grid false,
 * so paper, pages and options stay answerable while shape, cells, strips, number fields, centre
 * column, label and drawing give nothing.
 */
#include "sheetgeometry.h"

namespace masuwaku {

namespace {

// Both ends count: a side equal to mincellside or maxcellside is accepted.
bool sideinrange(int side) {
    return side >= mincellside && side <= maxcellside;
}

} // namespace

sheetgeometry makesheetgeometry(const sheetsettings& settings) {
    switch (settings.layout) {
    case layoutkind::a4portrait:
    case layoutkind::b5portrait: {
        // The two portrait papers share one path; only the params chosen here differ.
        const portraitparams& paper = settings.layout == layoutkind::a4portrait ? a4cust : b5cust;
        // Outside 5..40 the grid would divide by nothing or hold no cell.
        if (!sideinrange(settings.cellside)) {
            portraitsheet none;
            // The paper params are kept even without a grid.
            none.params = paper;
            return {none, false};
        }
        // Any other direction falls through to the portrait sheet below.
        if (settings.direction == writingdirection::horizontal) {
            return {
                makehorizontalsheet(paper, settings.cellside, settings.bindshift, settings.shift),
                true};
        }
        return {makeportraitsheet(paper, settings.cellside, settings.bindshift, settings.shift),
                true};
    }
    case layoutkind::landscape:
        if (!sideinrange(settings.cellside)) {
            b4sheet none;
            none.fixed = false;
            return {none, false};
        }
        return {makeb4sheet(b4cust(settings.cellside), settings.shift, false), true};
    case layoutkind::fixed:
        break;
    }
    // The fixed layout, and any layout the switch does not name, land here; a format b4format does
    // not return gives a default B4 sheet with no grid.
    if (const std::optional<b4params> format = b4format(settings.fixedformat)) {
        return {makeb4sheet(*format, settings.shift, true), true};
    }
    return {b4sheet{}, false};
}

paperinfo sheetgeometry::paper() const {
    return std::visit([](const auto& k) { return k.paper(); }, held);
}

int sheetgeometry::pages() const {
    // pages is read from the held type, not the object; the braces reject a narrowing conversion.
    return std::visit([](const auto& k) { return int{std::decay_t<decltype(k)>::pages}; }, held);
}

sheetoptions sheetgeometry::options() const {
    return std::visit([](const auto& k) { return k.options(); }, held);
}

writingdirection sheetgeometry::direction() const {
    return std::holds_alternative<horizontalsheet>(held) ? writingdirection::horizontal
                                                         : writingdirection::vertical;
}

gridshape sheetgeometry::shape() const {
    return grid ? std::visit([](const auto& k) { return k.shape(); }, held) : gridshape{};
}

std::optional<cellsquare> sheetgeometry::cell(int line, int cell) const {
    // With no grid, shape() has zero lines and cells, so every index fails here and cellat is
    // never asked.
    const gridshape s = shape();
    if (line < 1 || line > s.lines || cell < 1 || cell > s.cells) {
        return std::nullopt;
    }
    return std::visit([&](const auto& k) { return k.cellat(line, cell); }, held);
}

std::optional<mmrect> sheetgeometry::strip(int line) const {
    // The same zero-line shape turns every line away when there is no grid.
    if (line < 1 || line > shape().lines) {
        return std::nullopt;
    }
    return std::visit([&](const auto& k) { return k.stripat(line); }, held);
}

std::vector<numberfield> sheetgeometry::numberfields() const {
    if (!grid) {
        return {};
    }
    return std::visit([](const auto& k) { return k.numberfields(); }, held);
}

std::optional<mmrect> sheetgeometry::centrecolumn() const {
    if (!grid) {
        return std::nullopt;
    }
    return std::visit([](const auto& k) { return k.centrecolumn(); }, held);
}

// "400字(20×20)": ASCII digits and parentheses, the multiplication sign, no spaces.
std::string sheetgeometry::sizelabel() const {
    const gridshape s = shape();
    if (s.lines < 1) {
        return {};
    }
    // For 25 cells a line and 10 lines this gives "250字(25×10)": the total, then cells before
    // lines.
    return std::to_string(s.lines * s.cells) + "字(" + std::to_string(s.cells) + "×" +
           std::to_string(s.lines) + ")";
}

bool sheetgeometry::draw(const sheetsettings& settings, drawsurface& surface) const {
    if (!grid) {
        return false;
    }
    // A kind's draw returns nothing, so true here only means the sheet was handed to it.
    std::visit([&](const auto& k) { k.draw(settings, surface); }, held);
    return true;
}

bool drawsheet(const sheetsettings& settings, drawsurface& surface) {
    return makesheetgeometry(settings).draw(settings, surface);
}

} // namespace masuwaku
