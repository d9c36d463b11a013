#include "panelstate.h"

#include "sheets/sheetgeometry.h"

#include <charconv>

namespace masuwaku {

namespace {

// A blank in Text1 stands for "no side" in the fixed layout.
const std::string onecellblank = " ";

// The sheet a layout draws with a cell side, in its first format where it has formats.
sheetgeometry layoutsheet(layoutkind layout, int side, writingdirection direction) {
    sheetsettings settings;
    settings.layout = layout;
    settings.fixedformat = fixedformats[0];
    settings.cellside = static_cast<std::int16_t>(side);
    settings.direction = direction;
    return makesheetgeometry(settings);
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
    state.directions = false;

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
    const sheetgeometry sheet = layoutsheet(layout, 10, state.direction);
    const sheetoptions takes = sheet.options();
    state.layout = layout;
    // The direction is kept: a teacher who writes horizontally finds it again on the next
    // portrait layout.
    state.directions = takes.direction;

    state.printposition = takes.bindshift;
    if (takes.bindshift) {
        state.bindshift = 0;
    } else {
        state.bindshift.reset();
    }

    state.cellsize = takes.cellside;
    if (state.cellside != 10) {
        setcellside(state, 10); // the scroll bar's handler runs only on a real change
    }
    if (takes.cellside) {
        state.cellsideecho = "10";
        state.sizelabel = sheet.sizelabel();
    } else {
        state.cellsideecho = onecellblank;
        state.sizelabel = panelstate::blanklabel();
    }

    state.fixedformats = takes.format;
    state.fixedformat = takes.format ? fixedformats[0] : 0;

    state.fineshift = takes.shift;
    state.shiftecho = "0";
    if (state.shift != 0) {
        setshift(state, 0);
    }

    closesection(state.lower);
    state.lower.listbuttons = takes.centre;
    closesection(state.middle);
    state.middle.listbuttons = takes.centre;

    state.markchoice = takes.marks;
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

void applydirection(panelstate& state, writingdirection direction) {
    state.direction = direction;
    const sheetgeometry sheet = layoutsheet(state.layout, state.cellside, direction);
    if (sheet.options().cellside && sheet.drawn()) {
        state.sizelabel = sheet.sizelabel();
    }
}

void setcellside(panelstate& state, int side) {
    state.cellside = side;
    state.cellsideecho = std::to_string(side);
    if (const sheetgeometry sheet = layoutsheet(state.layout, side, state.direction);
        sheet.options().cellside) {
        state.sizelabel = sheet.sizelabel();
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
    settings.direction = state.directions ? state.direction : writingdirection::vertical;
    for (std::size_t i = 0; i < settings.lowertext.size() && i < state.lower.cells.size(); ++i) {
        settings.lowertext[i] = state.lower.cells[i];
    }
    for (std::size_t i = 0; i < settings.middletext.size() && i < state.middle.cells.size(); ++i) {
        settings.middletext[i] = state.middle.cells[i];
    }
    return settings;
}

} // namespace masuwaku
