#pragma once
// What the settings panel holds and shows, without Qt: the values of its controls, the texts of
// its read-only echo boxes and which of its groups are enabled. The rules that keep the controls
// consistent (a layout resets the groups it uses, dotted rules lock the width, the marks option
// unlocks its details) are plain functions over this record; the widgets only show it.

#include "base/settings.h"
#include "options/optionwords.h"
#include "writingstate.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace masuwaku {

// The record label before any list: none of the most a list holds.
inline std::string recordlabel() {
    return "0/" + std::to_string(recordrange.high);
}

// One section of the centre column on tab 1 as the panel shows it.
struct sectionstate {
    std::vector<std::string> cells;    // the boxes, top to bottom
    bool open = false;                 // boxes, save, back, forward, frame and record label usable
    bool listbuttons = true;           // open and close: only the paper layout locks them
    std::string label = recordlabel(); // the record label

    bool operator==(const sectionstate&) const = default;
};

struct panelstate {
    // The option groups; an empty optional is a group with no option selected.
    layoutkind layout = layoutkind::fixed; // Option6, Option1, Option2, Option3
    std::int16_t fixedformat = 400;        // Option4, 5, 7, 8; 0 for none
    std::optional<std::int16_t> bindshift; // Option13, 14, 15: 0, +8, -8
    penstyle linestyle = penstyle::dotted; // Option9, Option10
    std::int16_t linecolor = 0;            // Option16 .. Option23, by palette index
    bool marks = false;                    // Option12 rather than Option11
    bool titlemark = true;                 // Check1
    bool bodymark = true;                  // Check2
    // 縦書き or 横書き, the teacher's choice; the sheet writes horizontally only where the
    // layout offers it (directions below).
    writingdirection direction = writingdirection::vertical;

    // The scroll bars and the read-only boxes that echo them.
    int cellside = 10;                    // HScroll1
    std::string cellsideecho = "10";      // Text1
    std::string sizelabel = blanklabel(); // Text4
    int linewidth = 1;                    // HScroll2
    std::string linewidthecho = "1";      // Text2
    int shift = 0;                        // HScroll3
    std::string shiftecho = "0";          // Text3

    // Groups that are enabled, each with the labels and boxes that belong to it.
    bool printposition = true; // Frame8, Option13-15
    bool directions = true;    // the 縦書き / 横書き frame
    bool cellsize = true;      // Frame5, HScroll1, Label1, Label2, Text1, Label17, Text4
    bool fixedformats = true;  // Frame1, Option4, 5, 7, 8
    bool fineshift = true;     // Frame2, Label14-16, HScroll3, Text3
    bool width = true;         // HScroll2, Label3, Label5, Label6, Text2
    bool markchoice = true;    // Frame10, Option11, Option12
    bool markdetails = true;   // Frame11, Check1, Check2, Label21, Label22

    // Tab 1: the school name (Text1moji..Text8moji) and the title (Text11moji..Text20moji).
    sectionstate lower = blanksection(8);
    sectionstate middle = blanksection(10);

    // Tab 3: the composition written into the grid. No layout rule touches it.
    writingstate writing;

    bool operator==(const panelstate&) const = default;

    static std::string blanklabel() { return std::string(13, ' '); }
    static sectionstate blanksection(std::size_t boxes) {
        return {std::vector<std::string>(boxes, blankcell), false, true, recordlabel()};
    }
};

// The controls as they are made, before the main window loads.
panelstate designstate();
// The state a fresh run shows: the design values with the start state set on top.
panelstate startstate();

// The rules, each as its handler runs them.
void applylayout(panelstate& state, layoutkind layout); // a layout option becomes selected
void applylinestyle(panelstate& state, penstyle style); // 点線 or 実線 becomes selected
void applymarks(panelstate& state, bool marks);         // マークをつける or つけない
void setcellside(panelstate& state, int side);          // HScroll1 moved
void setlinewidth(panelstate& state, int width);        // HScroll2 moved
void setshift(panelstate& state, int shift);            // HScroll3 moved
// 縦書き or 横書き becomes selected.
void applydirection(panelstate& state, writingdirection direction);

// Blank cells and closed: what the close button and any layout change leave.
void closesection(sectionstate& section);

// The record a sheet is drawn from, as the controls hold it now. An echo box that holds no number
// (the blank Text1 of the fixed layout) stands for its scroll bar.
sheetsettings readsettings(const panelstate& state);

} // namespace masuwaku
