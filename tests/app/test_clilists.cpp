// The command line and the lists: --data-dir, --school-record and --title-record, parsed and run
// against list files in a temporary folder.

#include "app/cli.h"

#include "sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

using namespace masuwaku;
using masuwaku::testing::sjis;
namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes in one piece; a file that cannot be opened yields an empty string,
// so a missing output compares as empty text.
std::string readall(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Owns a fresh, uniquely named folder for one test and deletes it with everything inside when the
// test ends; copying is deleted so only one object ever removes the folder.
class tempfolder {
public:
    tempfolder() {
        // mkdtemp overwrites the trailing XXXXXX in place, so it needs the string's own writable
        // buffer rather than a copy.
        std::string name = (fs::temp_directory_path() / "masuwaku-clilists-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path = name;
    }
    ~tempfolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    tempfolder(const tempfolder&) = delete;
    tempfolder& operator=(const tempfolder&) = delete;

    // The UTF-8 text is passed through sjis first, so the list files hold the bytes sjis returns
    // rather than the source text.
    void write(const char* name, const std::string& utf8) const {
        std::ofstream(path / name, std::ios::binary) << sjis(utf8);
    }

    fs::path path;
};

struct processresult {
    int status;
    std::string err;
};

// Runs the built program through the shell with stderr sent to a file in the folder, which each
// call overwrites. An exit by signal is reported as -1, so it never matches an expected exit code.
processresult run(const tempfolder& folder, const std::string& args) {
    const fs::path errfile = folder.path / "stderr.txt";
    const std::string command = std::string(MASUWAKU_EXE) + " " + args + " 2>" + errfile.string();
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readall(errfile)};
}

} // namespace

// Both the separate form and the "=" form of --data-dir are accepted. With neither --export nor
// --print, --data-dir alone selects the windows action. Records that are not given stay 0 and the
// data folder stays empty.
TEST(clilists, options) {
    cliresult r = parsecommandline({"--data-dir", "/lists"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().action, cliaction::windows);
    EXPECT_EQ(r.value().datadir, "/lists");

    r = parsecommandline({"--export", "a.svg", "--data-dir=/lists", "--school-record", "100",
                          "--title-record", "1", "--layout", "landscape"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().action, cliaction::exportsheet);
    EXPECT_EQ(r.value().datadir, "/lists");
    EXPECT_EQ(r.value().schoolrecord, 100);
    EXPECT_EQ(r.value().titlerecord, 1);

    r = parsecommandline({"--print", "--title-record", "7"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().titlerecord, 7);
    EXPECT_EQ(r.value().schoolrecord, 0);
    EXPECT_TRUE(r.value().datadir.empty());
}

TEST(clilists, badoptions) {
    struct badcase {
        std::vector<std::string> args;
        const char* says;
    };
    // Each message is matched as a substring, so a case names only the telling part. Records
    // accept 1 to 100, which is why 0 and 101 both fail.
    const badcase cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir", "/lists", "--style", "solid"}, "--export FILE or --print is needed"},
        {{"--export", "a.svg", "--school-record", "0"},
         "--school-record accepts a whole number from 1 to 100"},
        {{"--export", "a.svg", "--title-record", "101"},
         "--title-record accepts a whole number from 1 to 100"},
        {{"--export", "a.svg", "--title-record", "2x"}, "not '2x'"},
        {{"--export", "a.svg", "--layout", "a4", "--school-record", "1"},
         "--school-record applies only to --layout fixed or landscape"},
        {{"--print", "--layout", "b5", "--title-record", "1"}, "--title-record applies only"},
        {{"--export", "a.svg", "--school", "中", "--school-record", "1"},
         "--school-record cannot be given with --school"},
        {{"--export", "a.svg", "--title-record", "1", "--title", "中"},
         "--title-record cannot be given with --title"},
        {{"--export", "a.svg", "--school-record", "1", "--school-record", "2"},
         "--school-record is given twice"},
    };
    for (const badcase& c : cases) {
        const cliresult r = parsecommandline(c.args);
        EXPECT_FALSE(r.ok()) << c.says;
        EXPECT_NE(r.message().find(c.says), std::string::npos) << r.message();
    }
}

// The record goes where the same characters given as text would go, and the sheet is the same.
TEST(clilists, recordfillsitssection) {
    tempfolder folder;
    // Each school row has 8 quoted fields and each title row has 10. Records count from 1, so
    // --school-record 2 picks the row whose fields spell 中央小学校.
    folder.write("koumei.csv", "\"東\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                               "\"中\",\"央\",\"小\",\"学\",\"校\",\"\",\"\",\"\"\r\n");
    folder.write("daimei.csv", "\"作\",\"文\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    const std::string dir = " --data-dir " + folder.path.string();
    const fs::path fromlists = folder.path / "lists.svg";
    const fs::path fromtext = folder.path / "text.svg";

    processresult r = run(folder, "--export " + fromlists.string() + dir +
                                      " --school-record 2 --title-record 1 --format 240");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(folder,
            "--export " + fromtext.string() + " --school 中央小学校 --title 作文 --format 240");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sheet = readall(fromlists);
    // Finding a drawn cell first keeps the equality below from passing on two empty or failed
    // outputs.
    EXPECT_NE(sheet.find(">央</text>"), std::string::npos);
    EXPECT_EQ(sheet, readall(fromtext));

    // Only the section named is taken from its list.
    r = run(folder, "--export " + fromlists.string() + dir +
                        " --school-record 1 --title 作文 --format 240");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(folder, "--export " + fromtext.string() + " --school 東 --title 作文 --format 240");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readall(fromlists), readall(fromtext));
}

// A field of several characters stands in its cell whole, as the editor's box shows it.
TEST(clilists, longfieldstayswhole) {
    tempfolder folder;
    // The second field holds three characters; the check below expects them in a single text
    // element rather than split across cells.
    folder.write("koumei.csv", "\"北\",\"小学校\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    // An empty title list is present but unused, since no --title-record is given.
    folder.write("daimei.csv", "");
    const fs::path out = folder.path / "sheet.svg";
    const processresult r = run(folder, "--export " + out.string() + " --data-dir " +
                                            folder.path.string() + " --school-record 1");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sheet = readall(out);
    EXPECT_NE(sheet.find(">北</text>"), std::string::npos);
    EXPECT_NE(sheet.find(">小学校</text>"), std::string::npos);
}

TEST(clilists, missingfileorrecord) {
    tempfolder folder;
    // Only the title list exists, so any use of the school list must fail.
    folder.write("daimei.csv", "\"作\",\"文\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    const std::string dir = " --data-dir " + folder.path.string();
    const fs::path out = folder.path / "sheet.svg";
    struct failcase {
        std::string args;
        std::vector<std::string> says;
    };
    const failcase cases[] = {
        {"--export " + out.string() + dir + " --school-record 1",
         {"--school-record 1", (folder.path / "koumei.csv").string(), "there is no such file"}},
        {"--export " + out.string() + dir + " --title-record 2",
         {"--title-record 2", "daimei.csv", "holds 1 record,", "record 2 does not exist"}},
        {"--print --printer none" + dir + " --title-record 3", {"record 3 does not exist"}},
        {"--export " + out.string() + " --data-dir " + (folder.path / "nowhere").string(),
         {"--data-dir", "nowhere"}},
    };
    for (const failcase& c : cases) {
        const processresult r = run(folder, c.args);
        // Every failure here must exit with status 2, write exactly one line to stderr and leave
        // no sheet file behind.
        EXPECT_EQ(r.status, 2) << c.args;
        for (const std::string& part : c.says) {
            EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        }
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // A failed run must not create a school list in the given folder.
    EXPECT_FALSE(fs::exists(folder.path / "koumei.csv")); // a folder with a list is not seeded
}
