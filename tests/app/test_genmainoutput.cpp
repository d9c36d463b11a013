// The main window's preview, print and export commands from each of their triggers, with the
// dialogs answered in place of the user.

#include "shellsupport.h"

#include "app/statusbar.h"
#include "output/printjob.h"

#include "pdfsummary.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace masuwaku;
using masuwaku::testing::loadedwindow;
using masuwaku::testing::summarisepdf;

namespace {

QString panel2(const genmain& window) {
    return window.findChild<statusbar*>(QStringLiteral("StatusBar1"))->text(2);
}

void choose(genmain& window, const char* option) {
    window.findChild<QRadioButton*>(QString::fromLatin1(option))->click();
}

// The three triggers of a command: picture button, menu item, tool-bar button.
std::vector<std::pair<const char*, std::function<void(genmain&)>>>
triggers(const char* button, const char* item, const char* tool) {
    return {
        {button,
         [button](genmain& g) {
             g.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
         }},
        {item, [item](genmain& g) { g.findChild<QAction*>(QString::fromLatin1(item))->trigger(); }},
        {tool,
         [tool](genmain& g) { g.findChild<QToolButton*>(QString::fromLatin1(tool))->click(); }},
    };
}

// The texts a label had each time it was painted.
class paintedtexts : public QObject {
public:
    explicit paintedtexts(QLabel& label) : label(label) { label.installEventFilter(this); }
    ~paintedtexts() override { label.removeEventFilter(this); }
    paintedtexts(const paintedtexts&) = delete;
    paintedtexts& operator=(const paintedtexts&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &label && event->type() == QEvent::Paint) {
            texts.push_back(label.text());
        }
        return false;
    }

    QLabel& label;
    std::vector<QString> texts;
};

} // namespace

// Each trigger opens the window of the chosen layout, modally over the main window; Esc
// brings the user back with nothing changed.
TEST(genmainoutput, previewopensthewindowofthelayout) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    w.window->show();
    const std::pair<const char*, const char*> layouts[] = {
        {"Option6", "preb4"}, {"Option3", "preb4"}, {"Option2", "prea4"}, {"Option1", "preb5"}};
    for (const auto& [option, name] : layouts) {
        choose(*w.window, option);
        for (const auto& [trigger, run] : triggers("Command2", "preme", "Button1")) {
            SCOPED_TRACE(std::string(option) + " " + trigger);
            QString opened;
            QWidget* parent = nullptr;
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = modal->objectName();
                    parent = modal->parentWidget();
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(modal, &escape);
                }
            });
            run(*w.window);
            EXPECT_EQ(opened, QString::fromLatin1(name));
            EXPECT_EQ(parent, w.window.get());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
    }
    EXPECT_TRUE(w.answers.asked.empty());
}

// Each trigger runs the job with the main window's dialog and its status panel: the paper of
// the chosen layout, the panel blank once the document has ended. Cancel changes nothing.
TEST(genmainoutput, printfromeachtrigger) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter& printer = w.window->output().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    std::vector<QWidget*> parents;
    bool accept = true;
    w.window->output().dialog = [&](QPrinter&, QWidget* parent) {
        parents.push_back(parent);
        return accept;
    };
    choose(*w.window, "Option2"); // A4縦
    for (const auto& [trigger, run] : triggers("insatsu", "insatsume", "Button2")) {
        SCOPED_TRACE(trigger);
        QFile::remove(pdf);
        w.window->setstatustext(QStringLiteral("before"));
        run(*w.window);
        EXPECT_EQ(parents.back(), w.window.get());
        EXPECT_EQ(panel2(*w.window), statusblank());
        const auto printed = summarisepdf(pdf);
        EXPECT_EQ(printed.pages, 1);
        EXPECT_TRUE(printed.paperis(210, 297)) << printed.info.toStdString();
    }
    EXPECT_EQ(parents.size(), 3u);

    accept = false;
    QFile::remove(pdf);
    w.window->setstatustext(QStringLiteral("before"));
    w.window->findChild<QAbstractButton*>(QStringLiteral("insatsu"))->click();
    EXPECT_EQ(panel2(*w.window), QStringLiteral("before"));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The job runs without returning to the event loop, so the preparing text must be painted
// while it runs, or the user never sees it.
TEST(genmainoutput, preparingtextshowswhiletheprintruns) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    QTemporaryDir dir;
    QPrinter& printer = w.window->output().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
    w.window->output().dialog = [](QPrinter&, QWidget*) { return true; };
    choose(*w.window, "Option2"); // A4縦
    QApplication::processEvents();

    auto* panel = w.window->findChild<QLabel*>(QStringLiteral("panel2"));
    ASSERT_NE(panel, nullptr);
    paintedtexts painted(*panel);
    w.window->findChild<QAbstractButton*>(QStringLiteral("insatsu"))->click();
    EXPECT_NE(std::find(painted.texts.begin(), painted.texts.end(), preparingtext(9)),
              painted.texts.end());
    EXPECT_EQ(panel2(*w.window), statusblank());
}

// Printing from the preview closes it and blanks the main window's panel.
TEST(genmainoutput, printfromthepreview) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    w.window->show();
    QTemporaryDir dir;
    QPrinter& printer = w.window->output().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
    QWidget* dialogparent = nullptr;
    w.window->output().dialog = [&](QPrinter&, QWidget* parent) {
        dialogparent = parent;
        return true;
    };
    QString opened;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            // Still open means the print did not close it: close it so the test goes on.
            if (modal->isVisible()) {
                modal->close();
                opened += QStringLiteral(" stayed open");
            }
        }
    });
    w.window->previewcommand();
    EXPECT_EQ(opened, QStringLiteral("preb4"));
    ASSERT_NE(dialogparent, nullptr);
    EXPECT_EQ(dialogparent->objectName(), QStringLiteral("preb4"));
    EXPECT_EQ(panel2(*w.window), statusblank());
    EXPECT_EQ(summarisepdf(dir.filePath(QStringLiteral("sheet.pdf"))).pages, 1);
}

// "書き出し(&E)..." saves the current sheet in the format of the chosen name; a bad name or a
// file that cannot be written is said in a message box and nothing is left behind.
TEST(genmainoutput, exportitemsavesthesheet) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    QTemporaryDir dir;
    QString answer;
    QString suggested;
    w.window->output().savefile = [&](QWidget*, const QString& offered) {
        suggested = offered;
        return answer;
    };
    QAction* exportme = w.window->findChild<QAction*>(QStringLiteral("exportme"));
    ASSERT_NE(exportme, nullptr);
    EXPECT_EQ(exportme->text(), QStringLiteral("書き出し(&E)..."));

    choose(*w.window, "Option1"); // B5縦
    answer = dir.filePath(QStringLiteral("sheet.pdf"));
    exportme->trigger();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".pdf")));
    const auto pdf = summarisepdf(answer);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.paperis(182, 257)) << pdf.info.toStdString();

    answer = dir.filePath(QStringLiteral("sheet.SVG"));
    exportme->trigger();
    EXPECT_EQ(suggested, dir.filePath(QStringLiteral("sheet.pdf"))); // the last name is offered
    QFile svg(answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("width=\"182mm\""));

    answer = dir.filePath(QStringLiteral("sheet.png"));
    exportme->trigger();
    const QImage png(answer);
    EXPECT_EQ(png.width(), qRound(182 / 25.4 * 200)); // the command line's PNG resolution
    EXPECT_TRUE(w.answers.asked.empty());

    answer.clear(); // cancelled
    exportme->trigger();
    EXPECT_TRUE(w.answers.asked.empty());

    for (const QString& bad : {dir.filePath(QStringLiteral("sheet.jpg")),
                               dir.filePath(QStringLiteral("missing/sheet.pdf"))}) {
        SCOPED_TRACE(bad.toStdString());
        w.answers.asked.clear();
        answer = bad;
        exportme->trigger();
        ASSERT_EQ(w.answers.asked.size(), 1u);
        EXPECT_EQ(w.answers.asked[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(w.answers.asked[0].text.contains(QFileInfo(bad).fileName()));
        EXPECT_FALSE(QFile::exists(bad));
    }
}

// A file already at the chosen path is replaced only after Yes, whether the name came with its
// extension or the dialog added it; No leaves it exactly as it was.
TEST(genmainoutput, exportasksbeforereplacingafile) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noext.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier sheet");
    old.close();
    w.window->output().savefile = [&](QWidget*, const QString&) { return path; };
    QAction* exportme = w.window->findChild<QAction*>(QStringLiteral("exportme"));

    w.answers.answer = QMessageBox::No;
    exportme->trigger();
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(w.answers.asked[0].text.contains(QStringLiteral("noext.pdf")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an earlier sheet"));
    old.close();

    w.answers.answer = QMessageBox::Yes;
    exportme->trigger();
    EXPECT_EQ(summarisepdf(path).pages, 1);
}

// The dialog starts in the documents folder when there is one, in the home folder otherwise;
// never in the folder the program happened to be started from.
TEST(genmainoutput, exportstartsinthedocumentsorthehomefolder) {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    EXPECT_EQ(exportfolder(), home.path());
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    EXPECT_EQ(exportfolder(), QDir(home.path()).filePath(QStringLiteral("Documents")));
    qputenv("HOME", saved);
}
