// The shared table of requests (tests/corpus/requests.json) through the windows' export command
// and the writing tab's count, against the program's command line run as a teacher runs it: the
// same SVG sheets, the same count, and a request the command line refuses refused by the windows
// with the same field and roster line named.

#include "app/cli.h"
#include "document/documentservice.h"
#include "output/outputcommands.h"
#include "panel/json.h"
#include "panel/writingstate.h"
#include "typeset/schoolrules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace masuwaku;

namespace {

// One request from the shared table, flattened so that each option keeps every value it was given,
// in table order; a rule given twice becomes two --rule flags. An empty refusedfield means the
// request must be accepted, and a refusedline of 0 means no roster line is expected in the
// message.
struct corpusrequest {
    std::string name;
    std::map<std::string, std::vector<std::string>> options; // a rule may come more than once
    // numberedgiven tells an explicit "numbered": false apart from an absent key, so --no-number
    // and setnumbered are used only when the table says so.
    bool numberedgiven = false;
    bool numbered = false;
    int repeat = 0;
    int sheets = 0; // expected, when counted by hand
    bool notblank = false;
    std::string refusedfield; // empty when accepted
    int refusedline = 0;
};

// Reads the whole file at MASUWAKU_CORPUS and turns each entry of "requests" into a corpusrequest.
// A parse failure is recorded as a test failure and yields no requests, so the suite registers no
// cases.
std::vector<corpusrequest> readcorpus() {
    std::ifstream in(MASUWAKU_CORPUS, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const outcome<jsonvalue> root = parsejson(text.str());
    EXPECT_TRUE(root) << root.message();
    std::vector<corpusrequest> out;
    if (!root) {
        return out;
    }
    for (const jsonvalue& r : root->find("requests")->items) {
        corpusrequest c;
        c.name = r.find("name")->text;
        for (const auto& [key, value] : r.find("options")->members) {
            // "numbered" is read as a flag, not text, and goes to its own fields instead of
            // options.
            if (key == "numbered") {
                c.numberedgiven = true;
                c.numbered = value.flag;
            } else if (value.type == jsonvalue::kind::array) {
                for (const jsonvalue& each : value.items) {
                    c.options[key].push_back(each.text);
                }
            } else {
                c.options[key].push_back(value.text);
            }
        }
        if (const jsonvalue* repeat = r.find("repeat")) {
            c.repeat = static_cast<int>(repeat->number);
        }
        if (const jsonvalue* expect = r.find("expect")) {
            if (const jsonvalue* sheets = expect->find("sheets")) {
                c.sheets = static_cast<int>(sheets->number);
            }
            // notblank depends only on the key being present, whatever its value.
            c.notblank = expect->find("notblank") != nullptr;
            if (const jsonvalue* refused = expect->find("refused")) {
                c.refusedfield = refused->find("field")->text;
                if (const jsonvalue* line = refused->find("line")) {
                    c.refusedline = static_cast<int>(line->number);
                }
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Returns the first value given for key, or an empty string when the request lacks it; later
// values of a repeated key are not seen here.
std::string option(const corpusrequest& c, const std::string& key) {
    const auto it = c.options.find(key);
    return it == c.options.end() ? std::string() : it->second.front();
}

// Builds the body from repeat copies of the "body" option joined by newlines, e.g. body "あ" with
// repeat 3 gives "あ\nあ\nあ"; repeat 0 returns the body unchanged.
std::string bodyof(const corpusrequest& c) {
    const std::string body = option(c, "body");
    if (c.repeat == 0) {
        return body;
    }
    std::string out;
    for (int i = 0; i < c.repeat; ++i) {
        out += (i == 0 ? "" : "\n") + body;
    }
    return out;
}

// A failed open stops only this helper; the caller goes on and finds the file missing or short.
void writefile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A missing or unreadable file reads as an empty string.
std::string readfile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The command line's arguments, its files written into dir.
std::vector<std::string> argsfor(const corpusrequest& c, const QDir& dir) {
    // Options come out in std::map key order. body and roster become files named by --text and
    // --roster, and every other value becomes its own --key value pair.
    std::vector<std::string> args;
    for (const auto& [key, values] : c.options) {
        if (key == "body") {
            writefile(dir.filePath("body.txt"), bodyof(c));
            args.insert(args.end(), {"--text", dir.filePath("body.txt").toStdString()});
        } else if (key == "roster") {
            // The roster option holds the roster's text itself, which becomes roster.txt.
            writefile(dir.filePath("roster.txt"), values.front());
            args.insert(args.end(), {"--roster", dir.filePath("roster.txt").toStdString()});
        } else {
            for (const std::string& value : values) {
                args.insert(args.end(), {"--" + key, value});
            }
        }
    }
    // Only an explicit false adds --no-number; true or absent adds nothing.
    if (c.numberedgiven && !c.numbered) {
        args.emplace_back("--no-number");
    }
    return args;
}

// The SVG files an export to x.svg wrote: x.svg, or x-1.svg, x-2.svg ...
std::vector<std::string> svgfiles(const QDir& dir) {
    // A one-sheet export is x.svg itself. Otherwise x-1.svg, x-2.svg … are read until the first
    // missing number, so a gap ends the list; with no files at all the result is empty.
    if (QFile::exists(dir.filePath("x.svg"))) {
        return {readfile(dir.filePath("x.svg"))};
    }
    std::vector<std::string> out;
    for (int i = 1; QFile::exists(dir.filePath(QStringLiteral("x-%1.svg").arg(i))); ++i) {
        out.push_back(readfile(dir.filePath(QStringLiteral("x-%1.svg").arg(i))));
    }
    return out;
}

// The command line's result: done only for a normal exit with code 0, said is stdout followed by
// stderr, and sheets holds the SVG texts in sheet order.
struct answer {
    bool done = false;
    std::string said;
    std::vector<std::string> sheets;
};

// Runs MASUWAKU_EXE with the extra arguments first and the request's after them. Any "{dir}" in an
// argument becomes the temporary directory, so "{dir}/x.svg" exports beside the written input
// files. The sheets are read before the directory is removed on return.
answer commandline(const corpusrequest& c, const std::vector<std::string>& extra) {
    QTemporaryDir dir;
    const std::vector<std::string> args = argsfor(c, QDir(dir.path()));
    QStringList arguments;
    for (const std::string& a : extra) {
        arguments << QString::fromStdString(a);
    }
    for (const std::string& a : args) {
        arguments << QString::fromStdString(a);
    }
    arguments.replaceInStrings(QStringLiteral("{dir}"), dir.path());
    QProcess process;
    process.start(QStringLiteral(MASUWAKU_EXE), arguments);
    // Waits at most 120 seconds; the argument is in milliseconds.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            process.readAllStandardOutput().toStdString() +
                process.readAllStandardError().toStdString(),
            svgfiles(QDir(dir.path()))};
}

// What the windows cannot be given at all: their settings are choices and spin boxes, and the
// writing tab's one-line fields leave control characters out as they are pasted.
bool windowscannottake(const corpusrequest& c) {
    static const std::set<std::string> widgets{
        "layout", "format", "cell",  "bind",   "direction", "style",  "width", "color",
        "shift",  "marks",  "title", "school", "rule",      "number", "face",  "practice"};
    // A refusal that names one of these settings cannot arise in the windows, so such a request is
    // skipped.
    if (widgets.contains(c.refusedfield)) {
        return true;
    }
    // Any heading, class or name that checktext reports on cannot be typed into those one-line
    // fields, so it also skips the request.
    for (const char* field : {"heading", "class", "name"}) {
        if (checktext(documentfield::none, option(c, field))) {
            return true;
        }
    }
    return false;
}

// The windows' words name the field: 題名, 組, 名前, 本文, 名簿 (a roster's faults name its line).
bool namesfield(const std::string& words, const std::string& field) {
    // Each field is matched as a substring of the UTF-8 message, so the word may appear anywhere
    // in it.
    if (field == "heading") {
        return words.find("題名") != std::string::npos;
    }
    if (field == "class") {
        return words.find("組") != std::string::npos;
    }
    if (field == "name") {
        return words.find("名前") != std::string::npos;
    }
    if (field == "roster") {
        return words.find("名簿") != std::string::npos || words.find("名前") != std::string::npos;
    }
    if (field == "body") {
        return words.find("本文") != std::string::npos ||
               words.find("用紙が多すぎます") != std::string::npos;
    }
    return false;
}

bool nameslinein(const std::string& words, int line) {
    return std::regex_search(words, std::regex("(^|[^0-9])" + std::to_string(line) + " 行目"));
}

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const corpusrequest& c, std::ostream* out) {
    *out << c.name;
}

class corpus : public ::testing::TestWithParam<corpusrequest> {};

// Each request is run twice: by the command line exporting into a temporary directory, and through
// outputcommands fed from a writingstate. The two results are then compared.
TEST_P(corpus, windowsasthecommandline) {
    const corpusrequest& c = GetParam();
    if (windowscannottake(c)) {
        GTEST_SKIP() << "the windows' controls cannot hold it";
    }
    const answer native = commandline(c, {"--export", "{dir}/x.svg"});

    // The sheet's settings as the command line reads them: the windows' tabs hold the same
    // choices, and what they cannot hold is left out above.
    QTemporaryDir scratch;
    // The settings come from the command line's own parser, so both sides read the options the
    // same way; the fields the writing tab sets directly are left out.
    std::vector<std::string> settingsargs{"--export", "x.svg"};
    for (const auto& [key, values] : c.options) {
        if (key == "body" || key == "roster" || key == "heading" || key == "class" ||
            key == "name" || key == "number") {
            continue;
        }
        for (const std::string& value : values) {
            settingsargs.insert(settingsargs.end(), {"--" + key, value});
        }
    }
    // Without parsed settings there is nothing to give the windows, so a parse failure ends the
    // test.
    const cliresult parsed = parsecommandline(settingsargs);
    ASSERT_TRUE(parsed) << parsed.message();
    const sheetsettings settings = parsed->settings;

    // The writing tab as the teacher fills it, and the roster as its file is opened.
    writingstate tab;
    tab.rules = parsed->rules;
    tab.face = parsed->face;
    tab.practice = parsed->practice;
    setheading(tab, option(c, "heading"));
    setclassname(tab, option(c, "class"));
    setname(tab, option(c, "name"));
    setbody(tab, bodyof(c));
    if (c.numberedgiven) {
        setnumbered(tab, c.numbered);
    }
    if (c.options.contains("number")) {
        // "number" is kept out of the settings arguments and set here instead; std::stoi throws on
        // text that is not a number.
        tab.firstnumber = std::stoi(option(c, "number")); // the tab's spin box
    }
    std::string refused;
    // rosterlinesof on the roster text plays the part of opening the file. A refusal is kept in
    // refused, and no export is tried.
    if (c.options.contains("roster")) {
        outcome<std::vector<rosterentry>> names = rosterlinesof(option(c, "roster"));
        if (names) {
            setroster(tab, std::move(names.value()));
            tab.classset = true;
        } else {
            refused = names.message(); // the file is refused as it is opened
        }
    }

    std::vector<std::string> windows;
    if (refused.empty()) {
        // The dialogs are replaced: savefile returns a fixed path in scratch, confirm always
        // answers yes, and warn keeps the message in refused instead of showing it.
        outputcommands commands(
            nullptr, [&] { return settings; }, [](const QString&) {});
        commands.readdocument = [&] { return documentrequestof(tab, settings); };
        const QString path = QDir(scratch.path()).filePath(QStringLiteral("x.svg"));
        commands.savefile = [&](QWidget*, const QString&) { return path; };
        commands.warn = [&](QWidget*, const QString& text) { refused = text.toStdString(); };
        commands.confirm = [](QWidget*, const QString&) { return true; };
        const bool written = commands.exportsheet();
        // exportsheet must report success exactly when no warning was given.
        EXPECT_EQ(written, refused.empty()) << refused;
        windows = svgfiles(QDir(scratch.path()));
    }

    // For a refused request, both sides must refuse and the windows must write no sheet. Their
    // message must name the same field and, when the table gives one, the same roster line.
    if (!c.refusedfield.empty()) {
        EXPECT_FALSE(native.done) << "the command line refuses it";
        EXPECT_FALSE(refused.empty()) << "the windows refuse it";
        EXPECT_TRUE(windows.empty());
        EXPECT_TRUE(namesfield(refused, c.refusedfield)) << refused;
        if (c.refusedline > 0) {
            EXPECT_TRUE(nameslinein(refused, c.refusedline)) << refused;
        }
        // The writing tab's count warns of it too, before anything is printed.
        if (c.options.contains("roster") && !tab.roster.empty()) {
            const std::string warning = countwriting(tab, settings).warning;
            EXPECT_TRUE(namesfield(warning, c.refusedfield)) << warning;
            if (c.refusedline > 0) {
                EXPECT_TRUE(nameslinein(warning, c.refusedline)) << warning;
            }
        }
        return;
    }
    // For an accepted request, the command line must succeed, its sheet count must match any hand
    // count, and each windows sheet must be byte-identical to the command line's sheet of the same
    // number.
    ASSERT_TRUE(native.done) << native.said;
    EXPECT_TRUE(refused.empty()) << refused;
    if (c.sheets > 0) {
        EXPECT_EQ(native.sheets.size(), static_cast<std::size_t>(c.sheets));
    }
    ASSERT_EQ(windows.size(), native.sheets.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_TRUE(windows[i] == native.sheets[i]) << "sheet " << i + 1 << " differs";
    }
    if (c.notblank) {
        // A corpusrequest with no options exports the blank starting sheet, and the first sheet
        // must differ from it.
        corpusrequest start;
        EXPECT_FALSE(windows.front() ==
                     commandline(start, {"--export", "{dir}/x.svg"}).sheets.front())
            << "what is typed shows on the sheet";
    }
    // The count under the body is the command line's, for one set.
    if (!c.options.contains("roster")) {
        const answer counted = commandline(c, {"--count"});
        std::smatch told;
        const std::string count = countwriting(tab, settings).count;
        ASSERT_TRUE(
            std::regex_search(count, told, std::regex("([0-9]+)字　([0-9]+)行　([0-9]+)枚")))
            << count;
        const std::string line = told[3].str() + (told[3].str() == "1" ? " sheet, " : " sheets, ") +
                                 told[2].str() + (told[2].str() == "1" ? " line, " : " lines, ") +
                                 told[1].str() +
                                 (told[1].str() == "1" ? " character" : " characters");
        EXPECT_NE(counted.said.find(line), std::string::npos) << counted.said << " / " << count;
    }
}

// Builds a unique name from the index and the request name, with each byte that is not an ASCII
// letter or digit replaced by '_'. For example, request 2 named "long body" becomes "2_long_body".
std::string testname(const ::testing::TestParamInfo<corpusrequest>& info) {
    std::string out;
    for (const char ch : info.param.name) {
        out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return std::to_string(info.index) + "_" + out;
}

// The table is read when the tests are registered, before any of them runs.
INSTANTIATE_TEST_SUITE_P(requests, corpus, ::testing::ValuesIn(readcorpus()), testname);

} // namespace
