#pragma once
// The splash opening: the program's name and version for one second, until its timer brings
// up the main window.

#include <QWidget>

class QTimer;

namespace masuwaku {

class opening : public QWidget {
    Q_OBJECT
public:
    explicit opening(QWidget* parent = nullptr);

    // Stops the timer and takes the splash off the screen.
    void unload();

signals:
    // Timer1 has run out: time for the main window.
    void timeup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;
    bool started = false;
};

} // namespace masuwaku
