// The main window as a teacher meets it, offscreen, controls found by name: the keys of the
// writing tab, what a screen reader reads and does through Qt's accessibility interfaces, the
// warnings under the body and on the status bar, the messages about files, and the question at
// the end.

#include "app/documentfiles.h"
#include "app/genmain.h"
#include "app/settingspanel.h"
#include "app/windows.h"
#include "app/writingfiles.h"
#include "output/outputcommands.h"
#include "output/printjob.h"

#include "privatecups.h"
#include "shellsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

class teacherwindows : public mainwindowtest {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.loaded);
        w.window->show();
        w.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    }

    void writingtab() { get<QToolButton>("Command10")->click(); }
    writingstate& writing() { return w.window->panel()->state().writing; }
};

// Alt and the letter of each caption puts the keyboard in its box or presses its button; Alt+T
// brings the writing tab with the keyboard in 題名; Ctrl+O and Ctrl+S work from any box of the
// tab; Ctrl+Y redoes as Ctrl+Shift+Z does.
TEST_F(teacherwindows, thewritingtabbykeyboard) {
    get<QToolButton>("Command7")->click(); // another tab first
    QTest::keyClick(w.window.get(), Qt::Key_T, Qt::AltModifier);
    // An access key presses its button the way a click does, after a short animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == get("Text21"); }));
    EXPECT_EQ(w.window->panel()->currentIndex(), 3);

    const std::pair<Qt::Key, const char*> boxes[] = {
        {Qt::Key_N, "Text22"}, {Qt::Key_W, "Text23"}, {Qt::Key_D, "Text21"}};
    for (const auto& [key, box] : boxes) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), get(box)) << box;
    }

    std::vector<QString> dialogs;
    writingfiles& files = w.window->writingfilecommands();
    files.openfile = [&dialogs](QWidget*, const QString& title, const QString&) {
        dialogs.push_back(title);
        return QString();
    };
    files.savefile = files.openfile;
    w.window->documentcommands().openfile = files.openfile;
    w.window->documentcommands().savefile = files.openfile;
    struct keycase {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* title;
    };
    const keycase keys[] = {
        {"Text21", Qt::Key_O, Qt::AltModifier, "本文を開く"},
        {"Text21", Qt::Key_S, Qt::AltModifier, "本文を保存"},
        {"Text22", Qt::Key_R, Qt::AltModifier, "名簿を開く"},
        {"Text23", Qt::Key_O, Qt::ControlModifier, "本文を開く"},
        {"Text22", Qt::Key_S, Qt::ControlModifier, "本文を保存"},
        {"Text23", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, "文書を開く"},
        {"Text21", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "文書を保存"},
    };
    for (const keycase& k : keys) {
        dialogs.clear();
        get(k.from)->setFocus();
        QTest::keyClick(get(k.from), k.key, k.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.empty(); })) << k.title;
        EXPECT_EQ(dialogs, std::vector<QString>{QString::fromUtf8(k.title)}) << k.title;
    }

    for (const char* name : {"Text21", "Text23"}) {
        QWidget* box = get(name);
        box->setFocus();
        QTest::keyClicks(box, "ab");
        const auto text = [box] {
            auto* line = qobject_cast<QLineEdit*>(box);
            return line ? line->text() : qobject_cast<QTextEdit*>(box)->toPlainText();
        };
        for (const QKeyCombination redo :
             {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
              QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_FALSE(text().endsWith(QStringLiteral("ab"))) << name;
            QTest::keyClick(box, redo.key(), redo.keyboardModifiers());
            EXPECT_TRUE(text().endsWith(QStringLiteral("ab"))) << name;
        }
    }
}

// A screen reader's toggle acts on every check box exactly as a click does; the count and the
// warning are read by what they show; each rule colour by its name.
TEST_F(teacherwindows, ascreenreaderreadsanddoeswhatthewindowshows) {
    writing().roster = {"山田　花子", "川口　一"};
    w.window->panel()->refreshchanged();
    get<QRadioButton>("Option12")->click(); // marks on: their two boxes can be ticked
    struct boxcase {
        const char* name;
        std::function<bool()> held; // what the sheet takes from the box
    };
    const panelstate& state = w.window->panel()->state();
    const boxcase boxes[] = {
        {"Check3", [&] { return state.writing.classset; }},
        {"Check4", [&] { return state.writing.numbered; }},
        {"Check1", [&] { return state.titlemark; }},
        {"Check2", [&] { return state.bodymark; }},
    };
    for (const boxcase& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = get<QCheckBox>(b.name);
        ASSERT_TRUE(box->isEnabled());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->actionInterface(), nullptr);
        ASSERT_TRUE(face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        for (const bool on : {!box->isChecked(), box->isChecked()}) {
            face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            EXPECT_EQ(box->isChecked(), on);
            EXPECT_EQ(face->state().checked, on);
            EXPECT_EQ(b.held(), on);
        }
    }
    // Ticked by the teacher, the number box no longer follows the text.
    EXPECT_TRUE(state.writing.numberedbyhand);

    writingtab();
    get<QTextEdit>("Text23")->setPlainText(repeated(QStringLiteral("あ"), 450));
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(get<QLabel>("Label24"));
    EXPECT_EQ(count->text(QAccessible::Name), QStringLiteral("450字　23行　2枚"));
    EXPECT_EQ(count->text(QAccessible::Description), QStringLiteral("字数、行数、枚数"));

    get<QLineEdit>("Text21")->setText(repeated(QStringLiteral("題"), 18));
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(get<QLabel>("Label25"));
    EXPECT_FALSE(warning().isEmpty());
    EXPECT_EQ(said->text(QAccessible::Name), warning());

    const char* colours[] = {"黒", "灰色", "青", "緑", "水色", "赤", "赤紫", "黄"};
    const char* captions[] = {"■B", "■G", "■C", "■G", "■LB", "■R", "■M", "■Y"};
    for (int i = 0; i < 8; ++i) {
        auto* option = w.window->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(16 + i));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(option)->text(QAccessible::Name),
                  QString::fromUtf8(colours[i]));
        EXPECT_EQ(option->text(), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(get<QToolButton>("Command9")->toolTip(),
              QStringLiteral("★印の設定の画面を表示します。"));
}

// 書く向き and ルビ... to a screen reader: each option read by its caption with how the sheet runs,
// greyed where the layout writes only in columns, and chosen by its toggle action as a click
// chooses it, back and forth; ルビ... pressed by its action asks the reading of the words chosen.
TEST_F(teacherwindows, ascreenreaderchoosesthedirectionandasksforareading) {
    const auto face = [&](const char* name) {
        return QAccessible::queryAccessibleInterface(get(name));
    };
    for (const char* name : {"Optionvertical", "Optionhorizontal"}) {
        SCOPED_TRACE(name);
        QAccessibleInterface* option = face(name);
        EXPECT_EQ(option->role(), QAccessible::RadioButton);
        EXPECT_EQ(option->text(QAccessible::Name), get<QRadioButton>(name)->text());
        EXPECT_FALSE(option->text(QAccessible::Description).isEmpty());
        EXPECT_TRUE(option->state().disabled); // B4/A4定型 at the start
    }
    EXPECT_TRUE(face("Optionvertical")->state().checked);

    get<QRadioButton>("Option2")->click();
    const std::pair<const char*, writingdirection> choices[] = {
        {"Optionhorizontal", writingdirection::horizontal},
        {"Optionvertical", writingdirection::vertical},
        {"Optionhorizontal", writingdirection::horizontal},
    };
    for (const auto& [name, direction] : choices) {
        SCOPED_TRACE(name);
        QAccessibleInterface* option = face(name);
        ASSERT_FALSE(option->state().disabled);
        ASSERT_NE(option->actionInterface(), nullptr);
        option->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(option->state().checked);
        EXPECT_EQ(w.window->panel()->readsettings().direction, direction);
    }

    writingtab();
    QAccessibleInterface* ruby = face("Commandruby");
    EXPECT_EQ(ruby->role(), QAccessible::Button);
    EXPECT_TRUE(ruby->text(QAccessible::Name).startsWith(QStringLiteral("ルビ")));
    EXPECT_FALSE(ruby->text(QAccessible::Description).isEmpty());
    QString asked;
    w.window->panel()->setreadingasker([&](QWidget*, const QString& base) {
        asked = base;
        return std::optional<QString>(QStringLiteral("はる"));
    });
    auto* body = get<QTextEdit>("Text23");
    body->setPlainText(QStringLiteral("春が来た。"));
    body->setFocus();
    QTextCursor cursor = body->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    body->setTextCursor(cursor);
    ruby->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A press, as a click with the keyboard, comes after a short animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked, QStringLiteral("春"));
    EXPECT_EQ(body->toPlainText(), QStringLiteral("｜春《はる》が来た。"));
}

// Wrong markup is said with the box the keyboard is in: a screen reader tells a change in the
// description of the focused box, and the descriptions of the heading, the name and the body
// begin with the warning while it stands, and are their own again once it goes.
TEST_F(teacherwindows, amarkupwarningissaidwiththeboxbeingtyped) {
    writingtab();
    auto* body = get<QTextEdit>("Text23");
    auto* name = get<QLineEdit>("Text22");
    const QString tip = body->toolTip();
    const auto said = [](QWidget* box) {
        return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
    };
    body->setFocus();
    QTest::keyClicks(body, "a");
    // One line on one sheet: the count's lines and sheets come before the box's own words.
    const QString count = QStringLiteral("1行　1枚。");
    EXPECT_EQ(said(body), count + tip);
    body->textCursor().insertText(QStringLiteral("漢字《かんじ"));
    const QString open = QStringLiteral("本文 1 行目のルビを閉じる》がありません");
    ASSERT_EQ(warning(), open);
    EXPECT_EQ(said(body), open + QStringLiteral("。") + count + tip);
    EXPECT_EQ(said(get("Text21")), open + QStringLiteral("。") + count + get("Text21")->toolTip());
    EXPECT_EQ(said(name), open + QStringLiteral("。") + count + name->toolTip());
    body->textCursor().insertText(QStringLiteral("》"));
    EXPECT_TRUE(warning().isEmpty());
    EXPECT_EQ(said(body), count + tip);
    EXPECT_EQ(said(name), count + name->toolTip());
}

// The count is said with the box being typed as its lines or sheets change, and not at every
// character: a screen reader reads a changed description of the focused box again.
TEST_F(teacherwindows, thecountissaidwhenitslinesorsheetschange) {
    writingtab();
    auto* body = get<QTextEdit>("Text23");
    body->setFocus();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(body);
    // The body's first line on the 400 sheet: one cell down, then 19 characters.
    body->textCursor().insertText(QString(18, QChar(0x3042)));
    const QString oneline = spoken->text(QAccessible::Description);
    EXPECT_TRUE(oneline.startsWith(QStringLiteral("1行　1枚。"))) << oneline.toStdString();
    body->textCursor().insertText(QStringLiteral("あ"));
    EXPECT_EQ(spoken->text(QAccessible::Description), oneline) << "the 19th character";
    body->textCursor().insertText(QStringLiteral("あ"));
    EXPECT_TRUE(spoken->text(QAccessible::Description).startsWith(QStringLiteral("2行　1枚。")));
    // 20 lines of 20 cells to a sheet: the 400th character's next begins a second sheet.
    body->textCursor().insertText(QString(380, QChar(0x3042)));
    EXPECT_TRUE(spoken->text(QAccessible::Description).startsWith(QStringLiteral("21行　2枚。")))
        << spoken->text(QAccessible::Description).toStdString();
}

// A heading and a name both too long are named together, with their limits and that blanks
// count; the count still says what the body needs. Caused on 基本設定, the warning shows on the
// status bar too, and goes from there when the sheet takes the heading again.
TEST_F(teacherwindows, warningsnameeveryproblemandreachthestatusbar) {
    writingtab();
    get<QLineEdit>("Text21")->setText(repeated(QStringLiteral("題"), 18));
    get<QLineEdit>("Text22")->setText(QStringLiteral("三年二組　") +
                                      repeated(QStringLiteral("名"), 15));
    get<QTextEdit>("Text23")->setPlainText(repeated(QStringLiteral("あ"), 450));
    EXPECT_EQ(warning(), QStringLiteral("題名が長すぎます（最大 17 字）　名前が長すぎます（最大 19 "
                                        "字）　空白も１字に数えます"));
    EXPECT_EQ(get<QLabel>("Label24")->text(), QStringLiteral("450字　23行　2枚"));
    EXPECT_TRUE(w.window->statustext().trimmed().isEmpty()); // seen where it was typed

    get<QLineEdit>("Text21")->setText(repeated(QStringLiteral("題"), 10));
    get<QLineEdit>("Text22")->clear();
    EXPECT_TRUE(warning().isEmpty());
    get<QToolButton>("Command7")->click();
    get<QRadioButton>("Option8")->click(); // 100字（10×10）: a heading of 7 cells at the most
    const QString expected = QStringLiteral("題名が長すぎます（最大 7 字）　空白も１字に数えます");
    EXPECT_EQ(warning(), expected);
    EXPECT_EQ(w.window->statustext(), expected);
    get<QRadioButton>("Option4")->click(); // 400字 again
    EXPECT_TRUE(warning().isEmpty());
    EXPECT_TRUE(w.window->statustext().trimmed().isEmpty());
}

// 「保存しますか？」answered はい saves the body and ends: there is no second question.
TEST_F(teacherwindows, savingonthewayoutendswithoutasecondquestion) {
    QSignalSpy ended(w.window.get(), &genmain::ended);
    QTemporaryDir dir;
    w.window->writingfilecommands().savefile = [&dir](QWidget*, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("作文.txt"));
    };
    writingtab();
    get<QTextEdit>("Text23")->setPlainText(QStringLiteral("春が来た。"));
    w.answers.answer = QMessageBox::Yes;
    w.window->exitcommand();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text, QStringLiteral("本文が保存されていません。保存しますか？"));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("作文.txt"))));
}

// Every file the windows cannot read or write is said in Japanese, with what to do: a Word file,
// a file too large, one that is no text, a folder that is not there; the body stays as it was. A
// print that cannot be written says so too.
TEST_F(teacherwindows, filemessagessaywhattodo) {
    QTemporaryDir dir;
    const auto file = [&dir](const char* name, const QByteArray& bytes) {
        QFile out(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    const QString large = file("large.txt", "a");
    QFile(large).resize(16 * 1024 * 1024 + 1);
    struct opencase {
        const char* name;
        QString path;
        QString says; // the message's last line
    };
    const opencase cases[] = {
        {"a Word file", file("report.docx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8)),
         QStringLiteral("Wordなどの文書のファイルです。Wordで「テキスト」として保存してから開いて"
                        "下さい。")},
        {"an old Word file", file("report.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)),
         QStringLiteral("Wordなどの文書のファイルです。Wordで「テキスト」として保存してから開いて"
                        "下さい。")},
        {"too large", large,
         QStringLiteral("ファイルが大きすぎます（16 MiBまで）。作文や名簿のテキストのファイルを"
                        "選んで下さい。")},
        {"no text", file("picture.bin", QByteArray("\x89PNG\x00\x01", 6)),
         QStringLiteral("先頭から 4 バイトの位置に 0x00 があり、テキストとして読めません。ファイル"
                        "はUTF-8、Shift_JIS、EUC-JP、BOM付きのUTF-16のどれかで保存して下さい。")},
        {"a folder", dir.path(),
         QStringLiteral("普通のファイルではありません。ファイルを選び直して下さい。")},
    };
    writingfiles& files = w.window->writingfilecommands();
    writingtab();
    get<QTextEdit>("Text23")->setPlainText(QStringLiteral("春"));
    writing().bodychanged = false;
    for (const opencase& c : cases) {
        SCOPED_TRACE(c.name);
        w.answers.asked.clear();
        files.openfile = [&c](QWidget*, const QString&, const QString&) { return c.path; };
        EXPECT_FALSE(files.open());
        ASSERT_EQ(w.answers.asked.size(), 1u);
        const QStringList lines = w.answers.asked[0].text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.front(), QStringLiteral("本文のファイルを読めませんでした。"));
        EXPECT_EQ(lines.back(), c.says);
        EXPECT_EQ(get<QTextEdit>("Text23")->toPlainText(), QStringLiteral("春"));
    }

    // Saving and exporting into a folder that is not there.
    const QString nowhere = dir.filePath(QStringLiteral("nofolder/作文.txt"));
    w.answers.asked.clear();
    files.savefile = [&nowhere](QWidget*, const QString&, const QString&) { return nowhere; };
    EXPECT_FALSE(files.save());
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_TRUE(w.answers.asked[0].text.endsWith(
        QStringLiteral("\nフォルダがありません。別の名前か別のフォルダに保存して下さい。")))
        << w.answers.asked[0].text.toStdString();

    w.answers.asked.clear();
    w.window->output().savefile = [&dir](QWidget*, const QString&) {
        return dir.filePath(QStringLiteral("nofolder/sheet.pdf"));
    };
    EXPECT_FALSE(w.window->output().exportsheet());
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_TRUE(w.answers.asked[0].text.endsWith(
        QStringLiteral("\nフォルダがありません。別の名前か別のフォルダに書き出して下さい。")))
        << w.answers.asked[0].text.toStdString();

    // The print command of the main window says why its job stopped, under its own title.
    w.answers.asked.clear();
    const QString unwritten = dir.filePath(QStringLiteral("nofolder/printed.pdf"));
    w.window->output().dialog = [](QPrinter&, QWidget*) { return true; };
    w.window->output().printer().setOutputFormat(QPrinter::PdfFormat);
    w.window->output().printer().setOutputFileName(unwritten);
    w.window->printcommand();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].title, QStringLiteral("印刷"));
    EXPECT_EQ(w.answers.asked[0].text,
              QStringLiteral("印刷できませんでした。\n「%1」に印刷を始められませんでした。")
                  .arg(unwritten));
}

// Every choice of the writing tab has its Alt key: the five boxes of 書き方の決まり by their
// number, the ticks and the first number by a letter no other control of the window takes.
TEST_F(teacherwindows, everychoicehasitsaltkey) {
    writingtab();
    const std::pair<Qt::Key, const char*> boxes[] = {
        {Qt::Key_1, "Comboheading"}, {Qt::Key_2, "Combobang"},   {Qt::Key_3, "Combotitleline"},
        {Qt::Key_4, "Combolinetop"}, {Qt::Key_5, "Combodigits"},
    };
    for (const auto& [key, name] : boxes) {
        get("Text21")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), get(name)) << name;
    }
    auto* numbered = get<QCheckBox>("Check4");
    const bool was = numbered->isChecked();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return numbered->isChecked() != was; }));
    if (!numbered->isChecked()) {
        numbered->click();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), get("UpDown1"));
    // 名簿の全員分を印刷する waits for a roster; its key is its own all the same.
    EXPECT_EQ(QKeySequence::mnemonic(get<QCheckBox>("Check3")->text()),
              QKeySequence(Qt::ALT | Qt::Key_Z));

    // No two controls of the window answer the same Alt key.
    std::map<QString, QString> taken;
    const auto take = [&taken](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) {
            return;
        }
        const QString shown = key.toString();
        EXPECT_EQ(taken.count(shown), 0U)
            << text.toStdString() << " and " << taken[shown].toStdString();
        taken[shown] = text;
    };
    // Only what is shown: a hidden tab's keys wait for their tab.
    for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            take(button->text());
        }
    }
    for (QLabel* label : w.window->findChildren<QLabel*>()) {
        if (label->isVisible() && label->buddy() != nullptr) {
            take(label->text());
        }
    }
    for (QAction* menu : w.window->menuBar()->actions()) {
        take(menu->text());
    }
}

// Qt's own dialogs speak Japanese too: the print dialog's page-range message, the file dialog.
TEST(qtdialogs, speakjapanese) {
    for (const auto& [context, source] :
         {std::pair{"QPrintDialog", "The 'From' value cannot be greater than the 'To' value."},
          std::pair{"QFileDialog", "&Open"}}) {
        const QString said = QCoreApplication::translate(context, source);
        EXPECT_NE(said, QString::fromLatin1(source)) << context;
        EXPECT_FALSE(said.isEmpty()) << context;
    }
}

// What Qt's Japanese catalogues leave in English the program says itself: the duplex box, the
// printer's advanced options, the page list's message, the file dialog's kind of a folder.
TEST(qtdialogs, leavenoenglishbehind) {
    const std::pair<const char*, const char*> texts[] = {
        {"QPrintSettingsOutput", "Double Sided Printing"},
        {"QPrintSettingsOutput", "Long side binding"},
        {"QPrintSettingsOutput", "Short side binding"},
        {"QPrintPropertiesWidget", "Advanced"},
        {"QPrintDialog", "Invalid Pages Definition"},
        {"QAbstractFileIconProvider", "Folder"},
    };
    for (const auto& [context, source] : texts) {
        const QString said = QCoreApplication::translate(context, source);
        EXPECT_FALSE(said.isEmpty()) << source;
        EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << source;
    }
    // Only the dialogs' texts: the same word elsewhere is left alone.
    EXPECT_EQ(QCoreApplication::translate("QShortcut", "Folder"), QStringLiteral("Folder"));
}

// The print dialog offers no list of pages (the scheduler would be asked for pages of a job it
// never sees, and refuse every list), and every caption in it is Japanese.
TEST(qtdialogs, theprintdialogoffersonlywhatprints) {
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    QPrintDialog dialog(&printer);
    setupprintdialog(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The options shown, as a teacher opens them with オプション >>.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text().endsWith(QStringLiteral(">>"))) {
            button->click();
        }
    }
    for (const char* name : {"pagesRadioButton", "pagesLineEdit"}) {
        auto* box = dialog.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isHidden()) << name;
        EXPECT_FALSE(box->isVisible()) << name;
    }
    // A word of Latin letters on a caption the teacher sees, but a paper's or a format's name.
    const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    const QStringList names{QStringLiteral("PDF"), QStringLiteral("CUPS")};
    const auto inenglish = [&](const QString& text) {
        QString rest = text;
        for (const QString& name : names) {
            rest.remove(name);
        }
        return rest.contains(english);
    };
    for (QWidget* shown : dialog.findChildren<QWidget*>()) {
        if (!shown->isVisible()) {
            continue;
        }
        QString text;
        if (auto* label = qobject_cast<QLabel*>(shown)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(shown)) {
            text = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(shown)) {
            text = group->title();
        }
        EXPECT_FALSE(inenglish(text)) << text.toStdString();
    }
    dialog.reject();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // No printers: the window asks the scheduler for them, and must not reach the machine's.
    noscheduler none;
    none.useinprocess();
    QApplication app(argc, argv);
    setupapplication(app);
    return RUN_ALL_TESTS();
}
