// Sheets printed for real: through Qt's printing and a CUPS scheduler of the test's own, to a
// queue that writes PDF files, which are then read back.

#include "output/fonts.h"
#include "output/outputcommands.h"
#include "output/previewwindow.h"
#include "output/printercorrections.h"
#include "output/printjob.h"

#include "pdfsummary.h"
#include "printresults.h"
#include "privatecups.h"
#include "rulecheck.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

class cupsprint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cups->isrunning()) {
            GTEST_SKIP() << "cupsd could not be started: " << cups->why().toStdString();
        }
        QFile::remove(printedpath());
    }

    // Waits for the queue to empty and reads what it wrote.
    pdfsummary printed() {
        EXPECT_TRUE(cups->waitidle()) << cups->errorlog().toStdString();
        return summarisepdf(printedpath());
    }
};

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
    sheetsettings fixed100 = layoutsettings(layoutkind::fixed);
    fixed100.fixedformat = 100;
    fixed100.linestyle = penstyle::solid;
    fixed100.linewidth = 3;
    fixed100.linecolor = 12;
    fixed100.middletext = {"作", "文", "", "", "", "", "", "", "", ""};
    sheetsettings cust5 = layoutsettings(layoutkind::landscape);
    cust5.cellside = 5;
    const papercase cases[] = {
        {"fixed 400", layoutsettings(layoutkind::fixed), 1, QPageLayout::Portrait, 257, 364, true,
         "20×20"},
        {"fixed 100, two copies", fixed100, 2, QPageLayout::Portrait, 257, 364, true, "10×10"},
        {"landscape custom", cust5, 1, QPageLayout::Landscape, 257, 364, true, nullptr},
        {"A4", layoutsettings(layoutkind::a4portrait), 1, QPageLayout::Portrait, 210, 297, false,
         nullptr},
        {"B5, three copies", layoutsettings(layoutkind::b5portrait), 3, QPageLayout::Portrait, 182,
         257, false, nullptr},
    };
    for (const papercase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(printedpath());
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_EQ(printer.printerName(), queue);
        printjob job;
        job.dialog = [&c](QPrinter& p, QWidget*) {
            p.setCopyCount(c.copies);
            p.setPageOrientation(c.chosen);
            return true;
        };
        ASSERT_EQ(said(printsheets(job, printer, sheetset{sheetpage{c.settings, {}, 0}})),
                  "printed");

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
    ASSERT_EQ(said(printsheets(job, printer,
                               sheetset{sheetpage{layoutsettings(layoutkind::fixed), {}, 0}})),
              "printed");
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

// Qt keeps the default printer when it does not know a name: a job naming an unknown printer
// fails before the dialog, says which, and prints nothing there.
TEST_F(cupsprint, unknownprinterprintsnothing) {
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(printer.printerName(), queue);
    int dialogs = 0;
    std::vector<QString> statuses;
    printjob job;
    job.dialog = [&dialogs](QPrinter&, QWidget*) {
        ++dialogs;
        return true;
    };
    job.setstatus = [&statuses](const QString& text) { statuses.push_back(text); };
    job.printername = QStringLiteral("masuwaku-no-such-printer");
    EXPECT_EQ(said(printsheets(job, printer,
                               sheetset{sheetpage{layoutsettings(layoutkind::fixed), {}, 0}})),
              "failed: プリンタ「masuwaku-no-such-printer」が見つかりません。");
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(cups->waitidle());
    EXPECT_FALSE(QFile::exists(printedpath()));
}

// A scheduler without a queue: 印刷 says so and opens no dialog. Once the user has set up a
// printer, the same command opens the dialog on it and prints there.
TEST_F(cupsprint, printerssetupwhiletheprogramruns) {
    struct putback {
        ~putback() {
            if (!printernames().contains(queue)) {
                cups->addqueue(queue, printedpath(), true);
            }
        }
    } guard;
    ASSERT_TRUE(cups->removequeue(queue).ok);
    QWidget window;
    outputcommands commands(&window, [] { return layoutsettings(layoutkind::a4portrait); }, {});
    std::vector<QString> warned;
    std::vector<QString> dialogs;
    commands.printwarn = [&warned](QWidget*, const QString& text) { warned.push_back(text); };
    commands.dialog = [&dialogs](QPrinter& p, QWidget*) {
        dialogs.push_back(p.printerName());
        return true;
    };
    EXPECT_EQ(said(commands.print()), "noprinter");
    EXPECT_EQ(warned, std::vector<QString>{noprintertext()});
    EXPECT_TRUE(dialogs.empty());

    ASSERT_TRUE(cups->addqueue(queue, printedpath(), true).ok);
    ASSERT_EQ(said(commands.print()), "printed");
    EXPECT_EQ(warned.size(), 1u);
    EXPECT_EQ(dialogs, std::vector<QString>{queue});
    const pdfsummary pdf = printed();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.paperis(210, 297)) << pdf.info.toStdString();
}

namespace {

// Every page of a PDF as poppler draws it at 50 dpi.
std::vector<QImage> pagepictures(const QString& pdf) {
    const QString prefix = cups->folder() + QStringLiteral("/page");
    for (const QFileInfo& old : QDir(cups->folder()).entryInfoList({QStringLiteral("page-*")})) {
        QFile::remove(old.filePath());
    }
    runcommand(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("50"), pdf, prefix});
    std::vector<QImage> pictures;
    for (const QFileInfo& file :
         QDir(cups->folder())
             .entryInfoList({QStringLiteral("page-*.ppm")}, QDir::Files, QDir::Name)) {
        pictures.emplace_back(file.filePath());
    }
    return pictures;
}

setrequest writtensheets() {
    setrequest request;
    request.doc.heading = "春の公園";
    request.doc.name = "山田　花子";
    request.doc.body = "きのう、公園に行きました。\n「桜がきれいだね。」と母が言いました。";
    request.numbered = true;
    return request;
}

} // namespace

// A print job leaves nothing behind for the next: the same composition printed again from the
// same window or from its preview, and a class set after a single sheet, come out page for page
// as the first job of a freshly started program does, pixel for pixel at 50 dpi.
TEST_F(cupsprint, everyjoblikethefirst) {
    setrequest classset = writtensheets();
    classset.roster = {"山田　花子", "川口　一"};
    classset.sheets = 2;
    sheetsettings red = layoutsettings(layoutkind::fixed);
    red.linecolor = 12;
    red.linewidth = 3;
    struct jobcase {
        const char* name;
        sheetsettings settings;
        setrequest before; // printed first, from the same window
        setrequest job;
        bool preview; // the second job printed by the preview's 印刷 button
    };
    const jobcase cases[] = {
        {"the same composition twice", layoutsettings(layoutkind::fixed), writtensheets(),
         writtensheets(), false},
        {"again from the preview", layoutsettings(layoutkind::fixed), writtensheets(),
         writtensheets(), true},
        {"a class set after a single sheet", layoutsettings(layoutkind::fixed), writtensheets(),
         classset, false},
        {"a blank sheet after a composition", red, writtensheets(), setrequest{}, false},
        {"A4 twice", layoutsettings(layoutkind::a4portrait), writtensheets(), writtensheets(),
         false},
    };
    const auto accept = [](QPrinter&, QWidget*) { return true; };
    for (const jobcase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        const auto settings = [&c] { return c.settings; };
        const auto printwith = [&](outputcommands& commands, const setrequest& request,
                                   bool preview) {
            QFile::remove(printedpath());
            commands.readdocument = [&request, &c] {
                return documentrequestof(c.settings, request);
            };
            if (preview) {
                const sheetset all = makesheetset(c.settings, request).pages;
                previewwindow shown(all, QString(), [&commands, &all](QWidget* parent) {
                    return commands.printsheets(all, parent);
                });
                shown.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
                EXPECT_EQ(said(shown.lastprint()), "printed");
            } else {
                EXPECT_EQ(said(commands.print()), "printed");
            }
            EXPECT_TRUE(cups->waitidle()) << cups->errorlog().toStdString();
            return pagepictures(printedpath());
        };
        // A class set asks before it is sent: the teacher says yes.
        const auto yes = [](QWidget*, const QString&) { return true; };
        outputcommands fresh(&window, settings, {});
        fresh.dialog = accept;
        fresh.printconfirm = yes;
        const std::vector<QImage> first = printwith(fresh, c.job, false);
        ASSERT_FALSE(first.empty());

        outputcommands again(&window, settings, {});
        again.dialog = accept;
        again.printconfirm = yes;
        printwith(again, c.before, false);
        const std::vector<QImage> second = printwith(again, c.job, c.preview);
        ASSERT_EQ(second.size(), first.size());
        for (std::size_t page = 0; page < first.size(); ++page) {
            EXPECT_TRUE(second[page] == first[page]) << "page " << page + 1 << " differs";
        }
    }
}

namespace {

struct processresult {
    int status = -1;
    QString err;
};

// The program itself, with the scheduler (or another server) in its environment.
processresult runprogram(const QStringList& arguments, const QString& server) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), server);
    env.insert(QStringLiteral("HOME"), cups->folder());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MASUWAKU_EXE), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

// --print: the sheet of the options, no dialog, the default printer or the one named, the
// copies made by the driver.
TEST_F(cupsprint, commandline) {
    processresult r =
        runprogram({QStringLiteral("--print"), QStringLiteral("--layout"), QStringLiteral("a4"),
                    QStringLiteral("--copies"), QStringLiteral("2")},
                   cups->socket());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    pdfsummary pdf = printed();
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_TRUE(pdf.paperis(210, 297)) << pdf.info.toStdString();

    QFile::remove(printedpath());
    r = runprogram({QStringLiteral("--print"), QStringLiteral("--printer"), queue,
                    QStringLiteral("--format"), QStringLiteral("240"), QStringLiteral("--title"),
                    QStringLiteral("作文")},
                   cups->socket());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    pdf = printed();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.paperis(257, 364)) << pdf.info.toStdString();
    EXPECT_TRUE(pdf.find(QStringLiteral("15×16"))) << pdf.text.toStdString();
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("作"))) << pdf.text.toStdString();
}

// An unknown printer, or none at all: status 1, the printers there are named, nothing printed.
TEST_F(cupsprint, commandlinewithoutthatprinter) {
    processresult r = runprogram(
        {QStringLiteral("--print"), QStringLiteral("--printer"), QStringLiteral("nosuchprinter")},
        cups->socket());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nosuchprinter"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(queue)) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();

    r = runprogram({QStringLiteral("--print")}, cups->folder() + QStringLiteral("/none.sock"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no printer"))) << r.err.toStdString();
    EXPECT_TRUE(cups->waitidle());
    EXPECT_FALSE(QFile::exists(printedpath()));
}

// A class set is one job: each pupil's sheets in the roster's order, the copies whole sets one
// after the other (pdftopdf makes them), each pupil's name on the first sheet of the set.
TEST_F(cupsprint, classsetisonejob) {
    const QString roster = cups->folder() + QStringLiteral("/roster.txt");
    QFile file(roster);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("山田 花子\n川口 一\n\n林 大地\n");
    file.close();
    const processresult r =
        runprogram({QStringLiteral("--print"), QStringLiteral("--roster"), roster,
                    QStringLiteral("--heading"), QStringLiteral("春の公園"),
                    QStringLiteral("--sheets"), QStringLiteral("2"), QStringLiteral("--layout"),
                    QStringLiteral("a4"), QStringLiteral("--copies"), QStringLiteral("2")},
                   cups->socket());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const pdfsummary pdf = printed();
    const QStringList names{QStringLiteral("山田花子"), QStringLiteral("川口一"),
                            QStringLiteral("林大地")};
    ASSERT_EQ(pdf.pages, 2 * 3 * 2) << pdf.info.toStdString();
    for (int page = 1; page <= pdf.pages; ++page) {
        // The text in drawing order, white space left out: 山, not the radical ⼭ that shares
        // its glyph.
        const QString text = pagetext(printedpath(), page);
        const int inset = (page - 1) % 6;
        SCOPED_TRACE("page " + std::to_string(page) + ": " + text.toStdString());
        EXPECT_EQ(text.contains(QStringLiteral("春の公園")), inset % 2 == 0);
        for (int n = 0; n < names.size(); ++n) {
            EXPECT_EQ(text.contains(names[n]), inset == 2 * n);
        }
        // The page number comes after the sheet's caption, before the groups.
        EXPECT_TRUE(text.contains(QStringLiteral("Masuwaku") + QString::number(inset % 2 + 1)));
    }
}

// A printed job's PDF has the text an exported one has: 山田 as written (not the radicals ⼭⽥
// that share the glyphs), 𠮷 from IPAmj, and the form a selector chose, selector and all.
TEST_F(cupsprint, printedtextasexported) {
    const processresult r = runprogram(
        {QStringLiteral("--print"), QStringLiteral("--printer"), queue, QStringLiteral("--layout"),
         QStringLiteral("a4"), QStringLiteral("--heading"), QStringLiteral("山田"),
         QStringLiteral("--name"), QString::fromUtf8("葛\U000E0100西 𠮷田")},
        cups->socket());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const pdfsummary pdf = printed();
    ASSERT_EQ(pdf.pages, 1) << pdf.info.toStdString();
    const QString text = popplertool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-raw"), printedpath(), QStringLiteral("-")})
                             .remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char* written : {"山田", "葛\U000E0100西𠮷田"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(written)))
            << written << " in " << text.toStdString();
    }
}

// Bad input is refused before anything is printed: status 2 and one line naming the option.
TEST_F(cupsprint, commandlinebadinput) {
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("--print"), QStringLiteral("--copies"), QStringLiteral("0")},
         QStringLiteral("--copies")},
        {{QStringLiteral("--print"), QStringLiteral("--copies"), QStringLiteral("1000")},
         QStringLiteral("--copies")},
        {{QStringLiteral("--print"), QStringLiteral("--copies"), QStringLiteral("two")},
         QStringLiteral("--copies")},
        {{QStringLiteral("--copies"), QStringLiteral("2")}, QStringLiteral("--copies")},
        {{QStringLiteral("--printer"), queue}, QStringLiteral("--printer")},
        {{QStringLiteral("--print"), QStringLiteral("--printer"), QString()},
         QStringLiteral("--printer")},
        {{QStringLiteral("--print=yes")}, QStringLiteral("--print")},
        {{QStringLiteral("--print"), QStringLiteral("--dpi"), QStringLiteral("300")},
         QStringLiteral("--dpi")},
        {{QStringLiteral("--print"), QStringLiteral("--export"), QStringLiteral("a.pdf")},
         QStringLiteral("--export")},
        {{QStringLiteral("--print"), QStringLiteral("--width"), QStringLiteral("3")},
         QStringLiteral("--width")},
    };
    for (const auto& [arguments, option] : cases) {
        const processresult r = runprogram(arguments, cups->socket());
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(option)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    }
    EXPECT_TRUE(cups->waitidle());
    EXPECT_FALSE(QFile::exists(printedpath()));
}

namespace {

// The first page of a printed PDF as poppler draws it at 300 dpi.
QImage printedpicture(const QString& pdf) {
    const QString prefix = cups->folder() + QStringLiteral("/measured");
    QFile::remove(prefix + QStringLiteral(".png"));
    runcommand(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

// A correction kept for a printer reaches every job on it, the sheets of 印刷 and the calibration
// sheet printed again to check; the same sheet printed on another printer, or on this one once the
// correction is taken back, comes out as drawn, and the corrected page's ink lies where the
// correction puts the drawn page's.
TEST_F(cupsprint, correctionofitsprinter) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString other = QStringLiteral("masuwakuother");
    const QString otherpath = cups->folder() + QStringLiteral("/other.pdf");
    ASSERT_TRUE(cups->addqueue(other, otherpath, false).ok);
    struct removal {
        QString name;
        ~removal() { cups->removequeue(name); }
    } guard{other};
    const printcorrection kept{98.5, 101, 1.5, -0.5};
    storecorrection(queue, kept);
    ASSERT_EQ(storedcorrection(queue), kept);
    ASSERT_EQ(storedcorrection(other), printcorrection{});

    sheetsettings a4 = layoutsettings(layoutkind::a4portrait);
    a4.linestyle = penstyle::solid;
    QWidget window;
    outputcommands commands(&window, [a4] { return a4; }, {});
    QString chosen;
    commands.dialog = [&chosen](QPrinter& p, QWidget*) {
        p.setPrinterName(chosen);
        return true;
    };
    // The first page of a job on a printer: 印刷's sheets, or the calibration sheet printed
    // through the printer's correction.
    const auto printon = [&](const QString& printer, bool calibration) {
        const QString output = printer == queue ? printedpath() : otherpath;
        QFile::remove(output);
        chosen = printer;
        const printresult printed =
            calibration ? commands.printcalibration(printer, storedcorrection(printer), &window)
                        : commands.print();
        EXPECT_EQ(said(printed), "printed");
        EXPECT_TRUE(cups->waitidle()) << cups->errorlog().toStdString();
        return printedpicture(output);
    };
    for (const bool calibration : {false, true}) {
        SCOPED_TRACE(calibration ? "the calibration sheet" : "印刷's sheets");
        storecorrection(queue, kept);
        const QImage corrected = printon(queue, calibration);
        const QImage elsewhere = printon(other, calibration);
        storecorrection(queue, {});
        const QImage takenback = printon(queue, calibration);
        ASSERT_FALSE(corrected.isNull() || elsewhere.isNull() || takenback.isNull());
        EXPECT_TRUE(elsewhere == takenback) << "the other printer prints the sheet as drawn";
        EXPECT_FALSE(corrected == elsewhere) << "its printer prints it corrected";
        // Where the ink starts and ends each way, in pixels at 300 dpi: left, right, top, bottom.
        const auto inkedges = [](const QImage& page) {
            int left = page.width(), right = -1, top = page.height(), bottom = -1;
            for (int y = 0; y < page.height(); ++y) {
                for (int x = 0; x < page.width(); ++x) {
                    if (qGray(page.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            return std::array<double, 4>{double(left), double(right), double(top), double(bottom)};
        };
        // Each edge where the correction puts it: scaled about the paper's corner, then moved.
        // The spooler moves both pages alike by a fraction of a millimetre, which the scale
        // changes by far less than a pixel; two pixels (0.17 mm) are left for a rule's own edge.
        const auto drawn = inkedges(takenback);
        const auto printed = inkedges(corrected);
        const double mm = 300 / 25.4;
        const double want[4] = {drawn[0] * 0.985 + 1.5 * mm, drawn[1] * 0.985 + 1.5 * mm,
                                drawn[2] * 1.01 - 0.5 * mm, drawn[3] * 1.01 - 0.5 * mm};
        const double size[4] = {double(corrected.width()), double(corrected.width()),
                                double(corrected.height()), double(corrected.height())};
        for (int edge = 0; edge < 4; ++edge) {
            // An edge the correction takes past the paper is cut there.
            if (want[edge] >= 0 && want[edge] < size[edge] - 1) {
                EXPECT_NEAR(printed[edge], want[edge], 2) << "edge " << edge;
            }
        }
    }
    EXPECT_EQ(storedcorrection(queue), printcorrection{});
}
