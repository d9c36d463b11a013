#pragma once
// The tabbed settings panel SSTab1: every setting of a sheet, held as the state of its controls.

#include "render/settings.h"
#include "texts/sectioncontrols.h"

#include <QList>
#include <QTabWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace masuwaku {

class settingspanel : public QTabWidget {
    Q_OBJECT
public:
    explicit settingspanel(QWidget* parent = nullptr);

    // The state of a fresh run, set on top of the design values when the main window loads.
    void applystartstate();

    // The settings record as the controls hold it now.
    sheetsettings readsettings() const;

private:
    struct sectionnames;

    QWidget* basictab();
    QWidget* paperframe();
    QWidget* customframes();
    QWidget* ruleframes();
    QWidget* centretab();
    QWidget* sectionbox(sectioncontrols& section, const sectionnames& names);
    QWidget* markstab();

    // Scroll-bar handlers run on every change of the value, by the user or the program. An
    // option's click handler runs whenever its option becomes selected or deselected, by the
    // user or the program (toggled, so a click on the option already chosen changes nothing),
    // and acts only when its option is the selected one.
    void HScroll1_change();
    void HScroll2_change();
    void HScroll3_change();
    void Option6_clicked();
    void Option1_clicked();
    void Option2_clicked();
    void Option3_clicked();
    void Option9_clicked();
    void Option10_clicked();
    void Option11_clicked();
    void Option12_clicked();

    void applylayout(layoutkind layout);
    void enablewidth(bool enabled);
    void enablemarkdetails(bool enabled);
    void closesection(sectioncontrols& section);

    // tab 0
    QButtonGroup* layoutgroup = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QButtonGroup* formatgroup = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* Text4 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QButtonGroup* positiongroup = nullptr;
    QRadioButton* Option13 = nullptr;
    QRadioButton* Option14 = nullptr;
    QRadioButton* Option15 = nullptr;
    QButtonGroup* stylegroup = nullptr;
    QRadioButton* Option9 = nullptr;
    QRadioButton* Option10 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* HScroll2 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label14 = nullptr;
    QScrollBar* HScroll3 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label15 = nullptr;
    QButtonGroup* colourgroup = nullptr;
    QList<QRadioButton*> colours; // Option16 .. Option23

    // tab 1
    sectioncontrols middle; // Text11moji .. Text20moji, the title
    sectioncontrols lower;  // Text1moji .. Text8moji, the school name

    // tab 2
    QGroupBox* Frame10 = nullptr;
    QButtonGroup* marksgroup = nullptr;
    QRadioButton* Option11 = nullptr;
    QRadioButton* Option12 = nullptr;
    QGroupBox* Frame11 = nullptr;
    QLabel* Label21 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label22 = nullptr;
    QCheckBox* Check2 = nullptr;
};

} // namespace masuwaku
