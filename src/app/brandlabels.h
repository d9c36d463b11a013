#pragma once
// The program's name as the splash and the about box show it.

#include <QFont>
#include <QLabel>
#include <QString>

#include <string_view>

namespace masuwaku {

// "Ver.1.30": the version the program is built as.
QString versiontext();

// Times New Roman, or the installed face that stands in for it.
QFont romanfont(double points, bool italic = false);

// A face the windows name in Japanese ("ＭＳ Ｐゴシック", "ＭＳ ゴシック"), mapped to an installed
// one.
QFont japanesefont(std::string_view face, double points);

// A label with its text in one colour and font.
QLabel* brandlabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);

// "Masuwaku" with a thick yellow bar across the lower part of the letters.
class productlabel : public QLabel {
    Q_OBJECT
public:
    explicit productlabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace masuwaku
