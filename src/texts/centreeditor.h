#pragma once
// The centre-column editor on tab 1: the title (middle section, daimeilist) and the school name
// (lower section, koumeilist), each shown one record at a time in its boxes, paged with < and >,
// stored back into its list and saved to its file. The boxes are what a B4 sheet prints,
// saved or not.

#include "asker.h"
#include "sectioncontrols.h"
#include "textlist.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace masuwaku {

// A message box through the main window's seam, so that a test can answer it.
using askfn = std::function<QMessageBox::StandardButton(const messagerequest&)>;

// What a section says to the user.
struct sectiontexts {
    QString missing;  // Open found no file
    QString notopen;  // a store or a save failed
    QString question; // add a new record after the last?
};

// The names and texts of the two sections.
sectioncontrols lowercontrols(const QWidget& panel);
sectioncontrols middlecontrols(const QWidget& panel);
sectiontexts lowertexts();
sectiontexts middletexts();

// One section: both are this code with their own list, controls and texts.
class centresection {
public:
    centresection(textlist& list, sectioncontrols controls, sectiontexts texts, askfn ask);

    void getdata(); // the boxes show record recno
    bool setdata(); // record recno takes the boxes' texts as they stand
    void newdata(); // every box empty

    void open();
    void save();
    void back();
    void forward();
    void close();

private:
    bool store();
    void showcount();
    void shownew();
    void enable(bool enabled);
    void tell(const QString& text);

    textlist& list;
    sectioncontrols parts;
    sectiontexts texts;
    askfn ask;
};

class centreeditor : public QObject {
public:
    // panel: the settings panel, whose tab 1 controls are found by their names. The lists
    // belong to the main window and outlive the editor.
    centreeditor(QWidget& panel, textlist& koumeilist, textlist& daimeilist, askfn ask,
                 QObject* parent = nullptr);

    // The lower section: school names.
    void getdata() { lower.getdata(); }
    bool setdata() { return lower.setdata(); }
    void newdata() { lower.newdata(); }
    void Command5_clicked() { lower.open(); }
    void Command3_clicked() { lower.save(); }
    void Command6_clicked() { lower.close(); }
    void rew_clicked() { lower.back(); }
    void ff_clicked() { lower.forward(); }

    // The middle section: titles.
    void getdata1() { middle.getdata(); }
    bool setdata1() { return middle.setdata(); }
    void newdata1() { middle.newdata(); }
    void Command11_clicked() { middle.open(); }
    void Command12_clicked() { middle.save(); }
    void Command13_clicked() { middle.close(); }
    void rew1_clicked() { middle.back(); }
    void ff1_clicked() { middle.forward(); }

private:
    centresection lower;
    centresection middle;
};

} // namespace masuwaku
