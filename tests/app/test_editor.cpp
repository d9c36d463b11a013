// The centre-column editor on the real settings panel: both sections walked through Open, Save,
// Back, Forward and Close in a temporary folder, the question answered through the seam.

#include "listsupport.h"
#include "sjis.h"

#include "app/centreeditor.h"
#include "app/settingspanel.h"
#include "texts/textlist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <deque>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace masuwaku {
namespace {

using testing::readbytes;
using testing::sjis;
using testing::tempfolder;
using testing::utf8;
using testing::writebytes;
using fields = std::vector<std::string>;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// What the two sections differ in.
struct section {
    const char* name;
    const char* file;
    int fields;
    int firstbox;
    const char* open;
    const char* save;
    const char* close;
    const char* back;
    const char* forward;
    const char* label;
    const char* frame;
    const char* missing;
    const char* notopen;
    const char* question;
};

const section sections[] = {
    {"lower", "koumei.csv", 8, 1, "Command5", "Command3", "Command6", "rew", "ff", "lblrec",
     "Frame3", "koumei.csvがありません", "校名のデータが開かれていません",
     "新規に校名を追加登録しますか？"},
    {"middle", "daimei.csv", 10, 11, "Command11", "Command12", "Command13", "rew1", "ff1",
     "Lblrec1", "Frame4", "daimei.csvがありません", "題名のデータが開かれていません",
     "新規に題名を追加登録しますか？"},
};

void PrintTo(const section& s, std::ostream* out) {
    *out << s.name;
}

// A record as its file holds it: the fields given, the rest empty.
std::string line(const fields& given, int count) {
    std::string out;
    for (int f = 0; f < count; ++f) {
        out += f == 0 ? "\"" : ",\"";
        out += f < static_cast<int>(given.size()) ? given[static_cast<std::size_t>(f)] : "";
        out += '"';
    }
    return out + "\r\n";
}

// Three records of different lengths.
const std::vector<fields> three = {{"中", "央"}, {"北", "小", "学", "校"}, {"南"}};

class editor : public ::testing::TestWithParam<section> {
protected:
    editor()
        : centre(sheet, koumeilistin(folder.path), daimeilistin(folder.path),
                 [this](const messagerequest& r) { return answer(r); }) {
        sheet.applystartstate();
        sheet.setCurrentIndex(1);
        sheet.show();
    }

    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }

    const section& s() const { return GetParam(); }
    std::filesystem::path file() const { return folder.path / s().file; }

    void writelines(const std::vector<fields>& records) {
        std::string text;
        for (const fields& r : records) {
            text += line(r, s().fields);
        }
        writebytes(file(), sjis(text));
    }
    std::string filetext() const {
        return std::filesystem::exists(file()) ? utf8(readbytes(file())) : "(no file)";
    }
    std::string expected(const std::vector<fields>& records) const {
        std::string text;
        for (const fields& r : records) {
            text += line(r, s().fields);
        }
        return text;
    }

    template <typename control = QWidget> control* get(const QString& name) {
        auto* found = sheet.findChild<control*>(name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + name.toStdString());
        }
        return found;
    }
    QLineEdit* box(int f) {
        return get<QLineEdit>(QStringLiteral("Text%1moji").arg(s().firstbox + f - 1));
    }
    QString label() { return get<QLabel>(QString::fromLatin1(s().label))->text(); }

    // A click as a person makes it: nothing happens on a disabled button.
    void click(const char* name) { get<QPushButton>(QString::fromLatin1(name))->click(); }
    void open() { click(s().open); }
    void save() { click(s().save); }
    void close() { click(s().close); }
    void back() { click(s().back); }
    void forward() { click(s().forward); }

    void type(int f, const QString& text) {
        QLineEdit* b = box(f);
        b->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(b, &press);
    }

    // The boxes top to bottom, as the person sees them.
    fields boxes() {
        fields out;
        for (int f = 1; f <= s().fields; ++f) {
            out.push_back(box(f)->text().toStdString());
        }
        return out;
    }
    fields shown(const fields& given) const {
        fields out = given;
        out.resize(static_cast<std::size_t>(s().fields));
        return out;
    }

    // The section's cells of the sheet readsettings would print now.
    fields printed() const {
        const sheetsettings now = sheet.readsettings();
        return s().fields == 8 ? fields(now.lowertext.begin(), now.lowertext.end())
                               : fields(now.middletext.begin(), now.middletext.end());
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    // The answers the next message boxes get, in order; a box with none planned answers Ok.
    QMessageBox::StandardButton answer(const messagerequest& request) {
        asked.push_back(request.text.toStdString());
        buttons.push_back(request.buttons);
        if (planned.empty()) {
            return QMessageBox::Ok;
        }
        const QMessageBox::StandardButton next = planned.front();
        planned.pop_front();
        return next;
    }

    // Opens a list of three records and pages to the last.
    void atthird() {
        asked.clear();
        writelines(three);
        open();
        forward();
        forward();
        ASSERT_EQ(label(), QStringLiteral("3/3"));
        ASSERT_TRUE(asked.empty());
    }

    tempfolder folder;
    settingspanel sheet;
    centreeditor centre;
    std::vector<std::string> asked;
    std::vector<QMessageBox::StandardButtons> buttons;
    std::deque<QMessageBox::StandardButton> planned;
};

TEST_P(editor, PagesThroughAListAndAddsAfterTheLast) {
    writelines(three);
    open();
    EXPECT_EQ(label(), QStringLiteral("1/3"));
    EXPECT_EQ(boxes(), shown(three[0]));
    for (int f = 1; f <= s().fields; ++f) {
        EXPECT_TRUE(box(f)->isEnabled());
    }

    // Forward stores the boxes as they stand into record 1 first.
    type(2, QStringLiteral("部"));
    box(5)->setFocus();
    forward();
    EXPECT_EQ(label(), QStringLiteral("2/3"));
    EXPECT_EQ(boxes(), shown(three[1]));
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(filetext(), expected({{"中", "部"}, three[1], three[2]}));

    forward();
    EXPECT_EQ(label(), QStringLiteral("3/3"));
    EXPECT_TRUE(asked.empty());

    // On the last record: the question, Yes and No.
    box(3)->setFocus();
    planned = {QMessageBox::No};
    forward();
    EXPECT_EQ(asked, std::vector<std::string>{s().question});
    EXPECT_EQ(buttons.back(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(label(), QStringLiteral("3/3"));
    EXPECT_EQ(boxes(), shown(three[2]));
    EXPECT_EQ(focused(), box(3));

    planned = {QMessageBox::Yes};
    forward();
    EXPECT_EQ(label(), QStringLiteral("4/新規"));
    EXPECT_EQ(boxes(), fields(static_cast<std::size_t>(s().fields)));
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(filetext(), expected({{"中", "部"}, three[1], three[2]}));

    // The new record comes into the file with the next Forward, which asks again.
    type(1, QStringLiteral("西"));
    planned = {QMessageBox::No};
    forward();
    EXPECT_EQ(label(), QStringLiteral("4/4"));
    EXPECT_EQ(asked.size(), 3U);
    EXPECT_EQ(filetext(), expected({{"中", "部"}, three[1], three[2], {"西"}}));

    back();
    EXPECT_EQ(label(), QStringLiteral("3/4"));
    EXPECT_EQ(boxes(), shown(three[2]));
    EXPECT_EQ(asked.size(), 3U);

    // Save says nothing when it works.
    type(2, QStringLiteral("東"));
    save();
    EXPECT_EQ(filetext(), expected({{"中", "部"}, three[1], {"南", "東"}, {"西"}}));
    EXPECT_EQ(label(), QStringLiteral("3/4"));
    EXPECT_EQ(asked.size(), 3U);
    for (const QMessageBox::StandardButtons b : buttons) {
        EXPECT_EQ(b, QMessageBox::Yes | QMessageBox::No);
    }
}

TEST_P(editor, NewRecordIsCountedByBackOrSaveAndDroppedByClose) {
    // Back stores the new record even with every box empty.
    atthird();
    planned = {QMessageBox::Yes};
    forward();
    back();
    EXPECT_EQ(label(), QStringLiteral("3/4"));
    EXPECT_EQ(filetext(), expected({three[0], three[1], three[2], {}}));

    // Save counts it too and keeps it shown.
    atthird();
    planned = {QMessageBox::Yes};
    forward();
    type(1, QStringLiteral("森"));
    save();
    EXPECT_EQ(label(), QStringLiteral("4/4"));
    EXPECT_EQ(filetext(), expected({three[0], three[1], three[2], {"森"}}));

    // Close drops a new record that was never stored; Open reads the file again.
    atthird();
    planned = {QMessageBox::Yes};
    forward();
    type(1, QStringLiteral("林"));
    close();
    EXPECT_EQ(filetext(), expected(three));
    open();
    EXPECT_EQ(label(), QStringLiteral("1/3"));
    EXPECT_EQ(boxes(), shown(three[0]));
}

TEST_P(editor, BackOnTheFirstRecordDoesNothing) {
    // A file as a person may write it: rewritten, it would come out different.
    writebytes(file(), sjis("中,央\n"));
    open();
    ASSERT_EQ(label(), QStringLiteral("1/1"));
    type(3, QStringLiteral("東"));
    back();
    EXPECT_EQ(readbytes(file()), sjis("中,央\n"));
    EXPECT_EQ(label(), QStringLiteral("1/1"));
    EXPECT_EQ(box(3)->text(), QStringLiteral("東"));
    EXPECT_TRUE(asked.empty());
}

TEST_P(editor, EmptyFileOpensOnRecordOneOfNone) {
    writebytes(file(), "");
    open();
    EXPECT_EQ(label(), QStringLiteral("1/0"));
    EXPECT_EQ(boxes(), fields(static_cast<std::size_t>(s().fields)));
    planned = {QMessageBox::No};
    forward();
    EXPECT_EQ(label(), QStringLiteral("1/1"));
    EXPECT_EQ(filetext(), expected({{}}));
    EXPECT_EQ(asked, std::vector<std::string>{s().question});
}

TEST_P(editor, MissingFileLeavesTheSectionOpenAndWritesNothing) {
    open();
    EXPECT_EQ(asked, std::vector<std::string>{s().missing});
    EXPECT_EQ(buttons.back(), QMessageBox::Ok);
    EXPECT_EQ(label(), QStringLiteral("0/0"));
    for (const char* name : {s().save, s().back, s().forward, s().label, s().frame}) {
        EXPECT_TRUE(get(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_TRUE(box(1)->isEnabled());
    EXPECT_EQ(box(1)->text(), QStringLiteral("　"));

    // Nothing is open to store into: every command says so and no file appears.
    asked.clear();
    save();
    back();
    forward();
    EXPECT_EQ(asked, std::vector<std::string>(3, s().notopen));
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(label(), QStringLiteral("0/0"));
}

// After a list was open, its file went away and Open found none: the record number left from
// before is no record of this (empty) list, so nothing may be stored or saved.
TEST_P(editor, FileGoneAtReopenStoresNothing) {
    atthird();
    std::filesystem::remove(file());
    open();
    EXPECT_EQ(asked, std::vector<std::string>{s().missing});
    EXPECT_EQ(label(), QStringLiteral("3/0"));
    asked.clear();
    type(1, QStringLiteral("東"));
    save();
    back();
    forward();
    EXPECT_EQ(asked, std::vector<std::string>(3, s().notopen));
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(label(), QStringLiteral("3/0"));

    // The file back in place, Open starts over.
    writelines(three);
    open();
    EXPECT_EQ(label(), QStringLiteral("1/3"));
}

TEST_P(editor, HundredRecordsIsTheLimit) {
    std::vector<fields> hundred;
    for (int i = 1; i <= 100; ++i) {
        hundred.push_back({"第", std::to_string(i)});
    }
    writelines(hundred);
    open();
    EXPECT_EQ(label(), QStringLiteral("1/100"));
    for (int i = 2; i <= 100; ++i) {
        forward();
    }
    EXPECT_EQ(label(), QStringLiteral("100/100"));
    EXPECT_EQ(boxes(), shown({"第", "100"}));

    // Forward on record 100 neither stores, nor saves, nor asks.
    const std::string before = readbytes(file());
    const auto written = std::filesystem::last_write_time(file());
    type(1, QStringLiteral("末"));
    forward();
    EXPECT_EQ(readbytes(file()), before);
    EXPECT_EQ(std::filesystem::last_write_time(file()), written);
    EXPECT_EQ(label(), QStringLiteral("100/100"));
    EXPECT_TRUE(asked.empty());

    back();
    EXPECT_EQ(label(), QStringLiteral("99/100"));
    hundred.back() = {"末", "100"};
    EXPECT_EQ(filetext(), expected(hundred));

    // The hundredth record added from the 99th: Forward there does nothing, Save counts it.
    hundred.pop_back();
    writelines(hundred);
    open();
    for (int i = 2; i <= 99; ++i) {
        forward();
    }
    planned = {QMessageBox::Yes};
    forward();
    EXPECT_EQ(label(), QStringLiteral("100/新規"));
    type(1, QStringLiteral("百"));
    forward();
    EXPECT_EQ(label(), QStringLiteral("100/新規"));
    EXPECT_EQ(asked.size(), 1U);
    save();
    EXPECT_EQ(label(), QStringLiteral("100/100"));
    hundred.push_back({"百"});
    EXPECT_EQ(filetext(), expected(hundred));
}

TEST_P(editor, CloseBlanksTheBoxesAndKeepsTheLabel) {
    atthird();
    type(1, QStringLiteral("東"));
    close();
    EXPECT_EQ(boxes(), fields(static_cast<std::size_t>(s().fields), "　"));
    for (const char* name : {s().save, s().back, s().forward, s().label, s().frame}) {
        EXPECT_FALSE(get(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_FALSE(box(1)->isEnabled());
    for (const char* name : {s().open, s().close}) {
        EXPECT_TRUE(get(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_EQ(label(), QStringLiteral("3/3"));
    EXPECT_EQ(filetext(), expected(three)); // the typing is lost

    // A sheet printed now has blank cells in that section.
    EXPECT_EQ(printed(), fields(static_cast<std::size_t>(s().fields), "　"));
}

TEST_P(editor, BoxesAreWhatASheetPrintsSavedOrNot) {
    writelines(three);
    open();
    forward();
    type(1, QStringLiteral("東"));
    fields expect = shown(three[1]);
    expect[0] = "東";
    EXPECT_EQ(printed(), expect);
    EXPECT_EQ(filetext(), expected(three));
}

// Even one far longer than a line edit's own limit of 32,767 characters: shown, printed and
// saved back whole while nobody types into its box.
TEST_P(editor, LongFieldIsShownAndWrittenBackWhole) {
    const std::string huge(40000, 'x');
    writelines({{"小学校", huge, "中学校"}, {"北"}});
    open();
    EXPECT_EQ(box(1)->text(), QStringLiteral("小学校"));
    EXPECT_EQ(box(1)->cursorPosition(), 0); // its beginning in sight
    EXPECT_EQ(box(2)->text().size(), 40000);
    EXPECT_EQ(printed().at(1), huge);
    EXPECT_EQ(box(3)->text(), QStringLiteral("中学校"));
    forward();
    back();
    EXPECT_EQ(box(1)->text(), QStringLiteral("小学校"));
    EXPECT_EQ(filetext(), expected({{"小学校", huge, "中学校"}, {"北"}}));
}

TEST_P(editor, OpenTellsWhatWasLeftUnread) {
    std::vector<fields> many;
    for (int i = 1; i <= 101; ++i) {
        many.push_back({std::to_string(i)});
    }
    writelines(many);
    open();
    EXPECT_EQ(label(), QStringLiteral("1/100"));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_NE(asked[0].find(std::string(s().file) + "には100件を超える"), std::string::npos);
    EXPECT_EQ(buttons[0], QMessageBox::Ok);

    asked.clear();
    writelines(three);
    open();
    EXPECT_TRUE(asked.empty());
}

// Another program changed the list while it was shown: Forward saves nothing over it and says
// so under the section's message; the list opened again saves as usual.
TEST_P(editor, AListChangedOutsideIsNotOverwritten) {
    writelines(three);
    open();
    writelines({three[0], three[1], three[2], {"外"}});
    type(1, QStringLiteral("内"));
    forward();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], std::string(s().notopen) +
                            "\nファイルがほかのプログラムで変更されました。開き直して下さい。");
    EXPECT_EQ(label(), QStringLiteral("1/3"));
    EXPECT_EQ(filetext(), expected({three[0], three[1], three[2], {"外"}}));
    open();
    EXPECT_EQ(label(), QStringLiteral("1/4"));
    type(1, QStringLiteral("内"));
    forward();
    EXPECT_EQ(label(), QStringLiteral("2/4"));
}

// A character the file cannot hold: the section's message with the cause under it, and the file
// as it was. What was done before the save failed stays done.
TEST_P(editor, FailedSaveKeepsTheFile) {
    atthird();
    planned = {QMessageBox::Yes};
    forward();
    type(1, QStringLiteral("𠮷"));
    save();
    const std::string failed = std::string(s().notopen) + "\n「𠮷」はShift_JISで保存できません。";
    EXPECT_EQ(asked.back(), failed);
    EXPECT_EQ(label(), QStringLiteral("4/4"));
    EXPECT_EQ(filetext(), expected(three));

    // Forward stops at the failure: no question, no paging.
    asked.clear();
    forward();
    EXPECT_EQ(asked, std::vector<std::string>{failed});
    EXPECT_EQ(label(), QStringLiteral("4/4"));
    back();
    EXPECT_EQ(label(), QStringLiteral("4/4"));

    type(1, QStringLiteral("吉"));
    back();
    EXPECT_EQ(label(), QStringLiteral("3/4"));
    EXPECT_EQ(filetext(), expected({three[0], three[1], three[2], {"吉"}}));
}

TEST_P(editor, OpenAgainReadsTheFileAgain) {
    writelines(three);
    open();
    forward();
    writelines({{"新"}, {"旧"}});
    open();
    EXPECT_EQ(label(), QStringLiteral("1/2"));
    EXPECT_EQ(boxes(), shown({"新"}));
}

TEST_P(editor, LayoutChoiceClosesTheSection) {
    writelines(three);
    open();
    forward();
    get<QRadioButton>(QStringLiteral("Option1"))->click(); // B5縦
    EXPECT_EQ(boxes(), fields(static_cast<std::size_t>(s().fields), "　"));
    for (const char* name :
         {s().save, s().back, s().forward, s().label, s().frame, s().open, s().close}) {
        EXPECT_FALSE(get(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_EQ(label(), QStringLiteral("2/3"));

    get<QRadioButton>(QStringLiteral("Option6"))->click(); // B4/A4定型
    for (const char* name : {s().open, s().close}) {
        EXPECT_TRUE(get(QString::fromLatin1(name))->isEnabled()) << name;
    }
    for (const char* name : {s().save, s().back, s().forward, s().frame}) {
        EXPECT_FALSE(get(QString::fromLatin1(name))->isEnabled()) << name;
    }
    open();
    EXPECT_EQ(label(), QStringLiteral("1/3"));
    EXPECT_EQ(boxes(), shown(three[0]));
    EXPECT_EQ(filetext(), expected(three));
}

INSTANTIATE_TEST_SUITE_P(bothsections, editor, ::testing::ValuesIn(sections),
                         [](const ::testing::TestParamInfo<section>& info) {
                             return std::string(info.param.name);
                         });

// The procedures of the two sections reach their own list and boxes only.
TEST(editorprocedures, EachSectionKeepsToItsOwnListAndBoxes) {
    tempfolder folder;
    settingspanel sheet;
    sheet.applystartstate();
    std::vector<std::string> asked;
    centreeditor centre(sheet, koumeilistin(folder.path), daimeilistin(folder.path),
                        [&](const messagerequest& r) {
                            asked.push_back(r.text.toStdString());
                            return QMessageBox::Ok;
                        });
    textlist& koumei = centre.lowerlist().list();
    textlist& daimei = centre.middlelist().list();

    // Record 0 does not exist: storing into a list never opened fails.
    EXPECT_FALSE(centre.setdata());
    EXPECT_FALSE(centre.setdata1());

    koumei.recno = 2;
    koumei.reccount = 2;
    koumei.record(2) = {"一", "二", "三", "四", "五", "六", "七", "八"};
    centre.getdata();
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("Text8moji"))->text(), qs("八"));
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("Text11moji"))->text(), qs("　"));
    centre.newdata();
    EXPECT_TRUE(sheet.findChild<QLineEdit*>(QStringLiteral("Text1moji"))->text().isEmpty());
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("Text20moji"))->text(), qs("　"));
    sheet.findChild<QLineEdit*>(QStringLiteral("Text1moji"))->setText(qs("甲"));
    EXPECT_TRUE(centre.setdata());
    EXPECT_EQ(koumei.record(2)[0], "甲");
    EXPECT_EQ(koumei.record(2)[7], "");

    daimei.recno = 1;
    daimei.reccount = 0;
    daimei.record(1).assign(10, "x");
    centre.getdata1();
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("Text20moji"))->text(), qs("x"));
    centre.newdata1();
    EXPECT_TRUE(centre.setdata1());
    EXPECT_EQ(daimei.record(1), fields(10));
    EXPECT_EQ(koumei.record(2)[0], "甲");
    EXPECT_TRUE(asked.empty());
}

} // namespace
} // namespace masuwaku
