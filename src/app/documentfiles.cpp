/*
 * Saves the panel's whole state to one document file and brings it back, using the dialogs and
 * message boxes of filecommands. The text of the document as last opened or saved is held in kept.
 * Any panel change after that sets changedsince, but only while a document is open. modified
 * compares the current text with kept, and shown is called whenever the file or that mark changes.
 * Until a document is opened or saved, the question on leaving belongs to writingfiles.
 */
#include "documentfiles.h"

#include "settingspanel.h"

#include "output/outputcommands.h"
#include "output/sheetexport.h"
#include "panel/documentfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include <utility>

namespace masuwaku {

namespace {

// Two filter entries separated by ";;": the documents, and any file.
const QString documentfilter = QStringLiteral("Masuwaku の文書 (*.json);;すべてのファイル (*)");

QString problemtext(const documentread& read, const QString& path) {
    return QString::fromStdString(
        documentproblemwords(read, QDir::toNativeSeparators(path).toStdString()));
}

// The fields whose control characters an older document held, as the windows name them.
QString leftouttext(const documentread& read, const QString& path) {
    // Maps the member names that opendocument reports to the windows' names; a member not listed
    // is shown as it stands.
    static const std::pair<const char*, const char*> names[] = {
        {"composition.heading", "題名"}, {"composition.class", "組"},
        {"composition.name", "名前"},    {"composition.body", "本文"},
        {"roster.names", "名簿"},        {"roster.file", "名簿のファイル名"},
        {"centre.title", "中段の題名"},  {"centre.school", "下段の校名"},
    };
    QStringList fields;
    for (const std::string& member : read.leftout) {
        const auto* found = std::find_if(std::begin(names), std::end(names),
                                         [&member](const auto& n) { return member == n.first; });
        fields << (found != std::end(names) ? QString::fromUtf8(found->second)
                                            : QString::fromStdString(member));
    }
    // For leftout {"composition.body", "roster.file"} the fields read "本文・名簿のファイル名".
    return QStringLiteral("文書「%1」の%2にあった制御文字は印刷されないため、除いて開きました。")
        .arg(QFileInfo(path).fileName(), fields.join(QStringLiteral("・")));
}

} // namespace

QString askopendocument(QWidget* parent, const QString& title, const QString& start) {
    return askopenpath(parent, title, start, documentfilter);
}

QString asksavedocument(QWidget* parent, const QString& title, const QString& start) {
    return asksavepath(parent, title, start, documentfilter, QStringLiteral("json"));
}

// panel and files are held by reference, so both must outlive this object.
documentfiles::documentfiles(settingspanel& panel, writingfiles& files, messageasker ask,
                             QObject* parent)
    : filecommands(&panel, QStringLiteral("文書"), std::move(ask), askopendocument, asksavedocument,
                   parent),
      panel(panel), files(files) {
    // Any change of the panel may be one the document keeps; whether it is, the document's text
    // says when it counts.
    connect(&panel, &settingspanel::changed, this, [this] {
        // Before any document is open, changes mark nothing, so the title stays plain.
        if (!lastfile.isEmpty()) {
            changedsince = true;
            if (shown) {
                shown();
            }
        }
    });
}

bool documentfiles::modified() const {
    if (lastfile.isEmpty() || !changedsince) {
        return false;
    }
    // A change taken back is none; a body too long to write out at every key counts as changed.
    constexpr std::size_t comparedatonce = 64 * 1024;
    // changedsince is a cheap first test; the full text is compared only when it is set, so
    // undoing a change clears the mark without resetting the flag.
    return panel.state().writing.body.size() > comparedatonce ||
           documenttext(panel.state()) != kept;
}

// Called only after a successful open or save, so kept always matches a file on disk.
void documentfiles::keep(const QString& path) {
    lastfile = path;
    kept = documenttext(panel.state());
    changedsince = false;
    if (shown) {
        shown();
    }
}

bool documentfiles::mayleave(bool* saved) {
    if (lastfile.isEmpty()) {
        return files.mayleave(saved);
    }
    if (!modified()) {
        return true;
    }
    const QMessageBox::StandardButton answer =
        asked(QStringLiteral("文書「%1」が変更されています。保存しますか？")
                  .arg(QFileInfo(lastfile).fileName()),
              QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        // Saves back to the same file without showing a dialog.
        const bool done = saveto(lastfile);
        if (saved != nullptr) {
            *saved = done;
        }
        return done;
    }
    // No lets the document go; Cancel or a closed box returns false.
    return answer == QMessageBox::No;
}

QString documentfiles::start() const {
    // With no document yet, the dialog starts at 作文.json in the export folder.
    return lastfile.isEmpty() ? QDir(exportfolder()).filePath(QStringLiteral("作文.json"))
                              : lastfile;
}

bool documentfiles::open() {
    // The current document or body is settled first; a dialog cancelled after that leaves the
    // panel unchanged.
    if (!mayleave()) {
        return false;
    }
    const QString path = chosen(openfile, QStringLiteral("文書を開く"), start());
    if (path.isEmpty()) {
        return false;
    }
    documentread read = opendocument(filesystempath(path));
    // A failed read returns here before the panel is touched, so a bad file changes nothing.
    if (read.problem != documentproblem::none) {
        tell(problemtext(read, path));
        return false;
    }
    // The state is replaced and refreshed before keep, so kept is the text of the state just
    // loaded.
    panel.state() = std::move(read.state);
    panel.refreshchanged();
    keep(path);
    if (!read.leftout.empty()) {
        // Told after keep, so the window title already names the new document.
        tell(leftouttext(read, path));
    }
    return true;
}

bool documentfiles::save() {
    // Always asks for a path, starting at the current file; a cancelled dialog saves nothing.
    const QString path = chosen(savefile, QStringLiteral("文書を保存"), start());
    return !path.isEmpty() && saveto(path);
}

bool documentfiles::saveto(const QString& path) {
    // On failure lastfile and kept stay as they were, so the document still counts as changed.
    if (const outcome<void> saved = savedocument(filesystempath(path), panel.state()); !saved) {
        failed(QStringLiteral("文書を保存できませんでした。"), path,
               QString::fromStdString(saved.message()));
        return false;
    }
    // The body is kept in the document: leaving is no loss any more.
    panel.state().writing.bodychanged = false;
    keep(path);
    return true;
}

} // namespace masuwaku
