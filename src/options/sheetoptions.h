#pragma once
// Which options a sheet kind takes, and the range of its cell side: what the sheet kinds need of
// the options, without the table itself.

namespace masuwaku {

// The range of the custom sheets' cell side, mm.
inline constexpr int mincellside = 5;
inline constexpr int maxcellside = 40;

// The settings a kind reads besides the pen and colour; the panel enables these groups and the
// command line accepts these options, and leaves the others at their start values. A kind
// answers from the table of options (optionsfor in optiontable.h), which says it once.
struct sheetoptions {
    bool format = false;    // one of the fixed formats
    bool cellside = false;  // the custom cell side
    bool bindshift = false; // the binding offset
    bool shift = false;     // the fine shift
    bool centre = false;    // the centre column's title and school name
    bool marks = false;     // the stars
    bool direction = false; // horizontal writing besides vertical
    bool operator==(const sheetoptions&) const = default;
};

} // namespace masuwaku
