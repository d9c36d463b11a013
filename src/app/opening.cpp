/*
 * Shows a frameless splash window with the title, the program icon and the version, centred on the
 * primary screen. The first show starts a one-second single-shot timer, and its timeout emits
 * timeup. Whoever listens for timeup can call unload, which stops the timer and closes the window.
 * The started flag keeps later show events from moving the window again or restarting the timer.
 */
#include "opening.h"

#include "appresources.h"
#include "brandlabels.h"
#include "twips.h"

#include "sheets/drawsurface.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace masuwaku {

opening::opening(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("opening"));
    setWindowIcon(programicon());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    outer->addWidget(panel);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(10);

    auto* title = brandlabel(QStringLiteral("原稿用紙自動作成"), japanesefont(fontpgothic, 20.25),
                             Qt::red, panel);
    title->setObjectName(QStringLiteral("title"));
    grid->addWidget(title, 0, 0, 1, 3);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("icon"));
    // The pixmap and the label share one twips-based square, so the icon is never scaled a second
    // time by the label.
    icon->setPixmap(programicon().pixmap(twips(975), twips(975)));
    icon->setFixedSize(twips(975), twips(975));
    grid->addWidget(icon, 1, 0, Qt::AlignLeft | Qt::AlignBottom);

    auto* box = new QFrame(panel);
    box->setObjectName(QStringLiteral("box"));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inbox = new QVBoxLayout(box);
    inbox->setContentsMargins(14, 6, 14, 8);
    inbox->setSpacing(2);
    inbox->addWidget(new productlabel(box));
    auto* version = brandlabel(versiontext(), romanfont(13.5), Qt::black, box);
    version->setObjectName(QStringLiteral("version"));
    inbox->addWidget(version);
    grid->addWidget(box, 1, 1, Qt::AlignCenter);
    // The same width again on the right keeps the box in the middle.
    grid->setColumnMinimumWidth(2, twips(975));
    grid->setRowStretch(1, 1);

    // At least 5535 by 3135 twips, grown to the layout's hint when the fonts need more room, then
    // fixed so it cannot be resized.
    setFixedSize(QSize(twips(5535), twips(3135)).expandedTo(sizeHint()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer); // a full second, not one that may come early
    connect(Timer1, &QTimer::timeout, this, &opening::Timer1_Timer);
}

void opening::unload() {
    // Stopping first means no timeup arrives after the window is gone, even when unload comes
    // before the second is up.
    Timer1->stop();
    close();
}

void opening::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can repeat after a hide; only the first centres the window and starts the timer.
    if (started) {
        return;
    }
    started = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The screen's centre minus the window's own centre. For example, an available area of
        // 1920×1040 has its centre at (959,519), and a 370×210 window has its centre at (184,104),
        // so the window moves to (775,415). With no primary screen the window stays where it is.
        move(screen->availableGeometry().center() - rect().center());
    }
    // Started here, not in the constructor, so the second is counted from the moment the splash is
    // visible.
    Timer1->start();
}

void opening::Timer1_Timer() {
    emit timeup();
}

} // namespace masuwaku
