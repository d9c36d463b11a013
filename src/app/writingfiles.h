#pragma once
// The writing tab's file commands: the body opened from and saved to a text file, the roster of
// a class set chosen, and the question about an unsaved body before it is replaced or the program
// ends. The file dialogs and the message box are seams a test answers.

#include "filecommands.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace masuwaku {

class settingspanel;

// The body's and the roster's open dialog: the roster's offers the files a spreadsheet saves
// first.
QString askopentext(QWidget* parent, const QString& title, const QString& start);
QString asksavetext(QWidget* parent, const QString& title, const QString& start);

class writingfiles : public filecommands {
public:
    // ask answers the message boxes, as the main window's seam does.
    writingfiles(settingspanel& panel, messageasker ask, QObject* parent = nullptr);

    bool open();   // 開く...: a body from a file in any encoding readtext reads
    bool save();   // 保存...: the body to a file, as the file it came from was written
    bool roster(); // 名簿...: one name a line, or a spreadsheet's columns

    // When more than one column of a spreadsheet could be the names: each column offered
    // ("2 列目「青木 太郎」…"), the place of the one chosen, or -1 when cancelled.
    std::function<int(QWidget* parent, const QStringList& columns)> choosecolumn;

    // Before the body is replaced or the program ends. Yes saves it (and stops when that fails
    // or is cancelled), No lets it go, Cancel stops. True when the caller may go on.
    // saved, when given, tells whether the body was saved on the way.
    bool mayleave(bool* saved = nullptr);

private:
    QString startfolder() const;

    settingspanel& panel;
};

} // namespace masuwaku
