#pragma once
// The print job: the sheets on the paper of their layout, after the printer dialog, with the
// preparing text in the main window's status bar while it runs.

#include "base/outcome.h"
#include "base/settings.h"
#include "document/sheetset.h"
#include "sheets/correction.h"

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>

class QPrintDialog;
class QWidget;

namespace masuwaku {

// The printer dialog. True when the user accepted it; the printer then holds the printer,
// copies and orientation chosen.
using printdialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
// A warning in a modal message box over parent.
using warning = std::function<void(QWidget* parent, const QString& text)>;

// The real modal dialog: no printing to a file, no selection or page range (a job is the
// whole document), copies and collation left to the printer driver.
bool showprintdialog(QPrinter& printer, QWidget* parent);
// The options of that dialog, and the list of pages it would otherwise offer hidden.
void setupprintdialog(QPrintDialog& dialog);

enum class printoutcome {
    printed,   // the document has ended and gone to the printer
    cancelled, // the dialog was cancelled: nothing printed, nothing changed
    noprinter, // no printer is set up: the job said so, and did nothing else
};
// What a job came to, or why it stopped: the status text then stays as it was at that moment.
using printresult = outcome<printoutcome>;

// What a job needs from the window that starts it.
struct printjob {
    printdialog dialog = showprintdialog;          // empty: print on the printer as it stands
    std::function<void(const QString&)> setstatus; // panel 2 of the main window's status bar
    warning warn; // tells the user there is no printer; empty: nobody is told
    // The printer to use. Name it here, not on the QPrinter: Qt ignores a name it does not
    // know and keeps the printer it had. Empty: the printer as it stands.
    QString printername;
    QWidget* parent = nullptr; // the dialog's and the message's owner
    // The printer's correction, applied to every page of the job; a function of the printer's
    // name, asked once the dialog has chosen it. Empty: none.
    std::function<printcorrection(const QString& printer)> correction = {};
};

// What the user reads when there is no printer to print on.
QString noprintertext();

// "印刷準備中... (用紙サイズ：B4)" for the paper codes 9, 12 and 13; empty for any other.
QString preparingtext(int papercode);
// What the status panel shows once the document has ended: 32 blanks.
QString statusblank();

// Runs the whole job on the printer for every page of the set, in order, as one document: one
// sheet is a set of one. The paper of the first page is set before the dialog opens on it;
// copies and orientation as chosen there (B4 always landscape); then the end of the document. A
// PDF writer with a file counts as a printer; with none of either, the job tells the user and
// comes to noprinter. A failure says why in the windows' words.
printresult printsheets(const printjob& job, QPrinter& printer, const sheetset& set);

// Scripted printing, without a dialog.
struct unattendedprint {
    QString printername; // empty: the default printer
    int copies = 1;      // whole sets, collated: pages 1, 2, 3, 1, 2, 3
    printcorrection correction = {};
};

// The printers there are, for messages.
QStringList printernames();

// Prints every page of the set as one job on the named or default printer. An unknown printer,
// no default printer or no printer at all fails before anything is printed, with a message
// naming the printers; every failure is said in English, for the command line.
outcome<void> printunattended(const sheetset& set, const unattendedprint& request);

} // namespace masuwaku
