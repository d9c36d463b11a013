#pragma once
// The about box copy: name, version and a one-line notice. OK or Esc closes it.

#include <QDialog>

namespace masuwaku {

class aboutbox : public QDialog {
    Q_OBJECT
public:
    explicit aboutbox(QWidget* owner);

private:
    void Command1_clicked();
};

} // namespace masuwaku
