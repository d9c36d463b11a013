#pragma once
// Which sheet a settings record draws: the first matching row of a fixed table.
// Printing, the preview and file export all go through here.

#include "b4sheet.h"
#include "drawsurface.h"
#include "portraitsheet.h"
#include "settings.h"

#include <array>
#include <cstdint>
#include <optional>

namespace masuwaku {

enum class sheetmodule { b4400, b4240, b4182, b4100, b4cust, a4cust, b5cust };

struct rendererrow {
    layoutkind layout;
    std::int16_t fixedformat; // 0 matches any format
    penstyle linestyle;
    sheetmodule module;
};

inline constexpr std::array<rendererrow, 14> renderertable{{
    {layoutkind::b5portrait, 0, penstyle::dotted, sheetmodule::b5cust},
    {layoutkind::b5portrait, 0, penstyle::solid, sheetmodule::b5cust},
    {layoutkind::a4portrait, 0, penstyle::dotted, sheetmodule::a4cust},
    {layoutkind::a4portrait, 0, penstyle::solid, sheetmodule::a4cust},
    {layoutkind::landscape, 0, penstyle::dotted, sheetmodule::b4cust},
    {layoutkind::landscape, 0, penstyle::solid, sheetmodule::b4cust},
    {layoutkind::fixed, 400, penstyle::dotted, sheetmodule::b4400},
    {layoutkind::fixed, 400, penstyle::solid, sheetmodule::b4400},
    {layoutkind::fixed, 240, penstyle::dotted, sheetmodule::b4240},
    {layoutkind::fixed, 240, penstyle::solid, sheetmodule::b4240},
    {layoutkind::fixed, 182, penstyle::dotted, sheetmodule::b4182},
    {layoutkind::fixed, 182, penstyle::solid, sheetmodule::b4182},
    {layoutkind::fixed, 100, penstyle::dotted, sheetmodule::b4100},
    {layoutkind::fixed, 100, penstyle::solid, sheetmodule::b4100},
}};

// The row that draws these settings, if any.
std::optional<rendererrow> findrenderer(const sheetsettings& settings);

// The parameters a module draws with: a B4 sheet's, or a portrait sheet's; nothing for the other
// kind. The custom landscape sheet takes its side from the settings.
std::optional<b4params> b4paramsfor(sheetmodule module, int cellside);
std::optional<portraitparams> portraitparamsfor(sheetmodule module);

// Draws one module with the given grid style.
void drawmodule(sheetmodule module, const sheetsettings& settings, drawsurface& surface,
                penstyle gridstyle);

// Draws the sheet of the first matching row; false, with nothing drawn, when none matches.
bool drawsheet(const sheetsettings& settings, drawsurface& surface);

// The paper a layout prints on.
struct paperinfo {
    double widthmm = 0; // as the sheet is drawn: B4 is landscape
    double heightmm = 0;
    int papercode = 0; // 9 A4, 12 B4, 13 B5
    bool landscape = false;
    const char* name = "";
};

paperinfo paperfor(layoutkind layout);

} // namespace masuwaku
