#pragma once
// The writing tab without Qt: the composition a teacher types or opens (heading, name, body),
// the roster of a class set, the page numbers, and what the tab tells about them for the sheet
// chosen on the other tabs: how many characters, lines and sheets, or that a line is too long.

#include "base/outcome.h"
#include "base/settings.h"
#include "document/documentservice.h"
#include "document/roster.h"
#include "document/sheetset.h"
#include "texts/textfile.h"
#include "typeset/typeset.h"

#include <string>
#include <vector>

namespace masuwaku {

struct writingstate {
    std::string heading;   // 題名
    std::string classname; // 組: before the name, on every pupil's sheets of a class set
    std::string name;      // 名前
    std::string body;      // 本文, one paragraph a line
    // 番号を入れる: follows whether there is any text until the teacher sets it by hand.
    bool numbered = false;
    bool numberedbyhand = false;
    int firstnumber = 1;
    // 名簿: one set per name when classset is ticked, and the line of each in its file (from
    // 1; none when not known), for a problem to name.
    std::vector<std::string> roster;
    std::vector<int> rosterlines;
    std::string rosterfile;
    bool classset = false;
    // Where the body was opened from or saved to, how that file is written (encoding and line
    // ends, kept when it is saved again), and whether the body changed since.
    std::string bodyfile;
    textformat bodyformat;
    bool bodychanged = false;
    // 書き方の決まり: how this school writes a composition.
    schoolrules rules;
    // 書体 and 練習用紙: how the composition is written out.
    typeface face = typeface::mincho;
    practicesheet practice{};

    bool operator==(const writingstate&) const = default;
};

bool hastext(const writingstate& state);

// The three texts as typed; the check box follows them unless set by hand.
void setheading(writingstate& state, std::string text);
void setclassname(writingstate& state, std::string text);
void setname(writingstate& state, std::string text);
void setbody(writingstate& state, std::string text);  // a change the teacher must save
void setnumbered(writingstate& state, bool numbered); // by hand

// A body just read from or written to a file: nothing to save.
void bodyfromfile(writingstate& state, std::string text, std::string file, textformat format = {});
void bodysaved(writingstate& state, std::string file, textformat format = {});

// The names of a roster file's text (rosterlines), or why there are none, in Japanese.
outcome<std::vector<std::string>> rosternames(std::string_view text);
// The same with the line of each name.
outcome<std::vector<rosterentry>> rosterlinesof(std::string_view text, int column = 0);
// The roster of the tab: the names and their lines.
void setroster(writingstate& state, std::vector<rosterentry> names);

// A one-line field (題名, 組, 名前) as pasted: each run of tabs and line ends one space, the
// other control characters left out; joined, when given, tells whether a run was joined.
std::string oneline(std::string_view text, bool* joined = nullptr);
// A text without what no sheet prints, so that what is saved is what prints and opens again:
// control characters (C0, DEL, C1) left out; with lines, tabs and line ends kept, CR LF and CR
// written LF. dropped, when given, tells whether anything was left out.
std::string printabletext(std::string_view text, bool lines, bool* dropped = nullptr);

// Whether a print makes a class set: the box ticked and at least one name.
bool classset(const writingstate& state);

// The document of one set: the roster's first name in a class set, after the class.
document documentof(const writingstate& state);

// What print, preview and export make of the tab: the document, the roster of a class set, the
// page numbers. Nothing typed and the box not ticked: the one blank sheet of old.
setrequest requestof(const writingstate& state);

// The same for the document service, with the sheet's settings.
documentrequest documentrequestof(const writingstate& state, const sheetsettings& settings);

struct writingcount {
    std::string count; // "N字　M行　K枚"
    // Empty, or every field too long with its limit, and the control characters the body leaves
    // out: "題名が長すぎます（最大 17 字）　空白も１字に数えます　本文の制御文字 2
    // 個は書きません（3 行目から）"; a character cut short is said when nothing else is.
    std::string warning;
    typesetresult layout;
};

// What the tab shows under the body for the sheet of these settings. A name of the roster too
// long for the sheet is warned about like a typed one.
writingcount countwriting(const writingstate& state, const sheetsettings& settings);
// The same, told from the sheets already made of this state and settings when they were made:
// the body is not typeset again.
writingcount countwriting(const writingstate& state, const sheetsettings& settings,
                          const documentresult& made);

} // namespace masuwaku
