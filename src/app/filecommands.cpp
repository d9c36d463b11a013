/*
 * Gives the windows' file commands a shared base. Dialogs are held as replaceable functions, so a
 * test can answer them. Messages go through the asker under one caption. A failure is reported as
 * what failed, the file and why, one line each.
 */
#include "filecommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace masuwaku {

QString askopenpath(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString asksavepath(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix) {
    QString path = QFileDialog::getSaveFileName(parent, title, start, filter);
    // "作文" becomes "作文.json", while "a.txt" keeps its own extension.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + suffix;
    }
    return path;
}

filecommands::filecommands(QWidget* window, QString caption, messageasker ask, filedialog open,
                           filedialog save, QObject* parent)
    : QObject(parent), openfile(std::move(open)), savefile(std::move(save)), window(window),
      caption(std::move(caption)), ask(std::move(ask)) {}

QString filecommands::chosen(const filedialog& dialog, const QString& title,
                             const QString& start) const {
    // A missing dialog function acts like a cancelled dialog and gives an empty path.
    return dialog ? dialog(window, title, start) : QString();
}

QMessageBox::StandardButton filecommands::asked(const QString& text, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons) const {
    return ask({text, caption, icon, buttons});
}

void filecommands::tell(const QString& text, const QString& title) const {
    // A warning with only Ok; the button pressed is of no use here and is discarded.
    ask({text, title.isEmpty() ? caption : title, QMessageBox::Warning, QMessageBox::Ok});
}

void filecommands::failed(const QString& what, const QString& path, const QString& why,
                          const QString& title) const {
    // The path is shown with the system's separators, for example backslashes on Windows.
    tell(QStringLiteral("%1\n%2\n%3").arg(what, QDir::toNativeSeparators(path), why), title);
}

} // namespace masuwaku
