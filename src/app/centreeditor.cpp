/*
 * Joins the centre column's two sections, the lower school names and the middle titles, to their
 * list editors. Each section holds a listeditor, a pointer to its member of panelstate and the
 * panel's controls for it. Every button runs an editor operation on the panel's state and then
 * calls refreshchanged so the panel shows the change. Questions from the editor come back through
 * asked as message boxes. The panel's section controls must exist when this is built, since the
 * constructor connects their buttons.
 */
#include "centreeditor.h"

#include "sectioncontrols.h"
#include "settingspanel.h"

#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace masuwaku {

centreeditor::centreeditor(settingspanel& panel, textlist koumeilist, textlist daimeilist,
                           messageasker ask, QObject* parent)
    : QObject(parent), panel(panel),
      ask(std::move(ask)), lower{listeditor(std::move(koumeilist), lowertexts()),
                                 &panelstate::lower, &panel.lowersection()},
      middle{listeditor(std::move(daimeilist), middletexts()), &panelstate::middle,
             &panel.middlesection()} {
    // Each section's five buttons go to its own slots, so one connectbuttons serves both.
    connectbuttons(*lower.controls, &centreeditor::Command5_clicked,
                   &centreeditor::Command3_clicked, &centreeditor::Command6_clicked,
                   &centreeditor::rew_clicked, &centreeditor::ff_clicked);
    connectbuttons(*middle.controls, &centreeditor::Command11_clicked,
                   &centreeditor::Command12_clicked, &centreeditor::Command13_clicked,
                   &centreeditor::rew1_clicked, &centreeditor::ff1_clicked);
}

void centreeditor::connectbuttons(const sectioncontrols& controls, void (centreeditor::*open)(),
                                  void (centreeditor::*save)(), void (centreeditor::*close)(),
                                  void (centreeditor::*back)(), void (centreeditor::*forward)()) {
    connect(controls.open, &QPushButton::clicked, this, open);
    connect(controls.save, &QPushButton::clicked, this, save);
    connect(controls.close, &QPushButton::clicked, this, close);
    connect(controls.back, &QPushButton::clicked, this, back);
    connect(controls.forward, &QPushButton::clicked, this, forward);
}

sectionstate& centreeditor::stateof(const section& which) {
    // The member pointer is applied to panel.state() on each call, so operations reach the panel's
    // current state.
    return panel.state().*which.state;
}

answer centreeditor::asked(const prompt& question) {
    const QMessageBox::StandardButton button =
        ask({QString::fromStdString(question.text), QString(), QMessageBox::NoIcon,
             question.yesno ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok});
    // A yes/no prompt counts only Yes as yes, so closing the box otherwise counts as no; an
    // OK-only prompt answers ok however it closes.
    return !question.yesno ? answer::ok : button == QMessageBox::Yes ? answer::yes : answer::no;
}

void centreeditor::run(section& which, void (listeditor::*operation)(sectionstate&, const askfn&)) {
    (which.editor.*operation)(stateof(which), [this](const prompt& p) { return asked(p); });
    panel.refreshchanged();
}

void centreeditor::forward(section& which) {
    const bool focusfirst =
        which.editor.forward(stateof(which), [this](const prompt& p) { return asked(p); });
    panel.refreshchanged();
    // The editor decides whether focus moves; it moves only after the refresh has filled the
    // boxes.
    if (focusfirst) {
        which.controls->boxes.front()->setFocus(Qt::OtherFocusReason);
    }
}

void centreeditor::Command6_clicked() {
    // Close is called without an asker, so it asks nothing before the panel refreshes.
    lower.editor.close(stateof(lower));
    panel.refreshchanged();
}

void centreeditor::Command13_clicked() {
    middle.editor.close(stateof(middle));
    panel.refreshchanged();
}

void centreeditor::getdata() {
    lower.editor.getdata(stateof(lower));
    panel.refreshchanged();
}

bool centreeditor::setdata() {
    // Returns the editor's result; no refresh follows.
    return lower.editor.setdata(stateof(lower));
}

void centreeditor::newdata() {
    // newdata is static, so it changes only the section's state, not the editor's list.
    listeditor::newdata(stateof(lower));
    panel.refreshchanged();
}

void centreeditor::getdata1() {
    middle.editor.getdata(stateof(middle));
    panel.refreshchanged();
}

bool centreeditor::setdata1() {
    return middle.editor.setdata(stateof(middle));
}

void centreeditor::newdata1() {
    listeditor::newdata(stateof(middle));
    panel.refreshchanged();
}

} // namespace masuwaku
