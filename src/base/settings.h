#pragma once
// The one record a sheet is drawn from, with the start values of a fresh run.

#include "cellgeometry.h"

#include <array>
#include <cstdint>
#include <string>

namespace masuwaku {

enum class layoutkind { fixed, b5portrait, a4portrait, landscape };

// Pen style of the cell rules, and of any pen a surface is given.
enum class penstyle { solid, dotted };

// A blank cell of the centre column: the ideographic space U+3000.
inline constexpr const char* blankcell = "\u3000";

template <std::size_t n> std::array<std::string, n> blankcells() {
    std::array<std::string, n> cells;
    cells.fill(blankcell);
    return cells;
}

// The choices of the panel's option groups and the command line, in the panel's order.
inline constexpr std::array<std::int16_t, 4> fixedformats{400, 240, 182, 100};
inline constexpr std::array<std::int16_t, 3> bindingoffsets{0, 8, -8}; // 標準, 左綴じ, 右綴じ
// The eight rule colours, in the panel's order: the palette index, the word the command line and
// the document file use, the panel's caption ("■G" stands for both grey and green) and what a
// screen reader says for it.
struct rulecolour {
    std::int16_t palette;
    const char* word;
    const char* caption;
    const char* name;
};
inline constexpr std::array<rulecolour, 8> rulecolours{{
    {0, "black", "■B", "黒"},
    {8, "grey", "■G", "灰色"},
    {9, "blue", "■C", "青"},
    {10, "green", "■G", "緑"},
    {11, "cyan", "■LB", "水色"},
    {12, "red", "■R", "赤"},
    {13, "magenta", "■M", "赤紫"},
    {14, "yellow", "■Y", "黄"},
}};

// Where a value stands among the choices; -1 when it is none of them.
template <std::size_t n>
constexpr int choiceindex(const std::array<std::int16_t, n>& choices, std::int16_t value) {
    for (std::size_t i = 0; i < n; ++i) {
        if (choices[i] == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Where a palette index stands among the rule colours; -1 when it is none of them.
constexpr int rulecolourindex(std::int16_t palette) {
    for (std::size_t i = 0; i < rulecolours.size(); ++i) {
        if (rulecolours[i].palette == palette) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// 書体: the face a composition's characters are written in (rules, numbers, captions and the
// centre column keep the sheet's own).
enum class typeface { mincho, kyokasho, ud };

// 練習用紙: a composition printed as a model: in a light grey to trace over, with a blank line
// beside every line to copy it onto, or both.
struct practicesheet {
    bool trace = false;
    bool copy = false;
    bool operator==(const practicesheet&) const = default;
};

struct sheetsettings {
    layoutkind layout = layoutkind::fixed;
    std::int16_t fixedformat = 400; // 400, 240, 182, 100; 0 when no format is chosen
    penstyle linestyle = penstyle::dotted;
    std::int16_t linewidth = 1; // device pixels, 1..10; always 1 when dotted
    std::int16_t linecolor = 0; // palette index: 0, 8..14
    std::int16_t shift = 0;     // mm, -20..20, B4 layouts only
    std::int16_t bindshift = 0; // mm, 0, +8 or -8, portrait layouts only
    std::int16_t cellside = 10; // mm, 5..40, custom layouts only
    bool marks = false;
    bool titlemark = true;
    bool bodymark = true;
    std::array<std::string, 8> lowertext = blankcells<8>();    // school name, top to bottom
    std::array<std::string, 10> middletext = blankcells<10>(); // title, top to bottom
    writingdirection direction = writingdirection::vertical;   // portrait layouts only

    bool operator==(const sheetsettings&) const = default;
};

} // namespace masuwaku
