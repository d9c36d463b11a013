#pragma once
// The controls of one section of the centre-column editor on tab 1: the panel makes them,
// the editor drives them.

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace masuwaku {

struct sectioncontrols {
    QList<QLineEdit*> boxes; // top to bottom: box f holds field f
    QGroupBox* frame = nullptr;
    QPushButton* open = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
    QPushButton* back = nullptr;
    QPushButton* forward = nullptr;
    QLabel* record = nullptr;
};

} // namespace masuwaku
