#include "writingstate.h"

#include "base/utf8.h"
#include "document/roster.h"
#include "sheets/sheetgeometry.h"
#include "words/japanese.h"

#include <algorithm>
#include <utility>

namespace masuwaku {

namespace {

void follow(writingstate& state) {
    if (!state.numberedbyhand) {
        state.numbered = hastext(state);
    }
}

// A problem of the count in the words the windows and the browser share.
std::string said(problemcode code, documentfield field, int limit) {
    inputproblem problem;
    problem.code = code;
    problem.field = field;
    problem.limit = limit;
    return problemwords(problem);
}

std::string toolong(typeseterror error, int limit) {
    return said(problemcode::toolong,
                error == typeseterror::headingtoolong ? documentfield::heading
                                                      : documentfield::name,
                limit);
}

// The markup problem in the words the windows and the browser share.
std::string rubywarning(const rubyproblem& problem) {
    inputproblem said;
    said.code = problemcode::ruby;
    said.field = problem.field == rubyfield::heading ? documentfield::heading
                 : problem.field == rubyfield::name  ? documentfield::name
                                                     : documentfield::body;
    said.line = problem.line;
    said.reading = problem.error;
    return problemwords(said);
}

// The text with every 《 written as it stands, so that a composition whose markup is wrong
// is still counted while the teacher mends it.
std::string withoutreadings(const std::string& text) {
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find("《", from);
        out += text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) {
            return out;
        }
        out += "｜《";
        from = at + std::string_view("《").size();
    }
}

// The warning and the count line of the tab, from the body's count and the fields too long.
void tell(const writingstate& state, const std::vector<std::string>& problems, writingcount& out,
          const std::string& rubyproblemtext) {
    const int sheets = std::max(1, out.layout.sheets);
    const int sets = classset(state) ? static_cast<int>(state.roster.size()) : 1;
    if (!problems.empty()) {
        for (const std::string& problem : problems) {
            out.warning += problem + "\u3000";
        }
        out.warning += "空白も１字に数えます";
    } else if (out.layout.stopped || sheets * sets > maxsheets) {
        out.warning = said(problemcode::toomanysheets, documentfield::none, maxsheets);
    }
    if (!rubyproblemtext.empty()) {
        out.warning += (out.warning.empty() ? "" : "\u3000") + rubyproblemtext;
    }
    if (out.warning.empty() && out.layout.cut) {
        out.warning = "長すぎる文字を切りました（1 字は " + std::to_string(maxclusterpoints) +
                      " 符号位置まで）";
    }
    if (const controlcount controls = controlcharacters(state.body); controls.count > 0) {
        out.warning += (out.warning.empty() ? "" : "\u3000") + std::string("本文の制御文字 ") +
                       std::to_string(controls.count) + " 個は書きません（" +
                       std::to_string(controls.firstline) + " 行目から）";
    }
    if (out.layout.stopped) {
        // Counted only as far as the limit: the numbers past it would be the count's own.
        out.count = std::to_string(maxsheets) + "枚を超えます";
        return;
    }
    // A class set prints every pupil's sheets: the count says the whole job.
    out.count = std::to_string(out.layout.characters) + "字\u3000" +
                std::to_string(out.layout.lines) + "行\u3000" +
                (classset(state) ? classsetwords(sets, sheets * sets, sheets)
                                 : std::to_string(sheets) + "枚");
}

} // namespace

bool hastext(const writingstate& state) {
    return !state.heading.empty() || !state.classname.empty() || !state.name.empty() ||
           !state.body.empty();
}

void setheading(writingstate& state, std::string text) {
    state.heading = std::move(text);
    follow(state);
}

void setclassname(writingstate& state, std::string text) {
    state.classname = std::move(text);
    follow(state);
}

void setname(writingstate& state, std::string text) {
    state.name = std::move(text);
    follow(state);
}

void setbody(writingstate& state, std::string text) {
    if (text != state.body) {
        state.body = std::move(text);
        state.bodychanged = true;
    }
    follow(state);
}

void setnumbered(writingstate& state, bool numbered) {
    state.numbered = numbered;
    state.numberedbyhand = true;
}

void bodyfromfile(writingstate& state, std::string text, std::string file, textformat format) {
    state.body = std::move(text);
    state.bodyfile = std::move(file);
    state.bodyformat = format;
    state.bodychanged = false;
    follow(state);
}

void bodysaved(writingstate& state, std::string file, textformat format) {
    state.bodyfile = std::move(file);
    state.bodyformat = format;
    state.bodychanged = false;
}

outcome<std::vector<rosterentry>> rosterlinesof(std::string_view text, int column) {
    rosterread read = readroster(text, column);
    if (read.problem) {
        return failure{problemwords(read.problem)};
    }
    for (rosterentry& entry : read.names) {
        entry.name = rostername(entry); // a reading column as the name's ruby
    }
    return std::move(read.names);
}

outcome<std::vector<std::string>> rosternames(std::string_view text) {
    outcome<std::vector<rosterentry>> read = rosterlinesof(text);
    if (!read) {
        return failure{read.message()};
    }
    std::vector<std::string> names;
    for (rosterentry& entry : read.value()) {
        names.push_back(std::move(entry.name));
    }
    return names;
}

void setroster(writingstate& state, std::vector<rosterentry> names) {
    state.roster.clear();
    state.rosterlines.clear();
    for (rosterentry& entry : names) {
        state.roster.push_back(std::move(entry.name));
        state.rosterlines.push_back(entry.line);
    }
}

std::string printabletext(std::string_view text, bool lines, bool* dropped) {
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    while (!text.empty()) {
        const utf8point d = decodeutf8(text);
        const std::size_t length = std::max<std::size_t>(d.length, 1);
        const char32_t cp = d.length == 0 ? 0xFFFD : d.cp; // a stray byte is the JSON's to refuse
        if (lines && cp == '\r') {
            out += '\n';
            if (text.size() > 1 && text[1] == '\n') {
                text.remove_prefix(1);
            }
        } else if (lines && (cp == '\n' || cp == '\t')) {
            out += static_cast<char>(cp);
        } else if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            changed = true;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    if (dropped != nullptr) {
        *dropped = changed;
    }
    return out;
}

std::string oneline(std::string_view text, bool* joined) {
    const auto lineend = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
    bool joins = false;
    // Cells copied from a spreadsheet end with a line end: no space for it at either end.
    while (!text.empty() && lineend(text.back())) {
        text.remove_suffix(1);
        joins = true;
    }
    while (!text.empty() && lineend(text.front())) {
        text.remove_prefix(1);
        joins = true;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!lineend(text[i])) {
            out += text[i];
        } else if (!lineend(text[i - 1])) {
            out += ' ';
            joins = true;
        }
    }
    if (joined != nullptr) {
        *joined = joins;
    }
    return printabletext(out, false);
}

bool classset(const writingstate& state) {
    return state.classset && !state.roster.empty();
}

document documentof(const writingstate& state) {
    document doc{state.heading,
                 nameline(state.classname, classset(state) ? state.roster.front() : state.name),
                 state.body, state.rules};
    doc.practice = state.practice;
    return doc;
}

documentrequest documentrequestof(const writingstate& state, const sheetsettings& settings) {
    documentrequest request = documentrequestof(settings, requestof(state));
    request.text.face = state.face;
    request.text.practice = state.practice;
    if (state.rosterlines.size() == request.roster.size()) {
        for (std::size_t i = 0; i < request.roster.size(); ++i) {
            request.roster[i].line = state.rosterlines[i];
        }
    }
    return request;
}

setrequest requestof(const writingstate& state) {
    setrequest request;
    request.doc = {state.heading, state.name, state.body, state.rules};
    request.doc.practice = state.practice;
    request.classname = state.classname;
    if (classset(state)) {
        request.roster = state.roster;
    }
    request.numbered = state.numbered;
    request.firstnumber = state.firstnumber;
    return request;
}

writingcount countwriting(const writingstate& state, const sheetsettings& settings) {
    writingcount out;
    const gridshape shape = makesheetgeometry(settings).shape();
    document doc = documentof(state);
    // Each field on its own, so that every one too long is named at once.
    std::vector<std::string> problems;
    std::string rubyproblemtext;
    const typesetresult heading = typeset({doc.heading, {}, {}, state.rules}, shape);
    if (heading.error == typeseterror::headingtoolong) {
        problems.push_back(toolong(heading.error, heading.limit));
        doc.heading.clear();
    }
    if (typeset({{}, doc.name, {}, state.rules}, shape).error == typeseterror::nametoolong) {
        doc.name.clear();
    }
    // Every pupil's name must fit, not only the first one's, and its readings be written right:
    // a roster's said with its line, as the service says it when printing.
    const std::vector<std::string> pupils =
        classset(state) ? state.roster : std::vector<std::string>{state.name};
    bool toolongsaid = false;
    bool rubysaid = !classset(state); // a typed name's is told with the body's below
    for (std::size_t member = 0; member < pupils.size() && !(toolongsaid && rubysaid); ++member) {
        const std::string& pupil = pupils[member];
        const typesetresult alone =
            typeset({{}, nameline(state.classname, pupil), {}, state.rules}, shape);
        if (alone.error == typeseterror::nametoolong && !toolongsaid) {
            problems.push_back(toolong(alone.error, alone.limit) +
                               (classset(state) ? "：" + pupil : std::string()));
            toolongsaid = true;
        } else if (alone.error == typeseterror::ruby && !rubysaid) {
            inputproblem said;
            said.code = problemcode::ruby;
            said.field = documentfield::roster;
            said.reading = alone.ruby.error;
            said.member = member;
            said.line =
                member < state.rosterlines.size() && state.rosterlines.size() == state.roster.size()
                    ? state.rosterlines[member]
                    : 0;
            rubyproblemtext = problemwords(said);
            rubysaid = true;
            if (member == 0) {
                doc.name = withoutreadings(doc.name); // said once, as the roster's
            }
        }
    }
    // The body is counted without the fields that do not fit: what it needs stays in sight. It
    // is typeset no further than the sheets a print may take: past them only that is told.
    const int sets = classset(state) ? static_cast<int>(state.roster.size()) : 1;
    const int stopafter = std::max(1, maxsheets / sets) * shape.lines;
    // Every paragraph takes a line at least: more of them than lines is known without typesetting.
    const std::string_view body =
        std::string_view(doc.body).substr(0, doc.body.find_last_not_of('\n') == std::string::npos
                                                 ? 0
                                                 : doc.body.find_last_not_of('\n') + 1);
    if (std::count(body.begin(), body.end(), '\n') >= stopafter) {
        out.layout.stopped = true;
        tell(state, problems, out, rubyproblemtext);
        return out;
    }
    out.layout = typeset(doc, shape, stopafter);
    if (out.layout.error == typeseterror::ruby) {
        rubyproblemtext += (rubyproblemtext.empty() ? "" : "\u3000") + rubywarning(out.layout.ruby);
        std::string& field = out.layout.ruby.field == rubyfield::heading ? doc.heading
                             : out.layout.ruby.field == rubyfield::name  ? doc.name
                                                                         : doc.body;
        field = withoutreadings(field);
        out.layout = typeset(doc, shape, stopafter);
    }
    tell(state, problems, out, rubyproblemtext);
    return out;
}

writingcount countwriting(const writingstate& state, const sheetsettings& settings,
                          const documentresult& made) {
    if (made.problem || made.pupils.empty()) {
        return countwriting(state, settings); // each field told on its own
    }
    writingcount out;
    const pupilrange& first = made.pupils.front();
    out.layout.characters = first.characters;
    out.layout.lines = first.lines;
    out.layout.sheets = static_cast<int>(first.count);
    out.layout.cut = made.cut;
    tell(state, {}, out, {});
    return out;
}

} // namespace masuwaku
