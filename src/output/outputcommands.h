#pragma once
// The main window's print, preview and export commands, with the seams a test answers in
// place of the user: the printer dialog, the file dialog and the message box.

#include "previewwindow.h"
#include "printjob.h"

#include "document/documentservice.h"
#include "document/sheetset.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace masuwaku {

// The file dialog of the export command: the chosen path, or empty when cancelled.
using savefiledialog = std::function<QString(QWidget* parent, const QString& suggested)>;
// A question with Yes and No; true for Yes.
using question = std::function<bool(QWidget* parent, const QString& text)>;

// The dialog adds the extension of the chosen type to a name typed without one; it asks
// nothing about a file already there: the export command asks, whatever the name.
QString asksavefile(QWidget* parent, const QString& suggested);
void showwarning(QWidget* parent, const QString& text);
// The same under the print command's title, and the preview's.
void showprintwarning(QWidget* parent, const QString& text);
void showpreviewwarning(QWidget* parent, const QString& text);
bool askyesno(QWidget* parent, const QString& text);
// The same under the print command's title.
bool askprintyesno(QWidget* parent, const QString& text);

// A text as part of a file name: without what a folder refuses (/ \ : * ? " < > |, control
// characters) and leading dots, at most 80 UTF-16 units.
QString filenamepart(const QString& text);

// Where the export dialog starts: the documents folder if there is one, else the home folder.
QString exportfolder();

class outputcommands {
public:
    outputcommands(QWidget* window, std::function<sheetsettings()> readsettings,
                   std::function<void(const QString&)> setstatus);
    ~outputcommands();
    outputcommands(const outputcommands&) = delete;
    outputcommands& operator=(const outputcommands&) = delete;

    // With no printer at all, says so through printwarn instead of opening the dialog; a job
    // that fails says why through printwarn, over the window.
    printresult print();
    // The same command for sheets already made: what the preview window's print button prints,
    // with the dialog and the messages over parent.
    printresult printsheets(const sheetset& pages, QWidget* parent);
    // The calibration sheet on the paper of the settings, on the named printer without its
    // dialog, through the given correction (the identity: as the printer prints unaided). A
    // failure is said through printwarn, over parent.
    printresult printcalibration(const QString& printername, const printcorrection& correction,
                                 QWidget* parent);
    // Opens the preview modally and returns when it is closed.
    void preview();
    // Saves the sheet as PDF, SVG or PNG, chosen by the file name; false when nothing
    // was written.
    bool exportsheet();

    // The printer keeps its settings from one job to the next, as the dialog left them.
    QPrinter& printer();

    // What is written into the sheets: a composition, numbered sheets, a class set with each
    // name's roster line; its settings are readsettings'. Left empty, or empty of all of these,
    // the commands work on the one blank sheet as they always did.
    std::function<documentrequest()> readdocument;

    // The name 書き出し proposes, without folder or extension (the heading, the document's);
    // empty or left unset: the last export's, or masuwaku.
    std::function<QString()> exportname;

    printdialog dialog = showprintdialog;
    savefiledialog savefile = asksavefile;
    warning warn = showwarning; // the export command's
    warning printwarn = showprintwarning;
    warning previewwarn = showpreviewwarning;
    question confirm = askyesno;
    // Before a class set is printed: says how many pupils and sheets.
    question printconfirm = askprintyesno;
    // In a class set's preview: the pupil shown, or everyone.
    printchooser choose = askpupiloreveryone;

private:
    printjob job(QWidget* parent) const;
    // The sheets of the document: one blank sheet when nothing is written into it. A failure
    // says why they cannot be made, for the caller to show.
    outcome<sheetset> sheets(const documentrequest& request) const;
    // Tells the user why a print cannot go on, over parent.
    void tell(QWidget* parent, const std::string& why) const;
    printcommand printerfor(const sheetset& pages);

    QWidget* window;
    std::function<sheetsettings()> readsettings;
    std::function<void(const QString&)> setstatus;
    std::unique_ptr<QPrinter> device; // made on first use: finding the printers takes a moment
    QString lastexport;
};

} // namespace masuwaku
