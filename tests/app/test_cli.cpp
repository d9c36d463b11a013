// The command line: options, their errors, and the exported file.

#include "app/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace masuwaku;
namespace fs = std::filesystem;

namespace {

cliresult parse(std::vector<std::string> args) {
    return parsecommandline(args);
}

sheetsettings settingsof(std::vector<std::string> args) {
    args.insert(args.begin(), {"--export", "x.pdf"});
    const cliresult r = parse(args);
    EXPECT_TRUE(r.ok) << r.error;
    return r.command.settings;
}

struct processresult {
    int status;
    std::string err;
};

processresult run(const std::string& args) {
    const fs::path errfile = fs::temp_directory_path() / "masuwaku-cli-test.err";
    const std::string command = std::string(MASUWAKU_EXE) + " " + args + " 2>" + errfile.string();
    const int raw = std::system(command.c_str());
    std::ifstream in(errfile);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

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
    EXPECT_EQ(parse({}).command.action, cliaction::windows);
    EXPECT_EQ(settingsof({}), sheetsettings{});
    EXPECT_EQ(parse({"--export", "a.pdf"}).command.dpi, 600);
    EXPECT_EQ(parse({"--export", "a.PNG"}).command.dpi, 200);
    EXPECT_EQ(parse({"--help"}).command.action, cliaction::help);
    EXPECT_EQ(parse({"--version"}).command.action, cliaction::version);
}

TEST(cli, sheetoptions) {
    sheetsettings s = settingsof({"--format", "182", "--style=solid", "--width", "7", "--color",
                                  "magenta", "--shift", "-20", "--marks", "body", "--dpi", "300"});
    EXPECT_EQ(s.fixedformat, 182);
    EXPECT_EQ(s.linestyle, penstyle::solid);
    EXPECT_EQ(s.linewidth, 7);
    EXPECT_EQ(s.linecolor, 13);
    EXPECT_EQ(s.shift, -20);
    EXPECT_TRUE(s.marks);
    EXPECT_FALSE(s.titlemark);
    EXPECT_TRUE(s.bodymark);

    const std::pair<std::string, int> colours[] = {{"black", 0},    {"grey", 8},   {"blue", 9},
                                                   {"green", 10},   {"cyan", 11},  {"red", 12},
                                                   {"magenta", 13}, {"yellow", 14}};
    for (const auto& [name, index] : colours) {
        EXPECT_EQ(settingsof({"--color", name}).linecolor, index);
    }
    EXPECT_FALSE(settingsof({"--marks", "none"}).marks);
    const sheetsettings both = settingsof({"--marks", "title,body"});
    EXPECT_TRUE(both.marks && both.titlemark && both.bodymark);
}

TEST(cli, centrecolumntext) {
    const sheetsettings s = settingsof({"--title", "𠮷野家の作文", "--school", "中央小学校"});
    EXPECT_EQ(s.middletext[0], "𠮷"); // one character, four bytes
    EXPECT_EQ(s.middletext[5], "文");
    EXPECT_EQ(s.middletext[6], ""); // cells past the text are empty
    EXPECT_EQ(s.lowertext[4], "校");
    EXPECT_EQ(s.lowertext[5], "");
    EXPECT_EQ(settingsof({"--title", "あいうえおかきくけこ"}).middletext[9], "こ");
}

TEST(cli, customlayouts) {
    const sheetsettings land =
        settingsof({"--layout", "landscape", "--cell", "27", "--shift", "4"});
    EXPECT_EQ(land.layout, layoutkind::landscape);
    EXPECT_EQ(land.cellside, 27);
    EXPECT_EQ(land.fixedformat, 0);
    const sheetsettings a4 = settingsof({"--layout", "a4", "--bind", "left"});
    EXPECT_EQ(a4.layout, layoutkind::a4portrait);
    EXPECT_EQ(a4.bindshift, 8);
    EXPECT_EQ(a4.cellside, 10);
    EXPECT_EQ(settingsof({"--layout", "b5", "--bind", "right"}).bindshift, -8);
}

// Each bad input is named in one line.
TEST(cli, badinput) {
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
    for (const auto& [args, option] : cases) {
        const cliresult r = parse(args);
        EXPECT_FALSE(r.ok) << args.back();
        EXPECT_NE(r.error.find(option), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// The program itself: exit status, message and file for good and bad input.
TEST(cli, exportprocess) {
    tempdir dir;
    const fs::path svg = dir.path / "sheet.svg";
    processresult r = run("--export " + svg.string() + " --format 240 --title 作文");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    ASSERT_TRUE(fs::exists(svg));
    EXPECT_GT(fs::file_size(svg), 10000u);

    const fs::path bad = dir.path / "bad.svg";
    r = run("--export " + bad.string() + " --width 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--width"), std::string::npos);
    EXPECT_FALSE(fs::exists(bad));

    // A file that cannot be written: status 1, and what stood at the path stays.
    const fs::path missing = dir.path / "no-such-folder" / "sheet.pdf";
    r = run("--export " + missing.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
    const fs::path folder = dir.path / "taken.png";
    fs::create_directory(folder);
    r = run("--export " + folder.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(fs::is_directory(folder));
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        // No temporary file is left behind.
        EXPECT_TRUE(entry.path() == svg || entry.path() == folder) << entry.path();
    }
}
