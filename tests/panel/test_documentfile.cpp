// The document file: the JSON reader and writer under it, a state written and read back whole,
// and every file that is not a document of this version refused with nothing taken from it.

#include "panel/documentfile.h"
#include "panel/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include <unistd.h>

namespace masuwaku {
namespace {

// Every kind of value, the escapes, characters outside the BMP, and text that must stay as it is.
TEST(json, roundtripandstrictness) {
    const outcome<jsonvalue> read = parsejson(
        R"( {"a": [1, -2.5e3, true, false, null], "s": "改行\n\"\\\t\u00e9\ud842\udfb7", )"
        R"("o": {}, "e": [], "s": "second"} )");
    ASSERT_TRUE(read) << read.message();
    const jsonvalue& v = *read;
    ASSERT_EQ(v.members.size(), 5u);
    EXPECT_EQ(v.find("a")->items[1].number, -2500);
    EXPECT_EQ(v.find("s")->text, "改行\n\"\\\t\u00e9\U00020BB7"); // the first of two
    const outcome<jsonvalue> again = parsejson(writejson(v));
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(*again, v);
    EXPECT_EQ(writejson(jsonvalue::of(std::string("\x01<\u3000>"))), "\"\\u0001<\u3000>\"\n");

    const std::pair<std::string, std::string> bad[] = {
        {"", "byte 0: expected a value"},
        {"{\"a\": 1,}", "byte 8: expected a member's name in quotes"},
        {"[1 2]", "byte 3: expected ',' or ']'"},
        {"{\"a\" 1}", "byte 5: expected ':'"},
        {"\"open", "byte 5: expected '\"' at the end of the string"},
        {"\"a\x01\"", "byte 2: expected no control character inside a string"},
        {"\"\xff\"", "byte 1: expected UTF-8 text"},
        {"\"\xed\xa0\x80\"", "byte 1: expected UTF-8 text"}, // an encoded surrogate
        {"\"\\ud800x\"", "byte 7: expected a low surrogate after a high one"},
        {"\"\\q\"", "byte 2: expected an escape"},
        {"01", "byte 1: expected the end of the text"},
        {"1.", "byte 2: expected a digit"},
        {"1e999", "byte 0: expected a number in range"},
        {"tru", "byte 0: expected a value"},
        {"{} {}", "byte 3: expected the end of the text"},
        {std::string(100, '['), "byte 65: expected at most 64 levels of nesting"},
    };
    for (const auto& [text, message] : bad) {
        const outcome<jsonvalue> r = parsejson(text);
        EXPECT_FALSE(r) << text;
        EXPECT_EQ(r.message(), message) << text;
    }
}

panelstate setup() {
    panelstate state = startstate();
    applylayout(state, layoutkind::landscape);
    setcellside(state, 12);
    applylinestyle(state, penstyle::solid);
    setlinewidth(state, 3);
    state.linecolor = rulecolours[2].palette;
    setshift(state, -4);
    applymarks(state, true);
    state.bodymark = false;
    state.middle.cells[0] = "遠";
    state.middle.cells[1] = "足";
    state.lower.cells[7] = "校";
    writingstate& w = state.writing;
    setheading(w, "遠足の思い出");
    setclassname(w, "三年二組");
    setname(w, "山田　花子");
    setbody(w, "バスに乗った。\n\t「12時だ！」\n\"引用\" \\ 𠮷");
    w.roster = {"青木　太郎", "林　大地"};
    w.rosterlines = {2, 4}; // under a header, a blank line between
    w.rosterfile = "meibo.txt";
    w.classset = true;
    setnumbered(w, false);
    w.firstnumber = 7;
    w.bodyfile = "/somewhere/本文.txt";
    w.rules.heading = headingplace::centre;
    w.rules.title = titleline::use;
    w.rules.digits = digitcells::single;
    return state;
}

// A state written and read back is the same state, except where the body came from; the sheet
// it draws is the same sheet, on every layout.
TEST(documentfile, roundtrip) {
    panelstate state = setup();
    documentread read = readdocument(documenttext(state));
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(read.version, documentversion);
    state.writing.bodyfile.clear();
    state.writing.bodychanged = false;
    EXPECT_EQ(read.state, state);

    for (const layoutkind layout :
         {layoutkind::fixed, layoutkind::a4portrait, layoutkind::b5portrait}) {
        panelstate other = startstate();
        applylayout(other, layout);
        if (layout == layoutkind::fixed) {
            other.fixedformat = 182;
        } else {
            other.bindshift = -8;
            setcellside(other, 8);
        }
        read = readdocument("\xEF\xBB\xBF" + documenttext(other)); // an editor's BOM
        ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
        EXPECT_EQ(readsettings(read.state), readsettings(other));
        EXPECT_EQ(read.state, other);
    }
}

// The direction is kept in the file; a file from before it writes vertically.
TEST(documentfile, direction) {
    panelstate rows = startstate();
    applylayout(rows, layoutkind::b5portrait);
    applydirection(rows, writingdirection::horizontal);
    setcellside(rows, 12);
    const std::string text = documenttext(rows);
    documentread read = readdocument(text);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(read.state, rows);
    EXPECT_EQ(readsettings(read.state).direction, writingdirection::horizontal);

    const std::string member = R"("direction": "horizontal",)";
    const std::size_t at = text.find(member);
    ASSERT_NE(at, std::string::npos) << text;
    std::string older = text;
    older.erase(at, member.size());
    read = readdocument(older);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(readsettings(read.state).direction, writingdirection::vertical);
    EXPECT_EQ(readsettings(read.state).cellside, 12);

    // A layout without the choice is saved in the columns it draws, and reads back.
    panelstate b4 = rows;
    applylayout(b4, layoutkind::fixed);
    read = readdocument(documenttext(b4));
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(readsettings(read.state).direction, writingdirection::vertical);
    EXPECT_EQ(readsettings(read.state), readsettings(b4));

    std::string sideways = text;
    sideways.replace(at, member.size(), R"("direction": "sideways",)");
    read = readdocument(sideways);
    EXPECT_EQ(read.problem, documentproblem::badvalue);
    EXPECT_EQ(read.detail, "sheet.direction");
}

// A file that is not a document of this version, or holds a value the panel cannot show, is
// refused as a whole, saying what is wrong.
TEST(documentfile, refusals) {
    const std::string good = documenttext(setup());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct refusal {
        std::string text;
        documentproblem problem;
        std::string detail;
    };
    const refusal cases[] = {
        {good.substr(0, good.size() / 2), documentproblem::notjson, "byte "},
        {"[1, 2]", documentproblem::notours, ""},
        {replaced("masuwaku-document", "other"), documentproblem::notours, ""},
        {replaced("\"version\": 1", "\"version\": 2"), documentproblem::newer, ""},
        {replaced("\"version\": 1", "\"version\": 1.5"), documentproblem::notours, ""},
        {replaced("\"layout\": \"landscape\"", "\"layout\": \"a3\""), documentproblem::badvalue,
         "sheet.layout"},
        {replaced("\"cell\": 12", "\"cell\": 41"), documentproblem::badvalue, "sheet.cell"},
        {replaced("\"cell\": 12", "\"cell\": \"12\""), documentproblem::badvalue, "sheet.cell"},
        {replaced("\"width\": 3", "\"width\": 2.5"), documentproblem::badvalue, "sheet.width"},
        {replaced("\"style\": \"solid\"", "\"style\": \"dotted\""), documentproblem::badvalue,
         "sheet.width"},
        {replaced("\"遠\",", ""), documentproblem::badvalue, "centre.title"},
        {replaced("\"first\": 7", "\"first\": 1000"), documentproblem::badvalue, "numbers.first"},
        {replaced("\"林　大地\"", "3"), documentproblem::badvalue, "roster.names"},
        {replaced("\"class\": \"三年二組\",", ""), documentproblem::badvalue, "composition.class"},
        {replaced("\"digits\": \"single\"", "\"digits\": \"triple\""), documentproblem::badvalue,
         "rules.digits"},
        {replaced("\"heading-cell\": \"centre\"", "\"heading-cell\": 4"), documentproblem::badvalue,
         "rules.heading-cell"},
        {good.substr(0, good.find("\"rules\"")) + "\"rules\": \"pair\"\n}\n",
         documentproblem::badvalue, "rules"},
        // A B4 sheet is written in columns only.
        {replaced("\"direction\": \"vertical\"", "\"direction\": \"horizontal\""),
         documentproblem::badvalue, "sheet.direction"},
        // A member given twice: the reader would take one and the writer meant the other.
        {replaced("\"version\": 1", "\"version\": 1,\n  \"version\": 2"), documentproblem::badvalue,
         "version"},
        {replaced("\"version\": 1", "\"version\": 2,\n  \"version\": 1"), documentproblem::badvalue,
         "version"},
        {replaced("\"cell\": 12", "\"cell\": 12, \"cell\": 14"), documentproblem::badvalue,
         "sheet.cell"},
        {replaced("\"digits\": \"single\"", "\"digits\": \"single\", \"digits\": \"pair\""),
         documentproblem::badvalue, "rules.digits"},
    };
    for (const refusal& c : cases) {
        const documentread read = readdocument(c.text);
        EXPECT_EQ(read.problem, c.problem) << c.text;
        EXPECT_NE(read.detail.find(c.detail), std::string::npos) << read.detail;
        EXPECT_EQ(read.state, panelstate{}) << "nothing taken from a refused file";
    }
    EXPECT_EQ(readdocument(replaced("\"version\": 1", "\"version\": 7")).version, 7);

    // The words the windows and the browser show, the file on a line of its own.
    const std::string unchanged = "\n今の設定と本文はそのままです。";
    const std::pair<std::string, std::string> words[] = {
        {"[1,", "文書のファイルが壊れているため開けません。\n作文.json\n（byte 3: expected a "
                "value）" +
                    unchanged},
        {"{}", "Masuwaku の文書のファイルではありません。\n作文.json" + unchanged},
        {replaced("\"version\": 1", "\"version\": 2"),
         "この文書は新しい版の Masuwaku で保存されたため（第 2 版）、開けません。Masuwaku "
         "を新しくしてから開いて下さい。\n作文.json" +
             unchanged},
        {replaced("\"cell\": 12", "\"cell\": 41"),
         "文書のファイルが壊れているため開けません（sheet.cell の値）。\n作文.json" + unchanged},
    };
    for (const auto& [text, said] : words) {
        EXPECT_EQ(documentproblemwords(readdocument(text), "作文.json"), said) << text;
    }
    EXPECT_EQ(documentproblemwords(readdocument(good), "作文.json"), "");
}

// The document the browser's tests open as one the windows saved is what this program writes.
TEST(documentfile, fixtureisthewindowsdocument) {
    std::ifstream in(std::filesystem::path(MASUWAKU_LIST_FIXTURES) / ".." / "documents" /
                         "classset.json",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, documenttext(setup()));
}

// What no sheet prints never keeps a document from opening. A file holding control characters
// (an older version saved them as pasted) opens with them left out, each field named once; a
// state holding them is saved without them, and opens again with nothing to say.
TEST(documentfile, controlcharactersareleftoutnotrefused) {
    const std::string good = documenttext(setup());
    std::string older = good;
    const auto replace = [&older](const std::string& from, const std::string& to) {
        const std::size_t at = older.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        older.replace(at, from.size(), to);
    };
    // In JSON's escapes: cells pasted from a spreadsheet into 組, ESC and BEL, a C1 control.
    replace("\"遠\"", "\"遠\\u0007\"");
    replace("\"heading\": \"遠足の思い出\"", "\"heading\": \"遠足\\u001b[1mの思い出\\u0085\"");
    replace("\"class\": \"三年二組\"", "\"class\": \"三年\\t二組\\r\\n\"");
    replace("バスに乗った。", "バスに\\u0000乗った。\\r\\n");
    const documentread read = readdocument(older);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(read.leftout, (std::vector<std::string>{"centre.title", "composition.heading",
                                                      "composition.class", "composition.body"}));
    const writingstate& w = read.state.writing;
    EXPECT_EQ(read.state.middle.cells[0], "遠");
    EXPECT_EQ(w.heading, "遠足[1mの思い出");
    EXPECT_EQ(w.classname, "三年二組");
    // The body keeps its tab and its line ends, CR LF read as one.
    EXPECT_EQ(w.body, "バスに乗った。\n\n\t「12時だ！」\n\"引用\" \\ 𠮷");
    EXPECT_EQ(w.name, setup().writing.name);

    panelstate typed = setup();
    typed.writing.classname = "3年2組\t山田\n";
    typed.writing.body = "春が\x1b[31m来た。\r\n夏\x7f\xc2\x90も\t来た。";
    const documentread again = readdocument(documenttext(typed));
    ASSERT_EQ(again.problem, documentproblem::none) << again.detail;
    EXPECT_TRUE(again.leftout.empty());
    EXPECT_EQ(again.state.writing.classname, "3年2組山田");
    EXPECT_EQ(again.state.writing.body, "春が[31m来た。\n夏も\t来た。");
}

// A tab or line end pasted into a one-line field is joined with one space, the ends dropped;
// other control characters are left out.
TEST(onelinefields, pastedlinesarejoined) {
    struct pastecase {
        std::string pasted;
        std::string kept;
        bool joined;
    };
    const pastecase cases[] = {
        {"三年二組", "三年二組", false},
        {"3年2組\t山田\r\n", "3年2組 山田", true},
        {"\n一行目\r\n\r\n二行目\n", "一行目 二行目", true},
        {"a\t\tb", "a b", true},
        {"遠足\x1b[1m", "遠足[1m", false},
        {"\t", "", true},
    };
    for (const pastecase& c : cases) {
        bool joined = !c.joined;
        EXPECT_EQ(oneline(c.pasted, &joined), c.kept) << c.pasted;
        EXPECT_EQ(joined, c.joined) << c.pasted;
    }
}

// A file written before the school's ways of writing were kept, or holding only some of them,
// reads with the defaults for the rest.
TEST(documentfile, rulesmissingtakethedefaults) {
    const panelstate state = setup();
    const std::string good = documenttext(state);
    const std::size_t from = good.rfind(",", good.find("\"rules\""));
    const std::size_t to = good.find('}', from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::string old = good;
    old.erase(from, to + 1 - from);
    ASSERT_EQ(old.find("heading-cell"), std::string::npos) << old;
    documentread read = readdocument(old);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail << old;
    EXPECT_EQ(read.state.writing.rules, schoolrules{});
    EXPECT_EQ(read.state.writing.heading, state.writing.heading);

    std::string some = good;
    const std::string digits = "\"digits\": \"single\"";
    some.replace(some.find(digits), digits.size(), "\"unknown\": \"x\"");
    read = readdocument(some);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    schoolrules expected = state.writing.rules;
    expected.digits = digitcells::pair;
    EXPECT_EQ(read.state.writing.rules, expected);
}

// The face and the practice sheet go into the file and come back; a file from before them
// takes mincho and no practice sheet; a word the program does not know is a damaged file.
TEST(documentfile, faceandpractice) {
    panelstate state = setup();
    state.writing.face = typeface::kyokasho;
    state.writing.practice = {true, true};
    const std::string text = documenttext(state);
    EXPECT_NE(text.find("\"face\": \"kyokasho\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"practice\": \"trace,copy\""), std::string::npos) << text;
    documentread read = readdocument(text);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(read.state.writing.face, typeface::kyokasho);
    EXPECT_EQ(read.state.writing.practice, (practicesheet{true, true}));

    state.writing.face = typeface::ud;
    state.writing.practice = {false, true};
    read = readdocument(documenttext(state));
    EXPECT_EQ(read.state.writing.face, typeface::ud);
    EXPECT_EQ(read.state.writing.practice, (practicesheet{false, true}));

    const std::string face = "\"face\": \"kyokasho\"";
    const std::string practice = "\"practice\": \"trace,copy\"";
    std::string old = text;
    for (const std::string& member : {face, practice}) {
        const std::size_t at = old.find(member);
        ASSERT_NE(at, std::string::npos) << old;
        const std::size_t comma = old.rfind(',', at); // after the member before it
        old.erase(comma, at + member.size() - comma);
    }
    read = readdocument(old);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail << old;
    EXPECT_EQ(read.state.writing.face, typeface::mincho);
    EXPECT_EQ(read.state.writing.practice, practicesheet{});
    EXPECT_EQ(read.state.writing.heading, state.writing.heading);

    for (const auto& [member, wrong, named] :
         {std::tuple{face, "\"face\": \"gothic\"", "composition.face"},
          std::tuple{practice, "\"practice\": \"copy,trace,copy\"", "composition.practice"},
          std::tuple{face, "\"face\": 1", "composition.face"}}) {
        std::string bad = text;
        bad.replace(bad.find(member), member.size(), wrong);
        read = readdocument(bad);
        EXPECT_EQ(read.problem, documentproblem::badvalue) << wrong;
        EXPECT_EQ(read.detail, named) << wrong;
    }
}

// Through the one file routine: written whole, read back; a folder is no document.
TEST(documentfile, files) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("masuwaku-doc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "作文.json";
    ASSERT_TRUE(savedocument(file, setup()));
    const documentread read = opendocument(file);
    ASSERT_EQ(read.problem, documentproblem::none) << read.detail;
    EXPECT_EQ(read.state.writing.roster, setup().writing.roster);
    EXPECT_EQ(opendocument(dir).problem, documentproblem::unreadable);
    EXPECT_EQ(opendocument(dir / "none.json").problem, documentproblem::unreadable);
    EXPECT_FALSE(savedocument(dir, setup()));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace masuwaku
