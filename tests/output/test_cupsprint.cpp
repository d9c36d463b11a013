// Sheets printed for real: through Qt's printing and a CUPS scheduler of the test's own, to a
// queue that writes PDF files, which are then read back.

#include "output/fonts.h"
#include "output/printjob.h"

#include "pdfsummary.h"
#include "privatecups.h"

#include <QApplication>
#include <QFile>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

privatecups* cups = nullptr;

const QString queue = QStringLiteral("masuwakupdf");

QString outputpath() {
    return cups->folder() + QStringLiteral("/printed.pdf");
}

class cupsprint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cups->isrunning()) {
            GTEST_SKIP() << "cupsd could not be started: " << cups->why().toStdString();
        }
        QFile::remove(outputpath());
    }

    // Waits for the queue to empty and reads what it wrote.
    pdfsummary printed() {
        EXPECT_TRUE(cups->waitidle()) << cups->errorlog().toStdString();
        return summarisepdf(outputpath());
    }
};

sheetsettings layout(layoutkind kind) {
    sheetsettings s;
    s.layout = kind;
    if (kind != layoutkind::fixed) {
        s.fixedformat = 0;
    }
    return s;
}

} // namespace

// Each paper, through the job and the scheduler to the PDF the queue wrote: the paper size,
// a B4 sheet landscape on it even when the dialog said portrait, one page per copy made by
// the driver, the sheet's own texts, and the sheet at its size (not fitted to the page).
TEST_F(cupsprint, eachpaper) {
    struct papercase {
        const char* name;
        sheetsettings settings;
        int copies;
        QPageLayout::Orientation chosen;
        double widthmm, heightmm;
        bool landscape;
        const char* caption; // the word after "Masuwaku", if any
    };
    sheetsettings fixed100 = layout(layoutkind::fixed);
    fixed100.fixedformat = 100;
    fixed100.linestyle = penstyle::solid;
    fixed100.linewidth = 3;
    fixed100.linecolor = 12;
    fixed100.middletext = {"作", "文", "", "", "", "", "", "", "", ""};
    sheetsettings cust5 = layout(layoutkind::landscape);
    cust5.cellside = 5;
    const papercase cases[] = {
        {"fixed 400", layout(layoutkind::fixed), 1, QPageLayout::Portrait, 257, 364, true, "20×20"},
        {"fixed 100, two copies", fixed100, 2, QPageLayout::Portrait, 257, 364, true, "10×10"},
        {"landscape custom", cust5, 1, QPageLayout::Landscape, 257, 364, true, nullptr},
        {"A4", layout(layoutkind::a4portrait), 1, QPageLayout::Portrait, 210, 297, false, nullptr},
        {"B5, three copies", layout(layoutkind::b5portrait), 3, QPageLayout::Portrait, 182, 257,
         false, nullptr},
    };
    for (const papercase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(outputpath());
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_EQ(printer.printerName(), queue);
        printjob job;
        job.dialog = [&c](QPrinter& p, QWidget*) {
            p.setCopyCount(c.copies);
            p.setPageOrientation(c.chosen);
            return true;
        };
        job.readsettings = [&c] { return c.settings; };
        ASSERT_EQ(printsheet(job, printer), printoutcome::printed);

        const pdfsummary pdf = printed();
        ASSERT_TRUE(pdf.read) << "no PDF came out\n" << cups->errorlog().toStdString();
        EXPECT_EQ(pdf.pages, c.copies) << pdf.info.toStdString();
        EXPECT_TRUE(pdf.paperis(c.widthmm, c.heightmm)) << pdf.info.toStdString();
        const std::optional<wordbox> caption = pdf.find(QStringLiteral("Masuwaku"));
        ASSERT_TRUE(caption) << pdf.text.toStdString();
        // Held so that the caption reads across, the paper is wider than tall when landscape.
        EXPECT_EQ(caption->horizontal() == pdf.landscape(), c.landscape);
        if (c.caption) {
            EXPECT_TRUE(pdf.find(QString::fromUtf8(c.caption))) << pdf.text.toStdString();
        }
    }
}

// The two "№" of a fixed sheet stand 53 mm apart: the page is printed at its size.
TEST_F(cupsprint, printedatsize) {
    QPrinter printer(QPrinter::HighResolution);
    printjob job;
    job.dialog = [](QPrinter&, QWidget*) { return true; };
    job.readsettings = [] { return layout(layoutkind::fixed); };
    ASSERT_EQ(printsheet(job, printer), printoutcome::printed);
    const pdfsummary pdf = printed();
    std::vector<wordbox> numbers;
    for (const wordbox& box : pdf.words) {
        if (box.word == QStringLiteral("№")) {
            numbers.push_back(box);
        }
    }
    ASSERT_EQ(numbers.size(), 2u) << pdf.text.toStdString();
    const double apart = std::max(std::abs(numbers[0].xmin - numbers[1].xmin),
                                  std::abs(numbers[0].ymin - numbers[1].ymin));
    EXPECT_NEAR(apart * 25.4 / 72, 53.0, 0.3);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The scheduler first: nothing may ask for printers before CUPS_SERVER points at it.
    auto scheduler = std::make_unique<privatecups>();
    cups = scheduler.get();
    cups->useinprocess();
    QApplication app(argc, argv);
    installfontsubstitutes();
    if (cups->start()) {
        const commandresult made = cups->addqueue(queue, outputpath(), true);
        if (!made.ok) {
            std::cerr << "cannot add the queue: " << made.output.toStdString() << "\n";
            return 1;
        }
    }
    const int result = RUN_ALL_TESTS();
    scheduler.reset();
    return result;
}
