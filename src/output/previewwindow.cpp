/*
 * Builds the modal print preview: a grey viewport holding a previewcanvas that shows one sheet
 * image at a time, with scroll bars, print, back and fit buttons and, where needed, sheet and
 * pupil controls. The layout numbers come from one of three fixed designs in twips, turned into
 * screen pixels by pixels(); the first page's paper picks the design. firstpages splits the pages
 * into one run per pupil. showpupil and showsheet both end in showpage, which renders a sheet into
 * the drawn cache on first use and queues drawnext to render neighbours and drop far ones. Print
 * runs the print command, or first asks whether to print one pupil or everyone.
 */
#include "previewwindow.h"

#include "paintersurface.h"
#include "wheelstep.h"

#include "document/documentservice.h"
#include "words/japanese.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace masuwaku {

namespace {

constexpr double twipsperinch = 1440;
constexpr double mmperinch = 25.4;
constexpr int margin = 120; // twips: the viewport in the window, the canvas in the viewport

// Positions and sizes are twips, except the canvas, which is in millimetres; the ranges are in
// scroll-bar units.
const previewdesign b4design{.name = "preb4",
                             .caption = "ﾌﾟﾚﾋﾞｭｰ(B4)",
                             .windowwidth = 11700,
                             .windowheight = 7725,
                             .viewportwidth = 11175,
                             .viewportheight = 6615,
                             .canvaswidthmm = 374,
                             .canvasheightmm = 255,
                             .printx = 4200,
                             .backx = 6000,
                             .buttony = 7200,
                             .hscroll = true,
                             .horizontal = {-100, 10300, 400, 6000, 10300},
                             .vertical = {-100, 8000, 400, 5000, -100},
                             .verticalunit = 1.008462};
const previewdesign a4design{.name = "prea4",
                             .caption = "ﾌﾟﾚﾋﾞｭｰ(A4)",
                             .windowwidth = 11700,
                             .windowheight = 7725,
                             .viewportwidth = 11175,
                             .viewportheight = 6615,
                             .canvaswidthmm = 208,
                             .canvasheightmm = 292,
                             .printx = 4320,
                             .backx = 6000,
                             .buttony = 7200,
                             .hscroll = true,
                             .horizontal = {-100, 900, 400, 6000, 900},
                             .vertical = {-100, 11350, 400, 6000, -100},
                             .verticalunit = 0.8979452};
// Without a horizontal bar the empty horizontal range is never used, and the canvas keeps its
// margin across.
const previewdesign b5design{.name = "preb5",
                             .caption = "ﾌﾟﾚﾋﾞｭｰ(B5)",
                             .windowwidth = 10830,
                             .windowheight = 7065,
                             .viewportwidth = 10335,
                             .viewportheight = 6375,
                             .canvaswidthmm = 176,
                             .canvasheightmm = 255,
                             .printx = 3840,
                             .backx = 5760,
                             .buttony = 6600,
                             .hscroll = false,
                             .horizontal = {},
                             .vertical = {-100, 7800, 400, 5000, -100},
                             .verticalunit = 1.071};

constexpr int buttonwidth = 1500; // twips; wider when the caption needs it

// The value is set after the range, so QScrollBar clamps start into it.
void setrange(QScrollBar& bar, const scrollrange& range) {
    bar.setRange(range.minimum, range.maximum);
    bar.setSingleStep(range.smallstep);
    bar.setPageStep(range.pagestep);
    bar.setValue(range.start);
}

} // namespace

// Counts runs of equal pupil, so it relies on each pupil's pages being adjacent. Pupils A, A, B, B
// give runs {2, 2}, all alike, so classsetwords(2, 4, 2); A, A, B gives {2, 1} and passes 0 as the
// per-pupil count. An empty set passes 0 pupils, 0 pages and 0.
QString classsetcount(const sheetset& pages) {
    // Each pupil's sheets stand together, in roster order.
    std::vector<int> each;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page == 0 || pages[page].pupil != pages[page - 1].pupil) {
            each.push_back(0);
        }
        ++each.back();
    }
    const bool alike =
        std::adjacent_find(each.begin(), each.end(), std::not_equal_to<>()) == each.end();
    return QString::fromStdString(classsetwords(static_cast<int>(each.size()),
                                                static_cast<int>(pages.size()),
                                                alike && !each.empty() ? each.front() : 0));
}

// Any result other than the two named buttons, including Esc or closing the box with no button, is
// cancel.
printchoice askpupiloreveryone(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("印刷"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* pupil = box.addButton(QStringLiteral("この人だけ(&O)"), QMessageBox::AcceptRole);
    QPushButton* everyone = box.addButton(QStringLiteral("全員(&A)"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    pupil->setObjectName(QStringLiteral("Commandthispupil"));
    everyone->setObjectName(QStringLiteral("Commandeveryone"));
    // Read out as the words, not with the access letter's brackets.
    pupil->setAccessibleName(QStringLiteral("この人だけ"));
    everyone->setAccessibleName(QStringLiteral("全員"));
    box.setDefaultButton(pupil);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == pupil) {
        return printchoice::pupil;
    }
    return box.clickedButton() == everyone ? printchoice::everyone : printchoice::cancel;
}

// Every landscape paper gets the B4 design, whatever its code; a portrait paper is A4 only when
// its code is A4's, and B5 otherwise.
previewkind previewfor(const paperinfo& paper) {
    if (paper.landscape) {
        return previewkind::b4;
    }
    return paper.papercode == a4cust.paper.papercode ? previewkind::a4 : previewkind::b5;
}

// b4 and any value not listed fall through to the B4 design.
const previewdesign& designfor(previewkind kind) {
    switch (kind) {
    case previewkind::a4:
        return a4design;
    case previewkind::b5:
        return b5design;
    case previewkind::b4:
        break;
    }
    return b4design;
}

// A 32-pixel sheet with three pairs of red rules (x = 7, 13 and 19) under a magnifying glass.
QIcon previewicon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x66, 0x66, 0x66), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 20, 27));
    p.setPen(QPen(QColor(0xd2, 0x45, 0x3b), 1));
    for (int x = 7; x <= 19; x += 6) {
        p.drawLine(QPointF(x, 5), QPointF(x, 25));
        p.drawLine(QPointF(x + 3, 5), QPointF(x + 3, 25));
    }
    p.setPen(QPen(QColor(0x1d, 0x4f, 0x91), 2.5));
    p.setBrush(QColor(0xdf, 0xf1, 0xff, 200));
    p.drawEllipse(QPointF(20, 19), 6.5, 6.5);
    p.setPen(QPen(QColor(0x1d, 0x4f, 0x91), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25, 24), QPointF(29.5, 28.5));
    p.end();
    return QIcon(pixmap);
}

// Opaque painting is declared because paintEvent covers all of the area it is asked to paint, so
// Qt need not clear it first.
previewcanvas::previewcanvas(QSize size, double dpi, QWidget* parent)
    : QWidget(parent), dpi(dpi), truesize(size) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// An invalid room, as QSize() gives, restores the true size. A valid one scales the canvas to fit
// keeping the aspect ratio: 700 by 990 into 500 by 500 gives 353 by 500.
void previewcanvas::fitinto(QSize room) {
    fitted = room.isValid();
    setFixedSize(fitted ? truesize.scaled(room, Qt::KeepAspectRatio) : truesize);
    update();
}

QImage previewcanvas::render(const sheetpage& page) const {
    // Drawn in device pixels, so that pen widths count screen pixels as they count printer
    // dots on paper; always at the sheet's true size, since a fitted canvas only shows the
    // image smaller and the same image serves both.
    const qreal ratio = devicePixelRatioF();
    outcome<QImage> drawn = pageimage(page, truesize * ratio, dpi * ratio);
    if (!drawn) {
        // The sheet says on itself why it is not there.
        QImage said(truesize * ratio, QImage::Format_RGB32);
        // When even this picture cannot be made, the null image is returned; paintEvent then
        // paints white, and showpage renders again the next time the sheet is shown.
        if (said.isNull()) {
            return said;
        }
        said.fill(Qt::white);
        QPainter painter(&said);
        painter.drawText(said.rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(japanesenotdrawn(drawn.problem())));
        painter.end();
        said.setDevicePixelRatio(ratio);
        return said;
    }
    QImage image = std::move(drawn).value();
    image.setDevicePixelRatio(ratio);
    return image;
}

void previewcanvas::show(const QImage& image) {
    kept = image;
    update();
}

void previewcanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (kept.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    if (fitted) {
        // The sheet drawn at its size, made smaller: the rules stay where they print.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), kept);
        return;
    }
    // kept is in device pixels and the event rect in logical ones, so the source rect is scaled by
    // the ratio: at ratio 2, a rect at (10, 10) of 100 by 50 reads (20, 20) and 200 by 100 from
    // the image.
    painter.drawImage(event->rect().topLeft(), kept,
                      QRectF(QPointF(event->rect().topLeft()) * kept.devicePixelRatio(),
                             QSizeF(event->rect().size()) * kept.devicePixelRatio()));
}

// A preview of the settings alone: one page with no content, and no name added to the title.
previewwindow::previewwindow(const sheetsettings& settings, printcommand print, QWidget* parent)
    : previewwindow(sheetset{sheetpage{settings, {}, 0}}, QString(), std::move(print), parent) {}

// An empty set is replaced by one default page, so that pages.front(), drawn and firstpages always
// have a page to refer to. firstpages {0, size} makes all pages one run, shown as a single pupil.
previewwindow::previewwindow(const sheetset& set, const QString& whose, printcommand print,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      pages(set.empty() ? sheetset{sheetpage{}} : set), drawn(pages.size()),
      shown(previewfor(makesheetgeometry(pages.front().settings).paper())),
      design(designfor(shown)), print(std::move(print)) {
    firstpages = {0, static_cast<int>(pages.size())};
    build();
    if (!whose.isEmpty()) {
        setWindowTitle(windowTitle() + QStringLiteral("　") + whose);
    }
    showpage(0);
}

// Unlike the single-set dialog this one has a fixed size and no maximize button.
previewwindow::previewwindow(const sheetset& set, const std::vector<QString>& pupils,
                             printcommand print, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      pages(set.empty() ? sheetset{sheetpage{}} : set), drawn(pages.size()),
      shown(previewfor(makesheetgeometry(pages.front().settings).paper())),
      design(designfor(shown)), print(std::move(print)) {
    // names and firstpages must be filled before build, which adds the pupil row only when names
    // is not empty and sizes the paging controls from firstpages.
    names = pupils;
    // Each run of equal pupil starts an entry, and the page count closes the last run, so pupil k
    // owns pages [firstpages[k], firstpages[k + 1]). Pupils 0, 0, 1 give {0, 2, 3}.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page == 0 || pages[page].pupil != pages[page - 1].pupil) {
            firstpages.push_back(static_cast<int>(page));
        }
    }
    firstpages.push_back(static_cast<int>(pages.size()));
    build();
    showpupil(0);
}

void previewwindow::build() {
    setObjectName(QString::fromLatin1(design.name));
    setWindowTitle(QString::fromUtf8(design.caption));
    setWindowIcon(previewicon());
    setModal(true);
    // At least 1, since pixels() multiplies by it and fitranges divides by it.
    screendpi = std::max(1, logicalDpiX());

    viewport = new QWidget(this);
    viewport->setObjectName(QStringLiteral("Picture2"));
    viewport->setAutoFillBackground(true);
    QPalette grey = viewport->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport->setPalette(grey);
    // The window opens at its designed size and may be made larger: the viewport takes the room.
    viewport->setMinimumSize(pixels(design.viewportwidth), pixels(design.viewportheight));
    viewport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // 374 mm at 96 dpi is 374 × 96 / 25.4 = 1413.5, rounded to 1414 pixels.
    const double pxpermm = screendpi / mmperinch;
    canvas =
        new previewcanvas(QSize(static_cast<int>(std::lround(design.canvaswidthmm * pxpermm)),
                                static_cast<int>(std::lround(design.canvasheightmm * pxpermm))),
                          screendpi, viewport);
    canvas->setObjectName(QStringLiteral("Picture1"));
    canvas->setToolTip(QStringLiteral("印刷されるイメージです。"));
    canvas->setAccessibleName(QStringLiteral("印刷されるイメージ"));
    // The filters on canvas and viewport take the wheel and the viewport's resizes; on the bars
    // they take PageUp and PageDown.
    canvas->installEventFilter(this);
    viewport->installEventFilter(this);
    canvas->move(pixels(margin), pixels(margin));

    vbar = new QScrollBar(Qt::Vertical, this);
    vbar->setObjectName(QStringLiteral("VScroll1"));
    vbar->setAccessibleName(QStringLiteral("縦の位置"));
    setrange(*vbar, design.vertical);
    connect(vbar, &QScrollBar::valueChanged, this, &previewwindow::VScroll1_valueChanged);
    if (design.hscroll) {
        hbar = new QScrollBar(Qt::Horizontal, this);
        hbar->setObjectName(QStringLiteral("HScroll1"));
        hbar->setAccessibleName(QStringLiteral("横の位置"));
        setrange(*hbar, design.horizontal);
        connect(hbar, &QScrollBar::valueChanged, this, &previewwindow::HScroll1_valueChanged);
    }

    for (QScrollBar* bar : {vbar, hbar}) {
        if (bar != nullptr) {
            bar->setFocusPolicy(Qt::StrongFocus); // the arrow keys scroll the page
            stepperwheel(bar);
            bar->installEventFilter(this);
        }
    }

    auto* print = new QPushButton(QStringLiteral("印刷(&P)"), this);
    print->setObjectName(QStringLiteral("Command3"));
    print->setToolTip(QStringLiteral("用紙に印刷をします。"));
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &previewwindow::Command3_clicked);
    auto* back = new QPushButton(QStringLiteral("戻る(&X)"), this);
    back->setObjectName(QStringLiteral("Command1"));
    back->setToolTip(QStringLiteral("メイン画面に戻ります。"));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
    // Both buttons share the widest of the designed width and their two captions.
    const int width =
        std::max({pixels(buttonwidth), print->sizeHint().width(), back->sizeHint().width()});
    print->setFixedWidth(width);
    back->setFixedWidth(width);
    fit = new QPushButton(QStringLiteral("用紙全体(&Z)"), this);
    fit->setObjectName(QStringLiteral("fitsheet"));
    fit->setToolTip(QStringLiteral("用紙全体を窓に合わせて表示します。もう一度押すと実物大に"
                                   "戻ります。"));
    fit->setCheckable(true);
    fit->setAutoDefault(false);
    connect(fit, &QPushButton::toggled, this, &previewwindow::placecanvas);
    // longest is the most sheets any one pupil has; the paging controls are made only when it is
    // above one, and position stays null otherwise, which build, showpage and enablepaging test.
    int longest = 0;
    for (std::size_t k = 0; k + 1 < firstpages.size(); ++k) {
        longest = std::max(longest, firstpages[k + 1] - firstpages[k]);
    }
    if (longest > 1) {
        previous = new QPushButton(QStringLiteral("前の用紙"), this);
        previous->setObjectName(QStringLiteral("Command2"));
        previous->setToolTip(QStringLiteral("前の用紙を表示します。（PageUp）"));
        previous->setAutoDefault(false);
        next = new QPushButton(QStringLiteral("次の用紙"), this);
        next->setObjectName(QStringLiteral("Command4"));
        next->setToolTip(QStringLiteral("次の用紙を表示します。（PageDown）"));
        next->setAutoDefault(false);
        position = new QLabel(this);
        position->setObjectName(QStringLiteral("Label1"));
        position->setAlignment(Qt::AlignCenter);
        position->setMinimumWidth(
            position->fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")));
        connect(previous, &QPushButton::clicked, this, [this] { showsheet(sheet() - 1); });
        connect(next, &QPushButton::clicked, this, [this] { showsheet(sheet() + 1); });
        // When the keyboard leaves a paging button kept enabled only because it had focus,
        // enablepaging runs again and greys it.
        focuswatch =
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
                if (old == previous || old == next) {
                    enablepaging();
                }
            });
        // PageUp and PageDown: wherever the keyboard is in the window.
        installEventFilter(this);
    }

    // Rows: 0 viewport, 1 horizontal bar, 2 room down to the designed button line, 3 buttons, 4
    // room to the designed bottom, 5 pupil row. Columns: 0 viewport, 1 vertical bar, 2 right
    // margin.
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setContentsMargins(pixels(margin), pixels(margin), 0, 0);
    grid->setSpacing(0);
    grid->addWidget(viewport, 0, 0);
    grid->addWidget(vbar, 0, 1, Qt::AlignLeft);
    // The pixels already taken above row 2, so that the buttons start at design.buttony.
    int below = pixels(margin + design.viewportheight);
    if (hbar) {
        grid->addWidget(hbar, 1, 0, Qt::AlignTop);
        below += hbar->sizeHint().height();
    }
    grid->setRowMinimumHeight(2, std::max(0, pixels(design.buttony) - below));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addSpacing(pixels(design.printx - margin));
    buttons->addWidget(print);
    // Back starts at design.backx, but at least 10 twips after print.
    buttons->addSpacing(std::max(pixels(10), pixels(design.backx - design.printx) - width));
    buttons->addWidget(back);
    buttons->addSpacing(pixels(120));
    buttons->addWidget(fit);
    if (position != nullptr) {
        buttons->addSpacing(pixels(240));
        buttons->addWidget(previous);
        buttons->addWidget(position);
        buttons->addWidget(next);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    if (!names.empty()) {
        buildpupils();
        auto* pupilrow = new QHBoxLayout;
        pupilrow->setSpacing(pixels(60));
        pupilrow->addSpacing(pixels(design.printx - margin));
        pupilrow->addWidget(previouspupil);
        pupilrow->addWidget(pupillist);
        pupilrow->addWidget(nextpupil);
        pupilrow->addStretch(1);
        grid->addLayout(pupilrow, 5, 0, 1, 2);
    }
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    // At the designed size the room left round the viewport is as designed.
    grid->setRowMinimumHeight(
        4, std::max(0, pixels(design.windowheight - design.buttony) - print->sizeHint().height()));
    grid->setColumnMinimumWidth(
        2, std::max(0, pixels(design.windowwidth - design.viewportwidth - margin) -
                           vbar->sizeHint().width()));

    const QSize needed = grid->sizeHint();
    // The designed size, unless the layout needs more, as with a larger system font.
    const QSize opening(std::max(pixels(design.windowwidth), needed.width()),
                        std::max(pixels(design.windowheight), needed.height()));
    setMinimumSize(opening);
    resize(opening);
    // Activating the layout gives the viewport its real size before placecanvas centres or places
    // the canvas in it.
    grid->activate();
    placecanvas();
}

// The scroll bars reach the sheet's far edges however large the viewport is; the page stays
// where the teacher left it, and at the right end where it opened there (reading starts there).
void previewwindow::fitranges() {
    // A viewport larger than designed shows more of the sheet, so each bar's maximum is lowered by
    // the extra twips. At 96 dpi, 150 pixels wider is 2250 twips, and B4's horizontal maximum of
    // 10300 becomes 8050; it never goes below the range's minimum.
    const double twipsperpixel = twipsperinch / screendpi;
    const double widerby = (viewport->width() - pixels(design.viewportwidth)) * twipsperpixel;
    const double tallerby = (viewport->height() - pixels(design.viewportheight)) * twipsperpixel;
    if (hbar != nullptr) {
        const bool atend = hbar->value() == hbar->maximum();
        hbar->setMaximum(
            std::max(design.horizontal.minimum,
                     static_cast<int>(std::lround(design.horizontal.maximum - widerby))));
        if (atend) {
            hbar->setValue(hbar->maximum());
        }
    }
    // Vertical values are multiplied by verticalunit when the canvas moves, so the extra height is
    // divided by it here.
    vbar->setMaximum(std::max(
        design.vertical.minimum,
        static_cast<int>(std::lround(design.vertical.maximum - tallerby / design.verticalunit))));
}

// At its size, where the scroll bars put it; or the whole sheet fitted into the viewport, in
// its middle, with the bars out of use.
void previewwindow::placecanvas() {
    // The bars are greyed while the whole sheet is shown, since their values do not place the
    // canvas then.
    const bool whole = fit->isChecked();
    for (QScrollBar* bar : {vbar, hbar}) {
        if (bar != nullptr) {
            bar->setEnabled(!whole);
        }
    }
    if (whole) {
        // The room leaves the margin on each side of the viewport.
        const QSize room = viewport->size() - 2 * QSize(pixels(margin), pixels(margin));
        canvas->fitinto(room);
        canvas->move((viewport->width() - canvas->width()) / 2,
                     (viewport->height() - canvas->height()) / 2);
        return;
    }
    canvas->fitinto(QSize());
    // Until the page is scrolled down it keeps the margin it opened with.
    canvas->move(pixels(hbar != nullptr ? -hbar->value() : margin),
                 scrolled ? pixels(-vbar->value() * design.verticalunit) : pixels(margin));
}

// 120 twips at 96 dpi: 120 × 96 / 1440 = 8 pixels.
int previewwindow::pixels(double twips) const {
    return static_cast<int>(std::lround(twips * screendpi / twipsperinch));
}

void previewwindow::wheelEvent(QWheelEvent* event) {
    // Parts of a notch are kept in wheelrest, 120 units making one: two events of 60 move nothing
    // and then one step, leaving 0.
    QPoint turned = wheelrest + event->angleDelta();
    // Shift, or any sideways turn, scrolls across; with no horizontal bar such a turn is taken and
    // does nothing.
    const bool across = (event->modifiers() & Qt::ShiftModifier) || turned.x() != 0;
    QScrollBar* bar = across ? hbar : vbar;
    const int delta = across && turned.x() != 0 ? turned.x() : turned.y();
    const int notches = delta / 120;
    wheelrest = across && turned.x() != 0 ? QPoint(delta % 120, 0) : QPoint(0, delta % 120);
    if (bar == nullptr || notches == 0) {
        event->accept();
        return;
    }
    // Turning the wheel away from you moves the page down, as everywhere else.
    bar->setValue(bar->value() - notches * bar->singleStep());
    event->accept();
}

bool previewwindow::eventFilter(QObject* watched, QEvent* event) {
    // The ranges are fitted before the canvas is placed, since lowering a maximum can clamp the
    // value placecanvas reads.
    if (event->type() == QEvent::Resize && watched == viewport) {
        fitranges();
        placecanvas();
    }
    // The wheel over the sheet is taken here and consumed, so it scrolls the preview's own bars.
    if (event->type() == QEvent::Wheel && (watched == canvas || watched == viewport)) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // PageUp and PageDown turn the sheets even when a scroll bar has the keyboard, which would
    // take them for a page of its own.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        sheets() > 1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // ShortcutOverride is only accepted, so no shortcut or scroll bar claims the key; the
            // sheet turns once, on KeyPress.
            if (event->type() == QEvent::KeyPress) {
                showsheet(sheet() + (key == Qt::Key_PageDown ? 1 : -1));
            }
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void previewwindow::HScroll1_valueChanged(int value) {
    // The bars are made before fit, so a value arriving before fit exists moves the canvas.
    if (fit == nullptr || !fit->isChecked()) {
        canvas->move(pixels(-value), canvas->y());
    }
}

void previewwindow::VScroll1_valueChanged(int value) {
    // Set even while the whole sheet is shown, so that placecanvas follows the bar from the first
    // vertical scroll on.
    scrolled = true;
    if (fit == nullptr || !fit->isChecked()) {
        canvas->move(canvas->x(), pixels(-value * design.verticalunit));
    }
}

// The pupils' list and its two buttons, below the print and page buttons.
void previewwindow::buildpupils() {
    pupillist = new QComboBox(this);
    pupillist->setObjectName(QStringLiteral("Combopupils"));
    pupillist->setAccessibleName(QStringLiteral("見る人"));
    pupillist->setToolTip(QStringLiteral("用紙を見る人を選びます。"));
    // One item per pupil run, numbered from 1; a run with no name gets an empty name.
    for (std::size_t k = 0; k + 1 < firstpages.size(); ++k) {
        const QString name = k < names.size() ? names[k] : QString();
        pupillist->addItem(QStringLiteral("%1. %2").arg(k + 1).arg(name));
    }
    pupillist->setMaxVisibleItems(20);
    previouspupil = new QPushButton(QStringLiteral("前の人(&B)"), this);
    previouspupil->setObjectName(QStringLiteral("Commandprevpupil"));
    previouspupil->setToolTip(QStringLiteral("名簿で前の人の用紙を表示します。"));
    previouspupil->setAutoDefault(false);
    nextpupil = new QPushButton(QStringLiteral("次の人(&N)"), this);
    nextpupil->setObjectName(QStringLiteral("Commandnextpupil"));
    nextpupil->setToolTip(QStringLiteral("名簿で次の人の用紙を表示します。"));
    nextpupil->setAutoDefault(false);
    // activated fires only on the user's choice, so setCurrentIndex in showpupil does not call
    // showpupil again.
    connect(pupillist, &QComboBox::activated, this, &previewwindow::showpupil);
    connect(previouspupil, &QPushButton::clicked, this, [this] { showpupil(shownpupil - 1); });
    connect(nextpupil, &QPushButton::clicked, this, [this] { showpupil(shownpupil + 1); });
}

void previewwindow::showpupil(int index) {
    // An index out of range is ignored, so the previous and next buttons do nothing past the ends.
    if (index < 0 || index >= pupils()) {
        return;
    }
    shownpupil = index;
    const auto k = static_cast<std::size_t>(index);
    // names is empty for a single set, which has no pupil list or pupil buttons to update.
    if (!names.empty()) {
        const QString name = k < names.size() ? names[k] : QString();
        setWindowTitle(QString::fromUtf8(design.caption) + QStringLiteral("　") + name);
        pupillist->setCurrentIndex(index);
        previouspupil->setEnabled(index > 0);
        nextpupil->setEnabled(index + 1 < pupils());
    }
    showpage(firstpages[k]);
}

void previewwindow::showsheet(int index) {
    // index counts from the shown pupil's first page, so sheet 0 is that pupil's first sheet.
    showpage(from + index);
}

void previewwindow::showpage(int page) {
    const auto k = static_cast<std::size_t>(shownpupil);
    // from and to are taken again from shownpupil, so a page outside that pupil's pages is
    // refused.
    from = firstpages[k];
    to = firstpages[k + 1];
    const int index = page;
    if (index < from || index >= to || drawn.empty()) {
        return;
    }
    current = index;
    // Rendered on first view; a later view reuses the image until drawnext drops it.
    if (drawn[static_cast<std::size_t>(index)].isNull()) {
        drawn[static_cast<std::size_t>(index)] =
            canvas->render(pages[static_cast<std::size_t>(index)]);
    }
    canvas->show(drawn[static_cast<std::size_t>(index)]);
    if (position != nullptr) {
        position->setText(QStringLiteral("%1 / %2").arg(sheet() + 1).arg(sheets()));
        // Said by a screen reader with the paging button the keyboard is on.
        for (QPushButton* button : {previous, next}) {
            button->setAccessibleDescription(QStringLiteral("用紙 ") + position->text());
        }
        enablepaging();
    }
    // The next sheets are drawn while the teacher looks at this one, so that paging is instant.
    QTimer::singleShot(0, this, &previewwindow::drawnext);
}

// A paging button with no sheet beyond is greyed, but not while the keyboard is on it: the
// focus stays where the teacher paged, and is not thrown to another control.
void previewwindow::enablepaging() {
    // Each button stays enabled while it has focus; the focusChanged connection greys it once the
    // keyboard leaves.
    previous->setEnabled(sheet() > 0 || previous->hasFocus());
    next->setEnabled(sheet() + 1 < sheets() || next->hasFocus());
}

// One sheet at a time, nearest first, each in its own turn of the event loop so that the window
// answers between them. A long set keeps the sheets around the one shown, not all of them.
void previewwindow::drawnext() {
    // At most 48 images are held, and the three sheets on each side of the shown one are never
    // dropped.
    constexpr int ahead = 3;
    constexpr int kept = 48;
    int held = 0;
    for (const QImage& image : drawn) {
        held += image.isNull() ? 0 : 1;
    }
    const int all = static_cast<int>(pages.size());
    // The farthest sheets go first, from either side, until the count is down to 48 or only the
    // three on each side remain.
    for (int far = all - 1; held > kept && far > ahead; --far) {
        for (const int index : {current + far, current - far}) {
            if (index >= 0 && index < all && !drawn[static_cast<std::size_t>(index)].isNull()) {
                drawn[static_cast<std::size_t>(index)] = QImage();
                --held;
            }
        }
    }
    // Nearest first, forward before back: with sheet 10 shown, 11, 9, 12, 8, 13 and 7. These are
    // indices into all pages, so sheets of neighbouring pupils are drawn too.
    for (int step = 1; step <= ahead && step < all; ++step) {
        for (const int index : {current + step, current - step}) {
            if (index >= 0 && index < all && drawn[static_cast<std::size_t>(index)].isNull()) {
                drawn[static_cast<std::size_t>(index)] =
                    canvas->render(pages[static_cast<std::size_t>(index)]);
                // One render per turn, then another call is queued; the work stops once none of
                // these six lacks an image.
                QTimer::singleShot(0, this, &previewwindow::drawnext);
                return;
            }
        }
    }
}

void previewwindow::Command3_clicked() {
    if (!print) {
        return;
    }
    // The question is asked only when a print command for one pupil is set and there is more than
    // one pupil; otherwise everything is printed.
    if (printpupil && pupils() > 1) {
        const auto shownpages = pages.begin();
        // The shown pupil's own sheets, pages [from, to).
        const sheetset own(shownpages + from, shownpages + to);
        const QString text =
            QStringLiteral("印刷する用紙を選んで下さい。\nこの人だけ：%1（%2枚）\n全員：%3")
                .arg(names[static_cast<std::size_t>(shownpupil)])
                .arg(static_cast<int>(own.size()))
                .arg(classsetcount(pages));
        // With no choose function the whole class is printed without asking.
        switch (choose ? choose(this, text) : printchoice::everyone) {
        case printchoice::cancel:
            return;
        case printchoice::pupil:
            printed = printpupil(own, this);
            break;
        case printchoice::everyone:
            printed = print(this);
            break;
        }
    } else {
        printed = print(this);
    }
    // The dialog closes only when printing finished as printed; any other result leaves the
    // preview open.
    if (printed && *printed == printoutcome::printed) {
        accept();
    }
}

} // namespace masuwaku
