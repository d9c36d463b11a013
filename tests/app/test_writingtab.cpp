// The writing tab through the main window, offscreen, controls found by name: the count while
// typing and after a change of layout, a heading too long, the preview of several sheets against
// the export, a class set printed as one job through a CUPS scheduler of the test's own, and the
// question about an unsaved body.

#include "app/documentfiles.h"
#include "app/genmain.h"
#include "app/settingspanel.h"
#include "app/writingfiles.h"
#include "output/fonts.h"
#include "output/previewwindow.h"
#include "output/sheetexport.h"
#include "panel/writingstate.h"

#include "pdfsummary.h"
#include "privatecups.h"
#include "shellsupport.h"
#include "sjis.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

using namespace masuwaku;
using namespace masuwaku::testing;

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

class writingtab : public mainwindowtest {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.loaded);
        w.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
        w.window->findChild<QToolButton*>(QStringLiteral("Command10"))->click();
    }

    // Key by key, as a person types (QTest::keyClicks only knows ASCII keys).
    void type(QWidget* box, const QString& text) {
        box->setFocus();
        for (const QChar c : text) {
            const QString key = c == u'\n' ? QString() : QString(c);
            const Qt::Key code = c == u'\n' ? Qt::Key_Return : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
            QApplication::sendEvent(box, &press);
        }
    }

    QString count() { return get<QLabel>("Label24")->text(); }
    // The text of the message box that doing opens, closed at once; empty if none opened.
    QString answered(const std::function<void()>& doing) {
        auto told = std::make_shared<QString>();
        whenmodal([told](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                *told = box->text();
            }
            modal->close();
        });
        doing();
        QApplication::processEvents(); // no box opened: the answer goes now, not into a later one
        if (!told->isEmpty()) {
            // The window has the keyboard back, as the desktop gives it after a message.
            w.window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
        }
        return *told;
    }
    void choose(const char* option) { get<QRadioButton>(option)->click(); }
    QTextEdit* body() { return get<QTextEdit>("Text23"); }

    // Answers the next modal window by running todo on it.
    void whenmodal(std::function<void(QWidget*)> todo) {
        QTimer::singleShot(0, [todo = std::move(todo)] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                todo(modal);
            }
        });
    }
};

// Every key typed counts again; the number box ticks itself once there is text.
TEST_F(writingtab, typingupdatesthecount) {
    EXPECT_EQ(count(), QStringLiteral("0字　0行　1枚"));
    EXPECT_FALSE(get<QCheckBox>("Check4")->isChecked());
    type(get("Text21"), QStringLiteral("春"));
    EXPECT_EQ(count(), QStringLiteral("1字　1行　1枚"));
    EXPECT_TRUE(get<QCheckBox>("Check4")->isChecked());
    type(get("Text22"), QStringLiteral("田中 一"));
    type(body(), QStringLiteral("花がさいた。\n「はい。」"));
    EXPECT_EQ(count(), QStringLiteral("14字　4行　1枚"));
    EXPECT_EQ(w.window->panel()->state().writing.body, "花がさいた。\n「はい。」");
}

// An emoji takes one cell and is said nowhere; one no installed face has (U+1FAFF stands for an
// emoji newer than the face) is named under the count, and goes with it.
TEST_F(writingtab, anemojinofacehasisnamedunderthecount) {
    body()->setPlainText(QStringLiteral("きょうは👍🏽🇯🇵👨\u200D👩\u200D👧"));
    EXPECT_EQ(count(), QStringLiteral("7字　1行　1枚"));
    EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
    body()->setPlainText(QStringLiteral("きょうは\U0001FAFFと😀"));
    EXPECT_EQ(warning(), QStringLiteral("「\U0001FAFF」を表せる書体がないため〓で印刷します"));
    body()->setPlainText(QStringLiteral("きょうは😀"));
    EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
}

// Another paper or format counts the same text again at once, and the text stays.
TEST_F(writingtab, alayoutchangekeepsthetextandcountsagain) {
    const QString text = repeated(QStringLiteral("あ"), 450);
    body()->setPlainText(text);
    EXPECT_EQ(count(), QStringLiteral("450字　23行　2枚"));
    choose("Option8"); // 100字（10×10）: ten lines of ten cells a sheet
    EXPECT_EQ(count(), QStringLiteral("450字　46行　5枚"));
    choose("Option2"); // A4縦, side 10: twelve lines of 24 cells a sheet
    EXPECT_EQ(count(), QStringLiteral("450字　19行　2枚"));
    EXPECT_EQ(body()->toPlainText(), text);
}

// A heading longer than a line says so in red, and neither print nor preview goes on.
TEST_F(writingtab, aheadingtoolongwarnsandprintsnothing) {
    type(get("Text21"), repeated(QStringLiteral("題"), 18));
    EXPECT_EQ(warning(), QStringLiteral("題名が長すぎます（最大 17 字）　空白も１字に数えます"));
    EXPECT_EQ(get<QLabel>("Label25")->palette().color(QPalette::WindowText).red(), 0xD0);
    int dialogs = 0;
    w.window->output().dialog = [&](QPrinter&, QWidget*) {
        ++dialogs;
        return true;
    };
    w.window->findChild<QAction*>(QStringLiteral("insatsume"))->trigger();
    w.window->findChild<QAction*>(QStringLiteral("preme"))->trigger();
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(w.answers.asked.size(), 2u);
    for (const messagerequest& asked : w.answers.asked) {
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral("題名が長すぎます（最大 17 字）")))
            << asked.text.toStdString();
    }
    // Shortened to fit, the warning goes.
    get<QLineEdit>("Text21")->setText(repeated(QStringLiteral("題"), 17));
    EXPECT_TRUE(warning().isEmpty());
}

// Three sheets: the preview says 1 / 3, pages forward and back by button and key, and each
// sheet it shows is the export's page, pixel for pixel.
TEST_F(writingtab, previewofseveralsheetspagesanddrawswhattheexportdraws) {
    body()->setPlainText(repeated(QStringLiteral("字"), 900));
    ASSERT_EQ(count(), QStringLiteral("900字　46行　3枚"));
    QTemporaryDir dir;
    std::vector<QString> shown;
    bool same = true;
    whenmodal([&](QWidget* modal) {
        auto* preview = qobject_cast<previewwindow*>(modal);
        ASSERT_NE(preview, nullptr);
        auto* canvas = preview->findChild<previewcanvas*>(QStringLiteral("Picture1"));
        auto* position = preview->findChild<QLabel*>(QStringLiteral("Label1"));
        auto* next = preview->findChild<QPushButton*>(QStringLiteral("Command4"));
        auto* previous = preview->findChild<QPushButton*>(QStringLiteral("Command2"));
        const auto note = [&] { shown.push_back(position->text()); };
        preview->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
        note();
        EXPECT_FALSE(previous->isEnabled());
        next->click();
        note();
        QTest::keyClick(preview, Qt::Key_PageDown);
        note();
        EXPECT_FALSE(next->isEnabled());
        QTest::keyClick(preview, Qt::Key_PageDown); // past the last: stays
        note();
        QTest::keyClick(preview, Qt::Key_PageUp);
        note();
        // The paging buttons say which sheet is shown, for a screen reader on them.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Description),
                  QStringLiteral("用紙 2 / 3"));
        // The export of the same document, one PNG a sheet at the canvas's resolution.
        const sheetset pages = makesheetset(w.window->panel()->readsettings(),
                                            requestof(w.window->panel()->state().writing))
                                   .pages;
        const std::filesystem::path out = filesystempath(dir.filePath(QStringLiteral("s.png")));
        ASSERT_TRUE(exportset(pages, out, exportformat::png, preview->dpi()));
        for (int sheet : {0, 2, 1}) {
            preview->showsheet(sheet);
            const QImage drawn = canvas->image();
            const QImage file = QImage(dir.filePath(QStringLiteral("s-%1.png").arg(sheet + 1)))
                                    .convertToFormat(QImage::Format_RGB32);
            const QRect common = QRect(QPoint(0, 0), drawn.size()).intersected(file.rect());
            same = same && !common.isEmpty() && drawn.copy(common) == file.copy(common);
        }
        modal->close();
    });
    w.window->findChild<QAction*>(QStringLiteral("preme"))->trigger();
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("1 / 3"), QStringLiteral("2 / 3"),
                                           QStringLiteral("3 / 3"), QStringLiteral("3 / 3"),
                                           QStringLiteral("2 / 3")}));
    EXPECT_TRUE(same);
}

// A class set: the preview shows the first pupil's set with the name in the caption; print is
// one job holding every pupil's set, each name on its set's first sheet.
TEST_F(writingtab, aclasssetpreviewsthefirstpupilandprintsasonejob) {
    if (!cups->isrunning()) {
        GTEST_SKIP() << "cupsd could not be started: " << cups->why().toStdString();
    }
    QTemporaryDir dir;
    const QString roster = dir.filePath(QStringLiteral("meibo.txt"));
    QFile file(roster);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("山田 花子\r\n川口 一\r\n\r\n林 大地\r\n");
    file.close();
    w.window->writingfilecommands().openfile = [&](QWidget*, const QString&, const QString&) {
        return roster;
    };
    get<QPushButton>("Command16")->click();
    EXPECT_TRUE(get<QLabel>("Label26")->text().contains(QStringLiteral("3人")));
    get<QCheckBox>("Check3")->click();
    type(get("Text21"), QStringLiteral("遠足"));
    body()->setPlainText(repeated(QStringLiteral("字"), 500)); // two sheets a pupil on 400

    QString caption;
    whenmodal([&](QWidget* modal) {
        caption = modal->windowTitle();
        modal->close();
    });
    w.window->findChild<QAction*>(QStringLiteral("preme"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(B4)　山田 花子"));

    QFile::remove(printedpath());
    w.window->output().dialog = [](QPrinter&, QWidget*) { return true; };
    w.answers.answer = QMessageBox::Yes;
    w.window->findChild<QAction*>(QStringLiteral("insatsume"))->trigger();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text,
              QStringLiteral("名簿の全員分、3人　6枚（1人 2枚）を印刷しますか？"));
    ASSERT_TRUE(cups->waitidle()) << cups->errorlog().toStdString();
    const pdfsummary pdf = summarisepdf(printedpath());
    ASSERT_EQ(pdf.pages, 3 * 2) << pdf.info.toStdString();
    // Each pupil's name on the first sheet of the set, in the roster's order, as written: 山,
    // not the radical ⼭ that shares its glyph.
    const QStringList names{QStringLiteral("山田花子"), QStringLiteral("川口一"),
                            QStringLiteral("林大地")};
    for (int page = 1; page <= pdf.pages; ++page) {
        const QString text = pagetext(printedpath(), page);
        for (qsizetype n = 0; n < names.size(); ++n) {
            EXPECT_EQ(text.contains(names[n]), page == 2 * n + 1)
                << "page " << page << ": " << text.toStdString();
        }
    }
}

// Esc, or the title bar's close, with a body never saved: the question comes first. Cancel loses
// nothing; No goes on to the usual end; Yes saves the body in UTF-8 first.
TEST_F(writingtab, anunsavedbodyisaskedaboutbeforetheend) {
    QSignalSpy ended(w.window.get(), &genmain::ended);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("作文.txt"));
    int dialogs = 0;
    w.window->writingfilecommands().savefile = [&](QWidget*, const QString&, const QString&) {
        ++dialogs;
        return saved;
    };
    type(body(), QStringLiteral("春が来た。"));
    const QString question = QStringLiteral("本文が保存されていません。保存しますか？");

    w.answers.answer = QMessageBox::Cancel;
    w.window->exitcommand();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text, question);
    EXPECT_EQ(w.answers.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("春が来た。"));
    EXPECT_FALSE(w.window->close()); // the title bar's close, cancelled the same way
    EXPECT_EQ(ended.count(), 0);

    w.answers.asked.clear();
    w.answers.answer = QMessageBox::No;
    w.window->exitcommand(); // No to the body, then No to 終了しますか？
    ASSERT_EQ(w.answers.asked.size(), 2u);
    EXPECT_EQ(w.answers.asked[1].text, QStringLiteral("終了しますか？"));
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(dialogs, 0);

    w.answers.asked.clear();
    w.answers.answer = QMessageBox::Yes;
    w.window->exitcommand(); // Yes saves, then Yes ends
    EXPECT_EQ(dialogs, 1);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("春が来た。"));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(w.window->panel()->state().writing.bodychanged);
}

// A body opened from a Shift_JIS file is no change to save; opening another file over a typed
// body asks first.
TEST_F(writingtab, openingreadsshiftjisandasksoveratypedbody) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sjis.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x8f\x74\x82\xaa\x97\x88\x82\xbd\x81\x42"); // 春が来た。 in Shift_JIS
    file.close();
    w.window->writingfilecommands().openfile = [&](QWidget*, const QString&, const QString&) {
        return path;
    };
    get<QPushButton>("Command14")->click();
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("春が来た。"));
    EXPECT_TRUE(w.answers.asked.empty());
    type(body(), QStringLiteral("あ"));
    w.answers.answer = QMessageBox::Cancel;
    get<QPushButton>("Command14")->click();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_TRUE(body()->toPlainText().contains(QStringLiteral("あ")));
    EXPECT_TRUE(w.window->panel()->state().writing.bodychanged);
}

QByteArray filebytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writebytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A Shift_JIS file with CR LF line ends, opened, changed and saved, stays Shift_JIS with CR LF. A
// character Shift_JIS cannot hold asks first: Cancel writes nothing, Yes writes UTF-8, still with
// CR LF.
TEST_F(writingtab, savingkeepstheencodingandthelineends) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sjis.txt"));
    writebytes(path, sjis("春が来た。\r\n夏。\r\n"));
    auto& files = w.window->writingfilecommands();
    files.openfile = [&](QWidget*, const QString&, const QString&) { return path; };
    files.savefile = [&](QWidget*, const QString&, const QString&) { return path; };
    get<QPushButton>("Command14")->click();
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("春が来た。\n夏。\n"));
    QTextCursor end(body()->document());
    end.movePosition(QTextCursor::End);
    body()->setTextCursor(end);
    type(body(), QStringLiteral("秋。"));
    get<QPushButton>("Command15")->click();
    EXPECT_TRUE(w.answers.asked.empty());
    EXPECT_EQ(filebytes(path).toStdString(), sjis("春が来た。\r\n夏。\r\n秋。"));
    EXPECT_FALSE(w.window->panel()->state().writing.bodychanged);

    body()->insertPlainText(QStringLiteral("😀"));
    w.answers.answer = QMessageBox::Cancel;
    get<QPushButton>("Command15")->click();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text,
              QStringLiteral("「😀」はShift_JISで保存できません。UTF-8で保存しますか？"));
    EXPECT_EQ(filebytes(path).toStdString(), sjis("春が来た。\r\n夏。\r\n秋。"));
    w.answers.answer = QMessageBox::Yes;
    get<QPushButton>("Command15")->click();
    EXPECT_EQ(filebytes(path).toStdString(), "春が来た。\r\n夏。\r\n秋。😀");
}

// A roster saved from a spreadsheet gives its names; a file mixing encodings is refused in
// Japanese, naming where; a control character in the body is warned about under the count.
TEST_F(writingtab, rostersmixedfilesandcontrolcharacters) {
    QTemporaryDir dir;
    const QString roster = dir.filePath(QStringLiteral("3-2.csv"));
    writebytes(roster, sjis("番号,氏名\r\n1,青木　太郎\r\n2,井上 次郎\r\n"));
    const QString mixed = dir.filePath(QStringLiteral("mixed.txt"));
    writebytes(mixed, "山田 花子\n" + sjis("川口 一\n"));
    QString chosen = roster;
    w.window->writingfilecommands().openfile = [&](QWidget*, const QString&, const QString&) {
        return chosen;
    };
    get<QPushButton>("Command16")->click();
    EXPECT_EQ(w.window->panel()->state().writing.roster,
              (std::vector<std::string>{"青木　太郎", "井上 次郎"}));
    EXPECT_EQ(get<QLabel>("Label26")->text(),
              QStringLiteral("3-2.csv（2人：青木　太郎、井上 次郎）"));

    chosen = mixed;
    for (const char* button : {"Command16", "Command14"}) {
        w.answers.asked.clear();
        get<QPushButton>(button)->click();
        ASSERT_EQ(w.answers.asked.size(), 1u) << button;
        EXPECT_TRUE(w.answers.asked[0].text.contains(
            QStringLiteral("文字コードが混ざっています。先頭から 14 バイトの位置（0x90）")))
            << w.answers.asked[0].text.toStdString();
    }
    EXPECT_TRUE(body()->toPlainText().isEmpty());

    body()->setPlainText(QStringLiteral("春が\x1b[31m来た。"));
    EXPECT_EQ(warning(), QStringLiteral("本文の制御文字 1 個は書きません（1 行目から）"));
}

// A roster file in the test's folder, chosen with 名簿...
void chooseroster(loadedwindow& w, const QString& path, const QByteArray& names) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(names);
    file.close();
    w.window->writingfilecommands().openfile = [path](QWidget*, const QString&, const QString&) {
        return path;
    };
    w.window->findChild<QPushButton*>(QStringLiteral("Command16"))->click();
}

// 組 stands before the name; with the roster's box ticked, 名前 is greyed with a note and every
// pupil's sheet carries the class before the pupil's name.
TEST_F(writingtab, theclassstaysoneverypupilssheets) {
    type(get("Textclass"), QStringLiteral("三年二組"));
    type(get("Text22"), QStringLiteral("山田　花子"));
    EXPECT_EQ(w.window->panel()->state().writing.classname, "三年二組");
    auto* label = get<QLabel>("Labelclass");
    EXPECT_EQ(label->buddy(), get("Textclass"));
    EXPECT_TRUE(label->text().contains(QStringLiteral("組")));

    QTemporaryDir dir;
    chooseroster(w, dir.filePath(QStringLiteral("meibo.txt")), "青木 太郎\n林 大地\n");
    EXPECT_TRUE(get("Text22")->isEnabled());
    EXPECT_FALSE(get("Labelnamenote")->isVisible());
    get<QCheckBox>("Check3")->click();
    EXPECT_FALSE(get("Text22")->isEnabled());
    EXPECT_TRUE(get("Labelnamenote")->isVisible());
    EXPECT_EQ(get<QLabel>("Labelnamenote")->text(), QStringLiteral("名簿の名前を使います"));
    // After the count of the class set, the whole job (no body: the name line of each pupil's
    // one sheet).
    EXPECT_EQ(get("Text22")->accessibleDescription(),
              QStringLiteral("2行　2人　2枚（1人 1枚）。名簿の名前を使います"));

    const setresult made = makesheetset(w.window->panel()->readsettings(),
                                        requestof(w.window->panel()->state().writing));
    ASSERT_EQ(made.pages.size(), 2u);
    const std::vector<std::string> expected[] = {
        {"三", "年", "二", "組", "青", "木", "太", "郎"},
        {"三", "年", "二", "組", "林", "大", "地"},
    };
    for (std::size_t pupil = 0; pupil < 2; ++pupil) {
        std::vector<std::string> texts;
        int last = 0;
        for (const placedgroup& g : made.pages[pupil].groups) {
            texts.push_back(g.text);
            last = std::max(last, g.cell);
        }
        EXPECT_EQ(texts, expected[pupil]);
        EXPECT_EQ(last, 19) << "the name ends one cell above the foot";
    }
    get<QCheckBox>("Check3")->click();
    EXPECT_TRUE(get("Text22")->isEnabled());
    EXPECT_FALSE(get("Labelnamenote")->isVisible());
}

// The preview of a class set lists the pupils; choosing one, or 前の人 / 次の人, shows that
// pupil's sheets, paged as before, with the name in the caption. Each sheet shown is the
// export's page of that pupil.
TEST_F(writingtab, thepreviewofaclasssetshowsanypupil) {
    QTemporaryDir dir;
    chooseroster(w, dir.filePath(QStringLiteral("meibo.txt")), "山田 花子\n川口 一\n林 大地\n");
    get<QCheckBox>("Check3")->click();
    type(get("Textclass"), QStringLiteral("三年二組"));
    body()->setPlainText(repeated(QStringLiteral("字"), 500)); // two sheets a pupil
    const sheetset pages = makesheetset(w.window->panel()->readsettings(),
                                        requestof(w.window->panel()->state().writing))
                               .pages;
    ASSERT_EQ(pages.size(), 6u);

    std::vector<QString> seen;
    bool same = true;
    whenmodal([&](QWidget* modal) {
        auto* preview = qobject_cast<previewwindow*>(modal);
        ASSERT_NE(preview, nullptr);
        auto* list = preview->findChild<QComboBox*>(QStringLiteral("Combopupils"));
        auto* before = preview->findChild<QPushButton*>(QStringLiteral("Commandprevpupil"));
        auto* after = preview->findChild<QPushButton*>(QStringLiteral("Commandnextpupil"));
        auto* position = preview->findChild<QLabel*>(QStringLiteral("Label1"));
        auto* canvas = preview->findChild<previewcanvas*>(QStringLiteral("Picture1"));
        ASSERT_TRUE(list && before && after && position && canvas);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(2), QStringLiteral("3. 林 大地"));
        const auto note = [&](std::size_t page) {
            seen.push_back(preview->windowTitle() + QStringLiteral(" ") + position->text());
            same = same && canvas->image() == canvas->render(pages[page]);
        };
        note(0);
        EXPECT_FALSE(before->isEnabled());
        after->click();
        note(2);
        QTest::keyClick(preview, Qt::Key_PageDown);
        note(3);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down); // a combo box chooses with the arrow keys
        note(4);
        EXPECT_FALSE(after->isEnabled());
        before->click();
        note(2);
        modal->close();
    });
    w.window->findChild<QAction*>(QStringLiteral("preme"))->trigger();
    const QString caption = QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(B4)　");
    EXPECT_EQ(seen, (std::vector<QString>{caption + QStringLiteral("山田 花子 1 / 2"),
                                          caption + QStringLiteral("川口 一 1 / 2"),
                                          caption + QStringLiteral("川口 一 2 / 2"),
                                          caption + QStringLiteral("林 大地 1 / 2"),
                                          caption + QStringLiteral("川口 一 1 / 2")}));
    EXPECT_TRUE(same);
}

// 文書を保存... keeps the panel, the composition, the roster and the numbers in one file;
// 文書を開く... brings them all back into the controls. A damaged or newer file is refused with a
// message and changes nothing.
TEST_F(writingtab, adocumentkeepseverythingsetup) {
    QTemporaryDir dir;
    chooseroster(w, dir.filePath(QStringLiteral("meibo.txt")), "山田 花子\n川口 一\n");
    get<QCheckBox>("Check3")->click();
    choose("Option2"); // A4縦
    type(get("Text21"), QStringLiteral("遠足"));
    type(get("Textclass"), QStringLiteral("三年二組"));
    type(body(), QStringLiteral("バスに乗った。\n楽しかった。"));
    get<QSpinBox>("UpDown1")->setValue(5);
    get<QComboBox>("Combodigits")->setCurrentIndex(1); // 1字で1マス
    const panelstate saved = w.window->panel()->state();

    const QString file = dir.filePath(QStringLiteral("遠足.json"));
    documentfiles& documents = w.window->documentcommands();
    documents.savefile = [&](QWidget*, const QString&, const QString&) { return file; };
    documents.openfile = [&](QWidget*, const QString&, const QString&) { return file; };
    w.window->findChild<QAction*>(QStringLiteral("savedocme"))->trigger();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(w.answers.asked.empty());
    EXPECT_FALSE(w.window->panel()->state().writing.bodychanged);

    choose("Option6");
    get<QLineEdit>("Text21")->clear();
    get<QLineEdit>("Textclass")->setText(QStringLiteral("一組"));
    body()->setPlainText(QStringLiteral("ちがう"));
    get<QComboBox>("Combodigits")->setCurrentIndex(0);
    w.answers.answer = QMessageBox::No; // the changed body is let go
    w.window->findChild<QAction*>(QStringLiteral("opendocme"))->trigger();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_TRUE(get<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(get<QLineEdit>("Text21")->text(), QStringLiteral("遠足"));
    EXPECT_EQ(get<QLineEdit>("Textclass")->text(), QStringLiteral("三年二組"));
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("バスに乗った。\n楽しかった。"));
    EXPECT_TRUE(get<QCheckBox>("Check3")->isChecked());
    EXPECT_EQ(get<QSpinBox>("UpDown1")->value(), 5);
    EXPECT_EQ(get<QComboBox>("Combodigits")->currentText(), QStringLiteral("1字で1マス"));
    EXPECT_EQ(w.window->panel()->state().writing.rules.digits, digitcells::single);
    EXPECT_EQ(w.window->panel()->state().writing.roster, saved.writing.roster);
    EXPECT_EQ(readsettings(w.window->panel()->state()), readsettings(saved));

    const auto refused = [&](const QByteArray& bytes, const QString& says) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const panelstate before = w.window->panel()->state();
        w.answers.asked.clear();
        w.window->findChild<QAction*>(QStringLiteral("opendocme"))->trigger();
        ASSERT_EQ(w.answers.asked.size(), 1u) << says.toStdString();
        EXPECT_TRUE(w.answers.asked[0].text.contains(says))
            << w.answers.asked[0].text.toStdString();
        EXPECT_TRUE(w.answers.asked[0].text.contains(QStringLiteral("そのまま")));
        EXPECT_EQ(w.window->panel()->state(), before);
    };
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray good = in.readAll();
    in.close();
    refused(good.left(good.size() / 2), QStringLiteral("ファイルの一部が壊れています"));
    refused(QByteArray(good).replace("\"version\": 1", "\"version\": 2"),
            QStringLiteral("新しい版"));
    refused("{}", QStringLiteral("Masuwaku の文書のファイルではありません"));
}

// 組 alone, with 番号を入れる unticked, is written into the sheet: what is blank is the core's to
// say, as on the command line.
TEST_F(writingtab, theclassaloneprintswithoutnumbers) {
    type(get("Textclass"), QStringLiteral("三年二組"));
    auto* numbered = get<QCheckBox>("Check4");
    ASSERT_TRUE(numbered->isChecked()) << "it follows the text until set by hand";
    numbered->click();
    ASSERT_FALSE(w.window->panel()->state().writing.numbered);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("class.svg"));
    w.window->output().savefile = [&](QWidget*, const QString&) { return path; };
    w.window->findChild<QAction*>(QStringLiteral("exportme"))->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(file.readAll());
    for (const QString& cell :
         {QStringLiteral("三"), QStringLiteral("年"), QStringLiteral("二"), QStringLiteral("組")}) {
        EXPECT_TRUE(sheet.contains(QStringLiteral(">%1</text>").arg(cell))) << cell.toStdString();
    }
    EXPECT_FALSE(sheet.contains(QStringLiteral(">1</text>"))) << "no page number";
    EXPECT_TRUE(w.answers.asked.empty());
}

// A wrong reading on a roster's second name is said with its line, under the body as it is
// typed and when printing, as the service says it.
TEST_F(writingtab, areadingwrongonarostersnameisnamedbyitsline) {
    QTemporaryDir dir;
    chooseroster(w, dir.filePath(QStringLiteral("3-2.txt")),
                 "氏名\n青木 太郎\n｜林《はやし 大地\n");
    get<QCheckBox>("Check3")->click();
    body()->setPlainText(QStringLiteral("春が来た。"));
    const QString said = QStringLiteral("名簿 3 行目の名前のルビを閉じる》がありません");
    EXPECT_TRUE(warning().contains(said)) << warning().toStdString();
    w.answers.asked.clear();
    w.window->findChild<QAction*>(QStringLiteral("preme"))->trigger();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_TRUE(w.answers.asked[0].text.startsWith(said)) << w.answers.asked[0].text.toStdString();
    EXPECT_EQ(w.answers.asked[0].title, QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"));

    // Saved and opened again, the document still knows the line.
    const QString file = dir.filePath(QStringLiteral("3-2.json"));
    documentfiles& documents = w.window->documentcommands();
    documents.savefile = [&](QWidget*, const QString&, const QString&) { return file; };
    documents.openfile = [&](QWidget*, const QString&, const QString&) { return file; };
    w.window->findChild<QAction*>(QStringLiteral("savedocme"))->trigger();
    get<QLineEdit>("Text21")->setText(QStringLiteral("別"));
    w.window->findChild<QAction*>(QStringLiteral("opendocme"))->trigger();
    EXPECT_TRUE(warning().contains(said)) << warning().toStdString();

    // A roster that cannot be read is the roster's message, not the body's.
    w.answers.asked.clear();
    chooseroster(w, dir.filePath(QStringLiteral("empty.txt")), "\n\n");
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].title, QStringLiteral("名簿"));
}

// Cells pasted from a spreadsheet into 組 become one line, said under the body until the next
// edit; what is saved opens again, and an older document holding control characters opens
// without them, said in one message.
TEST_F(writingtab, alineboxtakesnotabnorlineend) {
    auto* classbox = get<QLineEdit>("Textclass");
    classbox->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("3年2組\t山田\r\n"));
    classbox->paste();
    EXPECT_EQ(classbox->text(), QStringLiteral("3年2組 山田"));
    EXPECT_EQ(w.window->panel()->state().writing.classname, "3年2組 山田");
    EXPECT_EQ(warning(), QStringLiteral("組の改行とタブは空白にしました"));
    type(classbox, QStringLiteral("様"));
    EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
    get<QLineEdit>("Text21")->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("遠足\n"));
    get<QLineEdit>("Text21")->paste();
    EXPECT_EQ(get<QLineEdit>("Text21")->text(), QStringLiteral("遠足"));
    EXPECT_EQ(warning(), QStringLiteral("題名の改行とタブは空白にしました"));
    body()->setPlainText(QStringLiteral("春が\x1b[31m来た。"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("遠足.json"));
    documentfiles& documents = w.window->documentcommands();
    documents.savefile = [&](QWidget*, const QString&, const QString&) { return file; };
    documents.openfile = [&](QWidget*, const QString&, const QString&) { return file; };
    w.window->findChild<QAction*>(QStringLiteral("savedocme"))->trigger();
    w.answers.asked.clear();
    w.window->findChild<QAction*>(QStringLiteral("opendocme"))->trigger();
    EXPECT_TRUE(w.answers.asked.empty()) << w.answers.asked[0].text.toStdString();
    EXPECT_EQ(classbox->text(), QStringLiteral("3年2組 山田様"));
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("春が[31m来た。"));

    // As an older version saved a paste: the tab and line end in the file itself.
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray older = in.readAll();
    in.close();
    older.replace("\"3年2組 山田様\"", "\"3年2組\\t山田\\n\"");
    older.replace("\"春が[31m来た。\"", "\"春が\\u001b[31m来た。\"");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(older);
    out.close();
    w.answers.asked.clear();
    w.window->findChild<QAction*>(QStringLiteral("opendocme"))->trigger();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text,
              QStringLiteral("文書「遠足.json」の組・本文にあった制御文字は印刷されないため、"
                             "除いて開きました。"));
    EXPECT_EQ(classbox->text(), QStringLiteral("3年2組山田"));
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("春が[31m来た。"));

    // 書き出し proposes the open document's name.
    QString proposed;
    w.window->output().savefile = [&](QWidget*, const QString& suggested) {
        proposed = suggested;
        return QString();
    };
    w.window->findChild<QAction*>(QStringLiteral("exportme"))->trigger();
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("遠足.pdf"));
}

// 書き出し proposes the heading as it prints, without what a file name cannot hold.
TEST_F(writingtab, exportproposestheheading) {
    QString proposed;
    w.window->output().savefile = [&](QWidget*, const QString& suggested) {
        proposed = suggested;
        return QString();
    };
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("masuwaku.pdf")},
        {QStringLiteral("｜遠足《えんそく》の思い出"), QStringLiteral("遠足の思い出.pdf")},
        {QStringLiteral("夏/冬の旅"), QStringLiteral("夏冬の旅.pdf")},
    };
    for (const auto& [heading, name] : cases) {
        get<QLineEdit>("Text21")->setText(heading);
        w.window->findChild<QAction*>(QStringLiteral("exportme"))->trigger();
        EXPECT_EQ(QFileInfo(proposed).fileName(), name) << heading.toStdString();
    }
}

// A body too long to count within a key press is counted on another thread: the window goes on,
// the count follows, and of two changes in quick succession the later one's count stays.
TEST_F(writingtab, alongbodyiscountedwhilethewindowgoeson) {
    const QString first =
        repeated(QStringLiteral("あいうえおかきくけこ\n"), 4000); // 44,000 characters
    const QString second = first + repeated(QStringLiteral("字"), 1000);
    const auto expected = [&](const QString& text) {
        writingstate state = w.window->panel()->state().writing;
        setbody(state, text.toStdString());
        return QString::fromStdString(countwriting(state, w.window->panel()->readsettings()).count);
    };
    ASSERT_NE(expected(first), expected(second));
    body()->setPlainText(first);
    body()->setPlainText(second);
    QTRY_COMPARE_WITH_TIMEOUT(count(), expected(second), 20000);
    QTest::qWait(200); // the first count, if it came late, is not shown over the second
    EXPECT_EQ(count(), expected(second));
    EXPECT_TRUE(warning().contains(QStringLiteral("用紙が多すぎます")) || warning().isEmpty());

    body()->moveCursor(QTextCursor::End);
    type(body(), QStringLiteral("字"));
    QTRY_COMPARE_WITH_TIMEOUT(count(), expected(second + QStringLiteral("字")), 20000);
    // Every paragraph keeps the spacing of the box, however it came in.
    for (QTextBlock block = body()->document()->begin(); block.isValid(); block = block.next()) {
        ASSERT_EQ(block.blockFormat().lineHeight(), 150) << block.blockNumber();
    }
}

const char* const ruleboxes[] = {"Comboheading", "Combobang", "Combotitleline", "Combolinetop",
                                 "Combodigits"};

// 書き方の決まり: a box for each of the school's choices, offering the values the command line
// knows in its order, the default first, each reached by Tab.
TEST_F(writingtab, eachchoiceisaboxreachedbytab) {
    EXPECT_EQ(get<QWidget>("Framerules")->property("title").toString(),
              QStringLiteral("書き方の決まり"));
    const std::vector<rulechoice>& choices = rulechoices();
    ASSERT_EQ(choices.size(), std::size(ruleboxes));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* combo = get<QComboBox>(ruleboxes[i]);
        EXPECT_FALSE(combo->accessibleName().isEmpty()) << ruleboxes[i];
        ASSERT_EQ(static_cast<std::size_t>(combo->count()), choices[i].values.size());
        for (int item = 0; item < combo->count(); ++item) {
            EXPECT_EQ(combo->itemData(item).toString().toStdString(),
                      choices[i].values[static_cast<std::size_t>(item)])
                << ruleboxes[i];
        }
        EXPECT_EQ(combo->currentIndex(), 0) << ruleboxes[i];
    }

    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    get("UpDown1")->setFocus();
    std::set<QString> reached;
    for (int press = 0; press < 40 && QApplication::focusWidget() != nullptr; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget()->objectName());
    }
    for (const char* name : ruleboxes) {
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name;
    }
}

// 書体 and 練習用紙: a box each, named for a screen reader, offering the table's words by their
// captions; a choice goes into the composition, and the composition's shows in the box.
TEST_F(writingtab, faceandpracticeboxes) {
    struct boxcase {
        const char* name;
        QString accessible;
        QStringList captions;
    };
    const boxcase boxes[] = {
        {"Comboface",
         QStringLiteral("書体"),
         {QStringLiteral("明朝体"), QStringLiteral("教科書体"), QStringLiteral("UD書体")}},
        {"Combopractice",
         QStringLiteral("練習用紙"),
         {QStringLiteral("なし"), QStringLiteral("なぞり書き"), QStringLiteral("視写"),
          QStringLiteral("なぞり書きと視写")}},
    };
    for (const boxcase& c : boxes) {
        auto* combo = get<QComboBox>(c.name);
        EXPECT_EQ(combo->accessibleName(), c.accessible);
        QStringList shown;
        for (int item = 0; item < combo->count(); ++item) {
            shown << combo->itemText(item);
        }
        EXPECT_EQ(shown, c.captions) << c.name;
        EXPECT_EQ(combo->currentIndex(), 0) << c.name;
    }
    get<QComboBox>("Comboface")->setCurrentIndex(1);
    get<QComboBox>("Combopractice")->setCurrentIndex(3);
    const writingstate& chosen = w.window->panel()->state().writing;
    EXPECT_EQ(chosen.face, typeface::kyokasho);
    EXPECT_EQ(chosen.practice, (practicesheet{true, true}));
    const documentrequest request = documentrequestof(chosen, w.window->panel()->readsettings());
    EXPECT_EQ(request.text.face, typeface::kyokasho);
    EXPECT_EQ(request.text.practice, (practicesheet{true, true}));
}

// Set for the run of this program that writingtab.amissingfaceissaidunderthecount starts with
// the fonts of the IPA folders alone: neither the kyokasho nor the UD face is installed there.
constexpr const char* facesleftout = "MASUWAKU_TEST_FACES_LEFT_OUT";

// A face chosen that is not installed is said under the count, and the Mincho prints; with every
// face installed nothing is said. The program runs itself with the fonts of the IPA folders
// alone for the faces left out (fontconfig reads its file once, as the program starts).
TEST_F(writingtab, amissingfaceissaidunderthecount) {
    // The faces chosen in turn, and what is said under the count with each, with every face
    // installed and with the two left out: the emoji warning, when the body holds one no face
    // has, comes first.
    struct facecase {
        int index;
        QString body;
        QString installed;
        QString leftout;
    };
    const QString emoji = QStringLiteral("「\U0001FAFF」を表せる書体がないため〓で印刷します");
    const QString kyokasho = QStringLiteral("教科書体が入っていないため、明朝体で印刷します");
    const QString ud = QStringLiteral("UD書体が入っていないため、明朝体で印刷します");
    const QString plain = QStringLiteral("春の山");
    const QString withemoji = QStringLiteral("春\U0001FAFF");
    const facecase cases[] = {
        {1, plain, QString(), kyokasho},
        {2, plain, QString(), ud},
        {0, plain, QString(), QString()},
        {1, withemoji, emoji, emoji + QStringLiteral("\u3000") + kyokasho},
        {0, withemoji, emoji, emoji},
    };
    const bool left = !qEnvironmentVariableIsEmpty(facesleftout);
    for (const facecase& c : cases) {
        SCOPED_TRACE(c.index);
        body()->setPlainText(c.body);
        get<QComboBox>("Comboface")->setCurrentIndex(c.index);
        EXPECT_EQ(warning(), left ? c.leftout : c.installed);
    }
    if (left) {
        return;
    }

    QTemporaryDir dir;
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?>\n<fontconfig>\n"
               "<dir>/usr/share/fonts/opentype</dir>\n<dir>/usr/share/fonts/truetype/ipamj</dir>\n"
               "<cachedir>" +
               dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
    conf.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    env.insert(QString::fromLatin1(facesleftout), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=writingtab.amissingfaceissaidunderthecount")});
    ASSERT_TRUE(run.waitForFinished(240000));
    const QString told = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("[  PASSED  ] 1 test"))) << told.toStdString();
}

// Each choice counts again at once as the core counts with it: a text for each where the choice
// changes the lines or the warning.
TEST_F(writingtab, achoicecountsagainatonce) {
    struct casein {
        const char* box;
        QString heading;
        QString name;
        QString body;
    };
    const QString a = QStringLiteral("あ");
    const casein cases[] = {
        // 18 characters: past the 4th cell's limit, within the centre's
        {"Comboheading", repeated(QStringLiteral("題"), 18), {}, {}},
        // the blank after ！ takes the 41st cell of the paragraph
        {"Combobang", {}, {}, repeated(a, 5) + QStringLiteral("！") + repeated(a, 33)},
        // a name without a heading: on the second line, or the first
        {"Combotitleline", {}, QStringLiteral("山田 花子"), {}},
        // ょ opens the second line unless the last あ comes down with it
        {"Combolinetop", {}, {}, repeated(a, 19) + QStringLiteral("ょ") + repeated(a, 19)},
        // 12 in the last cell of the line, or the 2 on the next
        {"Combodigits", {}, {}, repeated(a, 18) + QStringLiteral("12")},
    };
    panelstate& state = w.window->panel()->state();
    for (const casein& c : cases) {
        get<QLineEdit>("Text21")->setText(c.heading);
        get<QLineEdit>("Text22")->setText(c.name);
        body()->setPlainText(c.body);
        const QString before = count() + warning();
        writingstate expected = state.writing;
        get<QComboBox>(c.box)->setCurrentIndex(1);
        EXPECT_NE(state.writing.rules, expected.rules) << c.box;
        expected.rules = state.writing.rules;
        const writingcount core = countwriting(expected, w.window->panel()->readsettings());
        EXPECT_EQ(count(), QString::fromStdString(core.count)) << c.box;
        EXPECT_EQ(warning(), QString::fromStdString(core.warning)) << c.box;
        EXPECT_NE(count() + warning(), before) << c.box;
        get<QComboBox>(c.box)->setCurrentIndex(0);
        EXPECT_EQ(state.writing.rules, schoolrules{}) << c.box;
        EXPECT_EQ(count() + warning(), before) << c.box;
    }
}

// The choices are what a run leaves for the next: a new window starts with them, kept as the
// command line spells them; the other controls start as always.
TEST_F(writingtab, thechoicesareremembered) {
    get<QComboBox>("Comboheading")->setCurrentIndex(2);   // 中央
    get<QComboBox>("Combotitleline")->setCurrentIndex(1); // 名前を1行目に
    get<QLineEdit>("Text21")->setText(QStringLiteral("春"));
    const schoolrules chosen = w.window->panel()->state().writing.rules;
    EXPECT_EQ(chosen.heading, headingplace::centre);
    EXPECT_EQ(chosen.title, titleline::use);
    const QStringList kept = QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku"))
                                 .value(QStringLiteral("writing/rules"))
                                 .toStringList();
    EXPECT_TRUE(kept.contains(QStringLiteral("heading-cell=centre")))
        << kept.join(u' ').toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("title-line=use")));

    loadedwindow next(false);
    ASSERT_TRUE(next.loaded);
    EXPECT_EQ(next.window->panel()->state().writing.rules, chosen);
    EXPECT_EQ(next.window->findChild<QComboBox*>(QStringLiteral("Comboheading"))->currentText(),
              QStringLiteral("中央"));
    EXPECT_EQ(next.window->findChild<QComboBox*>(QStringLiteral("Combotitleline"))->currentText(),
              QStringLiteral("名前を1行目に"));
    EXPECT_EQ(next.window->findChild<QLineEdit*>(QStringLiteral("Text21"))->text(), QString());

    // A value this program does not know leaves its choice at the default, the others stand.
    QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku"))
        .setValue(QStringLiteral("writing/rules"),
                  QStringList{QStringLiteral("digits=triple"), QStringLiteral("bang-space=no")});
    loadedwindow after(false);
    schoolrules expected;
    expected.bangspace = false;
    EXPECT_EQ(after.window->panel()->state().writing.rules, expected);
}

// 縦書き / 横書き is remembered for the next run as well; the next run starts on the fixed layout,
// which writes vertically, and finds horizontal again on a portrait paper.
TEST_F(writingtab, thedirectionisremembered) {
    const QString entry = QStringLiteral("sheet/direction");
    struct forget {
        QString entry;
        ~forget() {
            QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku")).remove(entry);
        }
    } cleanup{entry};
    choose("Option2");
    choose("Optionhorizontal");
    EXPECT_EQ(w.window->panel()->readsettings().direction, writingdirection::horizontal);
    EXPECT_EQ(QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku")).value(entry),
              QStringLiteral("horizontal"));

    loadedwindow next(false);
    ASSERT_TRUE(next.loaded);
    auto* horizontal = next.window->findChild<QRadioButton*>(QStringLiteral("Optionhorizontal"));
    ASSERT_NE(horizontal, nullptr);
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_EQ(next.window->panel()->readsettings().direction, writingdirection::vertical);
    next.window->findChild<QRadioButton*>(QStringLiteral("Option1"))->click();
    EXPECT_TRUE(horizontal->isChecked());
    EXPECT_EQ(next.window->panel()->readsettings().direction, writingdirection::horizontal);

    next.window->findChild<QRadioButton*>(QStringLiteral("Optionvertical"))->click();
    EXPECT_EQ(QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku")).value(entry),
              QStringLiteral("vertical"));
}

} // namespace
// ルビ...: reached by Tab and named; the words selected in the body or a field get their
// reading as markup in place, the count stays what stands in cells, a cancel or an empty
// selection changes nothing, and wrong markup is said under the count and stops the print.
TEST_F(writingtab, rubymarksupthechosenwords) {
    auto* button = get<QPushButton>("Commandruby");
    EXPECT_FALSE(button->accessibleName().isEmpty() && button->text().isEmpty());
    EXPECT_FALSE(button->accessibleDescription().isEmpty());
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QString askedfor;
    std::optional<QString> answer = QStringLiteral("せいてん");
    w.window->panel()->setreadingasker([&](QWidget*, const QString& base) {
        askedfor = base;
        return answer;
    });

    body()->setPlainText(QStringLiteral("今日は晴天です。"));
    const QString plaincount = count();
    EXPECT_EQ(plaincount, QStringLiteral("8字　1行　1枚"));
    QTextCursor cursor = body()->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    body()->setTextCursor(cursor);
    body()->setFocus();
    button->setFocus(); // by Tab, as the keyboard goes
    button->click();
    EXPECT_EQ(askedfor, QStringLiteral("晴天"));
    EXPECT_EQ(body()->toPlainText(), QStringLiteral("今日は｜晴天《せいてん》です。"));
    EXPECT_EQ(w.window->panel()->state().writing.body, "今日は｜晴天《せいてん》です。");
    EXPECT_EQ(count(), plaincount);
    EXPECT_TRUE(warning().isEmpty());

    // A field forgets its selection when the keyboard leaves it; the button still knows it.
    auto* heading = get<QLineEdit>("Text21");
    type(heading, QStringLiteral("春の海"));
    heading->setSelection(0, 1);
    answer = QStringLiteral("はる");
    button->setFocus();
    button->click();
    EXPECT_EQ(askedfor, QStringLiteral("春"));
    EXPECT_EQ(heading->text(), QStringLiteral("｜春《はる》の海"));
    EXPECT_EQ(w.window->panel()->state().writing.heading, "｜春《はる》の海");

    // Cancelled, or nothing chosen: nothing changes.
    heading->setFocus();
    heading->setSelection(7, 1); // 海
    answer = std::nullopt;
    button->click();
    EXPECT_EQ(askedfor, QStringLiteral("海"));
    EXPECT_EQ(heading->text(), QStringLiteral("｜春《はる》の海"));
    heading->deselect();
    answer = QStringLiteral("うみ");
    askedfor.clear();
    const QString told = answered([&] { button->click(); });
    EXPECT_EQ(told, QStringLiteral("読み方を付ける言葉を選んでから押してください。"));
    EXPECT_EQ(askedfor, QString());
    EXPECT_EQ(heading->text(), QStringLiteral("｜春《はる》の海"));

    // A reading left open: said with its line, and nothing is printed.
    body()->setPlainText(QStringLiteral("はい。\n漢字《かんじ"));
    EXPECT_EQ(warning(), QStringLiteral("本文 2 行目のルビを閉じる》がありません"));
    int dialogs = 0;
    w.window->output().dialog = [&](QPrinter&, QWidget*) {
        ++dialogs;
        return true;
    };
    w.window->findChild<QAction*>(QStringLiteral("insatsume"))->trigger();
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_TRUE(w.answers.asked.front().text.startsWith(
        QStringLiteral("本文 2 行目のルビを閉じる》がありません")));
    // Closed, the warning goes and the count is that of the cells: 春の海, はい。 and 漢字.
    body()->setPlainText(QStringLiteral("はい。\n漢字《かんじ》"));
    EXPECT_TRUE(warning().isEmpty());
    EXPECT_EQ(count(), QStringLiteral("8字　3行　1枚"));
}

// ルビ... on odd choices, each twice in a row, as a teacher mends a reading: words that already
// have one get the new one in its place; a reading of nothing (or only 《》) changes nothing; a
// base too long, or none, is said before any reading is asked; a selection over a line end, a
// hard one or Shift+Enter's, gives its first line.
TEST_F(writingtab, rubyonoddchoicesandagain) {
    struct rubycase {
        const char* box;
        QString text;
        QString chosen; // its first place in the text
        QString reading;
        QString asked; // the base asked about, empty when nothing is asked
        QString told;  // the message instead of the question
        QString after; // the text after the first reading and after the same again
    };
    const QString toolong = QStringLiteral("一二三四五六七八九十百");
    const rubycase cases[] = {
        {"Text23", QStringLiteral("今日は晴天です。"), QStringLiteral("晴天"),
         QStringLiteral("はれ"), QStringLiteral("晴天"), QString(),
         QStringLiteral("今日は｜晴天《はれ》です。")},
        {"Text23", QStringLiteral("今日は｜晴天《せいてん》です。"), QStringLiteral("天《せ"),
         QStringLiteral("はれ"), QStringLiteral("晴天"), QString(),
         QStringLiteral("今日は｜晴天《はれ》です。")},
        {"Text23", QStringLiteral("今日は晴天《せいてん》です。"), QStringLiteral("晴天"),
         QStringLiteral("せい《てん》"), QStringLiteral("晴天"), QString(),
         QStringLiteral("今日は｜晴天《せいてん》です。")},
        {"Text23", QStringLiteral("今日は晴天です。"), QStringLiteral("晴天"),
         QStringLiteral("《》"), QStringLiteral("晴天"), QString(),
         QStringLiteral("今日は晴天です。")},
        {"Text23", QStringLiteral("今日は晴天です。"), QStringLiteral("晴天"), QStringLiteral("　"),
         QStringLiteral("晴天"), QString(), QStringLiteral("今日は晴天です。")},
        {"Text23", QStringLiteral("夏が来た。\n海へ"), QStringLiteral("来た。\n海"),
         QStringLiteral("きた"), QStringLiteral("来た。"), QString(),
         QStringLiteral("夏が｜来た。《きた》\n海へ")},
        {"Text23", QStringLiteral("夏が\u2028海へ"), QStringLiteral("夏が\u2028海"),
         QStringLiteral("なつが"), QStringLiteral("夏が"), QString(),
         QStringLiteral("｜夏が《なつが》\n海へ")},
        {"Text23", toolong, toolong, QStringLiteral("かず"), QString(),
         QStringLiteral("ルビは 10 字までの言葉に付けます。「%1」は長すぎます。").arg(toolong),
         toolong},
        {"Text21", QStringLiteral("｜春《はる》の海"), QStringLiteral("春"),
         QStringLiteral("はるか"), QStringLiteral("春"), QString(),
         QStringLiteral("｜春《はるか》の海")},
        {"Text22", QStringLiteral("山田《やまだ》花子"), QStringLiteral("田《や"),
         QStringLiteral("やまだ"), QStringLiteral("山田"), QString(),
         QStringLiteral("｜山田《やまだ》花子")},
    };
    auto* button = get<QPushButton>("Commandruby");
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QStringList asked;
    QString answer;
    w.window->panel()->setreadingasker([&](QWidget*, const QString& base) {
        asked << base;
        return std::optional<QString>(answer);
    });
    // The words chosen as a person chooses them, the keyboard then on the button.
    const auto choose = [&](QWidget* box, const QString& text, const QString& chosen) {
        const auto at = static_cast<int>(text.indexOf(chosen));
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setSelection(at, static_cast<int>(chosen.size()));
        } else {
            QTextCursor cursor = body()->textCursor();
            cursor.setPosition(at);
            cursor.setPosition(at + static_cast<int>(chosen.size()), QTextCursor::KeepAnchor);
            body()->setTextCursor(cursor);
        }
        button->setFocus();
    };
    const auto shown = [&](QWidget* box) {
        auto* line = qobject_cast<QLineEdit*>(box);
        return line != nullptr ? line->text() : body()->toPlainText();
    };
    for (const rubycase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.chosen.toStdString());
        QWidget* box = get(c.box);
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(c.text);
        } else {
            body()->clear();
            body()->textCursor().insertText(c.text); // keeps a Shift+Enter line end
        }
        answer = c.reading;
        for (const QString& text : {c.text, shown(box)}) {
            asked.clear();
            choose(box, text, text.contains(c.chosen) ? c.chosen : c.asked);
            const QString told = answered([&] { button->click(); });
            EXPECT_EQ(told, c.told);
            EXPECT_EQ(asked, c.asked.isEmpty() ? QStringList() : QStringList{c.asked});
            EXPECT_EQ(shown(box), c.after);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
        EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->clear();
        }
    }
}

// A horizontal A4 composition with readings printed to a file from its preview, then again after
// 縦書き and back and after a B4 job between: every job is the sheet 書き出し writes, word for
// word and place for place, upright on A4, the readings above their bases.
TEST_F(writingtab, printsofahorizontalcompositionagainareitsexport) {
    QTemporaryDir dir;
    QPrinter& printer = w.window->output().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    w.window->output().dialog = [](QPrinter&, QWidget*) { return true; };
    QString exportpath;
    w.window->output().savefile = [&](QWidget*, const QString&) { return exportpath; };
    const auto exported = [&](const QString& name) {
        exportpath = dir.filePath(name);
        w.window->findChild<QAction*>(QStringLiteral("exportme"))->trigger();
        return summarisepdf(exportpath);
    };
    const auto printed = [&](const QString& name) {
        printer.setOutputFileName(dir.filePath(name));
        whenmodal([](QWidget* modal) {
            modal->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            if (modal->isVisible()) {
                modal->close(); // the print failed: the file is then missing
            }
        });
        w.window->findChild<QAction*>(QStringLiteral("preme"))->trigger();
        return summarisepdf(dir.filePath(name));
    };
    // Each word with its place to the nearest point, from the № field's: a printer draws from
    // the corner of its printable area, the export from the paper's.
    const auto places = [](const pdfsummary& pdf) {
        QStringList out;
        const wordbox origin = pdf.find(QStringLiteral("№")).value_or(wordbox{});
        for (const wordbox& word : pdf.words) {
            out << QStringLiteral("%1 %2 %3")
                       .arg(word.word)
                       .arg(qRound(word.xmin - origin.xmin))
                       .arg(qRound(word.ymin - origin.ymin));
        }
        return out;
    };

    choose("Option2");
    choose("Optionhorizontal");
    get<QLineEdit>("Text21")->setText(QStringLiteral("｜夏《なつ》の海"));
    get<QLineEdit>("Text22")->setText(QStringLiteral("山田《やまだ》太郎"));
    body()->setPlainText(QStringLiteral("今日は晴天《せいてん》です。海《うみ》へ行きました。\n"
                                        "「楽しかった。」と思った。"));
    ASSERT_TRUE(warning().isEmpty());
    const pdfsummary sheet = exported(QStringLiteral("export.pdf"));
    ASSERT_TRUE(sheet.read) << sheet.info.toStdString();
    EXPECT_TRUE(sheet.paperis(210, 297) && !sheet.landscape()) << sheet.info.toStdString();
    const std::optional<wordbox> reading = sheet.find(QStringLiteral("なつ"));
    const std::optional<wordbox> base = sheet.find(QStringLiteral("夏の海"));
    ASSERT_TRUE(reading && base) << sheet.text.toStdString();
    EXPECT_LT(reading->ymax, base->ymin + 1); // above its base, in the strip
    EXPECT_TRUE(sheet.text.contains(QStringLiteral("せいてん")));

    const pdfsummary first = printed(QStringLiteral("first.pdf"));
    choose("Optionvertical");
    const pdfsummary vertical = printed(QStringLiteral("vertical.pdf"));
    choose("Optionhorizontal");
    const pdfsummary second = printed(QStringLiteral("second.pdf"));
    choose("Option6");
    const pdfsummary b4 = printed(QStringLiteral("b4.pdf"));
    EXPECT_TRUE(b4.paperis(364, 257) && b4.landscape()) << b4.info.toStdString();
    choose("Option2"); // 横書き again, as it was left
    const pdfsummary third = printed(QStringLiteral("third.pdf"));
    ASSERT_TRUE(first.read && !first.words.empty()) << first.info.toStdString();
    for (const pdfsummary* job : {&first, &second, &third}) {
        EXPECT_EQ(job->pages, 1);
        EXPECT_TRUE(job->paperis(210, 297) && !job->landscape()) << job->info.toStdString();
        EXPECT_EQ(places(*job), places(sheet));
        EXPECT_EQ(job->words.front().xmin, first.words.front().xmin); // the same origin
    }
    EXPECT_NE(places(vertical), places(sheet));
    EXPECT_EQ(places(exported(QStringLiteral("again.pdf"))), places(sheet));
}
