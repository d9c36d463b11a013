/*
 * Turns a teacher's request into sheets, or into one inputproblem that carries a code, a field and
 * the numbers a front end needs to word it. makedocument checks the text fields, the numbers and
 * the roster's size, then typesets through makesheetset and maps each seterror to a problem,
 * re-measuring the field at fault. It also groups the resulting pages into one range per pupil.
 * checkfields measures only the heading and the name lines, without typesetting, and readroster
 * and readrule translate the errors of the roster and rule parsers into the same problem shape.
 */
#include "documentservice.h"

#include "base/utf8.h"
#include "sheets/sheetgeometry.h"
#include "typeset/cellgroups.h"
#include "typeset/typeset.h"

#include <algorithm>
#include <utility>

namespace masuwaku {

namespace {

// A problem with only its code and field set; every number stays 0 and every string empty.
inputproblem problem(problemcode code, documentfield field = documentfield::none) {
    inputproblem p;
    p.code = code;
    p.field = field;
    return p;
}

// The range's high end goes into limit, since a problem has no separate field for it.
inputproblem outofrange(documentfield field, numberrange range, int given) {
    inputproblem p = problem(problemcode::outofrange, field);
    p.low = range.low;
    p.limit = range.high;
    p.given = given;
    return p;
}

inputproblem toolong(documentfield field, int limit, int given) {
    inputproblem p = problem(problemcode::toolong, field);
    p.limit = limit;
    p.given = given;
    return p;
}

// The name field a name line is measured as: the class alone, or the name with or without it.
documentfield namefield(const composition& text, std::string_view name) {
    // With no name but a class, the line is the class alone, so the fault is put on the class
    // field; with both empty, or with any name, it is put on the name field.
    return name.empty() && !text.classname.empty() ? documentfield::classname : documentfield::name;
}

// The given cells are measured again from the class and this member's name, in the sheet's writing
// direction, because a caller only knows the limit; line is the entry's roster line, 0 when the
// entry came from documentrequestof.
inputproblem rostertoolong(const documentrequest& request, std::size_t member, int limit) {
    const rosterentry& entry = request.roster[member];
    inputproblem p =
        toolong(documentfield::roster, limit,
                fieldcells(nameline(request.text.classname, entry.name), request.text.rules,
                           makesheetgeometry(request.settings).direction()));
    p.line = entry.line;
    p.member = member;
    return p;
}

inputproblem rubyproblemof(rubyerror error, documentfield field, int line) {
    inputproblem p = problem(problemcode::ruby, field);
    p.reading = error;
    p.line = line;
    return p;
}

// The roster is reduced to its names through rostername, so each roster line number is left
// behind; documentrequestof does the reverse with lines set to 0.
setrequest setrequestof(const documentrequest& request) {
    setrequest out;
    out.doc = {request.text.heading, request.text.name, request.text.body, request.text.rules};
    out.doc.practice = request.text.practice;
    out.classname = request.text.classname;
    out.face = request.text.face;
    out.roster.reserve(request.roster.size());
    for (const rosterentry& entry : request.roster) {
        out.roster.push_back(rostername(entry));
    }
    out.sheets = request.sheets;
    out.numbered = request.numbered;
    out.firstnumber = request.firstnumber;
    return out;
}

} // namespace

int fieldcells(std::string_view text, const schoolrules& rules, writingdirection direction) {
    // A reading's markup takes no cell: the base alone is measured.
    const rubytext read = parseruby(text);
    // When the markup cannot be parsed, the raw text, markup and all, is measured instead.
    const std::string_view plain =
        read.error == rubyerror::none ? std::string_view(read.plain) : text;
    std::vector<cellgroup> groups;
    // The count is the number of cell groups the field spacing rule makes, so two characters that
    // share a cell count once.
    splitgroups(cleantext(plain), spacerule::field, rules, groups, direction);
    return static_cast<int>(groups.size());
}

inputproblem checktext(documentfield field, std::string_view text) {
    // UTF-8 is checked first: drawabletext would turn a malformed byte into U+FFFD and report it
    // as a control character.
    if (!splitcodepoints(text)) {
        return problem(problemcode::notutf8, field);
    }
    bool unprintable = false;
    drawabletext(text, &unprintable);
    return unprintable ? problem(problemcode::controlcharacter, field) : inputproblem{};
}

// Faults are looked for in a fixed order, and the first one found is returned: bad text in
// heading, class or name, then the heading's readings, then the name lines' readings, then the
// lengths. The body is not checked here.
inputproblem checkfields(const documentrequest& request) {
    const composition& text = request.text;
    for (const auto& [field, value] : {std::pair{documentfield::heading, &text.heading},
                                       std::pair{documentfield::classname, &text.classname},
                                       std::pair{documentfield::name, &text.name}}) {
        if (inputproblem p = checktext(field, *value)) {
            return p;
        }
    }
    if (const rubytext read = parseruby(text.heading); read.error != rubyerror::none) {
        return rubyproblemof(read.error, documentfield::heading, read.line);
    }
    // The writer's own name is only read when there is no roster, because roster names replace it.
    if (request.roster.empty()) {
        const rubytext read = parseruby(nameline(text.classname, text.name));
        if (read.error != rubyerror::none) {
            return rubyproblemof(read.error, namefield(text, text.name), read.line);
        }
    }
    for (std::size_t member = 0; member < request.roster.size(); ++member) {
        const rubytext read =
            parseruby(nameline(text.classname, rostername(request.roster[member])));
        if (read.error != rubyerror::none) {
            inputproblem p =
                rubyproblemof(read.error, documentfield::roster, request.roster[member].line);
            p.member = member;
            return p;
        }
    }
    const gridshape shape = makesheetgeometry(request.settings).shape();
    const writingdirection direction = shape.direction;
    if (shape.lines < 1 || shape.cells < 1) {
        // A sheet with no lines or no cells gets no length check here.
        return {}; // nothing is written on such a sheet; makedocument says so
    }
    // The heading's limit depends on the school's rules as well as on the cells per line.
    const int headingcells = headinglimit(text.rules, shape.cells);
    if (const int given = fieldcells(text.heading, text.rules, direction); given > headingcells) {
        return toolong(documentfield::heading, headingcells, given);
    }
    // The name ends one cell above the foot of its line.
    const int namecells = shape.cells - 1;
    if (request.roster.empty()) {
        const int given = fieldcells(nameline(text.classname, text.name), text.rules, direction);
        return given > namecells ? toolong(namefield(text, text.name), namecells, given)
                                 : inputproblem{};
    }
    for (std::size_t member = 0; member < request.roster.size(); ++member) {
        const std::string line = nameline(text.classname, rostername(request.roster[member]));
        if (fieldcells(line, text.rules, direction) > namecells) {
            return rostertoolong(request, member, namecells);
        }
    }
    return {};
}

// Cheap checks come first and return at once, so nothing is typeset for a request that would be
// refused anyway.
documentresult makedocument(const documentrequest& request) {
    documentresult out;
    // What no cell can show is refused here, for every front end, not only where a field is typed.
    const composition& given = request.text;
    for (const auto& [field, value] : {std::pair{documentfield::heading, &given.heading},
                                       std::pair{documentfield::classname, &given.classname},
                                       std::pair{documentfield::name, &given.name}}) {
        if (inputproblem p = checktext(field, *value)) {
            out.problem = std::move(p);
            return out;
        }
    }
    // A sheets value of 0 means no least and is let through unchecked.
    if (request.sheets != 0 && !sheetsrange.holds(request.sheets)) {
        out.problem = outofrange(documentfield::sheets, sheetsrange, request.sheets);
        return out;
    }
    if (!firstnumberrange.holds(request.firstnumber)) {
        out.problem = outofrange(documentfield::firstnumber, firstnumberrange, request.firstnumber);
        return out;
    }
    // A roster name makes at least one set, so more names than maxsheets cannot fit in one job.
    if (request.roster.size() > static_cast<std::size_t>(maxsheets)) {
        out.problem = problem(problemcode::rostertoolarge, documentfield::roster);
        out.problem.limit = maxsheets;
        out.problem.given = static_cast<int>(request.roster.size());
        return out;
    }
    setresult made = makesheetset(request.settings, setrequestof(request));
    const composition& text = request.text;
    const writingdirection direction = makesheetgeometry(request.settings).direction();
    // The typesetting reports only the limit, so each case measures the field again to fill in
    // given.
    switch (made.error) {
    case seterror::none:
        break;
    case seterror::headingtoolong:
        out.problem = toolong(documentfield::heading, made.limit,
                              fieldcells(text.heading, text.rules, direction));
        return out;
    case seterror::nametoolong:
        // A member index inside the roster points at that pupil's line; any other value means the
        // set was made for the writer's own name.
        if (made.member < request.roster.size()) {
            out.problem = rostertoolong(request, made.member, made.limit);
        } else {
            out.problem =
                toolong(namefield(text, text.name), made.limit,
                        fieldcells(nameline(text.classname, text.name), text.rules, direction));
        }
        return out;
    // No field is at fault here: the request as a whole makes more sheets than limit.
    case seterror::toomanysheets:
        out.problem = problem(problemcode::toomanysheets);
        out.problem.limit = made.limit;
        return out;
    case seterror::nogrid:
        out.problem = problem(problemcode::nogrid);
        return out;
    case seterror::ruby:
        switch (made.ruby.field) {
        case rubyfield::heading:
            out.problem = rubyproblemof(made.ruby.error, documentfield::heading, made.ruby.line);
            break;
        case rubyfield::name:
            if (made.member < request.roster.size()) {
                out.problem = rubyproblemof(made.ruby.error, documentfield::roster,
                                            request.roster[made.member].line);
                out.problem.member = made.member;
            } else {
                out.problem =
                    rubyproblemof(made.ruby.error, namefield(text, text.name), made.ruby.line);
            }
            break;
        case rubyfield::body:
            out.problem = rubyproblemof(made.ruby.error, documentfield::body, made.ruby.line);
            break;
        }
        return out;
    }
    // Pages a sheet carries, used to turn a sheet's number into its last page number.
    const int pagesasheet = makesheetgeometry(request.settings).pages();
    for (std::size_t i = 0; i < made.pages.size(); ++i) {
        const sheetpage& page = made.pages[i];
        // A new range starts whenever the pupil changes from the page before, so each pupil's
        // pages are taken to lie together; lines and characters are copied only when the pupil's
        // index is inside made.sets.
        if (i == 0 || page.pupil != made.pages[i - 1].pupil) {
            pupilrange range;
            range.first = i;
            range.firstpage = page.number;
            if (page.pupil < made.sets.size()) {
                range.lines = made.sets[page.pupil].lines;
                range.characters = made.sets[page.pupil].characters;
            }
            out.pupils.push_back(range);
        }
        pupilrange& range = out.pupils.back();
        ++range.count;
        // Overwritten on every page, so it ends as the last sheet's. Example: a last sheet
        // numbered 5 on a two-page sheet gives 6, and an unnumbered sheet gives 0.
        range.lastpage = page.number > 0 ? page.number + pagesasheet - 1 : 0;
    }
    // The pages are moved only after the loop, which still reads made.pages.
    out.pages = std::move(made.pages);
    out.lines = made.lines;
    out.characters = made.characters;
    out.cut = made.cut;
    return out;
}

documentrequest documentrequestof(const sheetsettings& settings, const setrequest& request) {
    documentrequest out;
    out.settings = settings;
    out.text.heading = request.doc.heading;
    out.text.classname = request.classname;
    out.text.name = request.doc.name;
    out.text.body = request.doc.body;
    out.text.rules = request.doc.rules;
    out.text.practice = request.doc.practice;
    out.text.face = request.face;
    for (const std::string& name : request.roster) {
        out.roster.push_back({0, name});
    }
    out.sheets = request.sheets;
    out.numbered = request.numbered;
    out.firstnumber = request.firstnumber;
    return out;
}

// Each roster fault becomes a problem on the roster field; line is set only for a control
// character, and the columns and their first names only when more than one column could hold the
// names.
rosterread readroster(std::string_view text, int column) {
    rosterread out;
    rosterlist read = rosterlines(text, column);
    switch (read.problem) {
    case rosterproblem::none:
        break;
    case rosterproblem::controlcharacters:
        out.problem = problem(problemcode::controlcharacter, documentfield::roster);
        out.problem.line = read.line;
        return out;
    case rosterproblem::nonames:
        out.problem = problem(problemcode::rosterempty, documentfield::roster);
        return out;
    case rosterproblem::twocolumns:
        out.problem = problem(problemcode::rostercolumns, documentfield::roster);
        out.problem.columns = std::move(read.columns);
        out.problem.firsts = std::move(read.firsts);
        return out;
    }
    // Same limit as makedocument, so a roster refused there is already refused here.
    if (read.names.size() > static_cast<std::size_t>(maxsheets)) {
        out.problem = problem(problemcode::rostertoolarge, documentfield::roster);
        out.problem.limit = maxsheets;
        out.problem.given = static_cast<int>(read.names.size());
        return out;
    }
    out.names = std::move(read.names);
    return out;
}

// Key and value are copied before the switch, so the key and value errors carry them as parsed.
inputproblem readrule(std::string_view keyvalue, schoolrules& rules) {
    const ruleparse read = parserule(keyvalue, rules);
    inputproblem p;
    p.field = documentfield::rule;
    p.key = read.key;
    p.value = read.value;
    switch (read.error) {
    case ruleerror::none:
        return {};
    case ruleerror::noequals:
        // With no "=" there is no key, and the whole text is given back as the value.
        p.code = problemcode::ruleform;
        p.key.clear();
        p.value = std::string(keyvalue);
        break;
    case ruleerror::unknownkey:
        p.code = problemcode::rulekey;
        break;
    case ruleerror::unknownvalue:
        p.code = problemcode::rulevalue;
        break;
    }
    return p;
}

} // namespace masuwaku
