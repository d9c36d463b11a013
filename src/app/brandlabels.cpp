/*
 * Builds the fonts and labels that show the program's name and version. romanfont gives a serif
 * face with installed fallbacks, and japanesefont maps a Japanese face name to installed families
 * through facesfor. brandlabel is a centred label in one colour and font. productlabel paints a
 * yellow bar under where its centred text will fall, then lets QLabel draw the text over it.
 */
#include "brandlabels.h"

#include "output/fonts.h"

#include <QPainter>

namespace masuwaku {

QString versiontext() {
    // The version macro is joined to the literal at compile time, so it must expand to a string
    // literal.
    return QStringLiteral("Ver." MASUWAKU_VERSION);
}

QFont romanfont(double points, bool italic) {
    QFont font;
    // The families are tried in order and the first installed one is used; the Serif hint lets Qt
    // pick some serif face when none of them is present.
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setItalic(italic);
    return font;
}

QFont japanesefont(std::string_view face, double points) {
    QFont font;
    font.setFamilies(facesfor(face));
    font.setPointSizeF(points);
    return font;
}

QLabel* brandlabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // The colour goes through the palette's WindowText role, which is the role QLabel draws its
    // text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

productlabel::productlabel(QWidget* parent) : QLabel(QStringLiteral("Masuwaku"), parent) {
    setObjectName(QStringLiteral("product"));
    // The 6-pixel side margins below leave room for the bar's 3-pixel overhang on each side of the
    // text.
    setFont(romanfont(21.75, true));
    setAlignment(Qt::AlignCenter);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(palette);
    // Room for the bar below the descenders' line.
    setContentsMargins(6, 0, 6, 2);
}

void productlabel::paintEvent(QPaintEvent* event) {
    {
        const QFontMetrics metrics(font());
        const QRect area = contentsRect();
        const int width = metrics.horizontalAdvance(text());
        // The bar's position assumes the text is centred, as the constructor sets; another
        // alignment would leave the bar off the letters.
        const int left = area.left() + (area.width() - width) / 2;
        // Example: contents top 0, height 40, font height 30, ascent 24 gives baseline 0 + 5 + 24
        // = 29, so the 5-pixel bar covers rows 25 to 29, up to the baseline.
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        QPainter painter(this);
        painter.fillRect(QRect(left - 3, baseline - 4, width + 6, 5), QColor(255, 255, 0));
    }
    QLabel::paintEvent(event);
}

} // namespace masuwaku
