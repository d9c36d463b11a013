/*
 * Shows a modal message box built from the request and returns the standard button that closed it.
 */
#include "asker.h"

namespace masuwaku {

QMessageBox::StandardButton askuser(QWidget* parent, const messagerequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace masuwaku
