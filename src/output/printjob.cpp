#include "printjob.h"

#include "pages.h"
#include "paintersurface.h"
#include "printspool.h"
#include "sheets/sheetgeometry.h"
#include "textlayer.h"
#include "words/english.h"
#include "words/japanese.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <exception>
#include <variant>

namespace masuwaku {

void setupprintdialog(QPrintDialog& dialog) {
    // Copies go to the driver: the job draws its one sheet once, whatever the count.
    dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // A list of pages is left to the scheduler, which never sees the job's own sheets: only the
    // first and last page, which the job honours, are offered.
    for (const char* name : {"pagesRadioButton", "pagesLineEdit"}) {
        if (auto* box = dialog.findChild<QWidget*>(QLatin1String(name))) {
            box->hide();
        }
    }
}

bool showprintdialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    setupprintdialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}

QString preparingtext(int papercode) {
    switch (papercode) {
    case 13:
        return QStringLiteral("印刷準備中... (用紙サイズ：B5)");
    case 9:
        return QStringLiteral("印刷準備中... (用紙サイズ：A4)");
    case 12:
        return QStringLiteral("印刷準備中... (用紙サイズ：B4)");
    default:
        return {};
    }
}

QString statusblank() {
    return QString(32, QLatin1Char(' '));
}

namespace {

void status(const printjob& job, const QString& text) {
    if (job.setstatus) {
        job.setstatus(text);
    }
}

// A PDF writer with a file is the tests' printer; any other job needs an installed one.
bool anyprinter(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return true;
    }
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Qt keeps the printer it had when it does not know a name, which is the default printer
// whenever there is one: only the name read back tells that the named one is there.
bool useprinter(QPrinter& printer, const QString& name) {
    printer.setPrinterName(name);
    return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == name;
}

// A printer that has gone since it was chosen fails before anything is prepared.
bool ready(const QPrinter& printer) {
    if (!printer.isValid()) {
        return false;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return !printer.outputFileName().isEmpty();
    }
    return !QPrinterInfo(printer).isNull();
}

// Where a job stopped, and with what: worded for the windows or for the command line.
enum class stopcause { unknownprinter, notready, nostart, nopage, notdrawn, notsent, error };
struct jobstop {
    stopcause cause = stopcause::error;
    QString printer;          // the printer's name, or the PDF file a PDF writer writes
    QString detail;           // the page, the scheduler's or the system's words
    outputproblem drawn = {}; // notdrawn: why, with the page
};
using jobresult = std::variant<printoutcome, jobstop>;

QString printernamed(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

QString japanese(const jobstop& stop) {
    QString text;
    switch (stop.cause) {
    case stopcause::unknownprinter:
        text = QStringLiteral("プリンタ「%1」が見つかりません。").arg(stop.printer);
        break;
    case stopcause::notready:
        text = QStringLiteral("プリンタ「%1」が使えません。").arg(stop.printer);
        break;
    case stopcause::nostart:
        text = QStringLiteral("「%1」に印刷を始められませんでした。").arg(stop.printer);
        break;
    case stopcause::nopage:
        text = QStringLiteral("%1 枚目の用紙で印刷が止まりました。").arg(stop.detail);
        break;
    case stopcause::notdrawn:
        text = QStringLiteral("%1 枚目の用紙で印刷が止まりました。\n").arg(stop.drawn.page) +
               QString::fromStdString(japanesenotdrawn(stop.drawn));
        break;
    case stopcause::notsent:
        text = QStringLiteral("印刷の文書を「%1」に渡せませんでした。").arg(stop.printer);
        break;
    case stopcause::error:
        text = QStringLiteral("印刷が途中で止まりました。");
        break;
    }
    if (!stop.detail.isEmpty() && stop.cause != stopcause::nopage) {
        text += QStringLiteral("\n（%1）").arg(stop.detail);
    }
    return text;
}

QString english(const jobstop& stop) {
    QString text;
    switch (stop.cause) {
    case stopcause::unknownprinter:
        text = QStringLiteral("there is no printer '%1'").arg(stop.printer);
        break;
    case stopcause::notready:
        text = QStringLiteral("printer '%1' is not ready").arg(stop.printer);
        break;
    case stopcause::nostart:
        text = QStringLiteral("printer '%1' did not start the job").arg(stop.printer);
        break;
    case stopcause::nopage:
        return QStringLiteral("the job stopped at sheet %1").arg(stop.detail);
    case stopcause::notdrawn:
        return QStringLiteral("the job stopped at sheet %1: ").arg(stop.drawn.page) +
               QString::fromStdString(englishcause(stop.drawn));
    case stopcause::notsent:
        text = QStringLiteral("printer '%1' did not take the sheet").arg(stop.printer);
        break;
    case stopcause::error:
        text = QStringLiteral("the print job stopped");
        break;
    }
    return stop.detail.isEmpty() ? text : text + QStringLiteral(": ") + stop.detail;
}

jobresult runjob(const printjob& job, QPrinter& printer, const sheetset& set) {
    if (!anyprinter(printer)) {
        if (job.warn) {
            job.warn(job.parent, noprintertext());
        }
        return printoutcome::noprinter;
    }
    if (!job.printername.isEmpty()) {
        if (!useprinter(printer, job.printername)) {
            return jobstop{stopcause::unknownprinter, job.printername, {}};
        }
    } else if (printer.outputFormat() == QPrinter::PdfFormat &&
               printer.outputFileName().isEmpty()) {
        // Made while there was no printer: the user has set one up since.
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    const sheetsettings settings = set.empty() ? sheetsettings{} : set.front().settings;
    const paperinfo paper = makesheetgeometry(settings).paper();

    // The dialog opens on the paper the sheet is printed on, a portrait sheet portrait; the
    // orientation chosen there is the user's. Cancel leaves the printer as it was.
    const QPageLayout before = printer.pageLayout();
    printer.setPageSize(pagesizefor(paper.papercode));
    printer.setPageOrientation(paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (job.dialog && !job.dialog(printer, job.parent)) {
        printer.setPageLayout(before);
        return printoutcome::cancelled;
    }
    if (!ready(printer)) {
        return jobstop{stopcause::notready, printernamed(printer), {}};
    }
    // Whatever paper the dialog chose, the sheet is drawn for its own: B4 sheets landscape.
    printer.setPageSize(pagesizefor(paper.papercode));
    if (paper.landscape) {
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    if (const QString text = preparingtext(papercodefor(printer.pageLayout().pageSize()));
        !text.isEmpty()) {
        status(job, text);
    }

    printer.setDocName(QStringLiteral("Masuwaku"));
    // The job's PDF gets the text an exported PDF gets before the printer has it.
    textlayer layer;
    printspool spool(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return jobstop{stopcause::nostart, printernamed(printer), {}};
    }
    const printcorrection correction =
        job.correction ? job.correction(printer.printerName()) : printcorrection{};
    const sheetset blank{sheetpage{}};
    const sheetset& pages = set.empty() ? blank : set;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return jobstop{stopcause::nopage, printernamed(printer), QString::number(i + 1)};
        }
        if (const outcome<void> painted =
                paintpage(painter, printer.resolution(), pages[i], &layer, correction);
            !painted) {
            // The job stops at the sheet; a spooled job is never handed over.
            painter.end();
            jobstop stop{stopcause::notdrawn, printernamed(printer), {}, painted.problem()};
            stop.drawn.page = static_cast<int>(i + 1);
            return stop;
        }
    }
    if (!painter.end()) {
        return jobstop{stopcause::notsent, printernamed(printer), {}};
    }
    if (const outcome<void> sent = spool.finish(layer); !sent) {
        return jobstop{stopcause::notsent, printernamed(printer),
                       QString::fromStdString(sent.message())};
    }
    status(job, statusblank());
    return printoutcome::printed;
}

jobresult trapped(const printjob& job, QPrinter& printer, const sheetset& set) {
    try {
        return runjob(job, printer, set);
    } catch (const std::exception& error) {
        // The job ends where it stands; the status panel keeps what it showed.
        return jobstop{stopcause::error, printernamed(printer), QString::fromUtf8(error.what())};
    }
}

} // namespace

QString noprintertext() {
    return QStringLiteral("プリンタがありません。プリンタを設定してから印刷して下さい。");
}

printresult printsheets(const printjob& job, QPrinter& printer, const sheetset& set) {
    const jobresult result = trapped(job, printer, set);
    if (const auto* stop = std::get_if<jobstop>(&result)) {
        return failure{japanese(*stop).toStdString()};
    }
    return std::get<printoutcome>(result);
}

QStringList printernames() {
    return QPrinterInfo::availablePrinterNames();
}

outcome<void> printunattended(const sheetset& set, const unattendedprint& request) {
    const auto fail = [](const QString& why) { return failure{why.toStdString()}; };
    const QStringList names = printernames();
    const QString known = names.join(QStringLiteral(", "));
    if (names.isEmpty()) {
        return fail(QStringLiteral("no printer is set up"));
    }
    const QString name =
        request.printername.isEmpty() ? QPrinterInfo::defaultPrinterName() : request.printername;
    if (name.isEmpty()) {
        return fail(QStringLiteral("there is no default printer; name one with --printer: ") +
                    known);
    }
    if (!names.contains(name)) {
        return fail(
            QStringLiteral("there is no printer '%1'; the printers are: %2").arg(name, known));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(request.copies);
    // A class set printed twice comes out as two whole sets, not each page twice.
    printer.setCollateCopies(true);
    printjob job;
    job.dialog = nullptr;
    job.printername = name;
    job.correction = [&request](const QString&) { return request.correction; };
    const jobresult result = trapped(job, printer, set);
    if (const auto* stop = std::get_if<jobstop>(&result)) {
        return fail(english(*stop));
    }
    if (std::get<printoutcome>(result) != printoutcome::printed) {
        return fail(QStringLiteral("printer '%1' did not take the sheet").arg(name));
    }
    return {};
}

} // namespace masuwaku
