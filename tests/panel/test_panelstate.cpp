// The settings panel's rules as plain functions: the start state, the four layouts from every
// earlier state, the line style and marks locks, the echoes, and readsettings.

#include "panel/panelstate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace masuwaku {
namespace {

// Thirteen spaces: the size label the panel shows while no character count applies, as in the
// start state and in the fixed layout after a side change.
const std::string blank13(13, ' ');

// A state far from every start value: the rules must reset what they own and keep the rest.
panelstate moved() {
    // The order matters: applylayout resets the cell side and shift, so it goes first or it would
    // undo setcellside and setshift; a solid line style comes before setlinewidth, since the locks
    // test shows dotted forcing the width back to 1.
    panelstate s = startstate();
    applylayout(s, layoutkind::landscape);
    setcellside(s, 23);
    setshift(s, -7);
    applymarks(s, true);
    applylinestyle(s, penstyle::solid);
    setlinewidth(s, 6);
    // Colour and the body mark are set straight on the state, to values the layout test later
    // checks unchanged, proving a layout leaves them alone.
    s.linecolor = 12;
    s.bodymark = false;
    // Both sections get non-blank cells, an open flag and a label, so the layout test can see the
    // cells reset and the sections closed while the label survives.
    for (sectionstate* section : {&s.lower, &s.middle}) {
        section->cells.assign(section->cells.size(), "字");
        section->open = true;
        section->label = "3/12";
    }
    return s;
}

// The fresh state reads as a default-constructed record; the side bar holds 10 but its echo is a
// single space, since cellsize is off in the start layout.
TEST(panelstate, startstateisafreshrun) {
    const panelstate s = startstate();
    EXPECT_EQ(readsettings(s), sheetsettings{});
    EXPECT_EQ(s.cellside, 10);
    EXPECT_EQ(s.cellsideecho, " ");
    EXPECT_EQ(s.sizelabel, blank13);
    EXPECT_EQ(s.linewidthecho, "1");
    EXPECT_EQ(s.shiftecho, "0");
    EXPECT_FALSE(s.bindshift.has_value());
    EXPECT_FALSE(s.printposition);
    EXPECT_FALSE(s.cellsize);
    EXPECT_TRUE(s.fixedformats);
    EXPECT_TRUE(s.fineshift);
    EXPECT_FALSE(s.width);
    EXPECT_TRUE(s.markchoice);
    EXPECT_FALSE(s.markdetails);
    // Each section starts with full-width spaces in every cell, closed, with its list buttons on
    // and a 0/100 label.
    for (const sectionstate* section : {&s.lower, &s.middle}) {
        EXPECT_EQ(section->cells, std::vector<std::string>(section->cells.size(), "　"));
        EXPECT_FALSE(section->open);
        EXPECT_TRUE(section->listbuttons);
        EXPECT_EQ(section->label, "0/100");
    }
    // Eight lower and ten middle cells, the same counts the B4 sheet draws down its centre column.
    EXPECT_EQ(s.lower.cells.size(), 8u);
    EXPECT_EQ(s.middle.cells.size(), 10u);
}

// Every layout from a moved state, and from a portrait one where that makes a difference: what
// the layout owns is reset, and line style, width, colour, marks and ticks stay.
TEST(panelstate, eachlayoutresetswhatitownsandnothingelse) {
    // One row per layout: portrait means the print position applies with a zero bind shift, fixed
    // means the fixed formats apply with format 400; echo and label are what the layout must
    // write.
    struct layoutcase {
        layoutkind layout;
        bool portrait, fixed;
        const char* echo;
        const char* label;
    };
    const layoutcase cases[] = {
        {layoutkind::fixed, false, true, " ", "             "},
        {layoutkind::b5portrait, true, false, "10", "200字(20×10)"},
        {layoutkind::a4portrait, true, false, "10", "288字(24×12)"},
        {layoutkind::landscape, false, false, "10", "400字(20×20)"},
    };
    for (const layoutcase& c : cases) {
        for (const bool fromportrait : {false, true}) {
            // Layout and starting point folded into one number, so a failing run names both.
            SCOPED_TRACE(static_cast<int>(c.layout) * 2 + fromportrait);
            panelstate s = moved();
            // The portrait detour leaves a bind shift of 8, a side of 30 and format 0, values the
            // final layout must overwrite or clear.
            if (fromportrait) {
                applylayout(s, layoutkind::b5portrait);
                s.bindshift = 8;
                setcellside(s, 30);
                s.fixedformat = 0;
            }
            applylayout(s, c.layout);
            // The two non-portrait layouts are the B4 ones; fine shift, the list buttons and the
            // marks choice are enabled only for them.
            const bool b4 = !c.portrait;
            EXPECT_EQ(s.layout, c.layout);
            EXPECT_EQ(s.printposition, c.portrait);
            // A bind shift is held only in portrait, reset to 0 there; otherwise the optional is
            // emptied, even when the detour had set it to 8.
            EXPECT_EQ(s.bindshift, c.portrait ? std::optional<std::int16_t>(0) : std::nullopt);
            EXPECT_EQ(s.cellsize, !c.fixed);
            EXPECT_EQ(s.cellside, 10);
            EXPECT_EQ(s.cellsideecho, c.echo);
            EXPECT_EQ(s.sizelabel, c.label);
            EXPECT_EQ(s.fixedformats, c.fixed);
            // Fixed brings format 400 back even after the detour zeroed it; every other layout
            // reads 0.
            EXPECT_EQ(s.fixedformat, c.fixed ? 400 : 0);
            EXPECT_EQ(s.fineshift, b4);
            EXPECT_EQ(s.shift, 0);
            EXPECT_EQ(s.shiftecho, "0");
            // Cells go back to full-width spaces and sections close whichever layout is chosen.
            for (const sectionstate* section : {&s.lower, &s.middle}) {
                EXPECT_EQ(section->cells, std::vector<std::string>(section->cells.size(), "　"));
                EXPECT_FALSE(section->open);
                EXPECT_EQ(section->listbuttons, b4);
                EXPECT_EQ(section->label, "3/12"); // the label stays, shown disabled
            }
            EXPECT_EQ(s.markchoice, b4);
            // Left alone.
            EXPECT_EQ(s.linestyle, penstyle::solid);
            EXPECT_EQ(s.linewidth, 6);
            EXPECT_EQ(s.linewidthecho, "6");
            EXPECT_TRUE(s.width);
            EXPECT_EQ(s.linecolor, 12);
            EXPECT_TRUE(s.marks);
            EXPECT_TRUE(s.markdetails);
            EXPECT_TRUE(s.titlemark);
            EXPECT_FALSE(s.bodymark);
        }
    }
}

TEST(panelstate, linestyleandmarkslocks) {
    panelstate s = startstate();
    // Solid enables the width control; the width of 6 set next is what dotted must undo.
    applylinestyle(s, penstyle::solid);
    EXPECT_TRUE(s.width);
    setlinewidth(s, 6);
    // Dotted drops the width to 1, rewrites its echo and disables the control.
    applylinestyle(s, penstyle::dotted);
    EXPECT_EQ(s.linewidth, 1);
    EXPECT_EQ(s.linewidthecho, "1");
    EXPECT_FALSE(s.width);
    applylinestyle(s, penstyle::solid);
    EXPECT_EQ(s.linewidth, 1); // solid again keeps what dotted left

    // Marks on enable their details; the title tick is then cleared by hand to see it survive
    // marks going off.
    applymarks(s, true);
    EXPECT_TRUE(s.markdetails);
    s.titlemark = false;
    applymarks(s, false);
    EXPECT_FALSE(s.markdetails);
    EXPECT_FALSE(s.titlemark); // the ticks stay
    EXPECT_TRUE(s.bodymark);
    applymarks(s, true);
    applylayout(s, layoutkind::b5portrait); // locks the choice, not its details
    EXPECT_FALSE(s.markchoice);
    EXPECT_TRUE(s.marks);
    EXPECT_TRUE(s.markdetails);
}

TEST(panelstate, echoes) {
    struct sidecase {
        layoutkind layout;
        int side;
        const char* label;
    };
    // The label is count(rows×columns), with columns over both halves on landscape: side 5 gives
    // 40 rows and 2×21 columns, 40×42 = 1680.
    const sidecase sides[] = {
        {layoutkind::a4portrait, 5, "1200字(48×25)"}, {layoutkind::landscape, 5, "1680字(40×42)"},
        {layoutkind::landscape, 19, "100字(10×10)"},  {layoutkind::landscape, 25, "64字(8×8)"},
        {layoutkind::b5portrait, 40, "10字(5×2)"},    {layoutkind::a4portrait, 11, "242字(22×11)"},
    };
    for (const sidecase& c : sides) {
        panelstate s = startstate();
        applylayout(s, c.layout);
        setcellside(s, c.side);
        EXPECT_EQ(s.cellsideecho, std::to_string(c.side));
        EXPECT_EQ(s.sizelabel, c.label);
        // readsettings returns the side set here in every layout tried.
        EXPECT_EQ(readsettings(s).cellside, c.side);
    }
    // In the fixed layout a change of the side rewrites its echo only.
    panelstate fixed = startstate();
    setcellside(fixed, 7);
    EXPECT_EQ(fixed.cellsideecho, "7");
    EXPECT_EQ(fixed.sizelabel, blank13);

    // Shift echoes are plain decimal with the minus sign, and readsettings returns the shift
    // unchanged at both ends tried, −20 and 20.
    for (const auto& [shift, shown] :
         {std::pair{-5, "-5"}, std::pair{-20, "-20"}, std::pair{20, "20"}, std::pair{0, "0"}}) {
        panelstate s = startstate();
        setshift(s, shift);
        EXPECT_EQ(s.shiftecho, shown);
        EXPECT_EQ(readsettings(s).shift, shift);
    }
}

// Each field of the record from its part of the state; the rest stays at the start values.
TEST(panelstate, readsettingsfieldbyfield) {
    // act changes a fresh start state; expect edits a default-constructed record, so each case
    // lists only the fields it changes and the rest must read as a fresh run.
    struct readcase {
        const char* name;
        std::function<void(panelstate&)> act;
        std::function<void(sheetsettings&)> expect;
    };
    const readcase cases[] = {
        {"landscape", [](panelstate& s) { applylayout(s, layoutkind::landscape); },
         [](sheetsettings& r) {
             r.layout = layoutkind::landscape;
             // Leaving the fixed layout zeroes the format in the record too, not only in the
             // panel.
             r.fixedformat = 0;
         }},
        {"format 182", [](panelstate& s) { s.fixedformat = 182; },
         [](sheetsettings& r) { r.fixedformat = 182; }},
        {"no bind option is 0",
         [](panelstate& s) {
             applylayout(s, layoutkind::a4portrait);
             // An emptied bind shift leaves expected at its default, so it reads the same as no
             // shift at all.
             s.bindshift.reset();
         },
         [](sheetsettings& r) {
             r.layout = layoutkind::a4portrait;
             r.fixedformat = 0;
         }},
        {"right binding",
         [](panelstate& s) {
             applylayout(s, layoutkind::b5portrait);
             s.bindshift = -8;
         },
         [](sheetsettings& r) {
             r.layout = layoutkind::b5portrait;
             r.fixedformat = 0;
             r.bindshift = -8;
         }},
        {"blank side echo reads the bar",
         [](panelstate& s) {
             setcellside(s, 33);
             // Only the echo is blanked: the side read back is still the bar's 33.
             s.cellsideecho = " ";
         },
         [](sheetsettings& r) { r.cellside = 33; }},
        {"solid 7",
         [](panelstate& s) {
             applylinestyle(s, penstyle::solid);
             setlinewidth(s, 7);
         },
         [](sheetsettings& r) {
             r.linestyle = penstyle::solid;
             r.linewidth = 7;
         }},
        {"colour", [](panelstate& s) { s.linecolor = 14; },
         [](sheetsettings& r) { r.linecolor = 14; }},
        {"marks without the title star",
         [](panelstate& s) {
             applymarks(s, true);
             s.titlemark = false;
         },
         [](sheetsettings& r) {
             r.marks = true;
             r.titlemark = false;
         }},
        {"cells as they stand",
         [](panelstate& s) {
             // Cells are copied untouched: a single ideograph, an astral character, an empty
             // string and a three-character string each keep their slot.
             s.lower.cells[0] = "山";
             s.lower.cells[7] = "𠮷";
             s.middle.cells[3] = "";
             s.middle.cells[4] = "長い字";
         },
         [](sheetsettings& r) {
             r.lowertext[0] = "山";
             r.lowertext[7] = "𠮷";
             r.middletext[3] = "";
             r.middletext[4] = "長い字";
         }},
    };
    for (const readcase& c : cases) {
        SCOPED_TRACE(c.name);
        panelstate s = startstate();
        c.act(s);
        sheetsettings expected;
        c.expect(expected);
        EXPECT_EQ(readsettings(s), expected);
    }
}

} // namespace
} // namespace masuwaku
