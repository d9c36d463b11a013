// Tab 0: paper, fixed format, custom cell size and print position, rule style, shift, colour.

#include "panelparts.h"
#include "settingspanel.h"

#include "options/optionwords.h"
#include "sheets/drawsurface.h"
#include "sheets/sheetgeometry.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace masuwaku {

namespace {

// Takes the focus by Tab and by click, so that the arrow keys move the bar and nothing else,
// and steps once per wheel notch.
QScrollBar* scrollbar(const QString& name, int minimum, int maximum, int page,
                      const QString& accessible) {
    // Created without a parent; it is reparented when the caller adds it to a layout.
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    // The page step is how far PageUp, PageDown and a click on the trough move the bar.
    bar->setPageStep(page);
    bar->setMinimumWidth(90);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setAccessibleName(accessible);
    stepperwheel(bar);
    return bar;
}

// Wide enough for the given number of digits and a sign, in the box's own font.
void fitdigits(QLineEdit* box, int digits) {
    const QFontMetrics metrics(box->font());
    // Measures digits + 1 zeros, the extra one standing for the sign, and adds 12 pixels for frame
    // and padding. For 2 digits, if a zero is 7 px wide, the box is 3 × 7 + 12 = 33 px.
    box->setFixedWidth(metrics.horizontalAdvance(QString(digits + 1, u'0')) + 12);
}

} // namespace

// Lays the tab out in two columns that share extra width 58 to 42. The left column holds the
// paper, the fixed formats and the custom frames; the right holds the rule frames and the
// calibration button. Each helper stores its widgets in members of the panel.
QWidget* settingspanel::basictab() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(6, 6, 6, 6);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(4);
    right->setSpacing(4);
    columns->addLayout(left, 58);
    columns->addLayout(right, 42);

    left->addWidget(paperframe());

    auto* fixedbox = new headedbox(QStringLiteral("headfixed"), QStringLiteral("　定型　"),
                                   QColor(0x80, 0x80, 0x00));
    formatframe = makeframe(QStringLiteral("Frame1"), QStringLiteral("文字数"));
    // The group is owned by the panel and is exclusive by Qt's default, so only one format is
    // chosen at a time.
    formatgroup = new QButtonGroup(this);
    auto* row = new QHBoxLayout(formatframe);
    const std::pair<const char*, const char*> options[] = {{"Option4", "400字（20×20）"},
                                                           {"Option5", "240字（15×16）"},
                                                           {"Option7", "182字（13×14）"},
                                                           {"Option8", "100字（10×10）"}};
    // formats receives the options in the array's order, so an index in it names the same format
    // as that row: 0 is the 400-character sheet, 3 the 100-character one.
    for (const auto& [name, caption] : options) {
        formats.append(
            makeoption(QString::fromLatin1(name), QString::fromUtf8(caption), formatgroup));
        row->addWidget(formats.back());
    }
    fixedbox->body()->addWidget(formatframe);
    left->addWidget(fixedbox);

    left->addWidget(customframes());

    right->addWidget(ruleframes());

    // The printer's own correction, found with a ruler: kept for the printer, not the sheet.
    auto* calibration = new QPushButton(QStringLiteral("印刷の調整..."));
    calibration->setObjectName(QStringLiteral("calibrationbutton"));
    calibration->setAccessibleDescription(
        QStringLiteral("調整用紙を印刷して定規で測り、プリンタの拡大・縮小とずれを直します。"));
    // The click goes straight to calibrationasked; the button keeps no state of its own.
    connect(calibration, &QPushButton::clicked, this, &settingspanel::calibrationasked);
    right->addWidget(calibration, 0, Qt::AlignRight);
    return page;
}

// Builds the paper frame: four layout options in one exclusive group, each with a pictogram above
// it in the same grid column.
QWidget* settingspanel::paperframe() {
    auto* box = new headedbox(QStringLiteral("headpaper"), QStringLiteral("　用紙　"),
                              QColor(0xD0, 0x00, 0x00));
    auto* sizeframe = makeframe(QStringLiteral("Frame7"), QStringLiteral("用紙のサイズ"));
    layoutgroup = new QButtonGroup(this);
    fixedlayout = makeoption(QStringLiteral("Option6"), QStringLiteral("B4/A4定型"), layoutgroup);
    b5layout = makeoption(QStringLiteral("Option1"), QStringLiteral("B5縦"), layoutgroup);
    a4layout = makeoption(QStringLiteral("Option2"), QStringLiteral("A4縦"), layoutgroup);
    landscapelayout = makeoption(QStringLiteral("Option3"), QStringLiteral("B4/A4横"), layoutgroup);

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
    const QList<QRadioButton*> options{fixedlayout, b5layout, a4layout, landscapelayout};
    auto* grid = new QGridLayout(sizeframe);
    // Pictures and options are paired by index, so the two lists must keep the same length and
    // order.
    for (qsizetype i = 0; i < options.size(); ++i) {
        const int column = static_cast<int>(i);
        // Pictures rest on their bottom edge, so their different heights still line up over the
        // options.
        grid->addWidget(pictures[i], 0, column, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(options[i], 1, column, Qt::AlignHCenter);
    }
    box->body()->addWidget(sizeframe);
    return box;
}

// Builds the custom box: the cell-size grid, then the print position and the writing direction
// side by side.
QWidget* settingspanel::customframes() {
    auto* box = new headedbox(QStringLiteral("headcustom"), QStringLiteral("　カスタマイズ　"),
                              QColor(0x00, 0x00, 0xC0));

    cellsizeframe = makeframe(QStringLiteral("Frame5"), QStringLiteral("マスの大きさ/文字数"));
    cellsidelabel = makelabel(QStringLiteral("Label2"), QStringLiteral("マスの１辺"));
    // The bar's limits come from cellsiderange, and a page step moves it by 5 mm.
    cellsidescroll = scrollbar(QStringLiteral("HScroll1"), cellsiderange.low, cellsiderange.high, 5,
                               QStringLiteral("マスの１辺（mm）"));
    cellsideecho = echobox(QStringLiteral("Text1"), Qt::AlignRight, 2,
                           QStringLiteral("左のスクロールバーを動かして入力して下さい。"));
    cellsideecho->setAccessibleName(QStringLiteral("マスの１辺（mm）の値"));
    fitdigits(cellsideecho, 2);
    millimetres = makelabel(QStringLiteral("Label1"), QStringLiteral("mm"));
    countlabel = makelabel(QStringLiteral("Label17"), QStringLiteral("文字数（縦×横）"));
    sizelabelbox = echobox(QStringLiteral("Text4"), Qt::AlignCenter, 0, QString());
    sizelabelbox->setAccessibleName(QStringLiteral("文字数（縦×横）"));
    auto* cells = new QGridLayout(cellsizeframe);
    cells->addWidget(cellsidelabel, 0, 0);
    cells->addWidget(cellsidescroll, 0, 1);
    cells->addWidget(cellsideecho, 0, 2);
    cells->addWidget(millimetres, 0, 3);
    cells->addWidget(countlabel, 1, 0);
    // The size box spans the bar, echo and unit columns, and stretching column 1 gives any extra
    // width to the scroll bar.
    cells->addWidget(sizelabelbox, 1, 1, 1, 3);
    cells->setColumnStretch(1, 1);
    box->body()->addWidget(cellsizeframe);

    positionframe = makeframe(QStringLiteral("Frame8"), QStringLiteral("印刷の位置"));
    // The print positions get a group of their own, so choosing one leaves the format and layout
    // choices alone.
    positiongroup = new QButtonGroup(this);
    auto* row = new QHBoxLayout(positionframe);
    const std::pair<const char*, const char*> options[] = {
        {"Option13", "標準"}, {"Option14", "左綴じ/右寄り"}, {"Option15", "右綴じ/左寄り"}};
    // positions keeps the array's order, so its index matches that list of captions.
    for (const auto& [name, caption] : options) {
        positions.append(
            makeoption(QString::fromLatin1(name), QString::fromUtf8(caption), positiongroup));
        row->addWidget(positions.back());
    }

    // On the portrait papers only; a B4 sheet is always written in columns. Beside the print
    // position, which the same papers offer, so that the window keeps its height.
    directionframe = makeframe(QStringLiteral("Framedirection"), QStringLiteral("書く向き"));
    // A separate group keeps the two writing directions exclusive of each other only.
    directiongroup = new QButtonGroup(this);
    verticalwriting =
        makeoption(QStringLiteral("Optionvertical"), QStringLiteral("縦書き"), directiongroup);
    horizontalwriting =
        makeoption(QStringLiteral("Optionhorizontal"), QStringLiteral("横書き"), directiongroup);
    horizontalwriting->setToolTip(QStringLiteral("B5縦とA4縦で選べます。"));
    // Read out by the caption, as it is seen and named aloud; how the sheet runs after it.
    verticalwriting->setAccessibleDescription(QStringLiteral("右の行から縦に書きます。"));
    horizontalwriting->setAccessibleDescription(
        QStringLiteral("上の行から横に書きます。B5縦とA4縦で選べます。"));
    auto* directions = new QHBoxLayout(directionframe);
    directions->addWidget(verticalwriting);
    directions->addWidget(horizontalwriting);
    auto* portraitrow = new QHBoxLayout;
    // Only the position frame stretches; the direction frame keeps its natural width.
    portraitrow->addWidget(positionframe, 1);
    portraitrow->addWidget(directionframe);
    box->body()->addLayout(portraitrow);
    return box;
}

// Builds the settings box: the rule style and width, the B4 shift and the rule colour palette.
QWidget* settingspanel::ruleframes() {
    auto* box = new headedbox(QStringLiteral("headsettings"), QStringLiteral("　設定　"),
                              QColor(0x00, 0x80, 0x00));

    auto* ruleframe = makeframe(QStringLiteral("Frame6"), QStringLiteral("罫線の種類"));
    stylegroup = new QButtonGroup(this);
    dottedrules = makeoption(QStringLiteral("Option9"), QStringLiteral("点線"), stylegroup);
    dottedrules->setToolTip(QStringLiteral("点線で印刷します。"));
    solidrules = makeoption(QStringLiteral("Option10"), QStringLiteral("実線"), stylegroup);
    solidrules->setToolTip(QStringLiteral("実線で印刷します。"));
    widthlabel = makelabel(QStringLiteral("Label6"), QStringLiteral("太さ"));
    widthecho = echobox(QStringLiteral("Text2"), Qt::AlignRight, 0,
                        QStringLiteral("右のスクロールバーを動かして入力して下さい。"));
    widthecho->setAccessibleName(QStringLiteral("罫線の太さの値"));
    fitdigits(widthecho, 2);
    thinlabel = makelabel(QStringLiteral("Label3"), QStringLiteral("細い"));
    widthscroll = scrollbar(QStringLiteral("HScroll2"), linewidthrange.low, linewidthrange.high, 1,
                            QStringLiteral("罫線の太さ"));
    thicklabel = makelabel(QStringLiteral("Label5"), QStringLiteral("太い"));
    auto* styles = new QGridLayout;
    // Each picture sits in the column of the option below it, row 0 above row 1.
    styles->addWidget(new rulepicture(QStringLiteral("Picture1"), true), 0, 0);
    styles->addWidget(new rulepicture(QStringLiteral("Picture3"), false), 0, 1);
    styles->addWidget(dottedrules, 1, 0, Qt::AlignHCenter);
    styles->addWidget(solidrules, 1, 1, Qt::AlignHCenter);
    // The width row gives its extra space to the scroll bar, which sits between the two end
    // labels.
    auto* width = new QHBoxLayout;
    width->addWidget(widthlabel);
    width->addWidget(widthecho);
    width->addSpacing(8);
    width->addWidget(thinlabel);
    width->addWidget(widthscroll, 1);
    width->addWidget(thicklabel);
    auto* rules = new QVBoxLayout(ruleframe);
    rules->addLayout(styles, 1);
    rules->addLayout(width);
    box->body()->addWidget(ruleframe, 1); // the tall one, as the pictures want room

    shiftframe = makeframe(QStringLiteral("Frame2"), QStringLiteral("位置の微調整(Ｂ４用紙)"));
    leftlabel = makelabel(QStringLiteral("Label14"), QStringLiteral("左へ"));
    // The shift bar runs over shiftrange with a page step of 5; its echo box fits three digits
    // plus the sign slot that fitdigits always adds.
    shiftscroll = scrollbar(QStringLiteral("HScroll3"), shiftrange.low, shiftrange.high, 5,
                            QStringLiteral("位置の微調整（mm、右へ正）"));
    rightlabel = makelabel(QStringLiteral("Label16"), QStringLiteral("右へ"));
    shiftecho = echobox(QStringLiteral("Text3"), Qt::AlignRight, 3,
                        QStringLiteral("左のスクロールバーを動かして入力して下さい。"));
    shiftecho->setAccessibleName(QStringLiteral("位置の微調整（mm）の値"));
    fitdigits(shiftecho, 3);
    shiftmm = makelabel(QStringLiteral("Label15"), QStringLiteral("mm"));
    auto* shift = new QHBoxLayout(shiftframe);
    shift->addWidget(leftlabel);
    shift->addWidget(shiftscroll, 1);
    shift->addWidget(rightlabel);
    shift->addSpacing(8);
    shift->addWidget(shiftecho);
    shift->addWidget(shiftmm);
    box->body()->addWidget(shiftframe);

    auto* colourframe = makeframe(QStringLiteral("Frame9"), QStringLiteral("罫線の色"));
    colourgroup = new QButtonGroup(this);
    auto* palette = new QGridLayout(colourframe);
    // Each colour becomes an option named from Option16 upwards: entry 0 is Option16 and entry 3
    // is Option19.
    for (std::size_t i = 0; i < rulecolours.size(); ++i) {
        QRadioButton* option = makeoption(QStringLiteral("Option%1").arg(16 + static_cast<int>(i)),
                                          QString::fromUtf8(rulecolours[i].caption), colourgroup);
        // Each caption in the colour it stands for.
        const rgb colour = palettecolor(rulecolours[i].palette);
        // Starts from the option's own palette and changes only the text roles. Both WindowText
        // and ButtonText are set, so the caption takes the colour whichever role the style draws
        // it with.
        QPalette own = option->palette();
        own.setColor(QPalette::WindowText, QColor(colour.r, colour.g, colour.b));
        own.setColor(QPalette::ButtonText, QColor(colour.r, colour.g, colour.b));
        option->setPalette(own);
        // Read aloud by its colour: the caption is a letter.
        option->setAccessibleName(QString::fromUtf8(rulecolours[i].name));
        // The grid place is the option's position in colours, read before the append, at four to a
        // row: place 5 lands in row 1, column 1.
        const int place = static_cast<int>(colours.size());
        palette->addWidget(option, place / 4, place % 4);
        colours.append(option);
    }
    box->body()->addWidget(colourframe);
    return box;
}

} // namespace masuwaku
