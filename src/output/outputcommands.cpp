/*
 * Carries the main window's print, preview and export commands from the document to the printer,
 * the preview window or files. Each command reads the document request through readdocument and
 * the settings through readsettings, has the core make the sheets, and stops with a message when
 * they cannot be made. Printing goes through one QPrinter, made on first use and kept between
 * jobs, and a printjob built fresh from the dialog, warning and correction seams. Export proposes
 * a name, asks before replacing any file the set would write, and remembers the path only on
 * success. The free functions are the dialogs and message boxes the seams start with.
 */
#include "outputcommands.h"

#include "document/documentservice.h"
#include "previewwindow.h"
#include "printercorrections.h"
#include "sheetexport.h"
#include "words/japanese.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace masuwaku {

QString asksavefile(QWidget* parent, const QString& suggested) {
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString svg = QStringLiteral("SVG (*.svg)");
    const QString png = QStringLiteral("PNG (*.png)");
    // The type preselected follows the suggested name: "masuwaku.png" opens on PNG, and a name of
    // no known format opens on PDF. The dialog writes the type the user ends on back into filter.
    QString filter = pdf;
    if (const auto format = exportformatfor(suggested); format == exportformat::svg) {
        filter = svg;
    } else if (format == exportformat::png) {
        filter = png;
    }
    // The dialog does not confirm overwriting, because the path it returns may still gain an
    // extension below, and an SVG or PNG set writes several files; exportsheet checks every one of
    // them.
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("書き出し"), suggested,
                                     pdf + QStringLiteral(";;") + svg + QStringLiteral(";;") + png,
                                     &filter, QFileDialog::DontConfirmOverwrite);
    // A name typed without its extension takes the one of the chosen type.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        // Matched against the filter strings themselves: "notes" with SVG chosen becomes
        // "notes.svg".
        path += filter == svg   ? QStringLiteral(".svg")
                : filter == png ? QStringLiteral(".png")
                                : QStringLiteral(".pdf");
    }
    return path;
}

void showwarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("書き出し"), text);
}

void showprintwarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("印刷"), text);
}

void showpreviewwarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), text);
}

bool askyesno(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QStringLiteral("書き出し"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool askprintyesno(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QStringLiteral("印刷"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString exportfolder() {
    // Qt can give an empty path, or one that does not exist as a folder; either falls back to the
    // home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

QString filenamepart(const QString& text) {
    // Trace: " ..漢字:テスト " drops the colon, is trimmed to "..漢字テスト", then loses its leading dots to
    // give "漢字テスト".
    QString out;
    for (const QChar c : text) {
        // What no folder takes, and what a name had better not start with or hold.
        if (c.unicode() >= 0x20 && !QStringLiteral("/\\:*?\"<>|").contains(c)) {
            out += c;
        }
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.'))) {
        out.remove(0, 1);
    }
    return out.left(80);
}

outputcommands::outputcommands(QWidget* window, std::function<sheetsettings()> readsettings,
                               std::function<void(const QString&)> setstatus)
    : window(window), readsettings(std::move(readsettings)), setstatus(std::move(setstatus)) {}

outputcommands::~outputcommands() = default;

QPrinter& outputcommands::printer() {
    // HighResolution gives the printer's own resolution rather than the screen's.
    if (!device) {
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *device;
}

printjob outputcommands::job(QWidget* parent) const {
    // Built anew for each job, so a dialog, warning or correction set on this object after
    // construction is the one used.
    printjob job;
    job.dialog = dialog;
    job.setstatus = setstatus;
    job.warn = printwarn;
    job.parent = parent;
    // The correction kept for the printer the job goes to; an export takes none.
    job.correction = storedcorrection;
    return job;
}

outcome<sheetset> outputcommands::sheets(const documentrequest& request) const {
    // What is blank is the core's to say, as for the command line and the page: 組 alone prints.
    documentrequest asked = request;
    // The request's settings are always replaced by the current ones; with no readsettings the
    // defaults are used.
    asked.settings = readsettings ? readsettings() : sheetsettings{};
    documentresult made = makedocument(asked);
    if (made.problem) {
        // The core's reason, with a line saying that neither printing nor exporting can go on.
        return failure{problemwords(made.problem) + "\n印刷も書き出しもできません。"};
    }
    return std::move(made.pages);
}

void outputcommands::tell(QWidget* parent, const std::string& why) const {
    // With printwarn unset, nothing is shown; the caller still gets the failure.
    if (printwarn) {
        printwarn(parent, QString::fromStdString(why));
    }
}

printresult outputcommands::print() {
    // With readdocument unset, the default request stands for the one blank sheet.
    const documentrequest request = readdocument ? readdocument() : documentrequest{};
    const outcome<sheetset> all = sheets(request);
    if (!all) {
        tell(window, all.message());
        return failure{all.message()};
    }
    // A class set is a long job: the teacher sees how long before the printer dialog.
    if (request.roster.size() > 1 &&
        !(printconfirm && printconfirm(window, QStringLiteral("名簿の全員分、%1を印刷しますか？")
                                                   .arg(classsetcount(*all))))) {
        return printoutcome::cancelled;
    }
    return printsheets(*all, window);
}

printresult outputcommands::printsheets(const sheetset& pages, QWidget* parent) {
    // The free printsheets does the job; this member only adds the user's message on failure.
    printresult printed = masuwaku::printsheets(job(parent), printer(), pages);
    if (!printed) {
        tell(parent, "印刷できませんでした。\n" + printed.message());
    }
    return printed;
}

printresult outputcommands::printcalibration(const QString& printername,
                                             const printcorrection& correction, QWidget* parent) {
    printjob calibration = job(parent);
    // With no dialog the job goes straight to the named printer. The stored correction lookup is
    // replaced by one that gives this correction for any printer name.
    calibration.dialog = nullptr;
    calibration.printername = printername;
    calibration.correction = [correction](const QString&) { return correction; };
    // The calibration page is made from the current settings, so it is on the paper those settings
    // choose.
    const sheetset sheet{calibrationpage(readsettings ? readsettings() : sheetsettings{})};
    printresult printed = masuwaku::printsheets(calibration, printer(), sheet);
    if (!printed) {
        tell(parent, "印刷できませんでした。\n" + printed.message());
    }
    return printed;
}

printcommand outputcommands::printerfor(const sheetset& pages) {
    // The pages are copied into the command, but this is captured, so the command must not run
    // after this object is gone.
    return [this, pages](QWidget* parent) { return printsheets(pages, parent); };
}

void outputcommands::preview() {
    const documentrequest request = readdocument ? readdocument() : documentrequest{};
    const outcome<sheetset> all = sheets(request);
    if (!all) {
        if (previewwarn) {
            previewwarn(window, QString::fromStdString(all.message()));
        }
        return;
    }
    // A class set pages through every pupil's sheets, made once; its print command prints them
    // all, or the pupil shown.
    if (!request.roster.empty()) {
        std::vector<QString> pupils;
        pupils.reserve(request.roster.size());
        for (const rosterentry& pupil : request.roster) {
            pupils.push_back(QString::fromStdString(pupil.name));
        }
        // exec() runs the window modally, so the commands that capture this cannot outlive the
        // call.
        previewwindow preview(*all, pupils, printerfor(*all), window);
        preview.printpupil = [this](const sheetset& pages, QWidget* parent) {
            return printsheets(pages, parent);
        };
        preview.choose = choose;
        preview.exec();
        return;
    }
    previewwindow preview(*all, QString(), printerfor(*all), window);
    preview.exec();
}

bool outputcommands::exportsheet() {
    const QFileInfo last(lastexport);
    // The first export proposes the documents folder and PDF. After "/tmp/a/b.svg" it proposes
    // /tmp/a and svg, with the name "b" unless exportname gives one.
    const QString folder = lastexport.isEmpty() ? exportfolder() : last.absolutePath();
    const QString suffix = lastexport.isEmpty() ? QStringLiteral("pdf") : last.suffix();
    QString name = exportname ? filenamepart(exportname()) : QString();
    if (name.isEmpty()) {
        name = lastexport.isEmpty() ? QStringLiteral("masuwaku") : last.completeBaseName();
    }
    const QString proposed = QDir(folder).filePath(name + QLatin1Char('.') + suffix);
    // An unset savefile is treated as a cancelled dialog: nothing is written.
    const QString path = savefile ? savefile(window, proposed) : QString();
    if (path.isEmpty()) {
        return false;
    }
    const QString shown = QDir::toNativeSeparators(path);
    const auto format = exportformatfor(path);
    // Reached when a typed extension, such as .txt, names no format.
    if (!format) {
        warn(window,
             QStringLiteral("書き出せるのは PDF、SVG、PNG のファイルです。\n%1").arg(shown));
        return false;
    }
    // The sheets are made only after a path is chosen, so a cancelled dialog costs nothing.
    const outcome<sheetset> all = sheets(readdocument ? readdocument() : documentrequest{});
    if (!all) {
        warn(window, QString::fromStdString(all.message()));
        return false;
    }
    // The files it writes: one, or one a sheet for SVG and PNG. The dialog may have added the
    // extension itself: ask here, for every name alike.
    const std::size_t files = *format == exportformat::pdf || all->size() < 2 ? 1 : all->size();
    QStringList there;
    for (const std::filesystem::path& file : setpaths(filesystempath(path), files)) {
        const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(file.string())));
        // isSymLink also counts a link whose target is gone, which exists() reports as absent, yet
        // writing there would still go through the link.
        if (info.exists() || info.isSymLink()) {
            there << QDir::toNativeSeparators(info.filePath());
        }
    }
    if (!there.isEmpty()) {
        // With three files there, this shows the first and "ほか 2 個のファイル".
        const QString names = there.size() == 1 ? there.front()
                                                : QStringLiteral("%1 ほか %2 個のファイル")
                                                      .arg(there.front())
                                                      .arg(there.size() - 1);
        // An unset confirm counts as No, so nothing is replaced unasked.
        if (!(confirm &&
              confirm(window,
                      QStringLiteral("%1 は既にあります。\n置き換えますか？").arg(names)))) {
            return false;
        }
    }
    const double dpi = defaultdpi(*format); // as --export without --dpi
    exportfault fault;
    if (const outcome<void> written = exportset(*all, filesystempath(path), *format, dpi, &fault);
        !written) {
        // The file that failed, which for a set of SVG or PNG files is one of several.
        const QString file = fault.file.empty()
                                 ? shown
                                 : QDir::toNativeSeparators(QFile::decodeName(
                                       QByteArray::fromStdString(fault.file.string())));
        // A file-system fault is described, with advice to choose another name or folder;
        // otherwise the reason is why the sheets could not be drawn.
        const QString cause = fault.status.problem != fileproblem::none
                                  ? QString::fromStdString(describejapanese(fault.status)) +
                                        QStringLiteral("別の名前か別のフォルダに書き出して下さい。")
                                  : QString::fromStdString(japanesenotdrawn(written.problem()));
        warn(window, QStringLiteral("書き出せませんでした。\n%1\n%2").arg(file, cause));
        return false;
    }
    // Kept only on success, so a failed or cancelled export leaves the next proposal unchanged.
    lastexport = path;
    return true;
}

} // namespace masuwaku
