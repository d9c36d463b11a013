// The command line: options, their errors, and the exported file.

#include "app/cli.h"
#include "app/guimodule.h"
#include "options/optiontable.h"
#include "options/optionwords.h"
#include "panel/documentfile.h"

#include "sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace masuwaku;
namespace fs = std::filesystem;

namespace {

// Takes the arguments by value so a test can pass a braced list straight to `parsecommandline`.
cliresult parse(std::vector<std::string> args) {
    return parsecommandline(args);
}

// Puts `--export x.pdf` in front because sheet options are refused without an action. A failed
// parse is reported through `EXPECT_TRUE` together with its message.
sheetsettings settingsof(std::vector<std::string> args) {
    args.insert(args.begin(), {"--export", "x.pdf"});
    const cliresult r = parse(args);
    EXPECT_TRUE(r.ok()) << r.message();
    return r.value().settings;
}

// The exit status of the program, or -1 when it did not exit normally, and what it wrote to
// standard error.
struct processresult {
    int status;
    std::string err;
};

// Runs the built program through the shell with standard error sent to one fixed file in the
// temporary folder, then reads that file back. A run ended by a signal reports -1.
processresult run(const std::string& args) {
    const fs::path errfile = fs::temp_directory_path() / "masuwaku-cli-test.err";
    const std::string command = std::string(MASUWAKU_EXE) + " " + args + " 2>" + errfile.string();
    const int raw = std::system(command.c_str());
    std::ifstream in(errfile);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

// A folder named with the process id, so test processes running at once do not share it. The
// destructor removes it with everything in it.
class tempdir {
public:
    tempdir() {
        path = fs::temp_directory_path() / ("masuwaku-cli-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~tempdir() { fs::remove_all(path); }
    fs::path path;
};

} // namespace

TEST(cli, startvalueswithoutoptions) {
    // No options at all opens the windows. The export's default resolution follows the extension,
    // regardless of its case: 600 for PDF, 200 for PNG.
    EXPECT_EQ(parse({}).value().action, cliaction::windows);
    EXPECT_EQ(settingsof({}), sheetsettings{});
    EXPECT_EQ(parse({"--export", "a.pdf"}).value().dpi, 600);
    EXPECT_EQ(parse({"--export", "a.PNG"}).value().dpi, 200);
    EXPECT_EQ(parse({"--help"}).value().action, cliaction::help);
    EXPECT_EQ(parse({"--version"}).value().action, cliaction::version);
}

TEST(cli, sheetoptions) {
    // Mixes `--style=solid` with separate values to show both forms are parsed.
    sheetsettings s = settingsof({"--format", "182", "--style=solid", "--width", "7", "--color",
                                  "magenta", "--shift", "-20", "--marks", "body", "--dpi", "300"});
    EXPECT_EQ(s.fixedformat, 182);
    EXPECT_EQ(s.linestyle, penstyle::solid);
    EXPECT_EQ(s.linewidth, 7);
    // Magenta is index 13 of the line colours, as the table below lists.
    EXPECT_EQ(s.linecolor, 13);
    EXPECT_EQ(s.shift, -20);
    // `--marks body` turns marks on with only the body mark set.
    EXPECT_TRUE(s.marks);
    EXPECT_FALSE(s.titlemark);
    EXPECT_TRUE(s.bodymark);

    // The eight colour names and their indices: black 0, then grey through yellow as 8 to 14.
    const std::pair<std::string, int> colours[] = {{"black", 0},    {"grey", 8},   {"blue", 9},
                                                   {"green", 10},   {"cyan", 11},  {"red", 12},
                                                   {"magenta", 13}, {"yellow", 14}};
    for (const auto& [name, index] : colours) {
        EXPECT_EQ(settingsof({"--color", name}).linecolor, index);
    }
    // `none` turns the marks off; "title,body" sets both.
    EXPECT_FALSE(settingsof({"--marks", "none"}).marks);
    const sheetsettings both = settingsof({"--marks", "title,body"});
    EXPECT_TRUE(both.marks && both.titlemark && both.bodymark);
}

TEST(cli, centrecolumntext) {
    // Each cell of the centre column holds one character as UTF-8, however many bytes it takes.
    const sheetsettings s = settingsof({"--title", "𠮷野家の作文", "--school", "中央小学校"});
    EXPECT_EQ(s.middletext[0], "𠮷"); // one character, four bytes
    EXPECT_EQ(s.middletext[5], "文");
    EXPECT_EQ(s.middletext[6], ""); // cells past the text are empty
    EXPECT_EQ(s.lowertext[4], "校");
    EXPECT_EQ(s.lowertext[5], "");
    // Ten characters fill the title column to index 9; an eleventh is refused in `badinput`.
    EXPECT_EQ(settingsof({"--title", "あいうえおかきくけこ"}).middletext[9], "こ");
}

TEST(cli, customlayouts) {
    // A custom layout drops the fixed format to 0 and takes its cell side from `--cell`.
    const sheetsettings land =
        settingsof({"--layout", "landscape", "--cell", "27", "--shift", "4"});
    EXPECT_EQ(land.layout, layoutkind::landscape);
    EXPECT_EQ(land.cellside, 27);
    EXPECT_EQ(land.fixedformat, 0);
    const sheetsettings a4 = settingsof({"--layout", "a4", "--bind", "left"});
    // A4 portrait starts with a 10 mm cell. Binding left shifts by 8 and binding right by -8.
    EXPECT_EQ(a4.layout, layoutkind::a4portrait);
    EXPECT_EQ(a4.bindshift, 8);
    EXPECT_EQ(a4.cellside, 10);
    EXPECT_EQ(settingsof({"--layout", "b5", "--bind", "right"}).bindshift, -8);
}

// Each bad input is named in one line.
TEST(cli, badinput) {
    // Each case pairs arguments with the option its message must name. A width of 2 fails because
    // the default style is dotted. `--format` without an action names `--export`. A second
    // `--style` is refused. `--cell` is refused on the default fixed layout. "\xff" is not UTF-8.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--export", "a.pdf", "--format", "300"}, "--format"},
        {{"--export", "a.pdf", "--width", "0", "--style", "solid"}, "--width"},
        {{"--export", "a.pdf", "--width", "11", "--style", "solid"}, "--width"},
        {{"--export", "a.pdf", "--width", "2"}, "--width"}, // dotted rules are 1 wide
        {{"--export", "a.pdf", "--shift", "21"}, "--shift"},
        {{"--export", "a.pdf", "--shift", "1.5"}, "--shift"},
        {{"--export", "a.pdf", "--color", "purple"}, "--color"},
        {{"--export", "a.pdf", "--marks", "stars"}, "--marks"},
        {{"--export", "a.pdf", "--title", "あいうえおかきくけこさ"}, "--title"},
        {{"--export", "a.pdf", "--school", "中央小学校分校です"}, "--school"},
        {{"--export", "a.pdf", "--dpi", "71"}, "--dpi"},
        {{"--export", "a.pdf", "--dpi", "1201"}, "--dpi"},
        {{"--export", "a.doc"}, "--export"},
        {{"--export", "pdf"}, "--export"},
        {{"--export"}, "--export"},
        {{"--format", "400"}, "--export"},
        {{"--export", "a.pdf", "--frobnicate"}, "--frobnicate"},
        {{"--export", "a.pdf", "--style", "dotted", "--style", "solid"}, "--style"},
        {{"--export", "a.pdf", "--layout", "a3"}, "--layout"},
        {{"--export", "a.pdf", "--cell", "10"}, "--cell"}, // fixed layout
        {{"--export", "a.pdf", "--layout", "a4", "--cell", "41"}, "--cell"},
        {{"--export", "a.pdf", "--layout", "landscape", "--format", "400"}, "--format"},
        {{"--export", "a.pdf", "--layout", "landscape", "--bind", "left"}, "--bind"},
        {{"--export", "a.pdf", "--layout", "a4", "--shift", "3"}, "--shift"},
        {{"--export", "a.pdf", "--layout", "b5", "--title", "題"}, "--title"},
        {{"--export", "a.pdf", "--layout", "b5", "--marks", "title"}, "--marks"},
        {{"--export", "a.pdf", "--layout", "a4", "--school", "学"}, "--school"},
        {{"--export", "a.pdf", "--title", "\xff"}, "--title"},
    };
    // `args.back()` identifies the case when it fails. Every message must be a single line.
    for (const auto& [args, option] : cases) {
        const cliresult r = parse(args);
        EXPECT_FALSE(r.ok()) << args.back();
        EXPECT_NE(r.message().find(option), std::string::npos) << r.message();
        EXPECT_EQ(r.message().find('\n'), std::string::npos);
    }
}

// The program itself: exit status, message and file for good and bad input.
TEST(cli, exportprocess) {
    // A real run writes an SVG of more than 10,000 bytes and prints nothing on standard error.
    tempdir dir;
    const fs::path svg = dir.path / "sheet.svg";
    processresult r = run("--export " + svg.string() + " --format 240 --title 作文");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    ASSERT_TRUE(fs::exists(svg));
    EXPECT_GT(fs::file_size(svg), 10000u);

    const fs::path bad = dir.path / "bad.svg";
    // A bad option exits with status 2 before any file is created.
    r = run("--export " + bad.string() + " --width 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--width"), std::string::npos);
    EXPECT_FALSE(fs::exists(bad));

    // A file that cannot be written: status 1, and what stood at the path stays.
    const fs::path missing = dir.path / "no-such-folder" / "sheet.pdf";
    // A folder that does not exist makes the write fail with status 1 and "cannot write".
    r = run("--export " + missing.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
    // A folder standing where the file would go: status 1, and the folder must still be there
    // afterwards.
    const fs::path folder = dir.path / "taken.png";
    fs::create_directory(folder);
    r = run("--export " + folder.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(fs::is_directory(folder));
    // Only the good SVG and that folder may be left, so neither a failed export nor a temporary
    // file remains in the folder.
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        // No temporary file is left behind.
        EXPECT_TRUE(entry.path() == svg || entry.path() == folder) << entry.path();
    }
}

// Horizontal writing on the portrait papers; vertical, what every sheet writes, everywhere.
TEST(cli, direction) {
    // Vertical writing is the start value on every layout.
    EXPECT_EQ(settingsof({}).direction, writingdirection::vertical);
    // Both portrait layouts take horizontal writing, and a left binding still shifts by 8 under
    // it.
    for (const char* layout : {"a4", "b5"}) {
        const sheetsettings s =
            settingsof({"--layout", layout, "--direction", "horizontal", "--bind", "left"});
        EXPECT_EQ(s.direction, writingdirection::horizontal) << layout;
        EXPECT_EQ(s.bindshift, 8);
        EXPECT_EQ(settingsof({"--layout", layout, "--direction", "vertical"}).direction,
                  writingdirection::vertical);
    }
    EXPECT_EQ(settingsof({"--direction", "vertical"}).direction, writingdirection::vertical);
    EXPECT_EQ(settingsof({"--layout", "landscape", "--direction", "vertical"}).direction,
              writingdirection::vertical);

    // Each refusal is checked by a substring of its message, the full text as the parser words it.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--direction", "horizontal"}, "--direction horizontal applies only to --layout a4 or b5"},
        {{"--layout", "landscape", "--direction", "horizontal"},
         "--direction horizontal applies only to --layout a4 or b5"},
        {{"--layout", "a4", "--direction", "yoko"},
         "--direction accepts vertical|horizontal, not 'yoko'"},
        // Four cells a row leave one for the heading; a row pairs lowercase letters.
        {{"--layout", "a4", "--cell", "40", "--direction", "horizontal", "--heading", "abcd"},
         "--heading accepts at most 1 characters on this sheet, not 2"},
    };
    for (const auto& [args, message] : refused) {
        std::vector<std::string> all{"--export", "a.svg"};
        all.insert(all.end(), args.begin(), args.end());
        const cliresult r = parse(all);
        EXPECT_FALSE(r.ok()) << args.back();
        EXPECT_NE(r.message().find(message), std::string::npos) << r.message();
    }

    tempdir dir;
    const fs::path rows = dir.path / "rows.svg";
    processresult r = run("--export " + rows.string() +
                          " --layout a4 --direction horizontal --heading はる --name 'Tom abc'");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(rows));
    std::ifstream in(rows);
    std::stringstream svg;
    svg << in.rdbuf();
    EXPECT_NE(svg.str().find(R"(data-line="2" data-cell="12")"), std::string::npos); // "T"
    EXPECT_NE(svg.str().find(">om</text>"), std::string::npos);
    EXPECT_EQ(svg.str().find("rotate"), std::string::npos);

    const fs::path b4 = dir.path / "b4.svg";
    // The default fixed layout refuses horizontal writing in a real run too: status 2, the same
    // message, no file.
    r = run("--export " + b4.string() + " --direction horizontal");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--direction horizontal applies only to --layout a4 or b5"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(b4));
}

namespace {

// The program with stdin from a file, and what it printed on either stream.
struct fullresult {
    int status;
    std::string out;
    std::string err;
};

// Reads bytes unchanged. A missing file reads as an empty string, since nothing is inserted from a
// stream that did not open.
std::string readfile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Binary mode keeps "\r\n" and NUL bytes as given. The temporary stream closes at the end of the
// statement, so the file is complete before the program reads it.
void writefile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Standard input always comes from a file, empty by default, so no run waits on the terminal.
fullresult runin(const tempdir& dir, const std::string& args, const std::string& input = "") {
    const fs::path in = dir.path / "stdin.txt";
    const fs::path out = dir.path / "stdout.txt";
    const fs::path err = dir.path / "stderr.txt";
    writefile(in, input);
    const std::string command = std::string(MASUWAKU_EXE) + " " + args + " <" + in.string() + " >" +
                                out.string() + " 2>" + err.string();
    const int raw = std::system(command.c_str());
    fullresult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readfile(out), readfile(err)};
    // The three files are removed so that `filesin` and the naming checks see only what the
    // program made.
    for (const fs::path& p : {in, out, err}) {
        fs::remove(p);
    }
    return r;
}

// The files a run left in the folder, by name.
std::set<std::string> filesin(const tempdir& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string sjisbytes(const std::string& utf8) {
    return masuwaku::testing::sjis(utf8);
}

} // namespace

// `--number 999` and `--sheets=1000` are the top of their ranges, as `badoptions` shows by
// refusing 1000 and 1001.
TEST(clicomposition, options) {
    cliresult r = parse({"--export", "a.pdf", "--text", "-", "--heading", "春の公園", "--name",
                         "三年 山田 花子", "--number", "999", "--layout", "a4"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().textfile, "-");
    EXPECT_EQ(r.value().heading, "春の公園");
    EXPECT_EQ(r.value().name, "三年 山田 花子");
    EXPECT_EQ(r.value().firstnumber, 999);
    r = parse({"--print", "--roster", "class.txt", "--sheets=1000", "--no-number"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().rosterfile, "class.txt");
    EXPECT_EQ(r.value().sheets, 1000);
    EXPECT_TRUE(r.value().nonumber);
    // --count alone needs no file to write; with --export or --print it counts what they make,
    // and --sheets with --text makes at least that many.
    const std::pair<std::vector<std::string>, cliaction> counting[] = {
        {{"--count", "--text", "a.txt"}, cliaction::count},
        {{"--export", "a.svg", "--count", "--sheets", "3"}, cliaction::exportsheet},
        {{"--print", "--count", "--text", "a.txt", "--sheets", "2"}, cliaction::printsheet},
    };
    // `--count` keeps the action it is given with and only adds the count flag.
    for (const auto& [args, action] : counting) {
        r = parse(args);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r.value().action, action);
        EXPECT_TRUE(r.value().count);
    }
    EXPECT_NE(usage().find("--roster FILE"), std::string::npos);
    EXPECT_NE(usage().find("--count"), std::string::npos);
    // --rule, once for each choice; a later one for a key wins.
    r = parse({"--count", "--rule", "heading-cell=centre", "--rule=digits=single", "--rule",
               "bang-space=no", "--rule", "digits=pair", "--heading",
               "あいうえおかきくけこさしすせそたちつて"});
    ASSERT_TRUE(r.ok()) << r.message();
    schoolrules rules;
    rules.heading = headingplace::centre;
    rules.bangspace = false;
    EXPECT_EQ(r.value().rules, rules);
    // Each rule key must appear in the help as "key=v1|v2|…", with its values in table order.
    for (const rulechoice& choice : rulechoices()) {
        std::string listed = std::string(choice.key) + "=";
        for (const std::string_view value : choice.values) {
            listed += std::string(value) + "|";
        }
        listed.pop_back();
        EXPECT_NE(usage().find(listed), std::string::npos) << listed;
    }
}

// Each is one line naming the option; a heading or a name too long says how many fit on the
// sheet chosen (cells - 3 for the heading, cells - 1 for the name).
TEST(clicomposition, badoptions) {
    // Each case gives the full message or its start. The heading and name limits depend on the
    // sheet: a 10-character name is refused on `--format 100` at 9.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--export", "a.pdf", "--sheets", "0"}, "--sheets accepts a whole number from 1 to 1000"},
        {{"--export", "a.pdf", "--sheets", "1001"}, "--sheets accepts"},
        {{"--export", "a.pdf", "--number", "0"}, "--number accepts a whole number from 1 to 999"},
        {{"--export", "a.pdf", "--number", "1000"}, "--number accepts"},
        {{"--export", "a.pdf", "--roster", "r.txt", "--name", "林"},
         "--roster cannot be given with --name"},
        {{"--export", "a.pdf", "--number", "3", "--no-number"},
         "--number cannot be given with --no-number"},
        {{"--export", "a.pdf", "--no-number=yes"}, "--no-number takes no value"},
        {{"--export", "a.pdf", "--heading", "春\x1b[2J"}, "--heading accepts printable text"},
        {{"--export", "a.pdf", "--name", "山田\n花子"}, "--name accepts printable text"},
        {{"--export", "a.pdf", "--name", "\xff"}, "--name accepts UTF-8 text"},
        {{"--export", "a.pdf", "--text", ""}, "--text needs a file"},
        {{"--export", "a.pdf", "--roster-column", "2"}, "--roster-column needs --roster"},
        {{"--export", "a.pdf", "--roster", "r.csv", "--roster-column", "0"},
         "--roster-column accepts a whole number from 1 to 1000"},
        {{"--export", "a.pdf", "--text", "-", "--roster", "-"},
         "--text and --roster cannot both read standard input"},
        {{"--export", "a.pdf", "--heading", "あいうえおかきくけこさしすせそたちつ"},
         "--heading accepts at most 17 characters on this sheet, not 18"},
        {{"--export", "a.pdf", "--format", "100", "--name", "三年二組 山田 花子"},
         "--name accepts at most 9 characters on this sheet, not 10"},
        {{"--export", "a.pdf", "--layout", "a4", "--cell", "40", "--heading", "春の公園"},
         "--heading accepts at most 3 characters on this sheet, not 4"},
        {{"--count", "--dpi", "300"}, "--dpi applies only to --export"},
        {{"--count", "--rule", "heading-cell=5"},
         "--rule heading-cell accepts 4|3|centre, not '5'"},
        {{"--count", "--rule", "digit=pair"},
         "--rule has no key 'digit'; the keys are heading-cell|"},
        {{"--count", "--rule", "line-top"}, "--rule accepts KEY=VALUE, not 'line-top'"},
        {{"--count", "--rule"}, "--rule needs a value"},
        {{"--count", "--rule", "heading-cell=3", "--heading",
          "あいうえおかきくけこさしすせそたちつて"},
         "--heading accepts at most 18 characters on this sheet, not 19"},
        {{"--heading", "春"}, "--export FILE or --print is needed"},
    };
    // Every refusal is one line without a newline, so the command line can add its prefix and end
    // the line itself.
    for (const auto& [args, says] : cases) {
        const cliresult r = parse(args);
        EXPECT_FALSE(r.ok()) << says;
        EXPECT_NE(r.message().find(says), std::string::npos) << r.message();
        EXPECT_EQ(r.message().find('\n'), std::string::npos);
    }
}

TEST(clicomposition, rosternames) {
    const outcome<std::vector<rosterentry>> names =
        rosterentries("山田 花子\r\n\r\n  川口 一\u3000\n\t林\n \n");
    ASSERT_TRUE(names) << names.message();
    EXPECT_EQ(*names, (std::vector<rosterentry>{{1, "山田 花子"}, {3, "川口 一"}, {4, "林"}}));
    EXPECT_EQ(rosterentries("山田\n川\x07口\n").message(), "line 2 holds control characters");
    EXPECT_EQ(rosterentries(" \n\r\n").message(), "holds no names");
}

// Two columns of kanji without a header: the command refuses, naming both with their first
// names, and --roster-column takes the one chosen.
TEST(clicomposition, rostercolumn) {
    // The first column holds numbers, so it is not a candidate. Columns 2 and 3 both hold kanji
    // with no header, so neither can be chosen alone.
    const std::string twokanji = "1,青木,太郎\n2,井上,花子\n";
    EXPECT_EQ(rosterentries(twokanji).message(),
              "columns 2 (青木) and 3 (太郎) could each be the names; choose one with "
              "--roster-column N");
    // `--roster-column` counts from 1: column 3 gives the given names with their file lines.
    const outcome<std::vector<rosterentry>> chosen = rosterentries(twokanji, 3);
    ASSERT_TRUE(chosen) << chosen.message();
    EXPECT_EQ(*chosen, (std::vector<rosterentry>{{1, "太郎"}, {2, "花子"}}));

    const cliresult r =
        parse({"--export", "a.pdf", "--roster", "class.csv", "--roster-column", "3"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().rostercolumn, 3);
    // 0 stands for no column chosen, which leaves the choice to the roster reader.
    EXPECT_EQ(parse({"--export", "a.pdf", "--roster", "class.csv"}).value().rostercolumn, 0);
}

// The whole run: refused with status 2 and one line, nothing written; the column chosen makes
// the sheets; a reading column is drawn as the name's ruby.
TEST(clicomposition, rosterfromaspreadsheet) {
    const tempdir dir;
    const std::string two = (dir.path / "two.csv").string();
    writefile(two, "1,青木,太郎\n2,井上,花子\n");
    const fs::path svg = dir.path / "class.svg";
    // The same refusal in a real run, prefixed with the program and the option with its file,
    // status 2, and no SVG.
    fullresult r = runin(dir, "--export " + svg.string() + " --roster " + two);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "masuwaku: --roster " + two +
                         ": columns 2 (青木) and 3 (太郎) could each be the names; choose one "
                         "with --roster-column N\n");
    EXPECT_FALSE(fs::exists(svg));
    r = runin(dir, "--count --roster " + two + " --roster-column 2");
    ASSERT_EQ(r.status, 0) << r.err;
    // Column 2 gives two names, one sheet each, so the count starts "2 sheets".
    EXPECT_EQ(r.out.substr(0, r.out.find(',')), "2 sheets");

    const std::string read = (dir.path / "read.csv").string();
    // The 氏名 header picks the name column, and the ふりがな column becomes the name's reading. Its
    // kana are drawn, while neither the 《 markup nor the header word is.
    writefile(read, "番号,氏名,ふりがな\n1,青木 太郎,あおき たろう\n");
    const fs::path one = dir.path / "one.svg";
    r = runin(dir, "--export " + one.string() + " --roster " + read);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sheet = readfile(one);
    EXPECT_NE(sheet.find("\">あ</text>"), std::string::npos);
    EXPECT_NE(sheet.find("\">た</text>"), std::string::npos);
    EXPECT_EQ(sheet.find("《"), std::string::npos);
    EXPECT_EQ(sheet.find("ふりがな"), std::string::npos);
}

// The "№" fields of the command's sheets: numbered whenever a composition or --sheets is given,
// from 1 or --number; a B4 sheet takes two numbers, a portrait sheet one; every set of a roster
// starts again; --no-number leaves them blank, and so does a plain sheet.
TEST(clicomposition, pagenumbers) {
    // `firsts` collects `page.number` for every sheet, so 0 means an unnumbered sheet.
    struct numbercase {
        std::vector<std::string> args;
        std::vector<rosterentry> roster;
        std::vector<int> firsts; // of every sheet
    };
    // A plain sheet is 0. The default fixed sheet takes two numbers, 1, 3, 5. B5 takes one each.
    // A4 with a roster of three restarts at 7 for each pupil, giving 7, 8 three times.
    const numbercase cases[] = {
        {{}, {}, {0}},
        {{"--sheets", "3"}, {}, {1, 3, 5}},
        {{"--sheets", "2", "--number", "11"}, {}, {11, 13}},
        {{"--sheets", "3", "--layout", "b5"}, {}, {1, 2, 3}},
        {{"--heading", "春"}, {}, {1}},
        {{"--number", "4"}, {}, {4}},
        {{"--sheets", "2", "--no-number"}, {}, {0, 0}},
        {{"--sheets", "2", "--number", "7", "--roster", "r.txt", "--layout", "a4"},
         {{1, "山田"}, {2, "川口"}, {3, "林"}},
         {7, 8, 7, 8, 7, 8}},
    };
    for (const numbercase& c : cases) {
        std::vector<std::string> args{"--export", "a.pdf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const cliresult r = parse(args);
        ASSERT_TRUE(r.ok()) << r.message();
        // Text is empty and the roster is given directly, so no file is read.
        const outcome<documentresult> sheets = sheetsfor(r.value(), "", c.roster);
        ASSERT_TRUE(sheets) << sheets.message();
        std::vector<int> firsts;
        for (const sheetpage& page : sheets->pages) {
            firsts.push_back(page.number);
        }
        EXPECT_EQ(firsts, c.firsts) << args.back();
    }
}

// The modules, of the windows and printing and of drawing with Qt, are called only when of the
// program's own build: one of another build, beside the program where it looks first, is named and
// left alone.
TEST(cli, amoduleofanotherbuildisnotcalled) {
    // `module` is the file name the program looks for beside itself, and `what` the words its
    // message uses for it.
    const struct {
        std::string module;
        std::string args;
        std::string what;
    } cases[] = {
        {"masuwaku-gui.so", "--print", "the windows and printing"},
        {"masuwaku-draw.so", "--export out.pdf", "the drawing"},
        {"masuwaku-draw.so", "--export out.svg --data-dir .", "the drawing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        tempdir dir;
        const fs::path exe = dir.path / "masuwaku";
        // The program is copied into the folder with a module of another build beside it, so that
        // this module is found first.
        fs::copy_file(MASUWAKU_EXE, exe);
        fs::copy_file(OTHER_GUI, dir.path / c.module);
        const fs::path errfile = dir.path / "run.err";
        const int raw = std::system(
            ("cd " + dir.path.string() + " && ./masuwaku " + c.args + " 2>" + errfile.string())
                .c_str());
        // Status 1 and one exact line naming the module, its build and the program's `guibuild`.
        // No output file is made.
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
        EXPECT_EQ(readfile(errfile), "masuwaku: cannot load " + c.what + ": " + c.module +
                                         " is of build 0.9/1, the program of build " + guibuild +
                                         "\n");
        EXPECT_FALSE(fs::exists(dir.path / "out.pdf"));
        EXPECT_FALSE(fs::exists(dir.path / "out.svg"));
    }
}

TEST(clicomposition, process) {
    tempdir dir;
    // The same two lines saved as UTF-8, UTF-8 with a BOM, Shift_JIS, EUC-JP and UTF-16LE with its
    // mark, and finally given on standard input.
    const std::string body = "花がさいた。\n「12本」と言った。\n";
    writefile(dir.path / "utf8.txt", body);
    writefile(dir.path / "bom.txt", "\xEF\xBB\xBF" + body);
    writefile(dir.path / "sjis.txt", sjisbytes(body));
    writefile(dir.path / "euc.txt", masuwaku::testing::convert("EUC-JP", "UTF-8", body));
    writefile(dir.path / "utf16.txt",
              "\xFF\xFE" + masuwaku::testing::convert("UTF-16LE", "UTF-8", body));
    for (const std::string& input :
         {std::string("--text ") + (dir.path / "utf8.txt").string(),
          std::string("--text ") + (dir.path / "bom.txt").string(),
          std::string("--text ") + (dir.path / "sjis.txt").string(),
          std::string("--text ") + (dir.path / "euc.txt").string(),
          std::string("--text ") + (dir.path / "utf16.txt").string(), std::string("--text -")}) {
        fullresult r = runin(dir, "--count --heading 春 --name '山田 花子' " + input, body);
        ASSERT_EQ(r.status, 0) << input << ": " << r.err;
        // Heading, name and the two body lines make 4 lines. Every encoding must give the same 20
        // characters.
        EXPECT_EQ(r.out, "1 sheet, 4 lines, 20 characters\n") << input;
        EXPECT_TRUE(r.err.empty());

        const fs::path svg = dir.path / "essay.svg";
        r = runin(dir, "--export " + svg.string() + " " + input, body);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string sheet = readfile(svg);
        // "12" is drawn as one text of its own cell, while the other groups are one character
        // each.
        for (const char* group : {">花</text>", ">12</text>", ">。</text>", ">「</text>"}) {
            EXPECT_NE(sheet.find(group), std::string::npos) << input << " lacks " << group;
        }
        // The BOM is never drawn as a character.
        EXPECT_EQ(sheet.find("\xEF\xBB\xBF"), std::string::npos);
        fs::remove(svg);
    }
    // The blank line is dropped, so two names times 4 sheets make 8 sheets and 5 characters.
    writefile(dir.path / "names.txt", "山田\n\n川口 一\n");
    // Without a heading each name stands on line 2, or on line 1 when the school says so.
    EXPECT_EQ(runin(dir, "--count --sheets 4 --roster " + (dir.path / "names.txt").string()).out,
              "8 sheets, 4 lines, 5 characters\n");
    EXPECT_EQ(runin(dir, "--count --sheets 4 --rule title-line=use --roster " +
                             (dir.path / "names.txt").string())
                  .out,
              "8 sheets, 2 lines, 5 characters\n");
    // Characters cut short are said once, and the sheets are still made.
    std::string marks = "か";
    // One kana followed by 40 combining acute accents, far past the 16 code points a character may
    // keep.
    for (int i = 0; i < 40; ++i) {
        marks += "\u0301";
    }
    writefile(dir.path / "marks.txt", marks + "き" + marks + "\n" + marks);
    const fullresult cut = runin(dir, "--count --text " + (dir.path / "marks.txt").string());
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.out, "1 sheet, 2 lines, 4 characters\n");
    EXPECT_EQ(cut.err,
              "masuwaku: a character of more than 16 code points was cut to its first 16\n");

    struct namingcase {
        std::string args;
        std::set<std::string> files;
    };
    // A single sheet keeps the given name. Several sheets number their files from -1 before the
    // extension, with `--count` as well. `--dpi 72` keeps the PNGs small.
    const namingcase naming[] = {
        {"--export " + (dir.path / "one.svg").string() + " --sheets 1", {"one.svg"}},
        {"--export " + (dir.path / "set.svg").string() + " --sheets 3 --layout b5",
         {"set-1.svg", "set-2.svg", "set-3.svg"}},
        {"--export " + (dir.path / "one.png").string() + " --heading 春", {"one.png"}},
        {"--export " + (dir.path / "set.png").string() + " --sheets 3 --dpi 72",
         {"set-1.png", "set-2.png", "set-3.png"}},
        {"--export " + (dir.path / "counted.svg").string() + " --sheets 2 --count",
         {"counted-1.svg", "counted-2.svg"}},
    };
    for (const namingcase& c : naming) {
        // Everything but the input texts is removed before each run, so `made` holds only that
        // run's files.
        for (const std::string& name : filesin(dir)) {
            if (!name.ends_with(".txt")) {
                fs::remove(dir.path / name);
            }
        }
        const fullresult r = runin(dir, c.args);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        std::set<std::string> made = filesin(dir);
        std::erase_if(made, [](const std::string& name) { return name.ends_with(".txt"); });
        EXPECT_EQ(made, c.files) << c.args;
    }
}

// --count with --export counts what it wrote; --sheets with --text adds blank sheets after a
// short text and none to a long one; a roster saved from a spreadsheet gives its names; control
// characters in the body are left out and said in one line.
TEST(clicomposition, countsspreadsheetsandcontrols) {
    tempdir dir;
    writefile(dir.path / "short.txt", "春が来た。\n");
    std::string longer;
    for (int i = 0; i < 1000; ++i) {
        longer += "あ";
    }
    writefile(dir.path / "long.txt", longer + "\n");
    writefile(dir.path / "class.csv", "番号,氏名\r\n1,青木　太郎\r\n2,井上 次郎\r\n");
    writefile(dir.path / "pasted.txt", "1\t山田 花子\n2\t川口 一\n");
    writefile(dir.path / "escape.txt", "春が\x1b[31m来た。\n\x07夏。\n");
    const fs::path pdf = dir.path / "set.pdf";
    // Too short a text is padded with blank sheets up to `--sheets 3`.
    fullresult r = runin(dir, "--export " + pdf.string() + " --count --text " +
                                  (dir.path / "short.txt").string() + " --sheets 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 sheets, 1 line, 5 characters\n");
    EXPECT_TRUE(fs::exists(pdf));
    // A thousand characters need more than two sheets, so `--sheets 2` adds none and the text
    // decides: 3 sheets.
    r = runin(dir, "--count --sheets 2 --text " + (dir.path / "long.txt").string());
    EXPECT_EQ(r.out, "3 sheets, 51 lines, 1000 characters\n") << r.err;

    // One sheet a pupil, the header and the numbers no pupil's.
    for (const auto& [roster, first] :
         {std::pair{"class.csv", ">青</text>"}, std::pair{"pasted.txt", ">山</text>"}}) {
        const fs::path svg = dir.path / "name.svg";
        r = runin(dir, "--export " + svg.string() + " --layout a4 --roster " +
                           (dir.path / roster).string());
        ASSERT_EQ(r.status, 0) << roster << ": " << r.err;
        const std::string sheet = readfile(dir.path / "name-1.svg");
        EXPECT_NE(sheet.find(first), std::string::npos) << roster;
        for (const char* never : {">番</text>", ">氏</text>", ">,</text>"}) {
            EXPECT_EQ(sheet.find(never), std::string::npos) << roster << " " << never;
        }
        EXPECT_TRUE(fs::exists(dir.path / "name-2.svg")) << roster;
        EXPECT_FALSE(fs::exists(dir.path / "name-3.svg")) << roster;
        for (const char* file : {"name-1.svg", "name-2.svg"}) {
            fs::remove(dir.path / file);
        }
    }

    const fs::path svg = dir.path / "escape.svg";
    r = runin(dir,
              "--export " + svg.string() + " --count --text " + (dir.path / "escape.txt").string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "masuwaku: --text " + (dir.path / "escape.txt").string() +
                         ": 2 control characters left out, the first on line 1\n");
    EXPECT_EQ(readfile(svg).find('\x1b'), std::string::npos);
    EXPECT_NE(r.out.find(" characters"), std::string::npos);
}

// Bad files and too much to print: status 2, one line naming the option or the file, nothing
// written.
TEST(clicomposition, processerrors) {
    tempdir dir;
    // "花が" is 6 UTF-8 bytes, so the 0xff sits at offset 6.
    writefile(dir.path / "bad.txt", "花が\xff\xfeさいた");
    // "山田 花子\n" is 14 bytes of UTF-8; Shift_JIS starts after it.
    writefile(dir.path / "mixed.txt", "山田 花子\n" + sjisbytes("川口 一\n"));
    // UTF-16 without a byte order mark: the NUL after "a" is at offset 1.
    writefile(dir.path / "utf16.txt", std::string("a\0b\0", 4));
    // The only row has an empty name, so the header alone remains and the roster holds no names.
    writefile(dir.path / "header.txt", "番号,氏名\n1,\n");
    writefile(dir.path / "control.txt", "1\t山田\n2\t川\x07口\n");
    writefile(dir.path / "empty.txt", "\n \n");
    writefile(dir.path / "names.txt", "山田\n川口\n");
    // On `--format 100` the second name's 10 characters exceed the 9 that fit.
    writefile(dir.path / "longname.txt", "山田\n三年二組 山田 花子\n");
    const fs::path out = dir.path / "out.pdf";
    const std::string to = "--export " + out.string() + " ";
    // `--sheets 501` for two names would be 1,002 sheets, above the 1,000 limit.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {to + "--text " + (dir.path / "missing.txt").string(),
         {"--text ", "missing.txt", "there is no such file"}},
        {to + "--text " + dir.path.string(), {"--text ", "not a regular file"}},
        {to + "--text " + (dir.path / "bad.txt").string(),
         {"--text ", "bad.txt", "byte 0xff at offset 6 is not UTF-8",
          "expected UTF-8, Shift_JIS, EUC-JP or UTF-16 with a byte order mark"}},
        {to + "--text " + (dir.path / "mixed.txt").string(),
         {"--text ", "mixed.txt", "mixes encodings: UTF-8 before offset 14, Shift_JIS from there",
          "expected UTF-8 throughout"}},
        {to + "--text " + (dir.path / "utf16.txt").string(),
         {"--text ", "utf16.txt", "byte 0x00 at offset 1"}},
        {to + "--roster " + (dir.path / "mixed.txt").string(),
         {"--roster ", "mixed.txt", "mixes encodings"}},
        {to + "--roster " + (dir.path / "header.txt").string(), {"--roster ", "holds no names"}},
        {to + "--roster " + (dir.path / "control.txt").string(),
         {"--roster ", "line 2 holds control characters"}},
        {to + "--roster " + (dir.path / "empty.txt").string(), {"--roster ", "holds no names"}},
        {to + "--roster " + (dir.path / "missing.txt").string(),
         {"--roster ", "missing.txt", "there is no such file"}},
        {to + "--format 100 --roster " + (dir.path / "longname.txt").string(),
         {"--roster ", "longname.txt", "the name on line 2 has 10 characters; at most 9 fit"}},
        {to + "--sheets 501 --roster " + (dir.path / "names.txt").string(),
         {"--sheets with --roster would make more than 1000 sheets"}},
        {"--count --heading " + std::string(20, 'A'), {"--heading accepts at most 17"}},
    };
    // Each failure exits with status 2, prints one line, writes nothing on standard output and
    // leaves no PDF.
    for (const auto& [args, says] : cases) {
        const fullresult r = runin(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        for (const std::string& part : says) {
            EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        }
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists(out));
    }
}

// --class before every name, a roster's too; its length counts toward the name's limit.
TEST(clicomposition, classbeforethename) {
    tempdir dir;
    writefile(dir.path / "names.txt", "青木 太郎\n林\n");
    const fs::path svg = dir.path / "set.svg";
    fullresult r =
        runin(dir, "--export " + svg.string() + " --class 三年二組 --heading 遠足 --roster " +
                       (dir.path / "names.txt").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // Both pupils' sheets carry the class and the heading.
    for (const char* file : {"set-1.svg", "set-2.svg"}) {
        const std::string sheet = readfile(dir.path / file);
        for (const char* group : {">組</text>", ">遠</text>"}) {
            EXPECT_NE(sheet.find(group), std::string::npos) << file << " lacks " << group;
        }
    }
    // Class and name share one line with the heading on another: 2 lines, 1 + 4 + 4 characters.
    EXPECT_EQ(runin(dir, "--count --heading 春 --class 三年二組 --name '山田 花子'").out,
              "1 sheet, 2 lines, 9 characters\n");
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--count", "--format", "100", "--class", "三年二組", "--name", "山田 花子"},
         "--class with --name accepts at most 9 characters on this sheet, not 10"},
        {{"--count", "--format", "100", "--class", "一二三四五六七八九十"},
         "--class accepts at most 9 characters on this sheet, not 10"},
        {{"--count", "--class", "三年\x1b"}, "--class accepts printable text"},
    };
    // These are parse errors only, so no run is needed to see the message.
    for (const auto& [args, says] : bad) {
        const cliresult p = parse(args);
        EXPECT_NE(p.message().find(says), std::string::npos) << p.message();
    }
    writefile(dir.path / "long.txt", "山田\n川口 大地\n");
    // The class counts toward every roster name: 三年二組 with 川口 大地 is 10, over 9 on `--format 100`.
    r = runin(dir,
              "--count --format 100 --class 三年二組 --roster " + (dir.path / "long.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the name on line 2 with --class has 10 characters; at most 9"),
              std::string::npos)
        << r.err;
}

// A document saved by the windows prints and exports as it was set up: its sheet, class set and
// numbers. It stands alone: sheet and composition options are refused beside it, and a damaged
// or newer file is refused with status 2 and nothing written.
TEST(clicomposition, document) {
    tempdir dir;
    // The document is built through the panel's own functions and saved as the windows would save
    // it.
    panelstate state = startstate();
    applylayout(state, layoutkind::a4portrait);
    setheading(state.writing, "遠足");
    setclassname(state.writing, "三年二組");
    std::string body;
    for (int i = 0; i < 300; ++i) {
        body += "字";
    }
    setbody(state.writing, body);
    state.writing.roster = {"山田", "川口", "林"};
    state.writing.classset = true;
    state.writing.firstnumber = 4;
    const fs::path doc = dir.path / "遠足.json";
    ASSERT_TRUE(savedocument(doc, state));

    fullresult r = runin(dir, "--count --document " + doc.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The expected count is what the core makes from the same state, so the command line must
    // print exactly that line.
    const setresult expected = makesheetset(readsettings(state), requestof(state.writing));
    EXPECT_EQ(r.out, countline(expected) + "\n");
    // 300 characters take two A4 sheets, and three pupils make 6.
    EXPECT_EQ(expected.pages.size(), 6u); // two A4 sheets a pupil

    const fs::path svg = dir.path / "doc.svg";
    r = runin(dir, "--export " + svg.string() + " --document " + doc.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = readfile(dir.path / "doc-1.svg");
    const std::string third = readfile(dir.path / "doc-3.svg");
    EXPECT_NE(first.find("viewBox=\"0 0 210 297\""), std::string::npos) << "A4 portrait";
    EXPECT_NE(first.find(">組</text>"), std::string::npos);
    // Each pupil has two sheets, so the third sheet starts the second name, 川口, and the first
    // sheet does not have it.
    EXPECT_NE(third.find(">川</text>"), std::string::npos);
    EXPECT_EQ(first.find(">川</text>"), std::string::npos);
    EXPECT_NE(first.find(">4</text>"), std::string::npos) << "numbered from 4";

    std::string text = readfile(doc);
    // "\"version\": 1" is 12 characters, so the whole field is rewritten to version 3. The first
    // 200 bytes alone make a damaged file.
    writefile(dir.path / "newer.json",
              std::string(text).replace(text.find("\"version\": 1"), 12, "\"version\": 3"));
    writefile(dir.path / "broken.json", text.substr(0, 200));
    const fs::path out = dir.path / "out.pdf";
    // The option conflicts are refused whether the option comes before or after `--document`.
    const std::pair<std::string, std::string> refused[] = {
        {"--document " + (dir.path / "newer.json").string(),
         "saved by a later Masuwaku (document version 3; this one reads up to 1)"},
        {"--document " + (dir.path / "broken.json").string(), "the file is damaged: byte "},
        {"--document " + (dir.path / "none.json").string(), "there is no such file"},
        {"--document " + doc.string() + " --heading 春",
         "--heading cannot be given with --document"},
        {"--document " + doc.string() + " --layout b5", "--layout cannot be given with --document"},
        {"--document " + doc.string() + " --rule digits=single",
         "--rule cannot be given with --document"},
        {"--rule digits=single --document " + doc.string(),
         "--rule cannot be given with --document"},
    };
    for (const auto& [args, says] : refused) {
        r = runin(dir, "--export " + out.string() + " " + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A document holding control characters, as an older version saved what was pasted, prints
// without them: one line on standard error names the fields, and the run goes on.
TEST(clicomposition, documentwithcontrolcharacters) {
    tempdir dir;
    // The document is saved as text first so that JSON escapes, which the panel would not let
    // through, can be put into its fields.
    panelstate state = startstate();
    applylayout(state, layoutkind::a4portrait);
    setheading(state.writing, "遠足");
    setclassname(state.writing, "三年二組");
    setbody(state.writing, "春が来た。");
    std::string text = documenttext(state);
    // `ASSERT_NE` inside a lambda returning void stops only the lambda, and the failure is
    // recorded either way.
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // JSON's escapes: a tab and a line end in 組 as a spreadsheet pastes them, ESC in the body.
    replace("\"class\": \"三年二組\"", "\"class\": \"三年\\t二組\\r\\n\"");
    replace("\"body\": \"春が来た。\"", "\"body\": \"春が\\u001b来た。\"");
    const fs::path doc = dir.path / "old.json";
    writefile(doc, text);
    const fs::path svg = dir.path / "old.svg";
    // The control characters are dropped with one line naming both fields, and the run exits with
    // 0.
    const fullresult r = runin(dir, "--export " + svg.string() + " --document " + doc.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "masuwaku: --document " + doc.string() +
                         ": control characters left out of composition.class, "
                         "composition.body (no sheet prints them)\n");
    const std::string sheet = readfile(svg);
    // 三年二組 in four cells, as typed without the tab: the name line's groups in order.
    for (const char* cell :
         {">三</text>", ">年</text>", ">二</text>", ">組</text>", ">来</text>"}) {
        EXPECT_NE(sheet.find(cell), std::string::npos) << cell;
    }
}

// Every option of the table is one the parser knows and --help lists, and the start value it
// gives is the one a run without it has: giving it changes nothing.
TEST(cli, thetableofoptionsdrivestheparserandhelp) {
    // For every entry: listed in the help on its own line (action options aside), known to the
    // parser, and, where it has a start value, giving that value changes nothing.
    const std::string help = usage();
    for (const optionentry& entry : optiontable()) {
        const std::string option = "--" + std::string(entry.key);
        if (entry.place != optionplace::action) {
            EXPECT_NE(help.find("\n  " + option), std::string::npos) << option;
        }
        const cliresult alone = parse({option});
        // Alone, an option may fail for a missing action or value, but never as unknown.
        if (!alone.ok()) {
            EXPECT_EQ(alone.message().find("unknown option"), std::string::npos) << option;
        }
        if (entry.start.empty() || entry.place == optionplace::action ||
            entry.place == optionplace::command) {
            continue;
        }
        // The start value is tried on every layout the option applies to. `--layout` itself is not
        // prepended, so it cannot conflict with itself.
        for (const optionword<layoutkind>& layout : layoutwords) {
            if (!entry.takes(layout.value)) {
                continue;
            }
            std::vector<std::string> base{"--export", "x.pdf"};
            if (entry.id != optionid::layout) {
                base.insert(base.end(), {"--layout", std::string(layout.word)});
            }
            std::vector<std::string> given = base;
            given.insert(given.end(), {option, std::string(entry.start)});
            const cliresult withstart = parse(given);
            ASSERT_TRUE(withstart.ok()) << option << " " << withstart.message();
            const commandline without = parse(base).value();
            EXPECT_EQ(withstart.value().settings, without.settings) << option << layout.word;
            EXPECT_EQ(withstart.value().face, without.face) << option;
            EXPECT_EQ(withstart.value().practice, without.practice) << option;
        }
    }
}

// Each option's values at the ends of its range or among its words are taken, those beyond
// refused in one line naming the option and what it accepts; an option of other layouts is
// refused naming them.
TEST(cli, optionvaluesandrefusals) {
    struct refusal {
        std::vector<std::string> args;
        std::string message;
    };
    // Messages are compared whole: range refusals quote the value, and layout refusals name the
    // layouts that take the option.
    const refusal refusals[] = {
        {{"--layout", "a3"}, "--layout accepts fixed|landscape|a4|b5, not 'a3'"},
        {{"--format", "200"}, "--format accepts 400|240|182|100, not '200'"},
        {{"--layout", "a4", "--cell", "4"}, "--cell accepts a whole number from 5 to 40, not '4'"},
        {{"--layout", "b5", "--cell", "41"},
         "--cell accepts a whole number from 5 to 40, not '41'"},
        {{"--layout", "a4", "--bind", "top"}, "--bind accepts standard|left|right, not 'top'"},
        {{"--style", "dashed"}, "--style accepts dotted|solid, not 'dashed'"},
        {{"--style", "solid", "--width", "11"},
         "--width accepts a whole number from 1 to 10, not '11'"},
        {{"--color", "purple"},
         "--color accepts black|grey|blue|green|cyan|red|magenta|yellow, not 'purple'"},
        {{"--shift", "-21"}, "--shift accepts a whole number from -20 to 20, not '-21'"},
        {{"--marks", "all"}, "--marks accepts none|title|body|title,body|body,title, not 'all'"},
        {{"--title", "あいうえおかきくけこさ"}, "--title accepts at most 10 characters, not 11"},
        {{"--school", "あいうえおかきく校"}, "--school accepts at most 8 characters, not 9"},
        {{"--face", "gothic"}, "--face accepts mincho|kyokasho|ud, not 'gothic'"},
        {{"--practice", "copy,trace"},
         "--practice accepts none|trace|copy|trace,copy, not 'copy,trace'"},
        {{"--title-record", "101"},
         "--title-record accepts a whole number from 1 to 100, not '101'"},
        {{"--dpi", "71"}, "--dpi accepts a whole number from 72 to 1200, not '71'"},
        {{"--layout", "a4", "--format", "400"}, "--format applies only to --layout fixed"},
        {{"--cell", "10"}, "--cell applies only to --layout landscape, a4 or b5"},
        {{"--layout", "landscape", "--bind", "left"}, "--bind applies only to --layout a4 or b5"},
        {{"--layout", "b5", "--shift", "3"}, "--shift applies only to --layout fixed or landscape"},
        {{"--layout", "a4", "--marks", "title"},
         "--marks applies only to --layout fixed or landscape"},
        {{"--layout", "b5", "--title", "題"},
         "--title applies only to --layout fixed or landscape"},
        {{"--layout", "a4", "--school-record", "1"},
         "--school-record applies only to --layout fixed or landscape"},
        {{"--direction", "horizontal"}, "--direction horizontal applies only to --layout a4 or b5"},
    };
    for (const refusal& c : refusals) {
        std::vector<std::string> args{"--export", "x.pdf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const cliresult r = parse(args);
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.message(), c.message);
    }

    struct taken {
        std::vector<std::string> args;
        sheetsettings settings;
        typeface face = typeface::mincho;
        practicesheet practice = {};
    };
    sheetsettings a4;
    // A custom layout has no fixed format, so the A4 baseline sets it to 0.
    a4.layout = layoutkind::a4portrait;
    a4.fixedformat = 0;
    // Copies the settings, applies the change and returns the copy, so each expected value states
    // only its difference from a baseline.
    const auto with = [](sheetsettings s, auto change) {
        change(s);
        return s;
    };
    // The ends of each range are taken: cells 5 and 40, shifts -20 and 20, a solid width of 10.
    const taken takens[] = {
        {{"--layout", "a4", "--cell", "5"}, with(a4, [](auto& s) { s.cellside = 5; })},
        {{"--layout", "a4", "--cell", "40"}, with(a4, [](auto& s) { s.cellside = 40; })},
        {{"--shift", "-20"}, with({}, [](auto& s) { s.shift = -20; })},
        {{"--shift", "20"}, with({}, [](auto& s) { s.shift = 20; })},
        {{"--style", "solid", "--width", "10"},
         with({},
              [](auto& s) {
                  s.linestyle = penstyle::solid;
                  s.linewidth = 10;
              })},
        {{"--color", "magenta"}, with({}, [](auto& s) { s.linecolor = 13; })},
        {{"--layout", "b5", "--direction", "horizontal", "--bind", "right"},
         with(a4,
              [](auto& s) {
                  s.layout = layoutkind::b5portrait;
                  s.direction = writingdirection::horizontal;
                  s.bindshift = -8;
              })},
        {{"--layout", "a4", "--direction", "vertical"}, a4},
        {{"--direction", "vertical"}, {}},
        {{"--face", "kyokasho"}, {}, typeface::kyokasho},
        {{"--face=ud", "--practice", "trace"}, {}, typeface::ud, {true, false}},
        {{"--practice", "copy"}, {}, typeface::mincho, {false, true}},
        {{"--practice", "trace,copy"}, {}, typeface::mincho, {true, true}},
        {{"--practice", "none"}, {}, typeface::mincho, {}},
    };
    for (const taken& c : takens) {
        std::vector<std::string> args{"--export", "x.pdf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const cliresult r = parse(args);
        ASSERT_TRUE(r.ok()) << c.args[0] << " " << r.message();
        EXPECT_EQ(r.value().settings, c.settings) << c.args[0];
        EXPECT_EQ(r.value().face, c.face) << c.args[0];
        EXPECT_EQ(r.value().practice, c.practice) << c.args[0];
    }
    // The document holds the face and the practice sheet.
    const cliresult r = parse({"--document", "d.json", "--export", "x.pdf", "--face", "ud"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message().substr(0, 40), "--face cannot be given with --document: ");
}

// --help tells how a reading is written, how 《 itself is, and what is refused.
TEST(cli, helptellsthereadings) {
    const std::string help = usage();
    // The reading markup and each refusal of it must appear in the help as written.
    for (const char* told : {"｜漢字《かんじ》", "晴天《せいてん》", "｜《", "an empty 《》",
                             "without its 》", "than 10 characters under one reading"}) {
        EXPECT_NE(help.find(told), std::string::npos) << told;
    }
}

// --help gives every sheet option's default, and every word --marks takes.
TEST(cli, helpgivesthedefaults) {
    const std::string help = usage();
    for (const char* option : {"--layout", "--format", "--cell", "--bind", "--direction", "--style",
                               "--width", "--color", "--shift", "--marks"}) {
        // Slices the help from this option's line to the next option's line, or to the end when
        // none follows, and requires "default" in it.
        const std::size_t at = help.find("\n  " + std::string(option) + " ");
        ASSERT_NE(at, std::string::npos) << option;
        const std::size_t next = help.find("\n  --", at + 1);
        EXPECT_NE(help.substr(at, next - at).find("default"), std::string::npos) << option;
    }
    // Every word `--marks` takes must parse and appear in the help.
    for (const optionword<int>& word : markwords) {
        EXPECT_TRUE(parse({"--export", "x.pdf", "--marks", std::string(word.word)}).ok());
        EXPECT_NE(help.find(word.word), std::string::npos) << word.word;
    }
}

// Under a limit on the size of a file the export cannot write whole: it says so with the
// system's words and status 1, as any other failed write, instead of dying of the signal, and
// leaves nothing behind.
TEST(cli, afilesizelimitisawritefailure) {
    tempdir dir;
    const fs::path pdf = dir.path / "big.pdf";
    const fs::path err = dir.path / "err.txt";
    // 4 blocks of 512 bytes (dash) or 1024 (bash): far less than a sheet with its faces.
    const std::string command = "sh -c 'ulimit -f 4; exec " + std::string(MASUWAKU_EXE) +
                                " --export " + pdf.string() + "' 2>" + err.string();
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string said = readfile(err);
    // "File too large" is the C library's text for EFBIG.
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The error file is removed first, so an empty folder proves no partial PDF was left.
    fs::remove(err);
    EXPECT_TRUE(filesin(dir).empty()) << "a partial file was left";
}

// A practice sheet from the command line: a copying sheet's count takes its blank lines and its
// body starts on line 5; a tracing sheet writes every character light grey.
TEST(clicomposition, practicesheets) {
    tempdir dir;
    struct row {
        const char* practice;
        const char* count;
        const char* ink;
        int bodyline; // heading on line 1, name on the next model line, then the body
    };
    const row rows[] = {
        {"none", "1 sheet, 3 lines, 10 characters\n", "#000000", 3},
        {"trace", "1 sheet, 3 lines, 10 characters\n", "#c0c0c0", 3},
        {"copy", "1 sheet, 6 lines, 10 characters\n", "#000000", 5},
        {"trace,copy", "1 sheet, 6 lines, 10 characters\n", "#c0c0c0", 5},
    };
    const std::string body = "花がさいた。\n";
    for (const row& r : rows) {
        SCOPED_TRACE(r.practice);
        const std::string args =
            std::string("--heading 春 --name '田中 一' --text - --practice ") + r.practice;
        const fullresult counted = runin(dir, "--count " + args, body);
        ASSERT_EQ(counted.status, 0) << counted.err;
        EXPECT_EQ(counted.out, r.count);
        const fs::path svg = dir.path / "practice.svg";
        const fullresult exported = runin(dir, "--export " + svg.string() + " " + args, body);
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string sheet = readfile(svg);
        // "花" is the first body character, in cell 2 of the body's line.
        const std::string flower =
            "data-line=\"" + std::to_string(r.bodyline) + "\" data-cell=\"2\"";
        EXPECT_NE(sheet.find(flower), std::string::npos);
        int written = 0;
        for (std::size_t at = sheet.find("<text data-line="); at != std::string::npos;
             at = sheet.find("<text data-line=", at + 1)) {
            // The ink of the group the text is written in.
            const std::size_t group = sheet.rfind("<g text-anchor=", at);
            ASSERT_NE(group, std::string::npos);
            const std::size_t fill = sheet.find(" fill=\"", group);
            ASSERT_LT(fill, sheet.find('>', group));
            // Seven characters after ` fill="` cover a colour like #000000.
            EXPECT_EQ(sheet.substr(fill + 7, 7), r.ink);
            ++written;
        }
        EXPECT_EQ(written, 10);
        fs::remove(svg);
    }
}

// Readings: the markup is counted out and an export carries the reading beside its base; wrong
// markup stops the run with status 2 and a message naming the option and the line, and
// nothing is written.
TEST(clicomposition, readings) {
    const tempdir dir;
    writefile(dir.path / "ruby.txt", "今日は晴天《せいてん》です。\n");
    fullresult r = runin(dir, "--count --text " + (dir.path / "ruby.txt").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The 《…》 reading is left out of the count: 8 characters.
    EXPECT_EQ(r.out, "1 sheet, 1 line, 8 characters\n");
    const fs::path svg = dir.path / "ruby.svg";
    r = runin(dir, "--export " + svg.string() + " --text " + (dir.path / "ruby.txt").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sheet = readfile(svg);
    // The reading is drawn over cells 5 and 6, where 晴天 stands.
    EXPECT_NE(sheet.find("<text data-ruby-line=\"1\" data-ruby-cells=\"5-6\""), std::string::npos);
    EXPECT_EQ(sheet.find("《"), std::string::npos);
    fs::remove(svg);

    writefile(dir.path / "open.txt", "はい。\n\n漢字《かんじ\n");
    writefile(dir.path / "empty.txt", "漢字《》\n");
    writefile(dir.path / "long.txt", "\n｜一二三四五六七八九十壱《かず》\n");
    writefile(dir.path / "names.txt", "山田\n木村《きむら\n");
    struct badcase {
        std::string args;
        std::string message;
    };
    const std::string text = "--text " + (dir.path / "open.txt").string();
    const badcase cases[] = {
        {text, "masuwaku: " + text + ": line 3: a reading opened with 《 has no 》 to close it\n"},
        {"--text " + (dir.path / "empty.txt").string(),
         "masuwaku: --text " + (dir.path / "empty.txt").string() +
             ": line 1: the reading in 《》 is empty\n"},
        {"--text " + (dir.path / "long.txt").string(),
         "masuwaku: --text " + (dir.path / "long.txt").string() +
             ": line 2: a reading stands over more than 10 characters\n"},
        {"--heading 春《", "masuwaku: --heading: line 1: a reading opened with 《 has no 》 to "
                           "close it\n"},
        {"--name 田中《》", "masuwaku: --name: line 1: the reading in 《》 is empty\n"},
        {"--roster " + (dir.path / "names.txt").string(),
         "masuwaku: --roster " + (dir.path / "names.txt").string() +
             ": the name on line 2: a reading opened with 《 has no 》 to close it\n"},
    };
    for (const badcase& c : cases) {
        r = runin(dir, "--export " + svg.string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
        EXPECT_FALSE(fs::exists(svg)) << c.args;
    }
}

// Qt is loaded only by the runs that draw with its painter or read the lists: --help, --version,
// --count and an SVG without chosen glyph forms start without any Qt library, which the dynamic
// loader's own account of the files it maps shows.
TEST(cli, qtisloadedonlywhereitdraws) {
    tempdir dir;
    const fs::path plain = dir.path / "plain.txt";
    const fs::path forms = dir.path / "forms.txt";
    writefile(plain, "春の朝。\n");
    // 葛 with the selector of its first registered form: the SVG names the face that has it.
    writefile(forms, "\xE8\x91\x9B\xF3\xA0\x84\x80の花\n");
    // An emoji: the export asks the installed faces whether they have it.
    const fs::path emoji = dir.path / "emoji.txt";
    // The emoji export asks the installed faces whether they have it, so this case needs Qt.
    writefile(emoji, "花😀\n");
    fs::create_directories(dir.path / "lists");
    const struct {
        std::string args;
        bool qt;
    } cases[] = {
        {"--help", false},
        {"--version", false},
        {"--count --text " + plain.string(), false},
        {"--export " + (dir.path / "blank.svg").string(), false},
        {"--export " + (dir.path / "plain.svg").string() + " --text " + plain.string(), false},
        {"--export " + (dir.path / "forms.svg").string() + " --text " + forms.string(), true},
        {"--export " + (dir.path / "emoji.svg").string() + " --text " + emoji.string(), true},
        {"--export " + (dir.path / "blank.pdf").string(), true},
        {"--export " + (dir.path / "blank.png").string(), true},
        {"--export " + (dir.path / "lists.svg").string() + " --data-dir " +
             (dir.path / "lists").string(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path err = dir.path / "loader.txt";
        const std::string command = "LD_DEBUG=files " + std::string(MASUWAKU_EXE) + " " + c.args +
                                    " >/dev/null 2>" + err.string();
        const int raw = std::system(command.c_str());
        ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
        const std::string mapped = readfile(err);
        // The loader said what it mapped: the program's own libraries at least.
        ASSERT_NE(mapped.find("libmasuwaku_document"), std::string::npos) << mapped;
        // Qt and the drawing module are mapped only for PDF, PNG, chosen glyph forms, emoji and a
        // lists folder.
        EXPECT_EQ(mapped.find("file=libQt6") != std::string::npos, c.qt);
        EXPECT_EQ(mapped.find("masuwaku-draw.so") != std::string::npos, c.qt);
    }
}

// An emoji no installed face has is said once, by name and code points, on every export that
// draws it; one the faces have is drawn without a word. U+1FAFF stands for an emoji newer than
// the installed face.
TEST(clicomposition, emojinoinstalledfacehas) {
    tempdir dir;
    const fs::path text = dir.path / "diary.txt";
    const std::string missingline =
        "masuwaku: no installed face has \U0001FAFF (U+1FAFF): drawn as \u3013\n";
    const struct {
        std::string body;
        std::string err;
    } cases[] = {
        {"きょうは👍🏽🇯🇵👨\u200D👩\u200D👧😀❤️\n", ""},
        {"きょうは\U0001FAFFと\U0001FAFFと😀\n", missingline},
    };
    for (const auto& c : cases) {
        writefile(text, c.body);
        // PDF, PNG and SVG must each say exactly this.
        for (const char* name : {"diary.pdf", "diary.png", "diary.svg"}) {
            SCOPED_TRACE(c.body + name);
            const fullresult r =
                runin(dir, "--export " + (dir.path / name).string() + " --text " + text.string());
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, c.err);
        }
    }
}

// --face writes the composition in the face: the PDF embeds it (and the Mincho only for the
// 牙 Klee One lacks), its text reads what was written, the SVG names the face first. A face
// that is not installed is said in one line and the Mincho writes in its place.
TEST(clicomposition, faces) {
    tempdir dir;
    writefile(dir.path / "body.txt", "「はい。」ちょっとー、牙。\n");
    const std::string text = " --layout a4 --cell 20 --text " + (dir.path / "body.txt").string();
    const fs::path pdf = dir.path / "face.pdf";
    const fs::path svg = dir.path / "face.svg";
    // What poppler's tool says of the PDF; pdftotext's words without white space.
    const auto tool = [&](const std::string& command) {
        const fs::path out = dir.path / "tool.txt";
        const bool text = command.starts_with("pdftotext");
        EXPECT_EQ(std::system((command + " " + pdf.string() + (text ? " -" : "") + " >" +
                               out.string() + " 2>/dev/null")
                                  .c_str()),
                  0);
        std::string said = readfile(out);
        if (text) {
            std::erase_if(said, [](char c) { return c == ' ' || c == '\n'; });
        }
        return said;
    };
    struct facecase {
        const char* word;
        std::set<std::string> fonts; // the faces pdffonts names
        const char* first;           // the family the SVG names first
    };
    // The Klee One case also embeds IPAexMincho, for the 牙 that Klee One lacks. The SVG lists the
    // chosen family before the Mincho fallback.
    const facecase cases[] = {
        {"mincho", {"IPAexMincho"}, "'ＭＳ 明朝'"},
        {"kyokasho", {"KleeOne-Regular", "IPAexMincho"}, "'Klee One', 'ＭＳ 明朝'"},
        {"ud", {"BIZUDMincho-Regular"}, "'BIZ UDMincho', 'ＭＳ 明朝'"},
    };
    for (const facecase& c : cases) {
        SCOPED_TRACE(c.word);
        fullresult r =
            runin(dir, std::string("--face ") + c.word + text + " --export " + pdf.string());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        const std::string listed = tool("pdffonts");
        std::set<std::string> fonts;
        // Only these three names are looked for, each at the start of a `pdffonts` line, so other
        // fonts in the listing do not count.
        for (const std::string name : {"IPAexMincho", "KleeOne-Regular", "BIZUDMincho-Regular"}) {
            if (listed.find("\n" + name + " ") != std::string::npos) {
                fonts.insert(name);
            }
        }
        EXPECT_EQ(fonts, c.fonts) << listed;
        EXPECT_NE(tool("pdftotext -raw").find("「はい。」ちょっとー、牙。"), std::string::npos);
        r = runin(dir, std::string("--face ") + c.word + text + " --export " + svg.string());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(readfile(svg).find(std::string(">牙</text>")), std::string::npos);
        EXPECT_NE(readfile(svg).find(std::string("font-family=\"") + c.first), std::string::npos);
    }
    // Fonts from the IPA folders alone: neither face is there.
    writefile(dir.path / "fonts.conf",
              "<?xml version=\"1.0\"?>\n<fontconfig>\n"
              "<dir>/usr/share/fonts/opentype</dir>\n<dir>/usr/share/fonts/truetype/ipamj</dir>\n"
              "<cachedir>" +
                  (dir.path / "cache").string() + "</cachedir>\n</fontconfig>\n");
    struct missingcase {
        const char* word;
        const char* family;
        const char* postscript;
    };
    for (const auto& [word, family, postscript] :
         {missingcase{"kyokasho", "Klee One", "KleeOne-Regular"},
          missingcase{"ud", "BIZ UDMincho", "BIZUDMincho-Regular"}}) {
        SCOPED_TRACE(word);
        const fs::path err = dir.path / "err.txt";
        const std::string command = "FONTCONFIG_FILE=" + (dir.path / "fonts.conf").string() + " " +
                                    MASUWAKU_EXE + " --face " + word + text + " --export " +
                                    pdf.string() + " 2>" + err.string();
        // A missing face still exports with status 0, says so in one line, embeds IPAexMincho and
        // never names the face.
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(readfile(err), std::string("masuwaku: the face ") + family +
                                     " is not installed; the Mincho is used\n");
        const std::string listed = tool("pdffonts");
        EXPECT_NE(listed.find("\nIPAexMincho "), std::string::npos) << listed;
        EXPECT_EQ(listed.find(postscript), std::string::npos) << listed;
    }
}
