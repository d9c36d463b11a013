#include "wheelstep.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QWheelEvent>

#include <algorithm>

namespace masuwaku {

namespace {

// Sends the slider a copy of each wheel event scaled so that one notch makes one small step
// whatever the system's lines per notch; the slider keeps its own sense of direction.
class wheelstepper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || forwarding) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int lines = std::max(1, QApplication::wheelScrollLines());
        QWheelEvent once(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(),
                         wheel->angleDelta() / lines, wheel->buttons(), wheel->modifiers(),
                         wheel->phase(), wheel->inverted(), wheel->source());
        forwarding = true;
        QCoreApplication::sendEvent(watched, &once);
        forwarding = false;
        event->setAccepted(once.isAccepted());
        return true;
    }

private:
    bool forwarding = false;
};

} // namespace

void stepperwheel(QAbstractSlider* slider) {
    slider->installEventFilter(new wheelstepper(slider));
}

} // namespace masuwaku
