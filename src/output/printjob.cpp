#include "printjob.h"

#include "pages.h"
#include "paintersurface.h"
#include "render/renderertable.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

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

// A printer that has gone, or was never there, fails before anything is prepared. Qt makes
// such a printer a PDF writer without a file.
bool ready(const QPrinter& printer) {
    if (!printer.isValid()) {
        return false;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return !printer.outputFileName().isEmpty();
    }
    return !QPrinterInfo(printer).isNull();
}

printoutcome runjob(const printjob& job, QPrinter& printer) {
    if (job.dialog && !job.dialog(printer, job.parent)) {
        return printoutcome::cancelled;
    }
    if (!ready(printer)) {
        return printoutcome::failed;
    }
    // The window is modal while the job runs, so one reading serves the paper and the sheet.
    const sheetsettings settings = job.readsettings ? job.readsettings() : sheetsettings{};

    // Copies and orientation are on the printer as the dialog left them. The paper follows
    // the layout, and B4 sheets are drawn landscape whatever the dialog said.
    const paperinfo paper = paperfor(settings.layout);
    printer.setPageSize(pagesizefor(paper.papercode));
    if (paper.landscape) {
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    if (const QString text = preparingtext(papercodefor(printer.pageLayout().pageSize()));
        !text.isEmpty()) {
        status(job, text);
    }

    printer.setDocName(QStringLiteral("Masuwaku"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return printoutcome::failed;
    }
    {
        paintersurface surface(painter, printer.resolution());
        surface.setfontname(fontgothic);
        drawsheet(settings, surface); // no matching row: a blank page, and the job still ends
    }
    if (!painter.end()) {
        return printoutcome::failed;
    }
    status(job, statusblank());
    return printoutcome::printed;
}

} // namespace

printoutcome printsheet(const printjob& job, QPrinter& printer) {
    try {
        return runjob(job, printer);
    } catch (...) {
        // Any error ends the job where it stands, silently.
        return printoutcome::failed;
    }
}

QStringList printernames() {
    return QPrinterInfo::availablePrinterNames();
}

printoutcome printunattended(const sheetsettings& settings, const unattendedprint& request,
                             QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return printoutcome::failed;
    };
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
    printer.setPrinterName(name);
    printer.setCopyCount(request.copies);
    printjob job;
    job.dialog = nullptr;
    job.readsettings = [&settings] { return settings; };
    const printoutcome outcome = printsheet(job, printer);
    if (outcome != printoutcome::printed) {
        return fail(QStringLiteral("printer '%1' did not take the sheet").arg(name));
    }
    return outcome;
}

} // namespace masuwaku
