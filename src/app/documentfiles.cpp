#include "documentfiles.h"

#include "settingspanel.h"

#include "output/outputcommands.h"
#include "output/sheetexport.h"
#include "panel/documentfile.h"

#include <QDir>

#include <utility>

namespace masuwaku {

namespace {

const QString documentfilter = QStringLiteral("Masuwaku の文書 (*.json);;すべてのファイル (*)");

QString problemtext(const documentread& read, const QString& path) {
    return QString::fromStdString(
        documentproblemwords(read, QDir::toNativeSeparators(path).toStdString()));
}

} // namespace

QString askopendocument(QWidget* parent, const QString& title, const QString& start) {
    return askopenpath(parent, title, start, documentfilter);
}

QString asksavedocument(QWidget* parent, const QString& title, const QString& start) {
    return asksavepath(parent, title, start, documentfilter, QStringLiteral("json"));
}

documentfiles::documentfiles(settingspanel& panel, writingfiles& files, messageasker ask,
                             QObject* parent)
    : filecommands(&panel, QStringLiteral("文書"), std::move(ask), askopendocument, asksavedocument,
                   parent),
      panel(panel), files(files) {}

QString documentfiles::start() const {
    return lastfile.isEmpty() ? QDir(exportfolder()).filePath(QStringLiteral("作文.json"))
                              : lastfile;
}

bool documentfiles::open() {
    if (!files.mayleave()) {
        return false;
    }
    const QString path = chosen(openfile, QStringLiteral("文書を開く"), start());
    if (path.isEmpty()) {
        return false;
    }
    documentread read = opendocument(filesystempath(path));
    if (read.problem != documentproblem::none) {
        tell(problemtext(read, path));
        return false;
    }
    panel.state() = std::move(read.state);
    panel.refreshchanged();
    lastfile = path;
    return true;
}

bool documentfiles::save() {
    const QString path = chosen(savefile, QStringLiteral("文書を保存"), start());
    if (path.isEmpty()) {
        return false;
    }
    if (const outcome<void> saved = savedocument(filesystempath(path), panel.state()); !saved) {
        failed(QStringLiteral("文書を保存できませんでした。"), path,
               QString::fromStdString(saved.message()));
        return false;
    }
    // The body is kept in the document: leaving is no loss any more.
    panel.state().writing.bodychanged = false;
    lastfile = path;
    return true;
}

} // namespace masuwaku
