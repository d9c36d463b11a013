// The main window as a document: once one is opened or saved, its name in the title, a changed
// mark, and the document's question on every way out; and a class set's count, print question
// and roster, offscreen.

#include "shellsupport.h"

#include "app/documentfiles.h"
#include "app/settingspanel.h"
#include "app/writingfiles.h"
#include "output/outputcommands.h"
#include "panel/documentfile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

const QString maintitle = QStringLiteral("原稿用紙自動作成  Masuwaku");

QByteArray readall(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeall(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class documentwindow : public mainwindowtest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(w.loaded);
        w.window->show();
        w.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
        w.window->findChild<QToolButton*>(QStringLiteral("Command10"))->click();
        documentfiles& documents = w.window->documentcommands();
        documents.savefile = [this](QWidget*, const QString&, const QString&) { return file; };
        documents.openfile = [this](QWidget*, const QString&, const QString&) { return file; };
    }

    void trigger(const char* name) { get<QAction>(name)->trigger(); }
    QTextEdit* body() { return get<QTextEdit>("Text23"); }
    QString count() { return get<QLabel>("Label24")->text(); }

    // A roster file chosen with 名簿...
    void chooseroster(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        writeall(path, bytes);
        w.window->writingfilecommands().openfile = [path](QWidget*, const QString&,
                                                          const QString&) { return path; };
        get<QPushButton>("Command16")->click();
    }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("遠足.json"));
};

// The ways out of the program, each as a teacher takes it.
struct wayout {
    const char* name;
    std::function<void(genmain&)> take;
};

const wayout waysout[] = {
    {"終了", [](genmain& g) { g.findChild<QAction*>(QStringLiteral("endme"))->trigger(); }},
    {"Esc",
     [](genmain& g) {
         g.findChild<QLineEdit*>(QStringLiteral("Text21"))->setFocus();
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
     }},
    {"close", [](genmain& g) { g.close(); }},
};

} // namespace

// Opened or saved, the window is the document: its name in the title, marked once changed, the
// mark gone when it is saved again.
TEST_F(documentwindow, thetitlenamesthedocumentandmarksachange) {
    EXPECT_EQ(w.window->windowTitle(), maintitle);
    get<QLineEdit>("Text21")->setText(QStringLiteral("遠足"));
    EXPECT_FALSE(w.window->isWindowModified()) << "no document yet";
    trigger("savedocme");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("遠足.json[*] - ") + maintitle);
    EXPECT_FALSE(w.window->isWindowModified());
    get<QLineEdit>("Text21")->setText(QStringLiteral("運動会"));
    EXPECT_TRUE(w.window->isWindowModified());
    trigger("savedocme");
    EXPECT_FALSE(w.window->isWindowModified());
    trigger("opendocme");
    EXPECT_TRUE(w.answers.asked.empty());
    EXPECT_FALSE(w.window->isWindowModified());
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("遠足.json[*] - ") + maintitle);
}

// Every edit the document keeps is a change it asks about, on every way out: 題名, 組, 最初の
// 番号, a setting, the body. はい saves it to its own file and ends; いいえ lets it go and asks
// the usual question; キャンセル stays.
TEST_F(documentwindow, achangeddocumentisaskedaboutoneverywayout) {
    writeall(dir.filePath(QStringLiteral("meibo.txt")), "山田 花子\n");
    get<QLineEdit>("Text21")->setText(QStringLiteral("遠足"));
    body()->setPlainText(QStringLiteral("バスに乗った。"));
    trigger("savedocme");
    const QByteArray saved = readall(file);
    ASSERT_FALSE(saved.isEmpty());

    struct editcase {
        const char* name;
        std::function<void()> edit;
    };
    const editcase edits[] = {
        {"題名", [&] { get<QLineEdit>("Text21")->setText(QStringLiteral("運動会")); }},
        {"組", [&] { get<QLineEdit>("Textclass")->setText(QStringLiteral("三年二組")); }},
        {"最初の番号", [&] { get<QSpinBox>("UpDown1")->setValue(7); }},
        {"A4縦", [&] { get<QRadioButton>("Option2")->click(); }},
        {"本文", [&] { body()->setPlainText(QStringLiteral("楽しかった。")); }},
    };
    const QString question = QStringLiteral("文書「遠足.json」が変更されています。保存しますか？");
    for (const wayout& way : waysout) {
        for (const editcase& edit : edits) {
            for (const QMessageBox::StandardButton answer :
                 {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
                SCOPED_TRACE(std::string(way.name) + " " + edit.name + " " +
                             std::to_string(static_cast<int>(answer)));
                writeall(file, saved);
                w.answers.answer = QMessageBox::No;
                trigger("opendocme");
                ASSERT_FALSE(w.window->isWindowModified());
                edit.edit();
                EXPECT_TRUE(w.window->isWindowModified());
                const std::string edited = documenttext(w.window->panel()->state());
                w.answers.asked.clear();
                w.answers.answer = answer;
                w.window->show();
                w.window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
                QSignalSpy ended(w.window.get(), &genmain::ended);
                way.take(*w.window);
                ASSERT_GE(w.answers.asked.size(), 1u);
                EXPECT_EQ(w.answers.asked[0].text, question);
                EXPECT_EQ(w.answers.asked[0].buttons,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                ASSERT_NE(edited, saved.toStdString());
                if (answer == QMessageBox::Yes) {
                    EXPECT_EQ(readall(file).toStdString(), edited)
                        << "saved to the document's own file";
                    EXPECT_EQ(w.answers.asked.size(), 1u) << "saved: no second question";
                    EXPECT_EQ(ended.count(), 1);
                    EXPECT_FALSE(w.window->isWindowModified());
                } else {
                    EXPECT_EQ(readall(file), saved);
                }
                if (answer == QMessageBox::Cancel) {
                    EXPECT_EQ(w.answers.asked.size(), 1u);
                    EXPECT_EQ(ended.count(), 0);
                    EXPECT_TRUE(w.window->isWindowModified());
                }
                if (answer == QMessageBox::No && std::string(way.name) == "close") {
                    EXPECT_EQ(w.answers.asked.size(), 1u);
                    EXPECT_EQ(ended.count(), 1);
                } else if (answer == QMessageBox::No) {
                    // The usual question follows, answered No here: the window stays.
                    ASSERT_EQ(w.answers.asked.size(), 2u);
                    EXPECT_EQ(w.answers.asked[1].text, QStringLiteral("終了しますか？"));
                    EXPECT_EQ(ended.count(), 0);
                }
            }
        }
    }
}

// Without a document, or with one unchanged, the questions are as before: the body's own
// question about 本文.txt, or none.
TEST_F(documentwindow, withoutadocumentthebodysquestionstays) {
    body()->setPlainText(QStringLiteral("春が来た。"));
    w.answers.answer = QMessageBox::Cancel;
    trigger("endme");
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text, QStringLiteral("本文が保存されていません。保存しますか？"));

    trigger("savedocme");
    w.answers.asked.clear();
    w.answers.answer = QMessageBox::No;
    trigger("endme");
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text, QStringLiteral("終了しますか？"));

    // A change taken back is no change.
    get<QLineEdit>("Text21")->setText(QStringLiteral("春"));
    get<QLineEdit>("Text21")->clear();
    w.answers.asked.clear();
    trigger("endme");
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text, QStringLiteral("終了しますか？"));
}

// A class set's count is the whole job and one pupil's share; printing asks with the same
// words before the printer dialog; the roster label shows the first names read.
TEST_F(documentwindow, aclasssetsaysthewholejob) {
    chooseroster(QStringLiteral("3-2.csv"),
                 "番号,氏名\r\n1,山田 花子\r\n2,川口 一\r\n3,林 大地\r\n4,青木 太郎\r\n");
    EXPECT_EQ(get<QLabel>("Label26")->text(),
              QStringLiteral("3-2.csv（4人：山田 花子、川口 一、林 大地…）"));
    QString text;
    for (int i = 0; i < 500; ++i) {
        text += QStringLiteral("字");
    }
    body()->setPlainText(text); // two sheets a pupil on 400
    EXPECT_TRUE(count().startsWith(QStringLiteral("500字　"))) << count().toStdString();
    EXPECT_TRUE(count().endsWith(QStringLiteral("行　2枚"))) << count().toStdString();
    get<QCheckBox>("Check3")->click();
    EXPECT_TRUE(count().endsWith(QStringLiteral("行　4人　8枚（1人 2枚）")))
        << count().toStdString();

    // A file counts as a printer; the dialog, cancelled, prints nothing.
    QPrinter& printer = w.window->output().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    bool dialog = false;
    w.window->output().dialog = [&](QPrinter&, QWidget*) {
        dialog = true;
        return false;
    };
    w.answers.asked.clear();
    w.answers.answer = QMessageBox::No;
    trigger("insatsume");
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].text,
              QStringLiteral("名簿の全員分、4人　8枚（1人 2枚）を印刷しますか？"));
    EXPECT_EQ(w.answers.asked[0].title, QStringLiteral("印刷"));
    EXPECT_FALSE(dialog) << "No: nothing more";
    w.answers.answer = QMessageBox::Yes;
    trigger("insatsume");
    EXPECT_TRUE(dialog);

    // Not ticked: one copy, no question.
    get<QCheckBox>("Check3")->click();
    w.answers.asked.clear();
    dialog = false;
    trigger("insatsume");
    EXPECT_TRUE(w.answers.asked.empty());
    EXPECT_TRUE(dialog);
}

// A spreadsheet whose names could stand in two columns: the teacher is asked which, and the
// names come from the column chosen; cancelled, the roster stays as it was.
TEST_F(documentwindow, therostersnamecolumnischosen) {
    std::vector<QStringList> offered;
    int choice = 1;
    w.window->writingfilecommands().choosecolumn = [&](QWidget*, const QStringList& columns) {
        offered.push_back(columns);
        return choice;
    };
    chooseroster(QStringLiteral("名簿.csv"), "1,青木,太郎\n2,井上,花子\n");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0],
              (QStringList{QStringLiteral("2 列目「青木」"), QStringLiteral("3 列目「太郎」")}));
    EXPECT_EQ(w.window->panel()->state().writing.roster,
              (std::vector<std::string>{"太郎", "花子"}));
    EXPECT_EQ(get<QLabel>("Label26")->text(), QStringLiteral("名簿.csv（2人：太郎、花子）"));
    EXPECT_TRUE(w.answers.asked.empty());

    choice = -1;
    chooseroster(QStringLiteral("別.csv"), "1,林,大地\n2,川口,一\n");
    EXPECT_EQ(w.window->panel()->state().writing.roster,
              (std::vector<std::string>{"太郎", "花子"}));
}

// 名簿... offers the files a spreadsheet saves first; 開く... the body's text files.
TEST(rosterdialog, offersspreadsheetfilesfirst) {
    const auto filtersof = [](const QString& title) {
        QStringList filters;
        QTimer::singleShot(0, [&filters] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        askopentext(nullptr, title, QString());
        return filters;
    };
    const QStringList roster = filtersof(QStringLiteral("名簿を開く"));
    ASSERT_FALSE(roster.isEmpty());
    EXPECT_EQ(roster.front(), QStringLiteral("名簿 (*.txt *.csv *.tsv)"));
    const QStringList body = filtersof(QStringLiteral("本文を開く"));
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(body.front(), QStringLiteral("テキスト (*.txt)"));
}
