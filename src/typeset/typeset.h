#pragma once
// A composition written into the grid: the heading, the name and the body, placed cell group
// by cell group, sheet after sheet. A pure function of the text and the grid shape; the
// drawing of the groups is done elsewhere.

#include "base/cellgeometry.h"
#include "base/settings.h"
#include "cellgroups.h"
#include "ruby.h"
#include "schoolrules.h"

#include <string>
#include <utility>
#include <vector>

namespace masuwaku {

struct document {
    document() = default;
    document(std::string heading, std::string name, std::string body, schoolrules rules = {})
        : heading(std::move(heading)), name(std::move(name)), body(std::move(body)), rules(rules) {}

    std::string heading; // the composition's title
    std::string name;    // the pupil's name, perhaps with the class: "三年二組 山田 花子"
    std::string body;    // UTF-8, one paragraph a line
    // The three may carry readings: ｜漢字《かんじ》 or 漢字《かんじ》 (ruby.h).
    schoolrules rules; // how this school writes it
    // A copying sheet's model takes every other line: lines 1, 3, 5, … of each sheet, the line
    // after each left blank for the pupil's copy.
    practicesheet practice = {};
};

struct placedgroup {
    int sheet = 1;
    int line = 1; // in reading order on its sheet
    int cell = 1; // from the top
    std::string text;
    groupform form = groupform::upright;
    bool hanging = false; // shares the last cell of the line, drawn in its lower part
    bool operator==(const placedgroup&) const = default;
};

enum class typeseterror {
    none,
    headingtoolong,
    nametoolong,
    nogrid, // the shape has no cells to write into
    ruby,   // the markup of a reading is wrong: see typesetresult::ruby
};

struct typesetresult {
    typeseterror error = typeseterror::none;
    int limit = 0;                   // the cells the heading or name may take, for the message
    std::vector<placedgroup> groups; // in text order; blank cells are not listed
    int sheets = 0;                  // the sheets the document needs; 0 for an empty one
    int lines = 0; // reading-order position over all sheets of the last line used, a copy's too
    int characters = 0; // cells holding something visible
    bool cut = false;   // a character longer than maxclusterpoints code points was cut to them
    std::vector<placedruby> readings = {}; // beside their bases, in text order
    rubyproblem ruby = {};                 // with typeseterror::ruby
    bool stopped = false; // the body went past the lines it was given, and was left there
};

// On an error the groups are empty and the counts 0. With stopafter above 0 the body is left
// once it has taken more than that many lines: a count that only needs to know it is too long
// does not typeset the rest.
typesetresult typeset(const document& doc, gridshape shape, int stopafter = 0);

// A body read and written into the grid once, kept for the next document of the same body,
// rules and grid: a class set's pupils differ only in the name above it, so their sheets copy
// it from the line it starts on instead of typesetting it again.
struct typesetbody {
    std::string body; // as given, markup and all
    schoolrules rules;
    gridshape shape;
    bool copy = false; // written on a copying sheet's model lines
    rubytext text;     // the markup read
    // Written from the top of line start (counted over all sheets from 0); -1 when not yet.
    int start = -1;
    std::vector<placedgroup> groups;
    std::vector<int> bases; // beside groups: the body's reading each stands under, or -1
    bool cut = false;
    bool stopped = false;
};

// The same as typeset(doc, shape), the body taken from kept when it holds the same one, and
// kept for the next call otherwise.
typesetresult typeset(const document& doc, gridshape shape, typesetbody& kept);

// The cells a heading may take on a line of this many cells, as the rules place it.
int headinglimit(const schoolrules& rules, int cells);

} // namespace masuwaku
