// The document service: every problem a front end can meet, with the data it words it from, and
// a class set's pages told pupil by pupil.

#include "document/documentservice.h"
#include "layoutsettings.h"
#include "recordingsurface.h"
#include "sheets/sheetgeometry.h"
#include "words/japanese.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// Leaves every setting at its default except the fixed format's character count. The tests pass
// 400, 240 and 100, and 0, which the service refuses as a sheet with no grid.
sheetsettings format(std::int16_t characters) {
    sheetsettings s;
    s.fixedformat = characters;
    return s;
}

// Appends the whole text each time, so a multibyte character such as あ or 字 is never split; zero
// or a negative count gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Numbers the entries 1 to count and names each one 林. The tests call it with maxsheets + 1 to
// push a roster one name over its limit, and with 2 for a small class.
std::vector<rosterentry> names(int count) {
    std::vector<rosterentry> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back({i, "林"});
    }
    return out;
}

// The fields are filled in this fixed order: code, field, limit, given, line, member, low. Every
// other field keeps its default. The tests compare the whole problem, so each case must set
// exactly what the service reports: for example, the out-of-range cases pass low = 1 and the
// roster cases pass the entry's line and its index in the roster.
inputproblem expect(problemcode code, documentfield field, int limit = 0, int given = 0,
                    int line = 0, std::size_t member = 0, int low = 0) {
    inputproblem p;
    p.code = code;
    p.field = field;
    p.limit = limit;
    p.given = given;
    p.line = line;
    p.member = member;
    p.low = low;
    return p;
}

} // namespace

// A field too long is found alike by the measure before the body is read and by the making of
// the sheets; the limits follow the sheet and the school's choices.
TEST(documentservice, fieldstoolong) {
    // Each case is checked twice: against checkfields, which works before the body is read, and
    // against makedocument, and both must give the same problem.
    struct fieldcase {
        const char* what;
        documentrequest request;
        inputproblem problem;
    };
    // With the heading starting at cell 3, the 400 sheet allows 18 heading characters instead of
    // 17, as the first two cases show.
    schoolrules third;
    third.heading = headingplace::cell3;
    // The roster defaults to empty, so only the roster cases carry names that get measured.
    const auto request = [](sheetsettings settings, composition text,
                            std::vector<rosterentry> roster = {}) {
        documentrequest r;
        r.settings = settings;
        r.text = std::move(text);
        r.roster = std::move(roster);
        return r;
    };
    // On A4 portrait with 40 mm cells the heading allows only 3 characters, so the four-character
    // 春の公園 is refused with limit 3 and given 4.
    sheetsettings a4cell40 = layoutsettings(layoutkind::a4portrait);
    a4cell40.cellside = 40;
    // On the 100 sheet, a roster name is measured together with the class name. For example, 三年二組
    // with 川口 大地 gives 10 for a limit of 9. The problem reports the entry's own number (5) as its
    // line and its index in the roster (1) as the member.
    const fieldcase cases[] = {
        {"heading on 400", request({}, {repeated("あ", 18), "", "", "", {}}),
         expect(problemcode::toolong, documentfield::heading, 17, 18)},
        {"heading from the third cell", request({}, {repeated("あ", 19), "", "", "", third}),
         expect(problemcode::toolong, documentfield::heading, 18, 19)},
        {"heading on a4 cell 40", request(a4cell40, {"春の公園", "", "", "", {}}),
         expect(problemcode::toolong, documentfield::heading, 3, 4)},
        {"class with name on 100", request(format(100), {"", "三年二組", "山田 花子", "", {}}),
         expect(problemcode::toolong, documentfield::name, 9, 10)},
        {"class alone on 100", request(format(100), {"", "一二三四五六七八九十", "", "", {}}),
         expect(problemcode::toolong, documentfield::classname, 9, 10)},
        {"a roster's second name",
         request(format(100), {"", "", "", "本文", {}}, {{1, "山田"}, {3, "三年二組 山田 花子"}}),
         expect(problemcode::toolong, documentfield::roster, 9, 10, 3, 1)},
        {"a roster's name with the class",
         request(format(100), {"", "三年二組", "", "", {}}, {{2, "林"}, {5, "川口 大地"}}),
         expect(problemcode::toolong, documentfield::roster, 9, 10, 5, 1)},
        {"every field fits", request(format(100), {repeated("あ", 7), "三年", "林", "", {}}), {}},
    };
    // bool(c.problem) is true only when a problem is expected. A refused request must come back
    // with no pages, and an accepted one with at least one page.
    for (const fieldcase& c : cases) {
        EXPECT_EQ(checkfields(c.request), c.problem) << c.what;
        const documentresult made = makedocument(c.request);
        EXPECT_EQ(made.problem, c.problem) << c.what;
        EXPECT_EQ(made.pages.empty(), bool(c.problem)) << c.what;
    }
}

// Covers the range checks on the sheet count and the first number, and the limits on the total
// sheet count.
TEST(documentservice, problems) {
    struct problemcase {
        const char* what;
        documentrequest request;
        inputproblem problem;
    };
    // Builds a numbered request with no text and no roster, so only the sheet count and the first
    // number can be faulted.
    const auto withnumbers = [](int sheets, int first) {
        documentrequest r;
        r.sheets = sheets;
        r.numbered = true;
        r.firstnumber = first;
        return r;
    };
    // One name more than maxsheets is refused as a roster that is too large, with limit maxsheets
    // and given maxsheets + 1.
    documentrequest crowded;
    crowded.roster = names(maxsheets + 1);
    // 501 sheets for each of two pupils makes 1002 sheets in all. The count of 501 passes its own
    // range check, but the total is refused as too many sheets, with no field named.
    documentrequest manysheets = withnumbers(501, 1);
    manysheets.roster = names(2);
    documentrequest longbody;
    // Refused before it is typeset: more than a thousand sheets by its count alone.
    longbody.text.body = repeated("字", 2 * 20 * 21 * (maxsheets + 1));
    // A format of 0 characters has no grid, so even a one-character body cannot be placed.
    documentrequest nogrid;
    nogrid.settings = format(0);
    nogrid.text.body = "字";
    // A sheet count of 0 is accepted and sets no minimum. Sheets below 0 or above maxsheets, and
    // first numbers outside 1 to 999, are refused. Each of these refusals carries low 1, the limit
    // and the value given.
    const problemcase cases[] = {
        {"sheets 0 is no least", withnumbers(0, 1), {}},
        {"sheets beyond", withnumbers(maxsheets + 1, 1),
         expect(problemcode::outofrange, documentfield::sheets, maxsheets, maxsheets + 1, 0, 0, 1)},
        {"sheets below", withnumbers(-1, 1),
         expect(problemcode::outofrange, documentfield::sheets, maxsheets, -1, 0, 0, 1)},
        {"first number 0", withnumbers(1, 0),
         expect(problemcode::outofrange, documentfield::firstnumber, 999, 0, 0, 0, 1)},
        {"first number 1000", withnumbers(1, 1000),
         expect(problemcode::outofrange, documentfield::firstnumber, 999, 1000, 0, 0, 1)},
        {"first number 999", withnumbers(1, 999), {}},
        {"roster too large", crowded,
         expect(problemcode::rostertoolarge, documentfield::roster, maxsheets, maxsheets + 1)},
        {"sheets times the roster", manysheets,
         expect(problemcode::toomanysheets, documentfield::none, maxsheets)},
        {"a body too long", longbody,
         expect(problemcode::toomanysheets, documentfield::none, maxsheets)},
        {"no grid", nogrid, expect(problemcode::nogrid, documentfield::none)},
    };
    // Only makedocument is called here: the sheet counts and the body's length are judged when the
    // document is made.
    for (const problemcase& c : cases) {
        const documentresult made = makedocument(c.request);
        EXPECT_EQ(made.problem, c.problem) << c.what;
        EXPECT_EQ(made.pages.empty(), bool(c.problem)) << c.what;
    }
}

// What no cell can hold is refused by field; a rule is read or refused with its key and value.
TEST(documentservice, textandrules) {
    // The escape byte and the newline count as control characters in the heading, class and name
    // fields. A lone 0xFF byte is not valid UTF-8. The body is not checked here, so a bell
    // character in it still passes.
    const std::pair<composition, inputproblem> texts[] = {
        {{"春\x1b[2J", "", "", "", {}},
         expect(problemcode::controlcharacter, documentfield::heading)},
        {{"", "三年\x1b", "", "", {}},
         expect(problemcode::controlcharacter, documentfield::classname)},
        {{"", "", "\xff", "", {}}, expect(problemcode::notutf8, documentfield::name)},
        {{"", "", "山田\n花子", "", {}},
         expect(problemcode::controlcharacter, documentfield::name)},
        {{"春", "三年", "山田", "\x07 the body is the typesetting's", {}}, {}},
    };
    // Each text goes through checkfields and makedocument alike, and both must report the same
    // problem.
    for (const auto& [text, problem] : texts) {
        documentrequest r;
        r.text = text;
        EXPECT_EQ(checkfields(r), problem) << text.heading << text.name;
        // The service refuses it too, whichever front end asks without checking first.
        const documentresult made = makedocument(r);
        EXPECT_EQ(made.problem, problem) << text.heading << text.name;
        EXPECT_EQ(made.pages.empty(), bool(problem)) << text.heading << text.name;
    }

    // key and value are what the refused rule reports back, so the message can quote them.
    struct rulecase {
        const char* given;
        problemcode code;
        const char* key;
        const char* value;
    };
    // Without an equals sign the rule is refused as a malformed rule, with an empty key and the
    // whole text as its value. An unknown key and a known key with a bad value are each refused
    // under their own code.
    const rulecase rules[] = {
        {"line-top", problemcode::ruleform, "", "line-top"},
        {"digit=pair", problemcode::rulekey, "digit", "pair"},
        {"heading-cell=5", problemcode::rulevalue, "heading-cell", "5"},
        {"digits=single", problemcode::none, "", ""},
    };
    // Each rule is read into a fresh default schoolrules, so the checks below can tell whether a
    // refused rule changed it.
    for (const rulecase& c : rules) {
        schoolrules read;
        const inputproblem p = readrule(c.given, read);
        EXPECT_EQ(p.code, c.code) << c.given;
        // A refused rule must leave the rules exactly at their defaults. An accepted rule sets
        // only what its key names.
        if (p) {
            EXPECT_EQ(p.field, documentfield::rule);
            EXPECT_EQ(p.key, c.key) << c.given;
            EXPECT_EQ(p.value, c.value) << c.given;
            EXPECT_EQ(read, schoolrules{}) << c.given;
        } else {
            EXPECT_EQ(read.digits, digitcells::single);
        }
    }
}

// The header row 番号,氏名 is skipped, CRLF line ends are handled and the blank line is passed over.
// Each entry is numbered by its line in the text (2 and 4), not by the 1 and 2 in the number
// column.
TEST(documentservice, roster) {
    const rosterread good = readroster("番号,氏名\r\n1,山田 花子\r\n\r\n2,林\r\n");
    EXPECT_FALSE(good.problem);
    EXPECT_EQ(good.names, (std::vector<rosterentry>{{2, "山田 花子"}, {4, "林"}}));

    const rosterread control = readroster("山田\n川\x07口\n");
    EXPECT_EQ(control.problem,
              expect(problemcode::controlcharacter, documentfield::roster, 0, 0, 2));
    EXPECT_TRUE(control.names.empty());
    // Lines holding only spaces or a bare CR count as empty, so the roster has no names.
    EXPECT_EQ(readroster(" \n\r\n").problem,
              expect(problemcode::rosterempty, documentfield::roster));
    // Exactly maxsheets names are accepted; one more is refused, again with no names returned.
    EXPECT_EQ(readroster(repeated("林\n", maxsheets)).names.size(), std::size_t{maxsheets});
    const rosterread crowded = readroster(repeated("林\n", maxsheets + 1));
    EXPECT_EQ(crowded.problem,
              expect(problemcode::rostertoolarge, documentfield::roster, maxsheets, maxsheets + 1));
    EXPECT_TRUE(crowded.names.empty());

    // Two kanji columns without a header: which one is not known; the column chosen is taken.
    const rosterread two = readroster("1,青木,太郎\n2,井上,花子\n");
    // Columns are counted from 1. firsts holds each candidate column's first value, so the message
    // can quote them.
    EXPECT_EQ(two.problem.code, problemcode::rostercolumns);
    EXPECT_EQ(two.problem.field, documentfield::roster);
    EXPECT_EQ(two.problem.columns, (std::vector<int>{2, 3}));
    EXPECT_EQ(two.problem.firsts, (std::vector<std::string>{"青木", "太郎"}));
    // Passing column 2 settles the choice. With no header row, the entries are numbered 1 and 2 by
    // their lines.
    EXPECT_EQ(readroster("1,青木,太郎\n2,井上,花子\n", 2).names,
              (std::vector<rosterentry>{{1, "青木"}, {2, "井上"}}));
}

// A reading's markup gone wrong is found where it stands: the field, the line in the body, or
// the roster's line of the name; the markup itself takes no cell when a field is measured.
TEST(documentservice, readings) {
    // Builds a reading problem: the line is within the field (within the body, or the roster
    // entry's own number), and member is the index in the roster.
    const auto ruby = [](rubyerror error, documentfield field, int line, std::size_t member = 0) {
        inputproblem p = expect(problemcode::ruby, field, 0, 0, line, member);
        p.reading = error;
        return p;
    };
    // Faults in the body show up only in makedocument, because checkfields does not read the body;
    // faults in the other fields show up in both.
    struct readingcase {
        composition text;
        std::vector<rosterentry> roster;
        inputproblem fields; // checkfields, before the body is read
        inputproblem made;   // makedocument
    };
    const readingcase cases[] = {
        {{"春《はる", "", "", "", {}},
         {},
         ruby(rubyerror::unclosed, documentfield::heading, 1),
         ruby(rubyerror::unclosed, documentfield::heading, 1)},
        {{"", "", "田中《》", "", {}},
         {},
         ruby(rubyerror::emptyreading, documentfield::name, 1),
         ruby(rubyerror::emptyreading, documentfield::name, 1)},
        {{"", "", "", "はい。\n漢字《かんじ", {}},
         {},
         {},
         ruby(rubyerror::unclosed, documentfield::body, 2)},
        {{"", "", "", "｜一二三四五六七八九十一《よみ》", {}},
         {},
         {},
         ruby(rubyerror::longbase, documentfield::body, 1)},
        {{"", "", "", "", {}},
         {{3, "林"}, {5, "森《もり"}},
         ruby(rubyerror::unclosed, documentfield::roster, 5, 1),
         ruby(rubyerror::unclosed, documentfield::roster, 5, 1)},
        // Ten cells of heading fit a 400 sheet however long the reading.
        {{"｜春夏秋冬春夏秋冬春《しゅんかしゅうとうしゅんかしゅうとうはる》", "", "", "", {}},
         {},
         {},
         {}},
    };
    // Each case is checked against checkfields first and then against makedocument, with its own
    // expected problem for each.
    for (const readingcase& c : cases) {
        documentrequest r;
        r.text = c.text;
        r.roster = c.roster;
        EXPECT_EQ(checkfields(r), c.fields) << c.text.heading << c.text.name << c.text.body;
        EXPECT_EQ(makedocument(r).problem, c.made) << c.text.heading << c.text.name << c.text.body;
    }
    // Turns reading faults into the text the user sees, naming the body's line number, the
    // roster's line number or the heading.
    EXPECT_EQ(problemwords(ruby(rubyerror::unclosed, documentfield::body, 2)),
              "本文 2 行目のルビを閉じる》がありません");
    EXPECT_EQ(problemwords(ruby(rubyerror::emptyreading, documentfield::roster, 5, 1)),
              "名簿 5 行目の名前のルビ《》が空です");
    EXPECT_EQ(problemwords(ruby(rubyerror::longbase, documentfield::heading, 1)),
              "題名のルビは 10 字までの言葉に付けます");
}

// Each pupil's sheets and page numbers, and what each set holds; the sheets are those of the
// set maker, nothing added.
TEST(documentservice, pupilranges) {
    // Only first, count, firstpage and lastpage are compared one by one. The character and line
    // counts are checked against the totals and against each other.
    struct rangecase {
        const char* what;
        documentrequest request;
        std::vector<pupilrange> pupils;
    };
    const std::string body = repeated("字", 500); // two sheets of 400
    // Every case shares the heading 遠足 and the two-sheet body and leaves the class and name empty,
    // so the pupils differ only by their names.
    const auto request = [&](sheetsettings s, std::vector<rosterentry> roster, int sheets,
                             bool numbered, int first) {
        documentrequest r;
        r.settings = s;
        r.text = {"遠足", "", "", body, {}};
        r.roster = std::move(roster);
        r.sheets = sheets;
        r.numbered = numbered;
        r.firstnumber = first;
        return r;
    };
    const std::vector<rosterentry> two{{1, "林"}, {3, "川口"}};
    // Every pupil carries the same firstpage and lastpage: the numbering span of the whole set.
    // Two pupils with two sheets each use pages 1 to 4. With at least three sheets each from 7,
    // the six sheets run 7 to 12. Unnumbered sheets give 0 and 0.
    const rangecase cases[] = {
        {"B4, two pupils", request({}, two, 0, true, 1), {{0, 2, 1, 4, 0, 0}, {2, 2, 1, 4, 0, 0}}},
        {"B4, at least three sheets from 7",
         request({}, two, 3, true, 7),
         {{0, 3, 7, 12, 0, 0}, {3, 3, 7, 12, 0, 0}}},
        {"unnumbered", request({}, two, 0, false, 1), {{0, 2, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}}},
        {"A4, no roster",
         request(layoutsettings(layoutkind::a4portrait), {}, 0, true, 5),
         {{0, 2, 5, 6, 0, 0}}},
    };
    // Each case must be accepted. Each pupil's range is then checked against the expected one, and
    // against the pages and totals that makedocument returned.
    for (const rangecase& c : cases) {
        const documentresult made = makedocument(c.request);
        ASSERT_FALSE(made.problem) << c.what;
        ASSERT_EQ(made.pupils.size(), c.pupils.size()) << c.what;
        int characters = 0;
        for (std::size_t i = 0; i < c.pupils.size(); ++i) {
            const pupilrange& got = made.pupils[i];
            EXPECT_EQ(got.first, c.pupils[i].first) << c.what << " " << i;
            EXPECT_EQ(got.count, c.pupils[i].count) << c.what << " " << i;
            EXPECT_EQ(got.firstpage, c.pupils[i].firstpage) << c.what << " " << i;
            EXPECT_EQ(got.lastpage, c.pupils[i].lastpage) << c.what << " " << i;
            // Every page inside a range must be marked with that pupil's index.
            for (std::size_t k = got.first; k < got.first + got.count; ++k) {
                EXPECT_EQ(made.pages[k].pupil, i) << c.what;
            }
            characters += got.characters;
        }
        // The last range must end at the page count, so the ranges cover every page.
        EXPECT_EQ(made.pupils.back().first + made.pupils.back().count, made.pages.size());
        EXPECT_EQ(characters, made.characters) << c.what;
        // Only the two-pupil cases can be compared, and the two names differ by one character.
        if (made.pupils.size() == 2) {
            // 川口 takes one cell more than 林 on the name line.
            EXPECT_EQ(made.pupils[1].characters, made.pupils[0].characters + 1) << c.what;
            EXPECT_EQ(made.pupils[1].lines, made.pupils[0].lines) << c.what;
        }
        // The same request is rebuilt in the set maker's own terms, with the roster reduced to
        // names alone. Its pages must equal the service's pages exactly, so the service adds
        // nothing to a sheet.
        setrequest plain;
        plain.doc = {c.request.text.heading, "", body, {}};
        for (const rosterentry& entry : c.request.roster) {
            plain.roster.push_back(entry.name);
        }
        plain.sheets = c.request.sheets;
        plain.numbered = c.request.numbered;
        plain.firstnumber = c.request.firstnumber;
        EXPECT_EQ(made.pages, makesheetset(c.request.settings, plain).pages) << c.what;
    }

    // Blank sheets alone: one range over them, nothing written.
    documentrequest blank;
    // Three sheets with no text and no roster are accepted as a blank set.
    blank.sheets = 3;
    const documentresult made = makedocument(blank);
    ASSERT_EQ(made.pupils.size(), 1u);
    EXPECT_EQ(made.pupils[0], (pupilrange{0, 3, 0, 0, 0, 0}));
}

// Each problem in the words of the windows and the browser.
TEST(documentservice, problemwords) {
    // Sets low to 1 and given to one past the limit. For the roster limit of 1000 this makes the
    // 1001 that the message quotes.
    const auto problem = [](problemcode code, documentfield field, int limit = 0, int line = 0) {
        inputproblem p;
        p.code = code;
        p.field = field;
        p.low = 1;
        p.limit = limit;
        p.given = limit + 1;
        p.line = line;
        return p;
    };
    // The expected messages quote the limit, the line or the columns, depending on the code.
    const std::pair<inputproblem, std::string> cases[] = {
        {problem(problemcode::toolong, documentfield::heading, 17),
         "題名が長すぎます（最大 17 字）"},
        {problem(problemcode::toolong, documentfield::classname, 9),
         "名前が長すぎます（最大 9 字）"},
        {problem(problemcode::toolong, documentfield::roster, 9, 4),
         "名前が長すぎます（最大 9 字）：名簿の 4 行目"},
        {problem(problemcode::controlcharacter, documentfield::roster, 0, 2),
         "2 行目の名前に制御文字があります。"},
        {problem(problemcode::notutf8, documentfield::heading), "題名に書けない文字があります。"},
        {problem(problemcode::rosterempty, documentfield::roster), "名簿に名前がありません。"},
        {[] {
             // Column numbers and first values that the message quotes in pairs, in this order.
             inputproblem p;
             p.code = problemcode::rostercolumns;
             p.field = documentfield::roster;
             p.columns = {2, 3};
             p.firsts = {"青木", "太郎"};
             return p;
         }(),
         "名簿のどの列が名前か決められません（2 列目「青木」、3 "
         "列目「太郎」）。名前の列に見出し「氏名」を付けてください。"},
        {problem(problemcode::rostertoolarge, documentfield::roster, 1000),
         "名簿の名前が多すぎます（1001 人、最大 1000 人）"},
        {problem(problemcode::outofrange, documentfield::firstnumber, 999),
         "最初の番号は 1 から 999 までです。"},
        {problem(problemcode::outofrange, documentfield::sheets, 1000),
         "用紙の枚数は 1 から 1000 までです。"},
        {problem(problemcode::toomanysheets, documentfield::none, 1000),
         "用紙が多すぎます（最大 1000 枚）"},
        {problem(problemcode::nogrid, documentfield::none), "この用紙には書き込めません。"},
        {{}, ""},
    };
    // An empty problem must give an empty message.
    for (const auto& [p, words] : cases) {
        EXPECT_EQ(problemwords(p), words);
    }
}

// A class set writes its body once under every name: each pupil's sheets are those the same
// request makes for that pupil alone, whatever the name's length, its readings, the heading or
// the first line kept for one, and the sheets run on over several pages.
TEST(documentservice, classsetaseachpupilalone) {
    // Hanging stops, a reading across a line's end, dialogue, digits: three 400 sheets.
    const std::string body =
        repeated("春の｜公園《こうえん》に行きました。「きれいだね。」と、妹が言いました。\n", 12) +
        repeated("花が12本、さいていました……。", 20);
    // Names of different lengths, one with a full-width space and one with readings, so each
    // pupil's sheets can differ from the others'.
    const std::vector<rosterentry> roster{{2, "林"},
                                          {3, "川口　大地"},
                                          {5, "｜青木《あおき》　｜太郎《たろう》"},
                                          {6, "ア"},
                                          {9, "長谷川　ひかりこ"}};
    // sheets is the least number of sheets asked for each pupil; 0 asks for no minimum.
    struct setcase {
        const char* what;
        sheetsettings settings;
        composition text;
        int sheets;
    };
    // The title line's use rule, applied in the third case.
    schoolrules use;
    use.title = titleline::use;
    const setcase cases[] = {
        {"B4 400, heading and class", format(400), {"遠足", "三年二組", "", body, {}}, 0},
        {"B4 400, no heading, a first line kept", format(400), {"", "", "", body, {}}, 0},
        {"B4 400, no heading, no line kept", format(400), {"", "三年", "", body, use}, 0},
        {"B4 240, at least five sheets", format(240), {"遠足", "", "", body, {}}, 5},
        {"A4 portrait", layoutsettings(layoutkind::a4portrait), {"遠足", "", "", body, {}}, 0},
    };
    // Each case is made once for the whole class, and then once for each pupil alone.
    for (const setcase& c : cases) {
        documentrequest whole;
        whole.settings = c.settings;
        whole.text = c.text;
        whole.roster = roster;
        whole.sheets = c.sheets;
        whole.numbered = true;
        whole.firstnumber = 3;
        const documentresult made = makedocument(whole);
        ASSERT_FALSE(made.problem) << c.what;
        ASSERT_EQ(made.pupils.size(), roster.size()) << c.what;
        int lines = 0;
        for (std::size_t member = 0; member < roster.size(); ++member) {
            // This copy keeps every setting and drops every entry but the one pupil's, so both the
            // whole set and the copy pass the same rules and face.
            documentrequest one = whole;
            one.roster = {roster[member]};
            const documentresult alone = makedocument(one);
            ASSERT_FALSE(alone.problem) << c.what << " " << member;
            ASSERT_EQ(alone.pupils.size(), 1u);
            const pupilrange& range = made.pupils[member];
            // A pupil made alone starts at page 0, so only the start is moved to the range's start
            // in the whole set before the ranges are compared.
            pupilrange expected = alone.pupils.front();
            expected.first = range.first;
            EXPECT_EQ(range, expected) << c.what << " " << member;
            ASSERT_EQ(range.count, alone.pages.size()) << c.what << " " << member;
            for (std::size_t k = 0; k < range.count; ++k) {
                sheetpage page = alone.pages[k];
                // A page made alone belongs to pupil 0, so it takes the member's index before it
                // is compared with the set's page.
                page.pupil = member;
                EXPECT_EQ(made.pages[range.first + k], page)
                    << c.what << ": pupil " << member << ", sheet " << k + 1;
            }
            // Adds up the line counts of the pupils made alone; their sum must equal the whole
            // set's line count.
            lines += alone.lines;
        }
        EXPECT_EQ(made.lines, lines) << c.what;
        // At least two pages for each pupil, so the body carries over from one sheet to the next.
        EXPECT_GE(made.pages.size(), 2 * roster.size()) << c.what;
    }

    // By hand: 林 after the class ends one cell above the foot of the second line of its
    // pupil's first sheet, under the heading; the body opens on the third line.
    documentrequest set;
    set.settings = format(400);
    set.text = {"遠足", "三年二組", "", "はる", {}};
    set.roster = roster;
    const documentresult made = makedocument(set);
    ASSERT_FALSE(made.problem);
    const std::vector<placedgroup>& groups = made.pages[made.pupils[0].first].groups;
    // Returns the text of the group placed at that line and cell, or an empty string if no group
    // is there.
    const auto at = [&](int line, int cell) {
        const auto g = std::find_if(groups.begin(), groups.end(), [&](const placedgroup& p) {
            return p.line == line && p.cell == cell;
        });
        return g == groups.end() ? std::string() : g->text;
    };
    EXPECT_EQ(at(2, 19), "林");
    EXPECT_EQ(at(2, 14), "三");
    EXPECT_EQ(at(3, 2), "は");
    EXPECT_EQ(at(3, 3), "る");
}

// The face reaches every sheet of every pupil, and each group and reading drawn carries it; the
// sheet's own drawing (rules, numbers, caption, centre column) is the Mincho's, operation for
// operation.
TEST(documentservice, face) {
    // The heading and the body each carry one reading, and a centre-column text is set. Two
    // numbered pupils are drawn onto recording surfaces, one surface for each page.
    const auto draw = [](typeface face) {
        documentrequest r;
        r.settings = format(240);
        r.settings.middletext[0] = "春";
        r.text.heading = "｜春《はる》の山";
        r.text.body = "牙のある｜動物《どうぶつ》。「はい」";
        r.text.face = face;
        r.roster = names(2);
        r.numbered = true;
        const documentresult made = makedocument(r);
        EXPECT_EQ(made.problem.code, problemcode::none);
        std::vector<recordingsurface> drawn;
        for (const sheetpage& page : made.pages) {
            EXPECT_EQ(page.face, face);
            drawn.emplace_back();
            EXPECT_TRUE(drawpage(page, drawn.back()));
        }
        return drawn;
    };
    // The Mincho drawing is the reference that every face, Mincho included, must match operation
    // for operation.
    const std::vector<recordingsurface> mincho = draw(typeface::mincho);
    for (const typeface face : {typeface::mincho, typeface::kyokasho, typeface::ud}) {
        SCOPED_TRACE(static_cast<int>(face));
        const std::vector<recordingsurface> drawn = draw(face);
        ASSERT_EQ(drawn.size(), 2u); // a sheet for each pupil
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // 3 groups for the heading, 1 for the name and 11 for the body. The 2 readings are the
            // heading's and the body's.
            EXPECT_EQ(drawn[i].groups().size(), 3u + 1u + 11u); // heading, name, body
            EXPECT_EQ(drawn[i].readings().size(), 2u);
            ASSERT_EQ(drawn[i].ops.size(), mincho[i].ops.size());
            for (std::size_t k = 0; k < drawn[i].ops.size(); ++k) {
                // The copy's face is checked and then set back to Mincho. The operation must then
                // equal the reference exactly, so the face is the only difference allowed.
                op mine = drawn[i].ops[k];
                if (mine.kind == opkind::drawgroup) {
                    EXPECT_EQ(mine.group.face, face) << mine.group.text;
                    mine.group.face = typeface::mincho;
                } else if (mine.kind == opkind::drawruby) {
                    EXPECT_EQ(mine.ruby.face, face);
                    mine.ruby.face = typeface::mincho;
                }
                EXPECT_EQ(mine, mincho[i].ops[k]) << "operation " << k;
            }
        }
    }
}
