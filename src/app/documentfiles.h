#pragma once
// The file menu's document commands: "文書を保存..." keeps everything the teacher set up (the
// panel, the composition, the roster, the numbers) in one file, "文書を開く..." brings it all
// back. A file that cannot be read whole changes nothing.

#include "filecommands.h"
#include "writingfiles.h"

#include <QString>

#include <functional>
#include <string>

namespace masuwaku {

class settingspanel;

QString askopendocument(QWidget* parent, const QString& title, const QString& start);
QString asksavedocument(QWidget* parent, const QString& title, const QString& start);

class documentfiles : public filecommands {
public:
    // files asks about an unsaved body before a document replaces it.
    documentfiles(settingspanel& panel, writingfiles& files, messageasker ask,
                  QObject* parent = nullptr);

    bool open();
    bool save();
    // The document last opened or saved; empty before either.
    const QString& file() const { return lastfile; }

    // Once a document is open the window is that document: changed since it was opened or
    // saved, anything it keeps (the settings, the centre column, the writing tab).
    bool modified() const;
    // Before the document is replaced or the program ends: with a document open and changed,
    // Yes saves it to its file (and stops when that fails), No lets it go, Cancel stops; with
    // none open, the body's own question. saved tells whether anything was saved on the way.
    bool mayleave(bool* saved = nullptr);

    // Told when the document's file or its changed mark changes.
    std::function<void()> shown;

private:
    QString start() const;
    bool saveto(const QString& path);
    void keep(const QString& path);

    settingspanel& panel;
    writingfiles& files;
    QString lastfile;
    std::string kept; // the document's text as last opened or saved
    bool changedsince = false;
};

} // namespace masuwaku
