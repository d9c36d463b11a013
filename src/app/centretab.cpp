// Tab 1: the two sections of the centre-column editor, one character per box. The list
// buttons are only placed here; what they do belongs to the editor.

#include "panelparts.h"
#include "settingspanel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masuwaku {

// Object names, captions and tips for one section. Boxes are named Text<n>moji from firstbox: the
// middle's 11 and 10 give Text11moji to Text20moji, and the lower's 1 and 8 give Text1moji to
// Text8moji.
struct settingspanel::sectionnames {
    QString heading;
    QString headingtext;
    QColor colour;
    QString frame;
    QString frametext;
    int firstbox = 1;
    int boxcount = 0;
    QString open;
    QString opentip;
    QString save;
    QString savetip;
    QString close;
    QString closetip;
    QString back;
    QString forward;
    QString record;
    QString spoken; // what a screen reader calls a box: "題名 3字目"
};

QWidget* settingspanel::centretab() {
    auto* page = new QWidget;
    auto* sections = new QHBoxLayout;
    // Equal stretches before, between and after put the middle section on the left and keep both
    // evenly spaced at any width.
    sections->addStretch(1);
    sections->addWidget(sectionbox(
        middle, {QStringLiteral("Label19"), QStringLiteral("　中段　"), QColor(0xD0, 0x00, 0x00),
                 QStringLiteral("Frame4"), QStringLiteral("中段の編集"), 11, 10,
                 QStringLiteral("Command11"), QStringLiteral("題名のファイルを開きます。"),
                 QStringLiteral("Command12"), QStringLiteral("題名のファイルを保存します。"),
                 QStringLiteral("Command13"), QStringLiteral("題名のファイルを閉じます。"),
                 QStringLiteral("rew1"), QStringLiteral("ff1"), QStringLiteral("Lblrec1"),
                 QStringLiteral("題名")}));
    sections->addStretch(1);
    sections->addWidget(sectionbox(
        lower,
        {QStringLiteral("Label18"), QStringLiteral("　下段　"), QColor(0x00, 0x00, 0xC0),
         QStringLiteral("Frame3"), QStringLiteral("下段の編集"), 1, 8, QStringLiteral("Command5"),
         QStringLiteral("学校名のファイルを開きます。"), QStringLiteral("Command3"),
         QStringLiteral("学校名のファイルを保存します。"), QStringLiteral("Command6"),
         QStringLiteral("学校名のファイルを閉じます。"), QStringLiteral("rew"),
         QStringLiteral("ff"), QStringLiteral("lblrec"), QStringLiteral("校名")}));
    sections->addStretch(1);

    auto* note = makelabel(QStringLiteral("Label23"),
                           QStringLiteral("※中段・下段の編集は、各マスに１文字ずつ入力して下さい。"
                                          "「Tab」キーで次のマスに移動できます。"));
    note->setWordWrap(true);

    auto* rows = new QVBoxLayout(page);
    // The sections take all extra height, which keeps the note at the foot of the page.
    rows->addLayout(sections, 1);
    rows->addWidget(note);
    return page;
}

// Fills the given sectioncontrols with the widgets made here; the editor connects to these
// pointers, so this must run before it does.
QWidget* settingspanel::sectionbox(sectioncontrols& section, const sectionnames& names) {
    auto* box = new headedbox(names.heading, names.headingtext, names.colour);

    section.frame = makeframe(names.frame, names.frametext);
    auto* column = new columnpicture(charbox::side());
    auto* boxes = new QVBoxLayout(column);
    boxes->setContentsMargins(8, 8, 8, 8);
    for (int i = 0; i < names.boxcount; ++i) {
        auto* cell = new charbox(QStringLiteral("Text%1moji").arg(names.firstbox + i), column);
        // i counts from 0, so the third box of the middle section is spoken as "題名 3字目".
        cell->setAccessibleName(QStringLiteral("%1 %2字目").arg(names.spoken).arg(i + 1));
        boxes->addWidget(cell, 0, Qt::AlignHCenter);
        if (!section.boxes.isEmpty()) {
            // Each box follows the one before in tab order, so Tab walks down the column in
            // creation order.
            setTabOrder(section.boxes.back(), cell);
        }
        section.boxes.append(cell);
    }
    auto* framed = new QVBoxLayout(section.frame);
    framed->addWidget(column);

    section.open = makebutton(names.open, QStringLiteral("開く"), names.opentip);
    section.save = makebutton(names.save, QStringLiteral("保存"), names.savetip);
    section.close = makebutton(names.close, QStringLiteral("閉じる"), names.closetip);
    // Two sections carry buttons of the same captions: their tips tell them apart aloud.
    for (QPushButton* button : {section.open, section.save, section.close}) {
        button->setAccessibleName(names.spoken + QStringLiteral("　") + button->text());
        button->setAccessibleDescription(button->toolTip());
    }
    section.back = makebutton(names.back, QStringLiteral("<"), QStringLiteral("前に戻ります。"));
    section.back->setAccessibleName(names.spoken + QStringLiteral("　前へ"));
    section.forward =
        makebutton(names.forward, QStringLiteral(">"), QStringLiteral("次へ進みます。"));
    section.forward->setAccessibleName(names.spoken + QStringLiteral("　次へ"));
    // A placeholder position until the editor sets the real one.
    section.record = makelabel(names.record, QStringLiteral("0/100"));
    section.record->setToolTip(QStringLiteral("全ページに対して、このページの位置を表します。"));
    section.record->setAccessibleName(names.spoken + QStringLiteral("のリストの位置"));
    section.record->setAlignment(Qt::AlignCenter);
    section.record->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The white Window colour is painted only because the label fills its background.
    section.record->setAutoFillBackground(true);
    QPalette white = section.record->palette();
    white.setColor(QPalette::Window, Qt::white);
    section.record->setPalette(white);

    // Open at the top, then record, paging and save together, close at the bottom.
    auto* paging = new QHBoxLayout;
    paging->setSpacing(2);
    for (QPushButton* button : {section.back, section.forward}) {
        // Both paging buttons get the same fixed width, the width of "<<<" plus 16 pixels,
        // whatever their captions.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("<<<")) + 16);
        paging->addWidget(button);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(12);
    buttons->addWidget(section.open);
    // Spare height splits 4 to 1 above and below the record and paging group, so that group sits
    // nearer the bottom.
    buttons->addStretch(4);
    buttons->addWidget(section.record);
    buttons->addLayout(paging);
    buttons->addWidget(section.save);
    buttons->addStretch(1);
    buttons->addWidget(section.close);

    auto* row = new QHBoxLayout;
    row->addWidget(section.frame);
    row->addSpacing(12);
    row->addLayout(buttons);
    box->body()->addLayout(row);
    return box;
}

} // namespace masuwaku
