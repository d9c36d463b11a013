// Desktop integration: `cmake --install` puts the program, its launcher, its icon and its
// software-centre description where desktops look for them, and they name each other.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string, so the
// checks that follow fail on its content instead of throwing.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopentry(const fs::path& file) {
    // Every line with an '=' counts, whatever group it is in, unless it starts with '#' or '['. A
    // later duplicate key overwrites an earlier one. Checking for npos first means an empty line
    // never reaches line[0].
    std::map<std::string, std::string> keys;
    std::istringstream in(read(file));
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && line[0] != '#' && line[0] != '[') {
            // The split is at the first '=', so "Name[ja]=a=b" gives the key "Name[ja]" and the
            // value "a=b". Localised keys keep their bracketed suffix.
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

// Single quotes make the shell keep a temporary path with spaces as one word.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

bool have(const char* tool) {
    // `command -v` exits 0 only when the tool is found on PATH. Its output is discarded, so only
    // the exit status is used.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs once for the whole suite. A random number in the name gives each run a fresh prefix
        // under the temporary folder.
        prefix = fs::temp_directory_path() /
                 ("masuwaku-install-" + std::to_string(std::random_device{}()));
        const std::string command = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR +
                                    "' --prefix " + quoted(prefix) + " >/dev/null";
        // The install's result is kept rather than asserted here, so each test reports a failed
        // install through its own ASSERT on status.
        status = std::system(command.c_str());
    }
    // Removes everything the tests wrote under the prefix too, such as print.err and sheet.pdf.
    static void TearDownTestSuite() { fs::remove_all(prefix); }

    static inline fs::path prefix;
    // Starts at -1, so a test reads a failing status until the install has run.
    static inline int status = -1;
    const std::string appid = "org.masuwaku.Masuwaku";
};

} // namespace

TEST_F(installed, putseachfileinitsstandardplace) {
    ASSERT_EQ(status, 0);
    for (const fs::path& file :
         {fs::path("bin/masuwaku"), fs::path("share/applications") / (appid + ".desktop"),
          fs::path("share/icons/hicolor/scalable/apps") / (appid + ".svg"),
          fs::path("share/metainfo") / (appid + ".metainfo.xml")}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    // The installed program must be executable by its owner, not just present.
    const auto perms = fs::status(prefix / "bin/masuwaku").permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
}

// The windows and printing are a module of their own in the library folder; the installed
// program finds it there, far from its build tree.
TEST_F(installed, theprogramfindsitswindowsmodule) {
    ASSERT_EQ(status, 0);
    bool found = false;
    // found latches true once any entry matches. For example, lib/masuwaku/masuwaku-gui.so
    // matches, while bin/masuwaku/masuwaku-gui.so does not.
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        found = found || (entry.path().filename() == "masuwaku-gui.so" &&
                          entry.path().parent_path().filename() == "masuwaku" &&
                          entry.path().parent_path().parent_path().filename() != "bin");
    }
    EXPECT_TRUE(found);
    // A print with no scheduler to reach: it fails in the module, not in loading it.
    const fs::path err = prefix / "print.err";
    // CUPS_SERVER points at a socket that does not exist under the prefix. The program's stderr
    // goes to err, to be searched below.
    const int code = std::system(("CUPS_SERVER=" + quoted(prefix / "none.sock") + " " +
                                  quoted(prefix / "bin/masuwaku") + " --print 2>" + quoted(err))
                                     .c_str());
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(code, 0);
    EXPECT_NE(said.find("cannot print"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot load"), std::string::npos) << said;
}

// Drawing with Qt's painter is a module of its own too, beside the windows' one: the installed
// program finds it there and writes a PDF with it.
TEST_F(installed, theprogramfindsitsdrawingmodule) {
    ASSERT_EQ(status, 0);
    const fs::path pdf = prefix / "sheet.pdf";
    const fs::path err = prefix / "export.err";
    const int code = std::system(
        (quoted(prefix / "bin/masuwaku") + " --export " + quoted(pdf) + " 2>" + quoted(err))
            .c_str());
    EXPECT_EQ(code, 0) << read(err);
    // A missing PDF reads as an empty string. substr(0, 5) on it gives "", so the check fails
    // without throwing.
    EXPECT_EQ(read(pdf).substr(0, 5), "%PDF-");
}

TEST_F(installed, launchericonanddescriptionnameeachother) {
    ASSERT_EQ(status, 0);
    // at() throws for a missing key, which fails the test instead of comparing against an empty
    // value.
    const auto entry = desktopentry(prefix / "share/applications" / (appid + ".desktop"));
    EXPECT_EQ(entry.at("Type"), "Application");
    EXPECT_EQ(entry.at("Exec"), "masuwaku");
    EXPECT_EQ(entry.at("Icon"), appid);
    EXPECT_EQ(entry.at("Name[ja]"), "原稿用紙自動作成 Masuwaku");

    const std::string icon = read(prefix / "share/icons/hicolor/scalable/apps" / (appid + ".svg"));
    EXPECT_NE(icon.find("<svg"), std::string::npos);

    const std::string meta = read(prefix / "share/metainfo" / (appid + ".metainfo.xml"));
    EXPECT_NE(meta.find("<id>" + appid + "</id>"), std::string::npos);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + appid + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(meta.find("<binary>masuwaku</binary>"), std::string::npos);
}

TEST_F(installed, filespassthedesktopvalidators) {
    ASSERT_EQ(status, 0);
    // The validators are optional, so without either tool the test is skipped rather than failed.
    if (!have("desktop-file-validate") || !have("appstreamcli")) {
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    }
    const fs::path desktop = prefix / "share/applications" / (appid + ".desktop");
    const fs::path meta = prefix / "share/metainfo" / (appid + ".metainfo.xml");
    EXPECT_EQ(std::system(("desktop-file-validate " + quoted(desktop) + " >/dev/null").c_str()), 0);
    // --no-net keeps the metainfo check offline, so it does not depend on reaching any service.
    EXPECT_EQ(
        std::system(("appstreamcli validate --no-net " + quoted(meta) + " >/dev/null").c_str()), 0);
}
