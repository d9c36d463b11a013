#pragma once
// The centre-column editor on tab 1, as the windows run it: each section's buttons drive its
// list editor, which changes the panel's state; the panel then shows it. The title (middle
// section, daimei.csv) and the school name (lower section, koumei.csv) are each paged with < and
// >, stored back into their list and saved to its file. The boxes are what a B4 sheet prints,
// saved or not.

#include "asker.h"
#include "panel/listeditor.h"

#include <QObject>

#include <functional>

namespace masuwaku {

class settingspanel;
struct sectioncontrols;

// A message box through the main window's seam, so that a test can answer it.
using messageasker = std::function<QMessageBox::StandardButton(const messagerequest&)>;

class centreeditor : public QObject {
public:
    // The lists are the editor's for the whole run; the panel's controls were made by the panel
    // and are handed over once.
    centreeditor(settingspanel& panel, textlist koumeilist, textlist daimeilist, messageasker ask,
                 QObject* parent = nullptr);

    // The lower section: school names.
    void getdata();
    bool setdata();
    void newdata();
    void Command5_clicked() { run(lower, &listeditor::open); }
    void Command3_clicked() { run(lower, &listeditor::save); }
    void Command6_clicked();
    void rew_clicked() { run(lower, &listeditor::back); }
    void ff_clicked() { forward(lower); }

    // The middle section: titles.
    void getdata1();
    bool setdata1();
    void newdata1();
    void Command11_clicked() { run(middle, &listeditor::open); }
    void Command12_clicked() { run(middle, &listeditor::save); }
    void Command13_clicked();
    void rew1_clicked() { run(middle, &listeditor::back); }
    void ff1_clicked() { forward(middle); }

    listeditor& lowerlist() { return lower.editor; }
    listeditor& middlelist() { return middle.editor; }

private:
    struct section {
        listeditor editor;
        sectionstate panelstate::*state;
        const sectioncontrols* controls;
    };

    void connectbuttons(const sectioncontrols& controls, void (centreeditor::*open)(),
                        void (centreeditor::*save)(), void (centreeditor::*close)(),
                        void (centreeditor::*back)(), void (centreeditor::*forward)());
    void run(section& which, void (listeditor::*operation)(sectionstate&, const askfn&));
    void forward(section& which);
    sectionstate& stateof(const section& which);
    answer asked(const prompt& question);

    settingspanel& panel;
    messageasker ask;
    section lower;
    section middle;
};

} // namespace masuwaku
