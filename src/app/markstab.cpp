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

QWidget* settingspanel::markstab() {
    auto* box = new headedbox(QStringLiteral("headmarks"), QStringLiteral("　マークの設定　"),
                              QColor(0x00, 0x80, 0x00));

    Frame10 = makeframe(QStringLiteral("Frame10"), QStringLiteral("マークの有無"));
    marksgroup = new QButtonGroup(this);
    Option11 =
        makeoption(QStringLiteral("Option11"), QStringLiteral("マークをつけない"), marksgroup);
    Option12 = makeoption(QStringLiteral("Option12"), QStringLiteral("マークをつける"), marksgroup);
    Option11->setChecked(true);
    auto* choice = new QVBoxLayout(Frame10);
    choice->addWidget(Option11);
    choice->addWidget(Option12);
    connect(Option11, &QRadioButton::toggled, this, &settingspanel::Option11_clicked);
    connect(Option12, &QRadioButton::toggled, this, &settingspanel::Option12_clicked);
    box->body()->addWidget(Frame10);
    box->body()->addSpacing(12);

    Frame11 = makeframe(QStringLiteral("Frame11"), QStringLiteral("マークの位置と種類"));
    Label21 = makelabel(QStringLiteral("Label21"), QStringLiteral("題名書き出し位置のマーク"));
    Check1 = new QCheckBox(QStringLiteral("１行目４マス目の横に★印をつける"));
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Label22 = makelabel(QStringLiteral("Label22"), QStringLiteral("本文書き出し位置のマーク"));
    Check2 = new QCheckBox(QStringLiteral("３行目２マス目の横に★印をつける"));
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    // Each check box stands indented under its label.
    auto* details = new QGridLayout(Frame11);
    details->setColumnMinimumWidth(0, 16);
    details->addWidget(Label21, 0, 0, 1, 2);
    details->addWidget(Check1, 1, 1);
    details->setRowMinimumHeight(2, 8);
    details->addWidget(Label22, 3, 0, 1, 2);
    details->addWidget(Check2, 4, 1);
    box->body()->addWidget(Frame11);

    auto* page = new QWidget;
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    across->addWidget(box, 2);
    across->addStretch(1);
    auto* down = new QVBoxLayout(page);
    down->addStretch(1);
    down->addLayout(across);
    down->addStretch(1);
    return page;
}

} // namespace masuwaku
