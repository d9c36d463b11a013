#pragma once
// What the windows' file commands share: a file dialog (a seam a test answers) asks for a path,
// the file routine reads or writes it, and a failure is told in a message box as what failed,
// the file, and why.

#include "asker.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace masuwaku {

// A file dialog: the chosen path, or empty when cancelled.
using filedialog =
    std::function<QString(QWidget* parent, const QString& title, const QString& start)>;

// The real dialogs, with a filter; a saved name without an extension gets suffix.
QString askopenpath(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter);
QString asksavepath(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix);

class filecommands : public QObject {
public:
    using messageasker = std::function<QMessageBox::StandardButton(const messagerequest&)>;

    filedialog openfile;
    filedialog savefile;

protected:
    // window: the dialogs' parent; caption: the message boxes' title.
    filecommands(QWidget* window, QString caption, messageasker ask, filedialog open,
                 filedialog save, QObject* parent);

    // The path the dialog gives, or empty when cancelled or when there is no dialog.
    QString chosen(const filedialog& dialog, const QString& title, const QString& start) const;
    QMessageBox::StandardButton asked(const QString& text, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons) const;
    // A warning under the caption, or under title when the command is another's (名簿).
    void tell(const QString& text, const QString& title = {}) const;
    // "what", the file as the system shows it, and why, a line each.
    void failed(const QString& what, const QString& path, const QString& why,
                const QString& title = {}) const;

private:
    QWidget* window;
    QString caption;
    messageasker ask;
};

} // namespace masuwaku
