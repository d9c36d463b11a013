#pragma once
// 印刷の調整: the calibration sheet printed on a printer, the teacher's ruler measures of it, and
// the correction they give, kept for that printer and used by every later print on it.

#include "sheets/correction.h"
#include "sheets/sheetkind.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace masuwaku {

class calibrationdialog : public QDialog {
public:
    // Prints the calibration sheet on a printer through a correction; true when it was printed.
    using printsheet = std::function<bool(const QString& printer, const printcorrection&)>;

    // printers: the names to choose from, current first chosen; paper: the calibration sheet's,
    // the paper of the settings.
    calibrationdialog(const QStringList& printers, const QString& current, const paperinfo& paper,
                      printsheet print, QWidget* parent = nullptr);

    // The printer the dialog is for now.
    QString printer() const;

private:
    void measure(); // the correction the measures give, shown; kept back until 保存
    void showkept();
    void keep();
    void reset();

    paperinfo paper;
    printsheet print;
    QComboBox* printers = nullptr;
    std::array<QLineEdit*, 7> measures{}; // in rulermeasures' order
    QLabel* result = nullptr;
    QLabel* kept = nullptr;
    QPushButton* keepbutton = nullptr;
    QPushButton* resetbutton = nullptr;
    printcorrection made;
    bool madeok = false;
};

// The core's words for a correction, for a label.
QString correctionlabel(const printcorrection& correction);

} // namespace masuwaku
