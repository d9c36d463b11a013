// Tab 0: paper, fixed format, custom cell size and print position, rule style, shift, colour.

#include "panelparts.h"
#include "settingspanel.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace masuwaku {

namespace {

QScrollBar* scrollbar(const QString& name, int minimum, int maximum, int page, int value) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(page);
    bar->setValue(value);
    bar->setMinimumWidth(90);
    return bar;
}

// Wide enough for the given number of digits and a sign, in the box's own font.
void fitdigits(QLineEdit* box, int digits) {
    const QFontMetrics metrics(box->font());
    box->setFixedWidth(metrics.horizontalAdvance(QString(digits + 1, u'0')) + 12);
}

} // namespace

QWidget* settingspanel::basictab() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 58);
    columns->addLayout(right, 42);

    left->addWidget(paperframe());

    auto* fixedbox = new headedbox(QStringLiteral("headfixed"), QStringLiteral("　定型　"),
                                   QColor(0x80, 0x80, 0x00));
    Frame1 = makeframe(QStringLiteral("Frame1"), QStringLiteral("文字数"));
    formatgroup = new QButtonGroup(this);
    Option4 = makeoption(QStringLiteral("Option4"), QStringLiteral("400字（20×20）"), formatgroup);
    Option5 = makeoption(QStringLiteral("Option5"), QStringLiteral("240字（15×16）"), formatgroup);
    Option7 = makeoption(QStringLiteral("Option7"), QStringLiteral("182字（13×14）"), formatgroup);
    Option8 = makeoption(QStringLiteral("Option8"), QStringLiteral("100字（10×10）"), formatgroup);
    Option4->setChecked(true);
    auto* formats = new QHBoxLayout(Frame1);
    for (QRadioButton* option : {Option4, Option5, Option7, Option8}) {
        formats->addWidget(option);
    }
    fixedbox->body()->addWidget(Frame1);
    left->addWidget(fixedbox);

    left->addWidget(customframes());

    right->addWidget(ruleframes());
    return page;
}

QWidget* settingspanel::paperframe() {
    auto* box = new headedbox(QStringLiteral("headpaper"), QStringLiteral("　用紙　"),
                              QColor(0xD0, 0x00, 0x00));
    auto* Frame7 = makeframe(QStringLiteral("Frame7"), QStringLiteral("用紙のサイズ"));
    layoutgroup = new QButtonGroup(this);
    Option6 = makeoption(QStringLiteral("Option6"), QStringLiteral("B4/A4定型"), layoutgroup);
    Option1 = makeoption(QStringLiteral("Option1"), QStringLiteral("B5縦"), layoutgroup);
    Option2 = makeoption(QStringLiteral("Option2"), QStringLiteral("A4縦"), layoutgroup);
    Option3 = makeoption(QStringLiteral("Option3"), QStringLiteral("B4/A4横"), layoutgroup);
    Option6->setChecked(true);

    // The pictograms keep the papers' proportions: B4 and A4 landscape, B5 and A4 upright.
    const QList<QWidget*> pictures{
        new paperpicture(QStringLiteral("paperfixed"), QSize(54, 38), QStringLiteral("B4/A4"),
                         QStringLiteral("定型")),
        new paperpicture(QStringLiteral("paperb5"), QSize(32, 44), QStringLiteral("B5"),
                         QStringLiteral("縦")),
        new paperpicture(QStringLiteral("papera4"), QSize(36, 50), QStringLiteral("A4"),
                         QStringLiteral("縦")),
        new paperpicture(QStringLiteral("paperlandscape"), QSize(54, 38), QStringLiteral("B4/A4横"),
                         QString()),
    };
    const QList<QRadioButton*> options{Option6, Option1, Option2, Option3};
    auto* grid = new QGridLayout(Frame7);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const int column = static_cast<int>(i);
        grid->addWidget(pictures[i], 0, column, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(options[i], 1, column, Qt::AlignHCenter);
    }
    connect(Option6, &QRadioButton::toggled, this, &settingspanel::Option6_clicked);
    connect(Option1, &QRadioButton::toggled, this, &settingspanel::Option1_clicked);
    connect(Option2, &QRadioButton::toggled, this, &settingspanel::Option2_clicked);
    connect(Option3, &QRadioButton::toggled, this, &settingspanel::Option3_clicked);
    box->body()->addWidget(Frame7);
    return box;
}

QWidget* settingspanel::customframes() {
    auto* box = new headedbox(QStringLiteral("headcustom"), QStringLiteral("　カスタマイズ　"),
                              QColor(0x00, 0x00, 0xC0));

    Frame5 = makeframe(QStringLiteral("Frame5"), QStringLiteral("マスの大きさ/文字数"));
    Label2 = makelabel(QStringLiteral("Label2"), QStringLiteral("マスの１辺"));
    HScroll1 = scrollbar(QStringLiteral("HScroll1"), 5, 40, 5, 10);
    Text1 = echobox(QStringLiteral("Text1"), Qt::AlignRight, 2,
                    QStringLiteral("左のスクロールバーを動かして入力して下さい。"));
    Text1->setText(QStringLiteral("10"));
    fitdigits(Text1, 2);
    Label1 = makelabel(QStringLiteral("Label1"), QStringLiteral("mm"));
    Label17 = makelabel(QStringLiteral("Label17"), QStringLiteral("文字数（縦×横）"));
    Text4 = echobox(QStringLiteral("Text4"), Qt::AlignCenter, 0, QString());
    Text4->setText(QString(13, u' '));
    auto* cells = new QGridLayout(Frame5);
    cells->addWidget(Label2, 0, 0);
    cells->addWidget(HScroll1, 0, 1);
    cells->addWidget(Text1, 0, 2);
    cells->addWidget(Label1, 0, 3);
    cells->addWidget(Label17, 1, 0);
    cells->addWidget(Text4, 1, 1, 1, 3);
    cells->setColumnStretch(1, 1);
    connect(HScroll1, &QScrollBar::valueChanged, this, &settingspanel::HScroll1_change);
    box->body()->addWidget(Frame5);

    Frame8 = makeframe(QStringLiteral("Frame8"), QStringLiteral("印刷の位置"));
    positiongroup = new QButtonGroup(this);
    Option13 = makeoption(QStringLiteral("Option13"), QStringLiteral("標準"), positiongroup);
    Option14 =
        makeoption(QStringLiteral("Option14"), QStringLiteral("左綴じ/右寄り"), positiongroup);
    Option15 =
        makeoption(QStringLiteral("Option15"), QStringLiteral("右綴じ/左寄り"), positiongroup);
    auto* positions = new QHBoxLayout(Frame8);
    for (QRadioButton* option : {Option13, Option14, Option15}) {
        positions->addWidget(option);
    }
    box->body()->addWidget(Frame8);
    return box;
}

QWidget* settingspanel::ruleframes() {
    auto* box = new headedbox(QStringLiteral("headsettings"), QStringLiteral("　設定　"),
                              QColor(0x00, 0x80, 0x00));

    auto* Frame6 = makeframe(QStringLiteral("Frame6"), QStringLiteral("罫線の種類"));
    stylegroup = new QButtonGroup(this);
    Option9 = makeoption(QStringLiteral("Option9"), QStringLiteral("点線"), stylegroup);
    Option9->setToolTip(QStringLiteral("点線で印刷します。"));
    Option10 = makeoption(QStringLiteral("Option10"), QStringLiteral("実線"), stylegroup);
    Option10->setToolTip(QStringLiteral("実線で印刷します。"));
    Option9->setChecked(true);
    Label6 = makelabel(QStringLiteral("Label6"), QStringLiteral("太さ"));
    Text2 = echobox(QStringLiteral("Text2"), Qt::AlignRight, 0,
                    QStringLiteral("右のスクロールバーを動かして入力して下さい。"));
    Text2->setText(QStringLiteral("1"));
    fitdigits(Text2, 2);
    Label3 = makelabel(QStringLiteral("Label3"), QStringLiteral("細い"));
    HScroll2 = scrollbar(QStringLiteral("HScroll2"), 1, 10, 1, 1);
    Label5 = makelabel(QStringLiteral("Label5"), QStringLiteral("太い"));
    auto* styles = new QGridLayout;
    styles->addWidget(new rulepicture(QStringLiteral("Picture1"), true), 0, 0);
    styles->addWidget(new rulepicture(QStringLiteral("Picture3"), false), 0, 1);
    styles->addWidget(Option9, 1, 0, Qt::AlignHCenter);
    styles->addWidget(Option10, 1, 1, Qt::AlignHCenter);
    auto* width = new QHBoxLayout;
    width->addWidget(Label6);
    width->addWidget(Text2);
    width->addSpacing(8);
    width->addWidget(Label3);
    width->addWidget(HScroll2, 1);
    width->addWidget(Label5);
    auto* rules = new QVBoxLayout(Frame6);
    rules->addLayout(styles, 1);
    rules->addLayout(width);
    connect(Option9, &QRadioButton::toggled, this, &settingspanel::Option9_clicked);
    connect(Option10, &QRadioButton::toggled, this, &settingspanel::Option10_clicked);
    connect(HScroll2, &QScrollBar::valueChanged, this, &settingspanel::HScroll2_change);
    box->body()->addWidget(Frame6, 1); // the tall one, as the pictures want room

    Frame2 = makeframe(QStringLiteral("Frame2"), QStringLiteral("位置の微調整(Ｂ４用紙)"));
    Label14 = makelabel(QStringLiteral("Label14"), QStringLiteral("左へ"));
    HScroll3 = scrollbar(QStringLiteral("HScroll3"), -20, 20, 5, 0);
    Label16 = makelabel(QStringLiteral("Label16"), QStringLiteral("右へ"));
    Text3 = echobox(QStringLiteral("Text3"), Qt::AlignRight, 3,
                    QStringLiteral("左のスクロールバーを動かして入力して下さい。"));
    Text3->setText(QStringLiteral("0"));
    fitdigits(Text3, 3);
    Label15 = makelabel(QStringLiteral("Label15"), QStringLiteral("mm"));
    auto* shift = new QHBoxLayout(Frame2);
    shift->addWidget(Label14);
    shift->addWidget(HScroll3, 1);
    shift->addWidget(Label16);
    shift->addSpacing(8);
    shift->addWidget(Text3);
    shift->addWidget(Label15);
    connect(HScroll3, &QScrollBar::valueChanged, this, &settingspanel::HScroll3_change);
    box->body()->addWidget(Frame2);

    auto* Frame9 = makeframe(QStringLiteral("Frame9"), QStringLiteral("罫線の色"));
    colourgroup = new QButtonGroup(this);
    auto* palette = new QGridLayout(Frame9);
    for (const colouroption& colour : colouroptions) {
        QRadioButton* option = makeoption(QString::fromUtf8(colour.name),
                                          QString::fromUtf8(colour.caption), colourgroup);
        QPalette own = option->palette();
        own.setColor(QPalette::WindowText, QColor(colour.rgb));
        own.setColor(QPalette::ButtonText, QColor(colour.rgb));
        option->setPalette(own);
        const int place = static_cast<int>(colours.size());
        palette->addWidget(option, place / 4, place % 4);
        colours.append(option);
    }
    colours.front()->setChecked(true);
    box->body()->addWidget(Frame9);
    return box;
}

} // namespace masuwaku
