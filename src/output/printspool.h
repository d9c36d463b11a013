#pragma once
// Where a print job's PDF goes before the printer gets it. Qt hands the PDF it makes for a CUPS
// printer straight to the scheduler; a job sent through here is written to a file first, so that
// its text is corrected as an exported PDF's is (textlayer), and is then handed to CUPS with the
// options Qt would have given. A printer that writes a PDF file has that file corrected in place.

#include "base/outcome.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace masuwaku {

class textlayer;

class printspool {
public:
    // Before the painter begins on the printer.
    explicit printspool(QPrinter& printer);
    ~printspool();
    printspool(const printspool&) = delete;
    printspool& operator=(const printspool&) = delete;

    // After the painter has ended: corrects the PDF's text and, for a CUPS printer, hands the job
    // over; a failure says why the job could not be handed over.
    outcome<void> finish(const textlayer& layer);

private:
    QPrinter& printer;
    QTemporaryDir folder;
    QString file;         // the PDF the printer writes; empty when Qt sends the job itself
    bool spooled = false; // the job is written to file, and sent from here
};

} // namespace masuwaku
