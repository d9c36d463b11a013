// The list editor without windows: one section paged, stored, extended and saved in a temporary
// folder, the questions answered by a script; what the section shows after each step.

#include "panel/listeditor.h"

#include "listsupport.h"
#include "sjis.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace masuwaku {
namespace {

using testing::readbytes;
using testing::sjis;
using testing::tempfolder;
using testing::utf8;
using testing::writebytes;
using fields = std::vector<std::string>;

// Builds one record exactly as the list file holds it: eight quoted fields joined by commas, with
// CR LF at the end. Missing fields are written as "", so {"南"} becomes "南" followed by seven empty
// fields, and anything past the eighth field is not written.
std::string line(const fields& given) {
    std::string out;
    for (int f = 0; f < 8; ++f) {
        out += f == 0 ? "\"" : ",\"";
        out += f < static_cast<int>(given.size()) ? given[static_cast<std::size_t>(f)] : "";
        out += '"';
    }
    return out + "\r\n";
}

std::string lines(const std::vector<fields>& records) {
    std::string out;
    for (const fields& r : records) {
        out += line(r);
    }
    return out;
}

// Resizes a record to the eight cells a section shows, so {"中", "央"} compares as those two
// followed by six empty strings.
fields shown(fields given) {
    given.resize(8);
    return given;
}

class listeditortest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so folder exists before editor's
    // initializer reads folder.path.
    listeditortest() : editor(koumeilistin(folder.path), lowertexts()) {
        section = startstate().lower;
    }

    // A scripted answerer. Every prompt's text is kept in told, and prompts that are not yes/no
    // get ok. Each yes/no prompt takes the next queued answer, or no once the queue is empty.
    askfn ask() {
        return [this](const prompt& p) {
            told.push_back(p.text);
            if (!p.yesno) {
                return answer::ok;
            }
            const answer next = answers.empty() ? answer::no : answers.front();
            if (!answers.empty()) {
                answers.pop_front();
            }
            return next;
        };
    }
    // The file is written in Shift_JIS and read back as UTF-8, so its contents compare directly
    // against lines().
    void write(const std::vector<fields>& records) {
        writebytes(folder.path / "koumei.csv", sjis(lines(records)));
    }
    std::string file() { return utf8(readbytes(folder.path / "koumei.csv")); }

    tempfolder folder;
    listeditor editor;
    sectionstate section;
    std::vector<std::string> told;
    std::deque<answer> answers;
};

const std::vector<fields> three = {{"中", "央"}, {"北", "小", "学", "校"}, {"南"}};

TEST_F(listeditortest, pagesstoresandaddsafterthelast) {
    write(three);
    editor.open(section, ask());
    EXPECT_TRUE(section.open);
    EXPECT_EQ(section.label, "1/3");
    EXPECT_EQ(section.cells, shown(three[0]));

    // Forward stores the edited cell before paging, which is why the file already holds 部.
    section.cells[1] = "部";
    EXPECT_TRUE(editor.forward(section, ask()));
    EXPECT_EQ(section.label, "2/3");
    EXPECT_EQ(file(), lines({{"中", "部"}, three[1], three[2]}));

    EXPECT_TRUE(editor.forward(section, ask()));
    answers = {answer::no};
    // At the last record forward asks before adding a record; answering no keeps the section on
    // 3/3.
    EXPECT_FALSE(editor.forward(section, ask()));
    EXPECT_EQ(told, std::vector<std::string>{"新規に校名を追加登録しますか？"});
    EXPECT_EQ(section.label, "3/3");

    answers = {answer::yes};
    EXPECT_TRUE(editor.forward(section, ask()));
    EXPECT_EQ(section.label, "4/新規");
    EXPECT_EQ(section.cells, fields(8));
    section.cells[0] = "東";
    // Going back from the unsaved fourth record writes it, so the count becomes 4.
    editor.back(section, ask()); // stores the new record
    EXPECT_EQ(section.label, "3/4");
    EXPECT_EQ(file(), lines({{"中", "部"}, three[1], three[2], {"東"}}));

    editor.close(section);
    EXPECT_FALSE(section.open);
    // Closing fills every cell with a full-width space and leaves the label as it was.
    EXPECT_EQ(section.cells, fields(8, "　"));
    EXPECT_EQ(section.label, "3/4");
}

TEST_F(listeditortest, recordoneandonehundredrefusepagingwithoutstoring) {
    write(three);
    editor.open(section, ask());
    const std::string before = readbytes(folder.path / "koumei.csv");
    section.cells[0] = "x";
    editor.back(section, ask());
    EXPECT_EQ(section.label, "1/3");
    EXPECT_EQ(readbytes(folder.path / "koumei.csv"), before);
    EXPECT_EQ(section.cells[0], "x");

    // Both counters are set to 100 so forward stands at record 100, where paging is refused
    // without any question being asked.
    editor.list().recno = 100;
    editor.list().reccount = 100;
    EXPECT_FALSE(editor.forward(section, ask()));
    EXPECT_EQ(readbytes(folder.path / "koumei.csv"), before);
    EXPECT_TRUE(told.empty());
}

TEST_F(listeditortest, failurestelltheuserandkeepwhatwasdone) {
    // Never opened: record 0 does not exist.
    editor.save(section, ask());
    EXPECT_EQ(told, std::vector<std::string>{"校名のデータが開かれていません"});

    // No file at Open: the section opens, empty, and nothing is written later.
    told.clear();
    editor.open(section, ask());
    EXPECT_EQ(told, std::vector<std::string>{"koumei.csvがありません"});
    EXPECT_TRUE(section.open);
    EXPECT_EQ(section.label, "0/0");
    editor.save(section, ask());
    EXPECT_FALSE(std::filesystem::exists(folder.path / "koumei.csv"));

    // A character Shift_JIS cannot hold: the section's message and the cause under it.
    write(three);
    editor.open(section, ask());
    told.clear();
    // 𠮷 has no Shift_JIS code. The save reports the section's message with the cause on the next
    // line and leaves the file's three records untouched.
    section.cells[0] = "𠮷";
    editor.save(section, ask());
    EXPECT_EQ(told, std::vector<std::string>{
                        "校名のデータが開かれていません\n「𠮷」はShift_JISで保存できません。"});
    EXPECT_EQ(file(), lines(three));
}

} // namespace
} // namespace masuwaku
