/*
 * Sends a print job through a PDF file of its own so that its text can be corrected before the
 * printer gets it. For a CUPS printer that Qt would otherwise send itself, the constructor points
 * the print engine at a PDF in a temporary folder. finish then reads that PDF back, corrects it
 * with the textlayer, saves it whole and hands it to cupsPrintFile, with options rebuilt from the
 * printer's settings. A printer already writing a PDF file only has that file corrected in place.
 * The constructor must run before the painter begins and finish after it ends; the destructor
 * clears the file name set on the engine.
 */
#include "printspool.h"

#include "textlayer.h"

#include <QFile>
#include <QPrintEngine>
#include <QSaveFile>

#include <dlfcn.h>

#include <list>
#include <string>
#include <vector>

namespace masuwaku {

namespace {

// libcups, which Qt's printing loads: its job call, found at run time.
struct cupsoption {
    char* name;
    char* value;
};
using printfilecall = int (*)(const char*, const char*, const char*, int, cupsoption*);

// The symbol is first sought among the libraries already loaded; RTLD_NOLOAD only finds
// libcups.so.2 if it is already in the process and never loads it. A null result makes the
// constructor leave the job to Qt.
printfilecall cupsprintfile() {
    void* call = dlsym(RTLD_DEFAULT, "cupsPrintFile");
    if (call == nullptr) {
        if (void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
            call = dlsym(library, "cupsPrintFile");
        }
    }
    return reinterpret_cast<printfilecall>(call);
}

// The scheduler's words for the last refusal, where libcups says them.
std::string cupserror() {
    using errorcall = const char* (*)();
    void* call = dlsym(RTLD_DEFAULT, "cupsLastErrorString");
    if (call == nullptr) {
        if (void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
            call = dlsym(library, "cupsLastErrorString");
        }
    }
    // With no call found, or no words from it, the job's failure still gets a message.
    const char* words = call != nullptr ? reinterpret_cast<errorcall>(call)() : nullptr;
    return words != nullptr ? words : "the printing system refused the job";
}

// The options Qt's CUPS printing gives a job, as the print dialog left them on the printer.
const auto cupsoptionskey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Names and values alternate in the list, every add pushing both, so the count is always even. A
// std::list is used because its elements never move as more are added: finish keeps pointers into
// their bytes for cupsPrintFile.
std::list<QByteArray> joboptions(QPrinter& printer) {
    std::list<QByteArray> options;
    const auto add = [&options](const QByteArray& name, const QByteArray& value) {
        options.push_back(name);
        options.push_back(value);
    };
    const QPageLayout layout = printer.pageLayout();
    add("media", layout.pageSize().key().toLocal8Bit());
    // A single copy adds neither "copies" nor "Collate"; collation is only asked for when there is
    // more than one copy.
    if (printer.copyCount() > 1) {
        add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies()) {
            add("Collate", "True");
        }
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    // Automatic duplex follows the orientation: portrait turns on the long edge, landscape on the
    // short edge.
    case QPrinter::DuplexAuto:
        add("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait) {
        add("landscape", "true");
    }
    // The engine's options come as a flat list of name, value, name, value; the i + 1 bound skips
    // a last name with no value. They are added after the options built above.
    const QStringList chosen = printer.printEngine()->property(cupsoptionskey).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2) {
        add(chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit());
    }
    return options;
}

} // namespace

// A PDF printer keeps its own output file: finish corrects it in place and sends nothing, since
// spooled stays false. An empty file name makes finish do nothing at all.
printspool::printspool(QPrinter& printer) : printer(printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        file = printer.outputFileName();
        return;
    }
    // In each of these cases file stays empty and Qt sends the job unchanged: a format other than
    // native, a native printer already writing to a file, no cupsPrintFile, or no temporary
    // folder.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty() ||
        cupsprintfile() == nullptr || !folder.isValid()) {
        return;
    }
    // Set on the engine, not the printer, so that the printer stays a CUPS printer.
    file = folder.filePath(QStringLiteral("job.prn"));
    printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, file);
    spooled = true;
}

// Clears only what the constructor set, so that a later job on the same printer goes to the
// printer again.
printspool::~printspool() {
    if (spooled) {
        printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QString());
    }
}

// The order is read, correct, save, then submit: the scheduler must only see the corrected PDF.
outcome<void> printspool::finish(const textlayer& layer) {
    if (file.isEmpty()) {
        return {};
    }
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly)) {
        return failure{written.errorString().toStdString()};
    }
    QByteArray pdf = written.readAll();
    written.close();
    layer.correct(pdf);
    QSaveFile corrected(file);
    // QSaveFile replaces the file only on commit, so a short write or a failed commit leaves the
    // painter's PDF as it was.
    if (!corrected.open(QIODevice::WriteOnly) || corrected.write(pdf) != pdf.size() ||
        !corrected.commit()) {
        return failure{corrected.errorString().toStdString()};
    }
    if (!spooled) {
        return {};
    }
    // The scheduler knows a printer by its name without the instance.
    const QByteArray name = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray title = printer.docName().toLocal8Bit();
    std::list<QByteArray> options = joboptions(printer);
    std::vector<cupsoption> pairs;
    // Steps two at a time, each pair pointing into the list above, which stays alive until the
    // call returns.
    for (auto it = options.begin(); it != options.end(); std::advance(it, 2)) {
        pairs.push_back({it->data(), std::next(it)->data()});
    }
    // No options passes a null pointer with a count of zero. The temporary folder, and the file in
    // it, lasts as long as this object.
    const int job =
        cupsprintfile()(name.constData(), QFile::encodeName(file).constData(), title.constData(),
                        static_cast<int>(pairs.size()), pairs.empty() ? nullptr : pairs.data());
    // cupsPrintFile gives a job number above zero on success; zero or less is a refusal.
    if (job <= 0) {
        return failure{cupserror()};
    }
    return {};
}

} // namespace masuwaku
