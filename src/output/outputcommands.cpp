#include "outputcommands.h"

#include "previewwindow.h"
#include "sheetexport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace masuwaku {

QString asksavefile(QWidget* parent, const QString& suggested) {
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString svg = QStringLiteral("SVG (*.svg)");
    const QString png = QStringLiteral("PNG (*.png)");
    QString filter = pdf;
    if (const auto format = exportformatfor(suggested); format == exportformat::svg) {
        filter = svg;
    } else if (format == exportformat::png) {
        filter = png;
    }
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("書き出し"), suggested,
                                     pdf + QStringLiteral(";;") + svg + QStringLiteral(";;") + png,
                                     &filter, QFileDialog::DontConfirmOverwrite);
    // A name typed without its extension takes the one of the chosen type.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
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

bool askyesno(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QStringLiteral("書き出し"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString exportfolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

outputcommands::outputcommands(QWidget* window, std::function<sheetsettings()> readsettings,
                               std::function<void(const QString&)> setstatus)
    : window(window), readsettings(std::move(readsettings)), setstatus(std::move(setstatus)) {}

outputcommands::~outputcommands() = default;

QPrinter& outputcommands::printer() {
    if (!device) {
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *device;
}

printjob outputcommands::job(QWidget* parent) const {
    printjob job;
    job.dialog = dialog;
    job.readsettings = readsettings;
    job.setstatus = setstatus;
    job.warn = printwarn;
    job.parent = parent;
    return job;
}

printoutcome outputcommands::print() {
    return printsheet(job(window), printer());
}

void outputcommands::preview() {
    openpreview(job(window), printer(), window);
}

bool outputcommands::exportsheet() {
    if (lastexport.isEmpty()) {
        lastexport = QDir(exportfolder()).filePath(QStringLiteral("masuwaku.pdf"));
    }
    const QString path = savefile ? savefile(window, lastexport) : QString();
    if (path.isEmpty()) {
        return false;
    }
    const QString shown = QDir::toNativeSeparators(path);
    const auto format = exportformatfor(path);
    if (!format) {
        warn(window,
             QStringLiteral("書き出せるのは PDF、SVG、PNG のファイルです。\n%1").arg(shown));
        return false;
    }
    // The dialog may have added the extension itself: ask here, for every name alike.
    const QFileInfo there(path);
    if ((there.exists() || there.isSymLink()) &&
        !(confirm &&
          confirm(window, QStringLiteral("%1 は既にあります。\n置き換えますか？").arg(shown)))) {
        return false;
    }
    const double dpi = defaultdpi(*format); // as --export without --dpi
    const sheetsettings settings = readsettings ? readsettings() : sheetsettings{};
    if (const outcome<void> written =
            masuwaku::exportsheet(settings, filesystempath(path), *format, dpi);
        !written) {
        warn(window, QStringLiteral("書き出せませんでした。\n%1\n%2")
                         .arg(shown, QString::fromStdString(written.message())));
        return false;
    }
    lastexport = path;
    return true;
}

} // namespace masuwaku
