// Fault injection: a full disk, odd file names, devices and FIFOs where a file should be, links
// to nowhere, read-only and shared lists, another program changing a list, kills in the middle
// of a save, and text that no sheet can hold. Tried on the real program and on the list code.
//
// The cases that need another user (permissions stop nothing for root) run a copy of this
// program as that user through setpriv; without root or setpriv they are skipped, saying so.
// Device nodes are made inside the test's own folder, never taken from the system's /dev.

#include "app/cli.h"
#include "files/safefile.h"
#include "output/sheetexport.h"
#include "texts/datafolder.h"
#include "texts/textlist.h"

#include "listsupport.h"
#include "sjis.h"
#include "words/japanese.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace masuwaku {
namespace {

namespace fs = std::filesystem;
using testing::readbytes;
using testing::sjis;
using testing::tempfolder;
using testing::writebytes;

std::string selfpath; // this program, for the cases run as another user

struct ran {
    int status = -1; // exit status; -1 when it did not end by itself in time
    std::string out;
    std::string err;
};

struct runoptions {
    rlim_t filesize = RLIM_INFINITY;                      // stands for a full disk
    std::vector<std::pair<std::string, std::string>> env; // set in the child
    std::vector<std::string> prefix;                      // setpriv and its options
    int seconds = 60;
};

// Runs a program with its arguments as raw bytes (no shell between), stdout and stderr to
// files, and kills it when it takes longer than it may: a hang is a failure, not a stuck test.
ran run(const std::vector<std::string>& args, const runoptions& options = {}) {
    static int counter = 0;
    const fs::path out =
        fs::temp_directory_path() /
        ("masuwaku-faults-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    const std::string outfile = out.string() + ".out";
    const std::string errfile = out.string() + ".err";
    std::vector<std::string> all = options.prefix;
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(outfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        for (const auto& [name, value] : options.env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (options.filesize != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{options.filesize, options.filesize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        for (const std::string& a : all) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ran result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (status != -1 && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    result.out = readbytes(outfile);
    result.err = readbytes(errfile);
    fs::remove(outfile);
    fs::remove(errfile);
    return result;
}

ran masuwaku(const std::vector<std::string>& args, const runoptions& options = {}) {
    std::vector<std::string> all{MASUWAKU_EXE};
    all.insert(all.end(), args.begin(), args.end());
    return run(all, options);
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool wellformed(const std::string& svg, std::string* why = nullptr) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        xml.readNext();
    }
    if (xml.hasError() && why != nullptr) {
        *why = xml.errorString().toStdString();
    }
    return !xml.hasError();
}

fs::file_type typeof(const fs::path& path) {
    return fs::symlink_status(path).type();
}

std::vector<std::string> namesin(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool isroot() {
    return ::geteuid() == 0;
}

// --- exports --------------------------------------------------------------------------------

// A full disk in the middle of a PDF, SVG or PNG: status 1, one line naming the file and the
// system's cause, and the earlier file exactly as it was, with nothing left beside it.
TEST(exportfaults, afullwritekeepstheoldfileandsayswhy) {
    tempfolder dir;
    for (const char* name : {"old.pdf", "old.svg", "old.png"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir.path / name;
        ASSERT_EQ(masuwaku({"--export", file.string()}).status, 0);
        const std::string before = readbytes(file);
        ASSERT_GT(before.size(), 4096u);
        runoptions full;
        full.filesize = 4096;
        const ran r = masuwaku({"--export", file.string(), "--format", "240"}, full);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(readbytes(file), before);
        for (const std::string& left : namesin(dir.path)) {
            EXPECT_NE(left.front(), '.') << "left behind: " << left;
        }
    }
    EXPECT_EQ(namesin(dir.path), (std::vector<std::string>{"old.pdf", "old.png", "old.svg"}));
}

// Only a regular file, or a link to one, is ever replaced: a device node, a FIFO, a link to
// either or to nothing is left exactly as it was, with status 1 and "not a regular file".
TEST(exportfaults, onlyaregularfileisreplaced) {
    tempfolder dir;
    ASSERT_EQ(::mkfifo((dir.path / "fifo.svg").c_str(), 0644), 0);
    fs::create_symlink("fifo.svg", dir.path / "tofifo.svg");
    fs::create_symlink("missing.svg", dir.path / "tonothing.svg");
    std::vector<std::string> special{"fifo.svg", "tofifo.svg", "tonothing.svg"};
    if (isroot()) {
        // The numbers of /dev/full, as a node of our own: a regression can only hurt this folder.
        ASSERT_EQ(::mknod((dir.path / "node.svg").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
        fs::create_symlink("node.svg", dir.path / "tonode.pdf");
        special.insert(special.end(), {"node.svg", "tonode.pdf"});
    } else {
        std::cout << "[ note ] not root: device nodes are left out of this case\n";
    }
    for (const std::string& name : special) {
        SCOPED_TRACE(name);
        const fs::file_type type = typeof(dir.path / name);
        const ran r = masuwaku({"--export", (dir.path / name).string()});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        const bool dangling = name == "tonothing.svg";
        EXPECT_NE(r.err.find(dangling ? "does not exist" : "not a regular file"), std::string::npos)
            << r.err;
        EXPECT_EQ(typeof(dir.path / name), type);
    }
    EXPECT_FALSE(fs::exists(dir.path / "missing.svg"));
    if (isroot()) {
        EXPECT_EQ(typeof(dir.path / "node.svg"), fs::file_type::character);
    }
    // A link to a regular file stays a link; its target takes the sheet.
    writebytes(dir.path / "real.svg", "old");
    fs::create_symlink("real.svg", dir.path / "link.svg");
    EXPECT_EQ(masuwaku({"--export", (dir.path / "link.svg").string()}).status, 0);
    EXPECT_EQ(typeof(dir.path / "link.svg"), fs::file_type::symlink);
    EXPECT_TRUE(wellformed(readbytes(dir.path / "real.svg")));
}

// A name that is not UTF-8 is the file's name, byte for byte; the file whose name a lossy
// conversion would give is not touched.
TEST(exportfaults, pathsareusedbyteforbyte) {
    tempfolder dir;
    const fs::path wanted = dir.path / "keep\xe9.svg";
    const fs::path other = dir.path / "keep\xef\xbf\xbd.svg";
    writebytes(other, "someone else's file");
    const ran r = masuwaku({"--export", wanted.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(wellformed(readbytes(wanted)));
    EXPECT_EQ(readbytes(other), "someone else's file");
    // Also for PDF, which goes through Qt, and for the lists' folder.
    const fs::path pdf = dir.path / "\xff\xfe.pdf";
    EXPECT_EQ(masuwaku({"--export", pdf.string()}).status, 0);
    EXPECT_EQ(readbytes(pdf).substr(0, 5), "%PDF-");
    const fs::path lists = dir.path / "list\xe9";
    fs::create_directory(lists);
    writebytes(lists / "daimei.csv",
               sjis("\"春\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    const fs::path titled = dir.path / "titled.svg";
    const ran listed = masuwaku(
        {"--export", titled.string(), "--data-dir", lists.string(), "--title-record", "1"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(readbytes(titled).find("春"), std::string::npos);
}

// Text no sheet can hold: the command line refuses it, naming the option; a list field loses
// it, with one line saying so; every SVG written parses as XML.
TEST(exportfaults, textthesheetcannotholdisrefusedorleftout) {
    tempfolder dir;
    const fs::path out = dir.path / "sheet.svg";
    struct refused {
        const char* option;
        std::string value;
    };
    const refused cases[] = {
        {"--title", "\x01\x02\x1b"}, {"--title", "\xef\xbf\xbe"}, // U+FFFE
        {"--school", "a\x7f"},       {"--school", "\xc2\x85"},    // NEL, a C1 control
        {"--title", "原\n稿"},       {"--title", "\t"},
    };
    for (const refused& c : cases) {
        const ran r = masuwaku({"--export", out.string(), c.option, c.value});
        EXPECT_EQ(r.status, 2) << c.option;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // A list made by hand with NUL and control bytes in its fields.
    const std::string row =
        std::string("\"\x8c\xb4\",\"a\0b\",\"\x1b[2J\",\"\x07\",\"\",\"\",\"\",\"\","
                    "\"\",\"\"\r\n",
                    41);
    writebytes(dir.path / "daimei.csv", row);
    const ran r = masuwaku(
        {"--export", out.string(), "--data-dir", dir.path.string(), "--title-record", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    std::string why;
    const std::string svg = readbytes(out);
    EXPECT_TRUE(wellformed(svg, &why)) << why;
    EXPECT_NE(svg.find(">原<"), std::string::npos);
    EXPECT_NE(svg.find(">ab<"), std::string::npos);
}

// Random titles and school names through the command line's own parsing and the SVG writer:
// each is refused by the parser or comes out as well-formed XML.
TEST(exportfaults, everysvgisxmlwhatevertheoptions) {
    std::mt19937 rng(20261213);
    const std::string pieces[] = {"\x01",
                                  "\x1b",
                                  "\x7f",
                                  "\xc2\x85",
                                  "\xef\xbf\xbe",
                                  "\xef\xbf\xbf",
                                  "&",
                                  "<",
                                  "]]>",
                                  "\"",
                                  "'",
                                  "原",
                                  "𠮷",
                                  "\xed\xa0\x80",
                                  "\xff",
                                  "\xc0\xaf",
                                  " ",
                                  "　",
                                  "\n",
                                  std::string("\0", 1)};
    int refused = 0;
    int written = 0;
    for (int n = 0; n < 2000; ++n) {
        std::string title;
        const int count = static_cast<int>(rng() % 8);
        for (int i = 0; i < count; ++i) {
            title += pieces[rng() % std::size(pieces)];
        }
        const cliresult parsed = parsecommandline({"--export", "x.svg", "--title", title});
        if (!parsed.ok()) {
            ++refused;
            EXPECT_NE(parsed.message().find("--title"), std::string::npos) << parsed.message();
            continue;
        }
        ++written;
        std::string why;
        const outcome<std::string> svg = svgpage(sheetpage{parsed.value().settings, {}, 0}, 600);
        ASSERT_TRUE(svg) << svg.message();
        ASSERT_TRUE(wellformed(*svg, &why)) << why;
    }
    EXPECT_GT(refused, 100);
    EXPECT_GT(written, 100);
}

// A newline or ESC in an option's value reaches the terminal shown, not obeyed; a failed write
// is one line naming the file and the cause.
TEST(exportfaults, messagesareonelineandinert) {
    tempfolder dir;
    const std::vector<std::vector<std::string>> cases = {
        {"--export", (dir.path / "a.svg").string(), "--color", "red\n\x1b[2Jgreen"},
        {"--export", (dir.path / "no\nsuch\x1b[1m" / "b.svg").string()},
        {"--export", (dir.path / "c.pdf").string(), "--layout", "\x1b]0;title\x07"},
        {"--print", "--printer", "\x1b[31mnone\n"},
    };
    for (const auto& args : cases) {
        const ran r = masuwaku(args);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    }
    EXPECT_TRUE(namesin(dir.path).empty());
}

// --- lists ----------------------------------------------------------------------------------

std::string titlerow(const std::string& first) {
    return sjis("\"" + first + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

// A FIFO, a device, a huge file or a link to nowhere in a list's place: reading ends at once
// with the cause, the command line ends with status 2 naming the file, nothing is seeded or
// written.
TEST(listfaults, onlyaregularfileofalistssizeisread) {
    tempfolder dir;
    const fs::path file = dir.path / "daimei.csv";
    struct placecase {
        const char* name;
        std::function<void()> make;
        fileproblem problem;
        const char* says;
    };
    std::vector<placecase> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, fileproblem::notregular,
         "not a regular file"},
        {"a 2 GB sparse file",
         [&] {
             writebytes(file, "");
             fs::resize_file(file, 2ULL << 30);
         },
         fileproblem::toolarge, "larger than 1024 KiB"},
        {"a link to nowhere", [&] { fs::create_symlink("gone.csv", file); },
         fileproblem::danglinglink, "does not exist"},
        {"a folder", [&] { fs::create_directory(file); }, fileproblem::notregular,
         "not a regular file"},
    };
    if (isroot()) {
        cases.push_back(
            {"a link to a zero device of our own",
             [&] {
                 ASSERT_EQ(::mknod((dir.path / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)),
                           0);
                 fs::create_symlink("zero", file);
             },
             fileproblem::notregular, "not a regular file"});
    }
    for (const placecase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        fs::remove(dir.path / "zero");
        c.make();
        textlist list = daimeilistin(dir.path);
        const liststatus loaded = loadlist(list);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.file.problem, c.problem);
        EXPECT_FALSE(japanesecause(loaded).empty());
        EXPECT_EQ(list.reccount, 0);

        runoptions quick;
        quick.seconds = 20; // a FIFO must not make it wait
        const ran r = masuwaku({"--export", (dir.path / "x.svg").string(), "--data-dir",
                                dir.path.string(), "--title-record", "1"},
                               quick);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir.path / "x.svg"));
        EXPECT_FALSE(fs::exists(dir.path / "koumei.csv")) << "seeded beside it";
    }
}

// A list that is a link to a missing file is an error to report, never a place for a starter.
TEST(listfaults, alinktonowhereisneverseededorwritten) {
    tempfolder dir;
    fs::create_symlink("elsewhere/daimei.csv", dir.path / "daimei.csv");
    const outcome<datafolder> chosen = choosedatafolder(dir.path, {}, {});
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->seeded);
    EXPECT_EQ(namesin(dir.path), std::vector<std::string>{"daimei.csv"});
    textlist list = daimeilistin(dir.path);
    list.reccount = 1;
    list.record(1)[0] = "春";
    const liststatus saved = savelist(list);
    EXPECT_EQ(saved.file.problem, fileproblem::danglinglink);
    EXPECT_EQ(japanesecause(saved), "リンク先のファイルがありません。");
    EXPECT_EQ(typeof(dir.path / "daimei.csv"), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(dir.path / "elsewhere"));
}

// Another program appends a record after the list was read: the save refuses, in Japanese, and
// the other program's record stays. Opened again, the list saves as usual.
TEST(listfaults, alistchangedoutsideisnotsavedover) {
    tempfolder dir;
    const fs::path file = dir.path / "daimei.csv";
    writebytes(file, titlerow("一") + titlerow("二") + titlerow("三"));
    textlist list = daimeilistin(dir.path);
    ASSERT_TRUE(loadlist(list));
    list.record(1)[0] = "壱";

    struct change {
        const char* name;
        std::function<void()> make;
    };
    const change changes[] = {
        {"a record appended", [&] { writebytes(file, readbytes(file) + titlerow("四")); }},
        {"the same size, another text",
         [&] {
             const std::string same = titlerow("一") + titlerow("二") + titlerow("参");
             const auto when = fs::last_write_time(file);
             writebytes(file, same);
             fs::last_write_time(file, when); // even the time put back
         }},
        {"removed", [&] { fs::remove(file); }},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        writebytes(file, titlerow("一") + titlerow("二") + titlerow("三"));
        ASSERT_TRUE(loadlist(list));
        list.record(1)[0] = "壱";
        c.make();
        const bool existed = fs::exists(file);
        const std::string theirs = existed ? readbytes(file) : std::string();
        const liststatus saved = savelist(list);
        EXPECT_EQ(saved.file.problem, fileproblem::changed);
        EXPECT_EQ(japanesecause(saved),
                  "ファイルがほかのプログラムで変更されました。開き直して下さい。");
        EXPECT_EQ(fs::exists(file), existed);
        if (existed) {
            EXPECT_EQ(readbytes(file), theirs);
        }
    }
    writebytes(file, titlerow("一"));
    ASSERT_TRUE(loadlist(list));
    list.record(1)[0] = "壱";
    EXPECT_TRUE(savelist(list));
    list.record(1)[0] = "弐"; // and again: the list's own save is no change from outside
    EXPECT_TRUE(savelist(list));
    EXPECT_EQ(readbytes(file), titlerow("弐"));
}

// ¥ and ‾ come back as they were typed (full width), not as \ and ~.
TEST(listfaults, yenandoverlineroundtripfullwidth) {
    tempfolder dir;
    textlist list = koumeilistin(dir.path);
    list.reccount = 1;
    list.record(1) = {"¥", "‾", "〜", "a¥b", "", "", "", ""};
    ASSERT_TRUE(savelist(list));
    textlist back = koumeilistin(dir.path);
    ASSERT_TRUE(loadlist(back));
    EXPECT_EQ(back.record(1), (std::vector<std::string>{"￥", "￣", "～", "a￥b", "", "", "", ""}));
}

void touchback(const fs::path& path, std::chrono::hours age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// What a kill in the middle of an earlier save left beside the list goes at the next save; a
// person's own file of a similar name, and a new file another copy is writing now, stay.
TEST(listfaults, leftoversofakilledsavearecleared) {
    tempfolder dir;
    const fs::path file = dir.path / "daimei.csv";
    writebytes(file, titlerow("一"));
    for (const char* name : {".daimei.csv.masuwaku-Ab12Cd", ".daimei.csv.Xy9Za1",
                             ".daimei.csv.backup", ".daimei.csv.masuwaku-New123"}) {
        writebytes(dir.path / name, std::string(1000, 'x'));
        touchback(dir.path / name, std::chrono::hours(1));
    }
    fs::last_write_time(dir.path / ".daimei.csv.masuwaku-New123",
                        fs::file_time_type::clock::now() + std::chrono::hours(1));
    textlist list = daimeilistin(dir.path);
    ASSERT_TRUE(loadlist(list));
    ASSERT_TRUE(savelist(list));
    EXPECT_EQ(namesin(dir.path),
              (std::vector<std::string>{".daimei.csv.backup", ".daimei.csv.masuwaku-New123",
                                        "daimei.csv"}));
}

// Saves killed at random moments leave the list whole (the old or the new one) and, once the
// next run has saved, nothing else in the folder.
TEST(listfaults, killsduringsavesleavethelistwhole) {
    tempfolder dir;
    const fs::path file = dir.path / "daimei.csv";
    const std::string small = titlerow("一");
    writebytes(file, small);
    std::mt19937 rng(7);
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> argv{selfpath.data(), const_cast<char*>("--child"),
                                    const_cast<char*>("saveloop"), const_cast<char*>(file.c_str()),
                                    nullptr};
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        textlist list = daimeilistin(dir.path);
        ASSERT_TRUE(loadlist(list)) << "after kill " << kill;
        EXPECT_EQ(list.stop, readstop::end) << "after kill " << kill;
        EXPECT_TRUE(list.reccount == 1 || list.reccount == 100) << list.reccount;
    }
    // A fresh run's save clears whatever the killed ones left.
    const ran r = run({selfpath, "--child", "save", file.string(), "10", "春"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(namesin(dir.path), std::vector<std::string>{"daimei.csv"});
}

// The command line takes a record only when it can read it whole.
TEST(listfaults, arecordthatisnotshiftjisisanerror) {
    tempfolder dir;
    // Saved as UTF-8 by mistake: 春 in UTF-8 is not Shift_JIS.
    writebytes(dir.path / "daimei.csv", "\"春\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    const ran r = masuwaku({"--export", (dir.path / "x.svg").string(), "--data-dir",
                            dir.path.string(), "--title-record", "1"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("record 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("daimei.csv"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "x.svg"));
}

// --- as another user ------------------------------------------------------------------------

// This build's own libraries, where this program loaded them from.
std::vector<fs::path> ownlibraries() {
    std::vector<fs::path> found;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const fs::path path = info->dlpi_name == nullptr ? fs::path() : info->dlpi_name;
            if (path.filename().string().rfind("libmasuwaku", 0) == 0) {
                static_cast<std::vector<fs::path>*>(data)->push_back(path);
            }
            return 0;
        },
        &found);
    return found;
}

// The cases where permissions matter run a copy of this program as another user. The folder
// and the copy must be reachable by that user, and so must the libraries the copy needs: the
// build may lie in a folder only its owner enters, so they are copied beside it.
class asanotheruser : public ::testing::Test {
protected:
    static constexpr uid_t owner = 60001; // the list's owner
    static constexpr uid_t saver = 60002; // the teacher who saves
    static constexpr gid_t staff = 60010; // the group they share

    void SetUp() override {
        if (!isroot() || ::access("/usr/bin/setpriv", X_OK) != 0) {
            GTEST_SKIP() << "needs root and setpriv to act as other users; skipped";
        }
        fs::permissions(dir.path, fs::perms::all);
        copy = dir.path / "faults";
        fs::copy_file(selfpath, copy);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        libraries = dir.path / "lib";
        fs::create_directory(libraries);
        fs::permissions(libraries, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
        const std::vector<fs::path> own = ownlibraries();
        ASSERT_FALSE(own.empty());
        for (const fs::path& library : own) {
            fs::copy_file(library, libraries / library.filename(),
                          fs::copy_options::overwrite_existing);
            fs::permissions(libraries / library.filename(),
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
        }
        lists = dir.path / "lists";
        fs::create_directory(lists);
        fs::permissions(lists, fs::perms::all);
        file = lists / "daimei.csv";
    }

    // Saves the list with 春 as record 1's first field, as the saver.
    ran saveas(uid_t uid, const std::vector<gid_t>& groups) {
        std::string list;
        for (const gid_t g : groups) {
            list += (list.empty() ? "" : ",") + std::to_string(g);
        }
        runoptions as;
        as.prefix = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(uid),
                     groups.empty() ? "--clear-groups" : "--groups=" + list};
        as.env = {{"LD_LIBRARY_PATH", libraries.string()}};
        return run({copy.string(), "--child", "save", file.string(), "10", "春"}, as);
    }

    void listownedby(uid_t uid, gid_t gid, fs::perms mode) {
        writebytes(file, titlerow("一") + titlerow("二"));
        ASSERT_EQ(::chown(file.c_str(), uid, gid), 0);
        fs::permissions(file, mode);
    }

    tempfolder dir;
    fs::path copy;
    fs::path libraries;
    fs::path lists;
    fs::path file;
};

TEST_F(asanotheruser, areadonlylistisnotreplaced) {
    listownedby(saver, saver,
                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = readbytes(file);
    const ran r = saveas(saver, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ファイルに書き込めません。\n");
    EXPECT_EQ(readbytes(file), before);
    EXPECT_EQ(namesin(lists), std::vector<std::string>{"daimei.csv"});
}

TEST_F(asanotheruser, afolderthatcannotbewrittenissaidso) {
    listownedby(saver, saver, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(lists, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const std::string before = readbytes(file);
    const ran r = saveas(saver, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "フォルダに書き込めません。\n");
    EXPECT_EQ(readbytes(file), before);
}

// A list of another teacher's, writable by the group: saved in place, so that it keeps its
// owner and group and its owner can still write it; no copy is left beside it.
TEST_F(asanotheruser, asharedlistkeepsitsownerandgroup) {
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::group_write |
                             fs::perms::others_read;
    listownedby(owner, staff, shared);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const ran r = saveas(saver, {staff});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, staff);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_ino, before.st_ino); // written in place
    EXPECT_EQ(readbytes(file), titlerow("春") + titlerow("二"));
    EXPECT_EQ(namesin(lists), std::vector<std::string>{"daimei.csv"});
}

// The saver's own list: replaced by a new file (the old one stays whole until then), which
// keeps the owner, group and mode it had.
TEST_F(asanotheruser, anownlistisreplacedwhole) {
    listownedby(saver, staff,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const ran r = saveas(saver, {staff});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, saver);
    EXPECT_EQ(after.st_gid, staff);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the old one's place
    EXPECT_EQ(readbytes(file), titlerow("春") + titlerow("二"));
}

// --- the copy's own work --------------------------------------------------------------------

// "--child save FILE FIELDS TEXT": open the list, put TEXT into record 1's first field, save;
// prints the cause in Japanese when the save fails. "--child saveloop FILE": saves one record
// and a hundred in turn, until killed.
int child(int argc, char** argv) {
    const std::string what = argv[2];
    const fs::path file = argv[3];
    if (what == "saveloop") {
        textlist list(file, daimeifields);
        for (int n = 0;; ++n) {
            if (!loadlist(list)) {
                return 3;
            }
            list.reccount = static_cast<std::int16_t>(n % 2 == 0 ? maxrecords : 1);
            for (int r = 1; r <= list.reccount; ++r) {
                list.record(r).assign(daimeifields, std::string(30, 'x'));
            }
            if (!savelist(list)) {
                return 4;
            }
        }
    }
    if (what != "save" || argc < 6) {
        return 64;
    }
    textlist list(file, std::stoi(argv[4]));
    if (const liststatus loaded = loadlist(list); !loaded) {
        std::cout << japanesecause(loaded) << "\n";
        return 2;
    }
    list.record(1).at(0) = argv[5];
    if (const liststatus saved = savelist(list); !saved) {
        std::cout << japanesecause(saved) << "\n";
        return 1;
    }
    return 0;
}

} // namespace
} // namespace masuwaku

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child") {
        return masuwaku::child(argc, argv);
    }
    std::error_code ec;
    masuwaku::selfpath = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
