#include "printjob.h"

#include "pages.h"
#include "paintersurface.h"
#include "printspool.h"
#include "render/sheetgeometry.h"
#include "textlayer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <exception>

namespace masuwaku {

bool showprintdialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // Copies go to the driver: the job draws its one sheet once, whatever the count.
    dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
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

// The pages come from pages(), asked once the printer is known to be there.
printoutcome runjob(const printjob& job, QPrinter& printer,
                    const std::function<const sheetset&()>& pages) {
    if (!anyprinter(printer)) {
        if (job.warn) {
            job.warn(job.parent, noprintertext());
        }
        return printoutcome::noprinter;
    }
    if (!job.printername.isEmpty()) {
        if (!useprinter(printer, job.printername)) {
            return printoutcome::failed;
        }
    } else if (printer.outputFormat() == QPrinter::PdfFormat &&
               printer.outputFileName().isEmpty()) {
        // Made while there was no printer: the user has set one up since.
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    // The window is modal while the job runs, so one reading serves the paper and the sheet.
    const sheetset& set = pages();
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
        return printoutcome::failed;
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
        return printoutcome::failed;
    }
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return printoutcome::failed;
        }
        // A surface of its own for each page: a line is left out only as a repeat on the page.
        paintersurface surface(painter, printer.resolution(), &layer);
        surface.setfontname(fontgothic);
        drawpage(set[i], surface); // no matching row: a blank page, and the job still ends
    }
    if (!painter.end() || !spool.finish(layer)) {
        return printoutcome::failed;
    }
    status(job, statusblank());
    return printoutcome::printed;
}

} // namespace

QString noprintertext() {
    return QStringLiteral("プリンタがありません。プリンタを設定してから印刷して下さい。");
}

namespace {

printoutcome trapped(const printjob& job, QPrinter& printer,
                     const std::function<const sheetset&()>& pages) {
    try {
        return runjob(job, printer, pages);
    } catch (const std::exception& error) {
        // The job ends where it stands; the status panel keeps what it showed.
        qWarning("masuwaku: the print job stopped: %s", error.what());
        return printoutcome::failed;
    }
}

} // namespace

printoutcome printsheet(const printjob& job, QPrinter& printer) {
    sheetset one;
    return trapped(job, printer, [&job, &one]() -> const sheetset& {
        one = {{job.readsettings ? job.readsettings() : sheetsettings{}, {}, 0}};
        return one;
    });
}

printoutcome printset(const printjob& job, QPrinter& printer, const sheetset& set) {
    return trapped(job, printer, [&set]() -> const sheetset& { return set; });
}

QStringList printernames() {
    return QPrinterInfo::availablePrinterNames();
}

outcome<void> printunattended(const sheetsettings& settings, const unattendedprint& request) {
    return printunattended(sheetset{{settings, {}, 0}}, request);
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
    if (printset(job, printer, set) != printoutcome::printed) {
        return fail(QStringLiteral("printer '%1' did not take the sheet").arg(name));
    }
    return {};
}

} // namespace masuwaku
