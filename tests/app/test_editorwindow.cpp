// The centre-column editor inside the main window: it works on the lists of the folder the
// window was given, and its message boxes go through the window's seam.

#include "shellsupport.h"

#include "app/settingspanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace masuwaku;
using masuwaku::testing::recordingasker;

namespace {

// Fixture with a window over its own empty temporary folder of lists. Members are built in
// declaration order, so both folders exist before the lock and the window take their paths, and
// are destroyed in reverse, the window first.
struct windowwithlists {
    QTemporaryDir lockfolder;
    QTemporaryDir lists;
    // Built from lockfolder's path, so lockfolder must stay declared above it.
    singlecopy lock{lockfolder.path()};
    recordingasker answers;
    std::unique_ptr<genmain> window;

    windowwithlists() {
        // Keeps closing a window from quitting the application the tests run in.
        QApplication::setQuitOnLastWindowClosed(false);
        window = std::make_unique<genmain>(std::filesystem::path(lists.path().toStdString()));
        // The asker is set before Form_Load, so a message raised during the load is recorded too.
        window->setasker(answers.fn());
        // A constructor cannot assert, so the result of Form_Load is kept for each test to check.
        loaded = window->Form_Load(lock);
    }

    std::filesystem::path file(const char* name) const {
        return std::filesystem::path(lists.path().toStdString()) / name;
    }
    // findChild gives null for an unknown name and these helpers dereference it, so every name
    // passed must exist in the window.
    void click(const char* name) const {
        window->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    QString text(const char* name) const {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    QString label(const char* name) const {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    bool loaded = false;
};

std::string readall(const std::filesystem::path& path) {
    // Binary mode, so CRLF endings and every byte compare exactly with what was written.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(editorwindow, sectionsworkontheirfolderthroughthewindowsseam) {
    windowwithlists w;
    ASSERT_TRUE(w.loaded);
    EXPECT_EQ(w.label("lblrec"), QStringLiteral("0/100"));
    EXPECT_EQ(w.label("Lblrec1"), QStringLiteral("0/100"));

    // No koumei.csv in the folder: the window's seam carries the message.
    w.click("Command5");
    // Exactly one request, with only an Ok button, and the counter drops to 0/0.
    ASSERT_EQ(w.answers.asked.size(), 1U);
    EXPECT_EQ(w.answers.asked[0].text, QStringLiteral("koumei.csvがありません"));
    EXPECT_EQ(w.answers.asked[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(w.label("lblrec"), QStringLiteral("0/0"));

    // "作","文" and "日","記" in Shift_JIS.
    const std::string two = "\"\x8d\xec\",\"\x95\xb6\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                            "\"\x93\xfa\",\"\x8b\x4c\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    // Written in binary so the bytes reach the file unchanged: two records of ten quoted fields,
    // CRLF after each.
    std::ofstream(w.file("daimei.csv"), std::ios::binary) << two;
    w.click("Command11");
    EXPECT_EQ(w.label("Lblrec1"), QStringLiteral("1/2"));
    EXPECT_EQ(w.text("Text11moji"), QStringLiteral("作"));
    EXPECT_EQ(w.text("Text12moji"), QStringLiteral("文"));

    // Moving to the second record must leave the file byte for byte as it was written.
    w.click("ff1");
    EXPECT_EQ(w.label("Lblrec1"), QStringLiteral("2/2"));
    EXPECT_EQ(w.text("Text11moji"), QStringLiteral("日"));
    EXPECT_EQ(readall(w.file("daimei.csv")), two);

    // The question too, answered Yes through the seam.
    w.answers.answer = QMessageBox::Yes;
    // Going past the last record asks whether to add one. Yes puts the counter on position 3 with
    // 新規 in place of a total.
    w.click("ff1");
    ASSERT_EQ(w.answers.asked.size(), 2U);
    EXPECT_EQ(w.answers.asked[1].text, QStringLiteral("新規に題名を追加登録しますか？"));
    EXPECT_EQ(w.answers.asked[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(w.label("Lblrec1"), QStringLiteral("3/新規"));

    // What the boxes hold is what the window prints.
    const sheetsettings printed = w.window->panel()->readsettings();
    EXPECT_EQ(printed.middletext[0], "");
    EXPECT_EQ(printed.lowertext[0], "　");
}
