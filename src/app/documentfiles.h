#pragma once
// The file menu's document commands: "文書を保存..." keeps everything the teacher set up (the
// panel, the composition, the roster, the numbers) in one file, "文書を開く..." brings it all
// back. A file that cannot be read whole changes nothing.

#include "filecommands.h"
#include "writingfiles.h"

#include <QString>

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

private:
    QString start() const;

    settingspanel& panel;
    writingfiles& files;
    QString lastfile;
};

} // namespace masuwaku
