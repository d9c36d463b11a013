#include "settingspanel.h"

#include "panelparts.h"
#include "render/gridcounts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <initializer_list>
#include <optional>
#include <utility>

namespace masuwaku {

namespace {

const QString onecellblank = QStringLiteral(" ");
const QString labelblank(13, u' ');

void enable(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

// The first selected option in the order given wins; none selected gives the none value.
template <typename value>
value firstselected(std::initializer_list<std::pair<const QRadioButton*, value>> options,
                    value none) {
    for (const auto& [option, meaning] : options) {
        if (option->isChecked()) {
            return meaning;
        }
    }
    return none;
}

// The echo boxes hold the scroll bars' values as text; a box that holds no number (the
// blank Text1 of the fixed layout) stands for its scroll bar.
std::int16_t echoedvalue(const QLineEdit* box, const QScrollBar* bar) {
    bool ok = false;
    const int value = box->text().toInt(&ok);
    return static_cast<std::int16_t>(ok ? value : bar->value());
}

std::optional<custompaper> paperof(layoutkind layout) {
    switch (layout) {
    case layoutkind::b5portrait:
        return custompaper::b5portrait;
    case layoutkind::a4portrait:
        return custompaper::a4portrait;
    case layoutkind::landscape:
        return custompaper::landscape;
    case layoutkind::fixed:
        break;
    }
    return std::nullopt;
}

QString labeltext(custompaper paper, int side) {
    const std::string_view label = sizelabel(paper, side);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

} // namespace

settingspanel::settingspanel(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
    addTab(basictab(), QStringLiteral("基本設定 （定型 , B5縦 , A4縦 , B4/A4横）"));
    addTab(centretab(), QStringLiteral("中央部分の設定 （定型 , B4/A4横）"));
    addTab(markstab(), QStringLiteral("マークの設定 （定型 , B4/A4横）"));
    setCurrentIndex(0);
}

void settingspanel::applystartstate() {
    HScroll2->setValue(1);
    enablewidth(false);

    enable({Frame8, Option13, Option14, Option15}, false);
    deselectall(*positiongroup);

    enable({Frame5, HScroll1, Label1, Label2, Text1, Label17, Text4}, false);
    HScroll1->setValue(10);
    Text1->setText(onecellblank);
    Text4->setText(labelblank);

    enable({Frame1, Option4, Option5, Option7, Option8}, true);
    Option4->setChecked(true);

    closesection(lower);
    closesection(middle);

    enablemarkdetails(false);
    setCurrentIndex(0);
}

sheetsettings settingspanel::readsettings() const {
    sheetsettings settings;
    settings.layout = firstselected<layoutkind>({{Option6, layoutkind::fixed},
                                                 {Option1, layoutkind::b5portrait},
                                                 {Option2, layoutkind::a4portrait},
                                                 {Option3, layoutkind::landscape}},
                                                layoutkind::fixed);
    settings.fixedformat = firstselected<std::int16_t>(
        {{Option4, 400}, {Option5, 240}, {Option7, 182}, {Option8, 100}}, 0);
    settings.linestyle = firstselected<penstyle>(
        {{Option9, penstyle::dotted}, {Option10, penstyle::solid}}, penstyle::dotted);
    settings.linewidth = static_cast<std::int16_t>(HScroll2->value());
    settings.linecolor = 0;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        if (colours[i]->isChecked()) {
            settings.linecolor = static_cast<std::int16_t>(colouroptions[i].index);
            break;
        }
    }
    settings.shift = echoedvalue(Text3, HScroll3);
    settings.bindshift =
        firstselected<std::int16_t>({{Option13, 0}, {Option14, 8}, {Option15, -8}}, 0);
    settings.cellside = echoedvalue(Text1, HScroll1);
    settings.marks = firstselected<bool>({{Option12, true}, {Option11, false}}, false);
    settings.titlemark = Check1->isChecked();
    settings.bodymark = Check2->isChecked();
    for (std::size_t i = 0; i < settings.lowertext.size(); ++i) {
        settings.lowertext[i] = lower.boxes[static_cast<qsizetype>(i)]->text().toStdString();
    }
    for (std::size_t i = 0; i < settings.middletext.size(); ++i) {
        settings.middletext[i] = middle.boxes[static_cast<qsizetype>(i)]->text().toStdString();
    }
    return settings;
}

void settingspanel::HScroll1_change() {
    Text1->setText(QString::number(HScroll1->value()));
    if (Option2->isChecked()) {
        Text4->setText(labeltext(custompaper::a4portrait, HScroll1->value()));
    } else if (Option1->isChecked()) {
        Text4->setText(labeltext(custompaper::b5portrait, HScroll1->value()));
    } else if (Option3->isChecked()) {
        Text4->setText(labeltext(custompaper::landscape, HScroll1->value()));
    }
}

void settingspanel::HScroll2_change() {
    Text2->setText(QString::number(HScroll2->value()));
}

void settingspanel::HScroll3_change() {
    Text3->setText(QString::number(HScroll3->value()));
}

void settingspanel::Option6_clicked() {
    if (Option6->isChecked()) {
        applylayout(layoutkind::fixed);
    }
}

void settingspanel::Option1_clicked() {
    if (Option1->isChecked()) {
        applylayout(layoutkind::b5portrait);
    }
}

void settingspanel::Option2_clicked() {
    if (Option2->isChecked()) {
        applylayout(layoutkind::a4portrait);
    }
}

void settingspanel::Option3_clicked() {
    if (Option3->isChecked()) {
        applylayout(layoutkind::landscape);
    }
}

void settingspanel::Option9_clicked() {
    if (Option9->isChecked()) {
        HScroll2->setValue(1);
        enablewidth(false);
    }
}

void settingspanel::Option10_clicked() {
    if (Option10->isChecked()) {
        enablewidth(true);
    }
}

void settingspanel::Option11_clicked() {
    if (Option11->isChecked()) {
        enablemarkdetails(false);
    }
}

void settingspanel::Option12_clicked() {
    if (Option12->isChecked()) {
        enablemarkdetails(true);
    }
}

// The steps run in a fixed order: print position, cell size, fixed formats, fine shift,
// centre column, marks.
void settingspanel::applylayout(layoutkind layout) {
    const bool fixed = layout == layoutkind::fixed;
    const bool b4 = fixed || layout == layoutkind::landscape;
    const std::optional<custompaper> paper = paperof(layout);

    enable({Frame8, Option13, Option14, Option15}, !b4);
    if (b4) {
        deselectall(*positiongroup);
    } else {
        Option13->setChecked(true);
    }

    enable({Frame5, HScroll1, Label1, Label2, Text1, Label17, Text4}, !fixed);
    // Runs the change handler only if the side was not 10; the texts below win either way.
    HScroll1->setValue(10);
    if (paper) {
        Text1->setText(QStringLiteral("10"));
        Text4->setText(labeltext(*paper, 10));
    } else {
        Text1->setText(onecellblank);
        Text4->setText(labelblank);
    }

    enable({Frame1, Option4, Option5, Option7, Option8}, fixed);
    if (fixed) {
        Option4->setChecked(true);
    } else {
        deselectall(*formatgroup);
    }

    enable({Frame2, Label14, Label15, Label16, HScroll3, Text3}, b4);
    Text3->setText(QStringLiteral("0"));
    HScroll3->setValue(0);

    closesection(lower);
    enable({lower.open, lower.close}, b4);
    closesection(middle);
    enable({middle.open, middle.close}, b4);

    enable({Frame10, Option11, Option12}, b4);
}

void settingspanel::enablewidth(bool enabled) {
    enable({HScroll2, Label3, Label5, Label6, Text2}, enabled);
}

void settingspanel::enablemarkdetails(bool enabled) {
    enable({Frame11, Check1, Check2, Label21, Label22}, enabled);
}

// What the section's close button does too: blank cells, and nothing to type into.
void settingspanel::closesection(sectioncontrols& section) {
    for (QLineEdit* box : section.boxes) {
        box->setText(QString::fromUtf8(blankcell));
        box->setEnabled(false);
    }
    enable({section.save, section.back, section.forward, section.frame, section.record}, false);
}

} // namespace masuwaku
