// The print job with its dialog answered in place of the user, printing to a PDF file:
// paper and orientation, copies, Cancel, another paper, failures and the status texts; and
// the print commands on a machine without any printer.

#include "output/outputcommands.h"
#include "output/previewwindow.h"
#include "output/printjob.h"

#include "pdfsummary.h"
#include "printresults.h"
#include "privatecups.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// No scheduler: the jobs here print to PDF files or find no printer, whatever the machine has.
class withoutprinters : public ::testing::Environment {
public:
    void SetUp() override { none.useinprocess(); }

private:
    noscheduler none;
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new withoutprinters);

// Sets the printer to write a PDF file, and records what the job asked of its window.
class printjobtest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        topdf(printer);
    }

    void topdf(QPrinter& p) const {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(output());
    }

    QString output() const { return dir.filePath(QStringLiteral("sheet.pdf")); }

    // A job for one sheet of the settings whose dialog answers with the given copies and
    // orientation.
    printjob job(const sheetsettings& settings, int copies = 1,
                 QPageLayout::Orientation chosen = QPageLayout::Portrait, bool accept = true) {
        sheet = settings;
        printjob j;
        j.dialog = [this, copies, chosen, accept](QPrinter& p, QWidget*) {
            events.push_back("dialog");
            shown = p.pageLayout();
            p.setCopyCount(copies);
            p.setPageOrientation(chosen);
            return accept;
        };
        j.setstatus = [this](const QString& text) {
            events.push_back("status");
            statuses.push_back(text);
        };
        return j;
    }

    // The job's sheet, a set of one.
    std::string print(const printjob& j, QPrinter& p) const {
        return said(printsheets(j, p, sheetset{sheetpage{sheet, {}, 0}}));
    }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    sheetsettings sheet;
    std::vector<std::string> events;
    std::vector<QString> statuses;
    QPageLayout shown; // the printer's page as the dialog opened
};

// A printer without the paper asked for: it takes US Letter instead.
class letterprinter : public QPrinter {
public:
    letterprinter() : QPrinter(QPrinter::HighResolution) {}
    bool setPageSize(const QPageSize&) override {
        return QPrinter::setPageSize(QPageSize(QPageSize::Letter));
    }
};

// The preview a command opens, with 印刷 pressed in it: which window it was, whether it stayed
// open after printing, and what its print said.
struct previewprint {
    QWidget* preview = nullptr;
    bool open = false;
    std::string outcome;
};

previewprint printfrompreview(outputcommands& commands) {
    previewprint out;
    QTimer::singleShot(0, [&out] {
        if (auto* shown = qobject_cast<previewwindow*>(QApplication::activeModalWidget())) {
            out.preview = shown;
            shown->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            out.open = shown->isVisible();
            out.outcome = said(shown->lastprint());
            shown->reject();
        }
    });
    commands.preview();
    return out;
}

} // namespace

TEST(printstatus, texts) {
    EXPECT_EQ(preparingtext(9), QStringLiteral("印刷準備中... (用紙サイズ：A4)"));
    EXPECT_EQ(preparingtext(12), QStringLiteral("印刷準備中... (用紙サイズ：B4)"));
    EXPECT_EQ(preparingtext(13), QStringLiteral("印刷準備中... (用紙サイズ：B5)"));
    for (const int other : {0, 1, 8, 10, 11, 14}) {
        EXPECT_TRUE(preparingtext(other).isEmpty()) << other;
    }
    EXPECT_EQ(statusblank(), QStringLiteral("                                "));
    EXPECT_EQ(statusblank().size(), 32);
}

// The paper follows the layout, and the dialog opens on it: B4 landscape, A4 and B5 portrait,
// whatever the last job left. B4 is printed landscape whatever the dialog said; the portrait
// layouts keep the dialog's orientation.
TEST_F(printjobtest, paperandorientation) {
    struct papercase {
        layoutkind layout;
        QPageLayout::Orientation chosen;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation printed;
        double widthmm, heightmm;
        const char* status;
    };
    const papercase cases[] = {
        {layoutkind::fixed, QPageLayout::Portrait, QPageSize::JisB4, QPageLayout::Landscape, 364,
         257, "印刷準備中... (用紙サイズ：B4)"},
        {layoutkind::landscape, QPageLayout::Portrait, QPageSize::JisB4, QPageLayout::Landscape,
         364, 257, "印刷準備中... (用紙サイズ：B4)"},
        {layoutkind::a4portrait, QPageLayout::Portrait, QPageSize::A4, QPageLayout::Portrait, 210,
         297, "印刷準備中... (用紙サイズ：A4)"},
        {layoutkind::a4portrait, QPageLayout::Landscape, QPageSize::A4, QPageLayout::Landscape, 297,
         210, "印刷準備中... (用紙サイズ：A4)"},
        {layoutkind::b5portrait, QPageLayout::Landscape, QPageSize::JisB5, QPageLayout::Landscape,
         257, 182, "印刷準備中... (用紙サイズ：B5)"},
        {layoutkind::b5portrait, QPageLayout::Portrait, QPageSize::JisB5, QPageLayout::Portrait,
         182, 257, "印刷準備中... (用紙サイズ：B5)"},
    };
    for (const papercase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout) * 10 + c.chosen);
        events.clear();
        statuses.clear();
        QFile::remove(output());
        const bool b4 = c.paper == QPageSize::JisB4;
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(b4 ? QPageLayout::Portrait : QPageLayout::Landscape);
        ASSERT_EQ(print(job(layoutsettings(c.layout), 1, c.chosen), printer), "printed");
        EXPECT_EQ(shown.pageSize().id(), c.paper);
        EXPECT_EQ(shown.orientation(), b4 ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.paper);
        EXPECT_EQ(printer.pageLayout().orientation(), c.printed);
        EXPECT_EQ(events, (std::vector<std::string>{"dialog", "status", "status"}));
        EXPECT_EQ(statuses, (std::vector<QString>{QString::fromUtf8(c.status), statusblank()}));

        const pdfsummary pdf = summarisepdf(output());
        ASSERT_TRUE(pdf.read);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_NEAR(pdf.widthpt, c.widthmm * 72 / 25.4, 1.5) << pdf.info.toStdString();
        EXPECT_NEAR(pdf.heightpt, c.heightmm * 72 / 25.4, 1.5) << pdf.info.toStdString();
        EXPECT_TRUE(pdf.text.contains(QStringLiteral("№"))) << pdf.text.toStdString();
    }
}

// The sheet's origin is the corner of the printable area the printer reports, not the
// paper's: the left "№" of a 400 sheet stands 140.5 mm from it.
TEST_F(printjobtest, originisthecorneroftheprintablearea) {
    for (const double margin : {0.0, 10.0}) {
        SCOPED_TRACE(margin);
        printjob j = job(layoutsettings(layoutkind::fixed));
        j.dialog = [margin](QPrinter& p, QWidget*) {
            return p.setPageMargins(QMarginsF(margin, margin, margin, margin),
                                    QPageLayout::Millimeter);
        };
        ASSERT_EQ(print(j, printer), "printed");
        const pdfsummary pdf = summarisepdf(output());
        std::vector<double> lefts;
        for (const wordbox& box : pdf.words) {
            if (box.word == QStringLiteral("№")) {
                lefts.push_back(box.xmin * 25.4 / 72);
            }
        }
        ASSERT_EQ(lefts.size(), 2u) << pdf.text.toStdString();
        EXPECT_NEAR(std::min(lefts[0], lefts[1]), margin + 140.5, 0.5);
    }
}

// Copies are the driver's: the job draws its one sheet once and leaves the count on the
// printer for the driver.
TEST_F(printjobtest, copiesgotothedriver) {
    ASSERT_EQ(print(job(layoutsettings(layoutkind::fixed), 3), printer), "printed");
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(summarisepdf(output()).pages, 1);
}

// Cancel leaves the printer as it was before the dialog showed it the sheet's paper.
TEST_F(printjobtest, cancelprintsnothing) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(
        print(job(layoutsettings(layoutkind::fixed), 1, QPageLayout::Portrait, false), printer),
        "cancelled");
    EXPECT_EQ(shown.pageSize().id(), QPageSize::JisB4);
    EXPECT_EQ(events, (std::vector<std::string>{"dialog"}));
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

// A printer that reports another paper gets no preparing text, and still prints and blanks.
TEST_F(printjobtest, anotherpaperhasnopreparingtext) {
    letterprinter letter;
    topdf(letter);
    ASSERT_EQ(print(job(layoutsettings(layoutkind::a4portrait)), letter), "printed");
    EXPECT_EQ(statuses, std::vector<QString>{statusblank()});
    const pdfsummary pdf = summarisepdf(output());
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.paperis(215.9, 279.4)) << pdf.info.toStdString();
}

// The settings draw no sheet: nothing drawn, the job stops there and says why, and the document
// it began still ends.
TEST_F(printjobtest, norenderersayswhyandstillendsthedocument) {
    sheetsettings none = layoutsettings(layoutkind::fixed);
    none.fixedformat = 0;
    EXPECT_EQ(print(job(none), printer),
              "failed: 1 枚目の用紙で印刷が止まりました。\n"
              "用紙の絵を作れませんでした。文字数 0 の決まった用紙はありません。");
    EXPECT_TRUE(std::find(statuses.begin(), statuses.end(), statusblank()) == statuses.end())
        << "the status is not cleared as after a print";
    const pdfsummary pdf = summarisepdf(output());
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.trimmed().isEmpty()) << pdf.text.toStdString();
}

// A failure ends the job with its reason; the status panel keeps what it showed at that moment.
TEST_F(printjobtest, failuressaywhyandleavethestatusasitwas) {
    {
        SCOPED_TRACE("the document cannot be written");
        const QString missing = dir.filePath(QStringLiteral("missing/sheet.pdf"));
        printer.setOutputFileName(missing);
        EXPECT_EQ(print(job(layoutsettings(layoutkind::b5portrait)), printer),
                  "failed: 「" + missing.toStdString() + "」に印刷を始められませんでした。");
        EXPECT_EQ(statuses, std::vector<QString>{preparingtext(13)});
    }
    {
        // Qt ignores the name and keeps the printer it had: here the PDF file.
        SCOPED_TRACE("no such printer");
        statuses.clear();
        events.clear();
        topdf(printer);
        printjob named = job(layoutsettings(layoutkind::fixed));
        named.printername = QStringLiteral("masuwaku-no-such-printer");
        EXPECT_EQ(print(named, printer),
                  "failed: プリンタ「masuwaku-no-such-printer」が見つかりません。");
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(QFile::exists(output()));
    }
    {
        SCOPED_TRACE("an error inside the job");
        statuses.clear();
        topdf(printer);
        printjob throwing = job(layoutsettings(layoutkind::fixed));
        throwing.setstatus = [](const QString&) { throw std::runtime_error("no status bar"); };
        EXPECT_EQ(print(throwing, printer),
                  "failed: 印刷が途中で止まりました。\n（no status bar）");
        EXPECT_FALSE(QFile::exists(output()));
    }
}

// A print that fails says why over the window that asked: the main window's command, and the
// preview's 印刷, which is the same command; the preview stays open.
TEST(failedprint, thereasonisshownwhereverprintingstarts) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/sheet.pdf"));
    const QString reason =
        QStringLiteral("印刷できませんでした。\n「%1」に印刷を始められませんでした。").arg(missing);
    QWidget window;
    outputcommands commands(
        &window, [] { return layoutsettings(layoutkind::a4portrait); }, [](const QString&) {});
    commands.dialog = [](QPrinter&, QWidget*) { return true; };
    commands.printer().setOutputFormat(QPrinter::PdfFormat);
    commands.printer().setOutputFileName(missing);
    std::vector<std::pair<QWidget*, QString>> warned;
    commands.printwarn = [&warned](QWidget* parent, const QString& text) {
        warned.emplace_back(parent, text);
    };
    {
        SCOPED_TRACE("the main window");
        EXPECT_EQ(said(commands.print()), "failed: " + reason.section('\n', 1).toStdString());
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_EQ(warned.front().first, &window);
        EXPECT_EQ(warned.front().second, reason);
    }
    {
        SCOPED_TRACE("the preview");
        warned.clear();
        const previewprint printed = printfrompreview(commands);
        ASSERT_NE(printed.preview, nullptr);
        EXPECT_TRUE(printed.open);
        EXPECT_EQ(printed.outcome, "failed: " + reason.section('\n', 1).toStdString());
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_EQ(warned.front().first, printed.preview);
        EXPECT_EQ(warned.front().second, reason);
    }
    EXPECT_FALSE(QFile::exists(missing));
}

// Without any printer, 印刷 in the main window and in a preview says so over its window and
// opens no dialog; a PDF writer with a file is a printer.
TEST(noprinter, printsaysso) {
    QTemporaryDir dir;
    QWidget window;
    std::vector<QString> statuses;
    outputcommands commands(
        &window, [] { return layoutsettings(layoutkind::fixed); },
        [&statuses](const QString& text) { statuses.push_back(text); });
    int dialogs = 0;
    commands.dialog = [&dialogs](QPrinter&, QWidget*) {
        ++dialogs;
        return true;
    };
    commands.warn = [](QWidget*, const QString& text) {
        ADD_FAILURE() << "export warning: " << text.toStdString();
    };
    {
        SCOPED_TRACE("the main window, with its real message box");
        QString title, text;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                parent = box->parentWidget();
                box->accept();
            }
        });
        EXPECT_EQ(said(commands.print()), "noprinter");
        EXPECT_EQ(title, QStringLiteral("印刷"));
        EXPECT_EQ(text,
                  QStringLiteral("プリンタがありません。プリンタを設定してから印刷して下さい。"));
        EXPECT_EQ(parent, &window);
    }
    std::vector<QWidget*> warned;
    commands.printwarn = [&warned](QWidget* parent, const QString& text) {
        EXPECT_EQ(text, noprintertext());
        warned.push_back(parent);
    };
    {
        SCOPED_TRACE("the preview window");
        const previewprint printed = printfrompreview(commands);
        ASSERT_NE(printed.preview, nullptr);
        EXPECT_EQ(warned, std::vector<QWidget*>{printed.preview});
        EXPECT_TRUE(printed.open);
        EXPECT_EQ(printed.outcome, "noprinter");
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(statuses.empty());
    {
        SCOPED_TRACE("a PDF writer");
        warned.clear();
        commands.printer().setOutputFormat(QPrinter::PdfFormat);
        commands.printer().setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
        EXPECT_EQ(said(commands.print()), "printed");
        EXPECT_TRUE(warned.empty());
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(summarisepdf(dir.filePath(QStringLiteral("sheet.pdf"))).pages, 1);
    }
}

// The real dialog: no printing to a file, no selection or page range, copies for the driver.
TEST(printdialog, options) {
    QPrinter printer(QPrinter::HighResolution);
    QAbstractPrintDialog::PrintDialogOptions seen;
    bool found = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            found = true;
            seen = dialog->options();
            dialog->reject();
        }
    });
    EXPECT_FALSE(showprintdialog(printer, nullptr));
    ASSERT_TRUE(found);
    EXPECT_FALSE(seen.testFlag(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(seen.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(seen.testFlag(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(seen.testFlag(QAbstractPrintDialog::PrintCurrentPage));
    EXPECT_TRUE(seen.testFlag(QAbstractPrintDialog::PrintCollateCopies));
}
