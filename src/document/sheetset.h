#pragma once
// What one print, preview or export produces: a list of sheets, each a settings record with the
// groups typeset into its cells and its page numbers. Every page is drawn by drawpage, on every
// surface.

#include "base/outcome.h"
#include "base/settings.h"
#include "options/optionwords.h"
#include "sheets/drawsurface.h"
#include "typeset/typeset.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

struct sheetpage {
    sheetsettings settings;
    std::vector<placedgroup> groups; // this sheet's; none on a blank sheet
    // The number of the sheet's first page, the only one of a portrait sheet and the right half
    // of a B4 sheet, whose left half carries the next; 0 leaves the "№" fields blank.
    int number = 0;
    // In a class set, the pupil whose sheet it is: the place of the name in the roster, from 0.
    std::size_t pupil = 0;
    std::vector<placedruby> readings = {}; // drawn in the strips beside their bases
    // The calibration sheet on the paper of the settings' layout, in place of the sheet.
    bool calibration = false;
    bool traced = false; // a tracing sheet: the composition in light grey, the rules as they are
    typeface face = typeface::mincho; // of the groups and the readings
    bool operator==(const sheetpage&) const = default;
};

using sheetset = std::vector<sheetpage>;

// The name line of a sheet: the class, one blank cell, then the name ("三年二組　山田　花子");
// either alone when the other is empty.
std::string nameline(std::string_view classname, std::string_view name);

struct setrequest {
    document doc; // the heading, the name (without the class) and the body
    // One set per name, each the document with that name in place of doc.name; none: one set.
    std::vector<std::string> roster;
    int sheets = 0; // a set has at least this many sheets, the blank ones after the text
    bool numbered = false;
    int firstnumber = 1; // every set starts from it
    int sheetlimit = maxsheets;
    // 組: stands before the name on every set's name line, a roster's pupils' as well.
    std::string classname = {};
    typeface face = typeface::mincho; // the composition's characters are written in
};

enum class seterror {
    none,
    headingtoolong,
    nametoolong,
    toomanysheets,
    nogrid, // the settings draw no grid to write into
    ruby,   // the markup of a reading is wrong: see setresult::ruby
};

// What one set (one pupil's, or the only one) holds.
struct setcount {
    int lines = 0;
    int characters = 0;
    bool operator==(const setcount&) const = default;
};

struct setresult {
    seterror error = seterror::none;
    int limit = 0;              // the cells the heading or a name may take, or the sheets allowed
    std::size_t member = 0;     // with nametoolong: the name's place in the roster, from 0
    sheetset pages;             // empty on an error
    int lines = 0;              // lines written in, over all sets
    int characters = 0;         // cells holding a group, over all sets
    bool cut = false;           // a character was cut to maxclusterpoints code points
    std::vector<setcount> sets; // each set's, in order; none for blank sheets alone
    rubyproblem ruby = {};      // with seterror::ruby; a name's in the roster at member
};

// The sheets of the request in printing order: set after set, each from its first sheet.
// Nothing but blank sheets when the document is empty; at least one sheet.
setresult makesheetset(const sheetsettings& settings, const setrequest& request);

// The calibration sheet on the paper of the settings' layout: B4 landscape, A4 or B5 portrait.
sheetpage calibrationpage(const sheetsettings& settings);

// One page through the one drawing path: the sheet its settings draw, then the page numbers,
// then the groups. A failure, with nothing drawn, when the settings draw no sheet: its code says
// why (a fixed format unknown, a cell side outside its range), its message is empty, for the
// caller to word.
[[nodiscard]] outcome<void> drawpage(const sheetpage& page, drawsurface& surface);

} // namespace masuwaku
