// Tab 2: whether the stars are drawn, and which of the two.

#include "panelparts.h"
#include "settingspanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace masuwaku {

// Builds the marks tab as a new page with a green-headed box of two frames, centred both ways.
// Controls are kept in settingspanel members, so each call replaces those pointers with new
// widgets.
QWidget* settingspanel::markstab() {
    auto* box = new headedbox(QStringLiteral("headmarks"), QStringLiteral("　マークの設定　"),
                              QColor(0x00, 0x80, 0x00));

    markchoiceframe = makeframe(QStringLiteral("Frame10"), QStringLiteral("マークの有無"));
    // The group is parented to the panel and makes the two options exclusive; makeoption also
    // moves the Tab stop to whichever of them gets checked.
    marksgroup = new QButtonGroup(this);
    nomarks =
        makeoption(QStringLiteral("Option11"), QStringLiteral("マークをつけない"), marksgroup);
    withmarks =
        makeoption(QStringLiteral("Option12"), QStringLiteral("マークをつける"), marksgroup);
    auto* choice = new QVBoxLayout(markchoiceframe);
    choice->addWidget(nomarks);
    choice->addWidget(withmarks);
    box->body()->addWidget(markchoiceframe);
    box->body()->addSpacing(12);

    markdetailsframe = makeframe(QStringLiteral("Frame11"), QStringLiteral("マークの位置と種類"));
    titlemarklabel =
        makelabel(QStringLiteral("Label21"), QStringLiteral("題名書き出し位置のマーク"));
    titlemarkcheck = new QCheckBox(QStringLiteral("１行目４マス目の横に★印をつける"));
    titlemarkcheck->setObjectName(QStringLiteral("Check1"));
    bodymarklabel =
        makelabel(QStringLiteral("Label22"), QStringLiteral("本文書き出し位置のマーク"));
    bodymarkcheck = new QCheckBox(QStringLiteral("３行目２マス目の横に★印をつける"));
    bodymarkcheck->setObjectName(QStringLiteral("Check2"));
    // Each check box stands indented under its label.
    auto* details = new QGridLayout(markdetailsframe);
    // Column 0 holds nothing but this 16-pixel indent: labels span both columns, check boxes sit
    // in column 1 alone.
    details->setColumnMinimumWidth(0, 16);
    details->addWidget(titlemarklabel, 0, 0, 1, 2);
    details->addWidget(titlemarkcheck, 1, 1);
    // Row 2 is left empty, an 8-pixel gap between the title pair and the body pair.
    details->setRowMinimumHeight(2, 8);
    details->addWidget(bodymarklabel, 3, 0, 1, 2);
    details->addWidget(bodymarkcheck, 4, 1);
    box->body()->addWidget(markdetailsframe);

    auto* page = new QWidget;
    auto* across = new QHBoxLayout;
    // Stretches of 1, 2 and 1 share the spare width so the box takes about half the page, centred.
    across->addStretch(1);
    across->addWidget(box, 2);
    across->addStretch(1);
    auto* down = new QVBoxLayout(page);
    // Equal stretches above and below keep the box at its natural height in the vertical middle.
    down->addStretch(1);
    down->addLayout(across);
    down->addStretch(1);
    return page;
}

} // namespace masuwaku
