/*
 * Shows four sunken labels as permanent status widgets, so temporary status messages never cover
 * them. Panel 1 stretches, panel 2 is at least 200 pixels wide, and panels 3 and 4 centre the date
 * and the time. A single-shot timer, restarted on each tick, keeps those two current, while
 * settext reaches only panels 1 and 2. printerpanel picks the text for panel 1.
 */
#include "statusbar.h"

#include "twips.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace masuwaku {

// A named default printer wins. With no name, the text separates having no printer at all from
// having printers but no default.
QString printerpanel(const QString& defaultprinter, bool anyprinter) {
    if (!defaultprinter.isEmpty()) {
        return QStringLiteral("通常使うプリンタ ： ") + defaultprinter;
    }
    if (!anyprinter) {
        return QStringLiteral("プリンタがインストールされていません");
    }
    return QStringLiteral("通常使うプリンタ ： （設定されていません）");
}

statusbar::statusbar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(3, 0, 3, 0);
        panels[i] = label;
    }
    // twips(3000) is (3000 + 7) / 15 = 200 pixels.
    panels[1]->setMinimumWidth(twips(3000));
    panels[2]->setAlignment(Qt::AlignCenter);
    panels[3]->setAlignment(Qt::AlignCenter);
    // Permanent, so that no passing message ever hides a panel.
    addPermanentWidget(panels[0], 1);
    for (std::size_t i = 1; i < panels.size(); ++i) {
        addPermanentWidget(panels[i]);
    }

    clock = new QTimer(this);
    clock->setSingleShot(true);
    clock->setTimerType(Qt::PreciseTimer);
    connect(clock, &QTimer::timeout, this, &statusbar::tick);
    tick();
}

void statusbar::settext(int panel, const QString& text) {
    // Panels 3 and 4 are ignored here, since tick rewrites them.
    if (panel >= 1 && panel <= 2) {
        panels[static_cast<std::size_t>(panel - 1)]->setText(text);
    }
}

QString statusbar::text(int panel) const {
    if (panel < 1 || panel > static_cast<int>(panels.size())) {
        return {};
    }
    return panels[static_cast<std::size_t>(panel - 1)]->text();
}

void statusbar::tick() {
    const QDateTime now = QDateTime::currentDateTime();
    panels[2]->setText(now.toString(QStringLiteral("yyyy/MM/dd")));
    panels[3]->setText(now.toString(QStringLiteral("H:mm")));
    // Wake once a minute, just after the minute turns; the date turns with the midnight one.
    const int intominute = 60'000 - now.time().second() * 1000 - now.time().msec();
    clock->start(intominute + 50);
}

} // namespace masuwaku
