#pragma once
// The one way the windows ask the user something in a message box. Tests put their own
// answer in its place.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace masuwaku {

struct messagerequest {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using asker = std::function<QMessageBox::StandardButton(QWidget* parent, const messagerequest&)>;

// Shows a real modal message box.
QMessageBox::StandardButton askuser(QWidget* parent, const messagerequest& request);

} // namespace masuwaku
