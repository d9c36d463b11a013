#pragma once
// The writing tab's file commands: the body opened from and saved to a text file, the roster of
// a class set chosen, and the question about an unsaved body before it is replaced or the program
// ends. The file dialogs and the message box are seams a test answers.

#include "filecommands.h"

#include <QString>

namespace masuwaku {

class settingspanel;

QString askopentext(QWidget* parent, const QString& title, const QString& start);
QString asksavetext(QWidget* parent, const QString& title, const QString& start);

class writingfiles : public filecommands {
public:
    // ask answers the message boxes, as the main window's seam does.
    writingfiles(settingspanel& panel, messageasker ask, QObject* parent = nullptr);

    bool open();   // 開く...: a body from a file in any encoding readtext reads
    bool save();   // 保存...: the body to a file, as the file it came from was written
    bool roster(); // 名簿...: one name a line, or a spreadsheet's columns

    // Before the body is replaced or the program ends. Yes saves it (and stops when that fails
    // or is cancelled), No lets it go, Cancel stops. True when the caller may go on.
    // saved, when given, tells whether the body was saved on the way.
    bool mayleave(bool* saved = nullptr);

private:
    QString startfolder() const;

    settingspanel& panel;
};

} // namespace masuwaku
