#pragma once
// The file menu's document commands: "文書を保存..." keeps everything the teacher set up (the
// panel, the composition, the roster, the numbers) in one file, "文書を開く..." brings it all
// back. A file that cannot be read whole changes nothing.

#include "asker.h"
#include "writingfiles.h"

#include <QObject>
#include <QString>

#include <functional>

namespace masuwaku {

class settingspanel;

QString askopendocument(QWidget* parent, const QString& title, const QString& start);
QString asksavedocument(QWidget* parent, const QString& title, const QString& start);

class documentfiles : public QObject {
public:
    // files asks about an unsaved body before a document replaces it.
    documentfiles(settingspanel& panel, writingfiles& files,
                  std::function<QMessageBox::StandardButton(const messagerequest&)> ask,
                  QObject* parent = nullptr);

    bool open();
    bool save();

    filedialog openfile = askopendocument;
    filedialog savefile = asksavedocument;

private:
    void tell(const QString& text);
    QString start() const;

    settingspanel& panel;
    writingfiles& files;
    std::function<QMessageBox::StandardButton(const messagerequest&)> ask;
    QString lastfile;
};

} // namespace masuwaku
