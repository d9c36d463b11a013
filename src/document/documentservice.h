#pragma once
// The one way from a teacher's input to the sheets: settings, composition, roster and numbers in;
// the sheets with each pupil's range of pages out, or one problem as a code with its data. Every
// front end calls it and words the problem in its own language; none typesets, reads a roster or
// checks a limit itself.

#include "base/settings.h"
#include "options/optionwords.h"
#include "roster.h"
#include "sheetset.h"
#include "typeset/ruby.h"
#include "typeset/schoolrules.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

struct composition {
    std::string heading;
    std::string classname; // before the name of every set, a roster's pupils' as well
    std::string name;      // the writer's, without the class; a roster's names replace it
    std::string body;      // one paragraph a line
    schoolrules rules;
    typeface face = typeface::mincho;
    practicesheet practice{};
};

struct documentrequest {
    sheetsettings settings;
    composition text;
    std::vector<rosterentry> roster; // one set per name; none: one set
    int sheets = 0;                  // a set has at least this many sheets; 0 for no least
    bool numbered = false;
    int firstnumber = 1; // every set starts from it
};

enum class problemcode {
    none,
    toolong,          // field: its cells (given) beyond the limit; a roster name's line, member
    notutf8,          // field
    controlcharacter, // field; with the roster, the line
    outofrange,       // field: given outside low..limit
    rosterempty,      // not one name
    rostertoolarge,   // more names (given) than sheets allowed (limit)
    rostercolumns,    // more than one column could be the names (columns, their first names)
    ruleform,         // a rule not written KEY=VALUE (value: what was given)
    rulekey,          // no such key (key)
    rulevalue,        // no such value (value) for the key (key)
    toomanysheets,    // more than limit sheets in all
    nogrid,           // the sheet has no cells to write into
    ruby, // a reading's markup (reading) is wrong: field, its line; a roster name's line
};

enum class documentfield {
    none,
    heading,
    classname,
    name,
    body,
    roster,
    sheets,
    firstnumber,
    rule
};

struct inputproblem {
    problemcode code = problemcode::none;
    documentfield field = documentfield::none;
    int low = 0;   // outofrange: the range's lowest value
    int limit = 0; // the most allowed: cells, sheets, names, the range's highest value
    int given = 0; // what was given: cells, names or the number
    int line = 0;  // the roster's line, or a reading's line in its field, from 1; 0 for none
    std::size_t member = 0;              // a roster name too long: its place in the roster, from 0
    std::string key;                     // a rule's key
    std::string value;                   // a rule's value, or the whole rule when it has no "="
    rubyerror reading = rubyerror::none; // with ruby: what is wrong
    std::vector<int> columns;            // rostercolumns: the columns, from 1
    std::vector<std::string> firsts;     // rostercolumns: the first name in each
    explicit operator bool() const { return code != problemcode::none; }
    bool operator==(const inputproblem&) const = default;
};

// One pupil's set (the only set without a roster): its sheets and what is written on them.
struct pupilrange {
    std::size_t first = 0; // its first sheet in the document, from 0
    std::size_t count = 0; // its sheets
    int firstpage = 0;     // the number on its first sheet; 0 when unnumbered
    int lastpage = 0;      // the number of its last page (a B4 sheet carries two)
    int lines = 0;
    int characters = 0;
    bool operator==(const pupilrange&) const = default;
};

struct documentresult {
    inputproblem problem;
    sheetset pages;                 // empty on a problem
    std::vector<pupilrange> pupils; // a set each, in roster order
    int lines = 0;                  // over all sets
    int characters = 0;
    bool cut = false; // a character was cut to maxclusterpoints code points
};

// The sheets of the request, the composition typeset once for each set.
documentresult makedocument(const documentrequest& request);

// The request of a set's request, its roster's lines not known.
documentrequest documentrequestof(const sheetsettings& settings, const setrequest& request);

// The names of a roster's text (rosterlines): a problem when there is none, a line holds a
// control character, or there are more names than one print job has sheets.
struct rosterread {
    std::vector<rosterentry> names; // empty on a problem
    inputproblem problem;
};
rosterread readroster(std::string_view text, int column = 0);

// The heading and the name line (a roster's name lines too) measured against the sheet without
// typesetting the body: the first one too long, or no problem. Also what a field holds that no
// cell can: bytes that are not UTF-8, control characters.
inputproblem checkfields(const documentrequest& request);

// What a field of text holds that no cell can show: not UTF-8, or a control character.
inputproblem checktext(documentfield field, std::string_view text);

// The cells a heading or a name takes, as the typesetting counts them.
int fieldcells(std::string_view text, const schoolrules& rules,
               writingdirection direction = writingdirection::vertical);

// One school's choice written KEY=VALUE, put into the rules.
inputproblem readrule(std::string_view keyvalue, schoolrules& rules);

} // namespace masuwaku
