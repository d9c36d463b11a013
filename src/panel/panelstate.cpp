#include "panelstate.h"

#include "render/gridcounts.h"

#include <charconv>

namespace masuwaku {

namespace {

// A blank in Text1 stands for "no side" in the fixed layout.
const std::string onecellblank = " ";

std::optional<custompaper> paperof(layoutkind layout) {
    switch (layout) {
    case layoutkind::b5portrait:
        return custompaper::b5portrait;
    case layoutkind::a4portrait:
        return custompaper::a4portrait;
    case layoutkind::landscape:
        return custompaper::landscape;
    case layoutkind::fixed:
        break;
    }
    return std::nullopt;
}

std::int16_t echoed(const std::string& text, int fallback) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return static_cast<std::int16_t>(ec == std::errc() && ptr == end && !text.empty() ? value
                                                                                      : fallback);
}

} // namespace

panelstate designstate() {
    return panelstate{};
}

panelstate startstate() {
    panelstate state = designstate();
    setlinewidth(state, 1);
    state.width = false;

    state.printposition = false;
    state.bindshift.reset();

    state.cellsize = false;
    setcellside(state, 10);
    state.cellsideecho = onecellblank;
    state.sizelabel = panelstate::blanklabel();

    state.fixedformats = true;
    state.fixedformat = 400;

    closesection(state.lower);
    closesection(state.middle);

    state.markdetails = false;
    return state;
}

// The steps of the four layout handlers, in their order: print position, cell size, fixed
// formats, fine shift, centre column, marks. What they leave alone (line style and width,
// colour, the ticks, the marks choice and its details) they do not touch.
void applylayout(panelstate& state, layoutkind layout) {
    const bool fixed = layout == layoutkind::fixed;
    const bool b4 = fixed || layout == layoutkind::landscape;
    const std::optional<custompaper> paper = paperof(layout);
    state.layout = layout;

    state.printposition = !b4;
    if (b4) {
        state.bindshift.reset();
    } else {
        state.bindshift = 0;
    }

    state.cellsize = !fixed;
    if (state.cellside != 10) {
        setcellside(state, 10); // the scroll bar's handler runs only on a real change
    }
    if (paper) {
        state.cellsideecho = "10";
        state.sizelabel = std::string(sizelabel(*paper, 10));
    } else {
        state.cellsideecho = onecellblank;
        state.sizelabel = panelstate::blanklabel();
    }

    state.fixedformats = fixed;
    state.fixedformat = fixed ? 400 : 0;

    state.fineshift = b4;
    state.shiftecho = "0";
    if (state.shift != 0) {
        setshift(state, 0);
    }

    closesection(state.lower);
    state.lower.listbuttons = b4;
    closesection(state.middle);
    state.middle.listbuttons = b4;

    state.markchoice = b4;
}

void applylinestyle(panelstate& state, penstyle style) {
    state.linestyle = style;
    if (style == penstyle::dotted) {
        setlinewidth(state, 1);
        state.width = false;
    } else {
        state.width = true;
    }
}

void applymarks(panelstate& state, bool marks) {
    state.marks = marks;
    state.markdetails = marks;
}

void setcellside(panelstate& state, int side) {
    state.cellside = side;
    state.cellsideecho = std::to_string(side);
    if (const std::optional<custompaper> paper = paperof(state.layout)) {
        state.sizelabel = std::string(sizelabel(*paper, side));
    }
}

void setlinewidth(panelstate& state, int width) {
    state.linewidth = width;
    state.linewidthecho = std::to_string(width);
}

void setshift(panelstate& state, int shift) {
    state.shift = shift;
    state.shiftecho = std::to_string(shift);
}

void closesection(sectionstate& section) {
    section.cells.assign(section.cells.size(), blankcell);
    section.open = false;
}

sheetsettings readsettings(const panelstate& state) {
    sheetsettings settings;
    settings.layout = state.layout;
    settings.fixedformat = state.fixedformat;
    settings.linestyle = state.linestyle;
    settings.linewidth = static_cast<std::int16_t>(state.linewidth);
    settings.linecolor = state.linecolor;
    settings.shift = echoed(state.shiftecho, state.shift);
    settings.bindshift = state.bindshift.value_or(0);
    settings.cellside = echoed(state.cellsideecho, state.cellside);
    settings.marks = state.marks;
    settings.titlemark = state.titlemark;
    settings.bodymark = state.bodymark;
    for (std::size_t i = 0; i < settings.lowertext.size() && i < state.lower.cells.size(); ++i) {
        settings.lowertext[i] = state.lower.cells[i];
    }
    for (std::size_t i = 0; i < settings.middletext.size() && i < state.middle.cells.size(); ++i) {
        settings.middletext[i] = state.middle.cells[i];
    }
    return settings;
}

} // namespace masuwaku
