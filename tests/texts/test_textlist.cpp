// The list files: the exact bytes the writer makes, what the reader makes of every kind of file,
// and that a save which fails leaves the old file whole.

#include "listsupport.h"
#include "texts/textlist.h"
#include "words/japanese.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace masuwaku {
namespace {

using testing::fixture;
using testing::readbytes;
using testing::tempfolder;
using testing::writebytes;

using rows = std::vector<std::vector<std::string>>;

// What every field held before a read: a field that no read reached still holds it.
const std::string old = "〓";

// Every record slot gets the requested number of fields, each holding old, so after a read any
// field the reader did not write still shows it.
textlist oldlist(const std::filesystem::path& file, int fields) {
    textlist list(file, fields);
    for (auto& record : list.records) {
        record.assign(static_cast<std::size_t>(fields), old);
    }
    return list;
}

// Appends each row after the current reccount, filling its first fields in order; the fields a row
// leaves out encode as empty, as the write cases show, and a row longer than the field count
// throws from at().
textlist listof(int fields, const rows& records) {
    textlist list("unused.csv", fields);
    for (const auto& r : records) {
        ++list.reccount;
        for (std::size_t f = 0; f < r.size(); ++f) {
            list.record(list.reccount).at(f) = r[f];
        }
    }
    return list;
}

// One line of an eight-field list as the writer makes it: five given fields and three empty ones,
// each quoted, joined by commas and ended by CR LF. The arguments go in as raw bytes, so callers
// double any quote themselves.
std::string row8(const std::string& a, const std::string& b = "", const std::string& c = "",
                 const std::string& d = "", const std::string& e = "") {
    return "\"" + a + "\",\"" + b + "\",\"" + c + "\",\"" + d + "\",\"" + e +
           "\",\"\",\"\",\"\"\r\n";
}

// --- reading --------------------------------------------------------------------------------

struct readcase {
    const char* file;
    int fields;
    readstop stop;
    // Only records 1 to reccount are listed; old marks a field of the last record that the read
    // never reached.
    rows records; // records 1 ... reccount as they stand after the read
};

// A record ends once it has its field count, not at a line end, which is why tenfields.csv gives
// one record at 10 fields and one and a half at 8. In badbytes.csv the stopped record is still
// counted, so reccount names the record with the bad byte.
const readcase readcases[] = {
    {"empty.csv", 8, readstop::end, {}},
    {"three.csv",
     8,
     readstop::end,
     {{"中", "央", "小", "学", "校", "", "", ""},
      {"東", "小", "学", "校", "", "", "", ""},
      {"　", "北", "中", "学", "校", "", "", ""}}},
    {"partial.csv",
     8,
     readstop::partial,
     {{"西", "小", "学", "校", "", "", "", ""},
      {"南", "小", "学", "校", "", "", "", ""},
      {"第", "一", "小", "学", "校", old, old, old}}},
    // Ten fields on a line of an eight-field list: the last two begin the next record.
    {"tenfields.csv",
     8,
     readstop::partial,
     {{"一", "二", "三", "四", "五", "六", "七", "八"},
      {"九", "十", old, old, old, old, old, old}}},
    {"tenfields.csv",
     10,
     readstop::end,
     {{"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"}}},
    {"longfield.csv", 8, readstop::end, {{"小学校", "", "", "", "", "", "", ""}}},
    // LF, CR and CR LF line ends, blank lines, unquoted fields, blanks around fields.
    {"handmade.csv",
     8,
     readstop::end,
     {{"中", "央", "小", "学", "校", "", "", ""},
      {"東", "小", "学", "校", "", "", "", ""},
      {"西", "小", "学", "校", "", "", "", ""}}},
    {"quotes.csv", 8, readstop::end, {{"a\"b", "x,y", "1\r\n2", " ", "\"", "abcd", "", "e\"f"}}},
    // The file ends inside quotes: the field runs to the end and the record stays short.
    {"unterminated.csv",
     8,
     readstop::partial,
     {{"北", "小学校\r\n", old, old, old, old, old, old}}},
    // A byte that is no Shift_JIS: reading stops before that field.
    {"badbytes.csv",
     8,
     readstop::badtext,
     {{"中", "央", "", "", "", "", "", ""}, {"南", "小", old, old, old, old, old, old}}},
    {"trailingcomma.csv", 8, readstop::end, {{"a", "b", "c", "d", "e", "f", "g", "h"}}},
    {"nofinalnewline.csv",
     8,
     readstop::end,
     {{"a", "", "", "", "", "", "", ""}, {"b", "", "", "", "", "", "", ""}}},
    {"singlebyte.csv", 8, readstop::end, {{"ｱ", "\\", "~", "①", "髙", "～", "Ａ", "8"}}},
};

// recno is set to 7 to show that loading leaves it alone, and the record just past reccount must
// still hold old in every field, proving the reader wrote nothing beyond what it counted.
TEST(loadlist, reads_every_kind_of_file) {
    for (const readcase& c : readcases) {
        SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.fields) + " fields");
        textlist list = oldlist(fixture(c.file), c.fields);
        list.recno = 7;
        ASSERT_TRUE(loadlist(list));
        EXPECT_EQ(list.stop, c.stop);
        ASSERT_EQ(list.reccount, static_cast<int>(c.records.size()));
        for (int r = 1; r <= list.reccount; ++r) {
            EXPECT_EQ(list.record(r), c.records[static_cast<std::size_t>(r - 1)]) << "record " << r;
        }
        EXPECT_EQ(list.record(list.reccount + 1),
                  std::vector<std::string>(static_cast<std::size_t>(c.fields), old));
        EXPECT_EQ(list.recno, 7);
    }
}

// Blank lines after the hundredth record do not count as more data, but a single field past it
// does, even with no whole record.
TEST(loadlist, reads_no_more_than_100_records) {
    const std::string line = row8("\x8d\x5a"); // 校
    struct countcase {
        int lines;
        std::string tail;
        int reccount;
        readstop stop;
    };
    const countcase cases[] = {
        {99, "", 99, readstop::end},
        {100, "", 100, readstop::end},
        {100, "\r\n\r\n  \r\n", 100, readstop::end},
        {101, "", 100, readstop::toomany},
        {500, "", 100, readstop::toomany},
        // Fields past the hundredth record, even without a whole record.
        {100, "\"x\"", 100, readstop::toomany},
    };
    tempfolder dir;
    for (const countcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines");
        std::string bytes;
        for (int i = 0; i < c.lines; ++i) {
            bytes += line;
        }
        writebytes(dir.path / "koumei.csv", bytes + c.tail);
        textlist list = koumeilistin(dir.path);
        ASSERT_TRUE(loadlist(list));
        EXPECT_EQ(list.reccount, c.reccount);
        EXPECT_EQ(list.stop, c.stop);
        // The last record kept is always a whole 校 line, even when 500 lines are offered.
        EXPECT_EQ(list.record(list.reccount).front(), "校");
    }
}

// Three places that cannot be read: a missing file, a folder under the list's name, and a file in
// a missing folder. reccount drops from 5 to 0, while recno and the fields keep their values.
TEST(loadlist, a_file_that_cannot_be_opened_changes_nothing_but_the_count) {
    tempfolder dir;
    std::filesystem::create_directory(dir.path / "daimei.csv");
    const std::filesystem::path places[] = {dir.path / "koumei.csv", dir.path / "daimei.csv",
                                            dir.path / "nofolder" / "koumei.csv"};
    for (const auto& place : places) {
        SCOPED_TRACE(place.string());
        textlist list = oldlist(place, 8);
        list.reccount = 5;
        list.recno = 3;
        EXPECT_FALSE(loadlist(list));
        EXPECT_EQ(list.reccount, 0);
        EXPECT_EQ(list.recno, 3);
        EXPECT_EQ(list.record(1), oldlist(place, 8).record(1));
    }
}

// Only toomany and badtext give a notice. For badtext, reccount is the record holding the
// unreadable character, here the fourth.
TEST(readnotice, tells_of_a_read_that_left_part_of_the_file_behind) {
    textlist list = koumeilistin("/lists");
    list.reccount = 100;
    list.stop = readstop::toomany;
    EXPECT_EQ(readnotice(list), "koumei.csvには100件を超えるデータがあります。最初の100件だけを"
                                "読み込みました。保存すると、101件目からのデータはなくなります。");
    list.reccount = 4;
    list.stop = readstop::badtext;
    EXPECT_NE(readnotice(list).find("koumei.csvの4件目に読めない文字があります"),
              std::string::npos);
    for (const readstop quiet : {readstop::end, readstop::partial}) {
        list.stop = quiet;
        EXPECT_EQ(readnotice(list), "");
    }
}

// --- writing --------------------------------------------------------------------------------

TEST(encodelist, writes_the_exact_bytes) {
    struct writecase {
        const char* name;
        int fields;
        rows records;
        std::string bytes; // in code page 932
    };
    // The expected bytes are code page 932, each field quoted even when empty, and every record
    // padded to the list's field count.
    const writecase cases[] = {
        {"no record", 8, {}, ""},
        {"school name",
         8,
         {{"中", "央", "小", "学", "校"}},
         "\"\x92\x86\",\"\x89\x9b\",\"\x8f\xac\",\"\x8a\x77\",\"\x8d\x5a\",\"\",\"\",\"\"\r\n"},
        {"title",
         10,
         {{"原", "稿", "用", "紙"}},
         "\"\x8c\xb4\",\"\x8d\x65\",\"\x97\x70\",\"\x8e\x86\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"},
        {"two empty records",
         8,
         {{}, {}},
         "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"},
        {"full-width space", 8, {{"　", "　"}}, row8("\x81\x40", "\x81\x40")},
        {"quote doubled", 8, {{"\"", "a\"b", "\"\""}}, row8("\"\"", "a\"\"b", "\"\"\"\"")},
        {"long field", 8, {{"小学校"}}, row8("\x8f\xac\x8a\x77\x8d\x5a")},
        // ¥ and ‾ would come back as \ and ~: they are kept in their full-width forms.
        {"one-way characters",
         8,
         {{"〜", "−", "¥", "‾"}},
         row8("\x81\x60", "\x81\x7c", "\x81\x8f", "\x81\x50")},
    };
    // The file name given by listof is never opened; encodelist works from the records alone and
    // returns no bytes on failure.
    for (const writecase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = encodelist(listof(c.fields, c.records)).bytes;
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, c.bytes);
    }
}

// Any one character the code page cannot hold fails the whole encode, even in the second record
// after a good first; "\xff" is not UTF-8 at all.
TEST(encodelist, refuses_a_character_that_code_page_932_cannot_hold) {
    for (const char* text : {"𠮷", "😀", "é", "\xff"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(encodelist(listof(8, {{"中"}, {"小", text}})).bytes);
    }
}

// The fields carry everything the writer must quote or keep as it is: quotes, commas, CR LF, lone
// CR or LF, tabs, blanks at both ends, a 5000-byte field, half-width kana and backslash.
TEST(savelist, every_field_survives_a_save_and_a_load) {
    const rows records = {
        {"中", "央", "小", "学", "校", "", "", ""},
        {"a\"b", "\"", "x,y", "1\r\n2", " 空白 ", "\t", "ｱｲ", "\\~"},
        {"小学校", std::string(5000, 'x'), "　", "①髙", "", ",", "\"\"", "a\nb\rc"},
    };
    tempfolder dir;
    textlist list = listof(8, records);
    list.file = dir.path / "koumei.csv";
    ASSERT_TRUE(savelist(list));
    textlist back = oldlist(list.file, 8);
    ASSERT_TRUE(loadlist(back));
    EXPECT_EQ(back.stop, readstop::end);
    ASSERT_EQ(back.reccount, 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(back.record(r), records[static_cast<std::size_t>(r - 1)]) << "record " << r;
    }
}

// Lowering reccount to 2 drops the third record from the file, so the save writes two lines where
// there were three.
TEST(savelist, replaces_the_whole_file) {
    tempfolder dir;
    std::filesystem::copy_file(fixture("three.csv"), dir.path / "koumei.csv");
    textlist list = koumeilistin(dir.path);
    ASSERT_TRUE(loadlist(list));
    list.reccount = 2;
    list.record(2).at(0) = "西";
    ASSERT_TRUE(savelist(list));
    // The first two lines of the file as it was, the second starting with 西 in place of 東.
    const std::string three = readbytes(fixture("three.csv"));
    const std::size_t second = three.find("\r\n") + 2;
    const std::size_t third = three.find("\r\n", second) + 2;
    EXPECT_EQ(readbytes(list.file), three.substr(0, second) + "\"\x90\xbc\"" +
                                        three.substr(second + 4, third - second - 4));
}

// The new file must not come out private (a temporary file is made for the owner alone), nor
// replace a link that points the list to a shared place.
TEST(savelist, keeps_the_permissions_and_a_link_to_the_list) {
    namespace fs = std::filesystem;
    // The list path is a relative link into shared, whose file has a mode other than owner-only.
    tempfolder dir;
    fs::create_directory(dir.path / "shared");
    const fs::path real = dir.path / "shared" / "koumei.csv";
    writebytes(real, "x");
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(real, mode);
    fs::create_symlink("shared/koumei.csv", dir.path / "koumei.csv");
    textlist list = listof(8, {{"中"}});
    list.file = dir.path / "koumei.csv";
    ASSERT_TRUE(savelist(list));
    // After the save the path must still be a link, the new bytes must be in its target, and the
    // target's mode must be unchanged.
    EXPECT_TRUE(fs::is_symlink(list.file));
    EXPECT_EQ(readbytes(real), *encodelist(list).bytes);
    EXPECT_EQ(fs::status(real).permissions(), mode);
}

// Order follows the directory iterator; the one caller compares against a single name, so order
// does not matter.
std::vector<std::string> filesin(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Stands for a full disk: no file of this process may grow beyond a few bytes.
class filesizelimit {
public:
    // Lowers only the soft file-size limit; with SIGXFSZ ignored, a write past it fails with an
    // error instead of ending the process.
    explicit filesizelimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the signal handler; copying is deleted so this runs once for each
    // construction.
    ~filesizelimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    filesizelimit(const filesizelimit&) = delete;
    filesizelimit& operator=(const filesizelimit&) = delete;

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

// Each case rewrites the old bytes, runs a save that must fail, and then checks that the file is
// unchanged and that no other file is left in the folder.
TEST(savelist, a_failed_save_leaves_the_old_file_whole) {
    tempfolder dir;
    const std::filesystem::path file = dir.path / "koumei.csv";
    const std::string before = readbytes(fixture("three.csv"));
    textlist list = listof(8, {{"新", "し", "い"}, {"名", "前"}, {"東"}, {"西"}});
    list.file = file;

    struct failcase {
        const char* name;
        std::function<liststatus()> save;
    };
    const failcase cases[] = {
        {"the disk fills up",
         [&] {
             // Four eight-field records take at least 4 × (16 quotes + 7 commas + 2) = 100 bytes,
             // so a 40-byte limit must stop the write; the limit ends with the lambda.
             const filesizelimit full(40);
             return savelist(list);
         }},
        {"a character code page 932 cannot hold",
         [&] {
             // A copy with one character code page 932 cannot hold; the save must fail without
             // touching the old file.
             textlist odd = list;
             odd.record(3).at(1) = "𠮷";
             return savelist(odd);
         }},
    };
    for (const failcase& c : cases) {
        SCOPED_TRACE(c.name);
        writebytes(file, before);
        EXPECT_FALSE(c.save());
        EXPECT_EQ(readbytes(file), before);
        EXPECT_EQ(filesin(dir.path), std::vector<std::string>{"koumei.csv"});
    }
    // The same save goes through once the disk has room again.
    ASSERT_TRUE(savelist(list));
    EXPECT_EQ(readbytes(file), *encodelist(list).bytes);
}

// A folder under the list's name and a file in a missing folder both refuse the save, and the
// folder must still be there afterwards.
TEST(savelist, fails_where_no_file_can_be_written) {
    tempfolder dir;
    std::filesystem::create_directory(dir.path / "koumei.csv");
    textlist list = listof(8, {{"中"}});
    for (const auto& place : {dir.path / "koumei.csv", dir.path / "nofolder" / "koumei.csv"}) {
        SCOPED_TRACE(place.string());
        list.file = place;
        EXPECT_FALSE(savelist(list));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "koumei.csv"));
}

} // namespace
} // namespace masuwaku
