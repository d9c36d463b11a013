#pragma once
// StatusBar1: the default printer, a message from the print job, today's date and the time.

#include <QStatusBar>
#include <QString>

#include <array>

class QLabel;
class QTimer;

namespace masuwaku {

// What panel 1 says about the default printer. An empty name means there is no default.
QString printerpanel(const QString& defaultprinter, bool anyprinter);

class statusbar : public QStatusBar {
    Q_OBJECT
public:
    explicit statusbar(QWidget* parent = nullptr);

    // Panels are counted from 1, left to right; 3 and 4 keep the date and time themselves.
    void settext(int panel, const QString& text);
    QString text(int panel) const;

private:
    void tick();

    std::array<QLabel*, 4> panels{};
    QTimer* clock = nullptr;
};

} // namespace masuwaku
