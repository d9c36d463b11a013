#include "paintersurface.h"

#include "fonts.h"
#include "render/glyphplacement.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace masuwaku {

namespace {
QColor qcolor(int index) {
    const rgb c = palettecolor(index);
    return QColor(c.r, c.g, c.b);
}
} // namespace

paintersurface::paintersurface(QPainter& painter, double dpi)
    : painter(painter), dpi(dpi), scale(dpi / 25.4),
      fontscale(dpi / std::max(1, painter.device()->logicalDpiY())), fontname(fontgothic) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
}

void paintersurface::setcolor(int index) {
    textcolor = qcolor(index);
}

void paintersurface::setpen(int width, penstyle s) {
    if (width != penwidth || s != style) {
        penwidth = width;
        style = s;
        linependirty = true;
    }
}

void paintersurface::setfontname(std::string_view name) {
    if (name != fontname) {
        fontname = name;
        fontdirty = true;
    }
}

void paintersurface::setfontsize(float points) {
    if (points != fontsize) {
        fontsize = points;
        fontdirty = true;
    }
}

void paintersurface::setfontbold(bool bold) {
    if (bold != fontbold) {
        fontbold = bold;
        fontdirty = true;
    }
}

void paintersurface::moveto(float x, float y) {
    position = QPointF(x * scale, y * scale);
}

void paintersurface::usepen(const QPen& pen) {
    if (pen != current) {
        painter.setPen(pen);
        current = pen;
    }
}

void paintersurface::drawtext(std::string_view text) {
    if (text.empty()) {
        return;
    }
    if (fontdirty) {
        font = sheetfont(fontname, fontsize * fontscale, fontbold);
        ascent = QFontMetricsF(font, painter.device()).ascent();
        fontdirty = false;
        fontset = false;
    }
    if (!fontset) {
        painter.setFont(font);
        fontset = true;
    }
    usepen(QPen(textcolor));
    painter.drawText(QPointF(position.x(), position.y() + ascent),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void paintersurface::drawline(float x1, float y1, float x2, float y2, int color) {
    if (!repeats.first(x1, y1, x2, y2, penwidth, style, color)) {
        return;
    }
    if (linependirty || color != linepencolor) {
        linepen = QPen(qcolor(color));
        linepen.setWidth(penwidth);
        linepen.setCapStyle(Qt::SquareCap);
        linepen.setJoinStyle(Qt::MiterJoin);
        if (style == penstyle::dotted) {
            // Dash lengths count in pen widths, and a dotted pen is one pixel wide.
            const double dot = std::max(1.0, std::round(dotlengthmm * scale));
            const double gap = std::max(1.0, std::round(dotgapmm * scale));
            linepen.setCapStyle(Qt::FlatCap);
            linepen.setDashPattern({dot / penwidth, gap / penwidth});
        }
        linepencolor = color;
        linependirty = false;
    }
    usepen(linepen);
    painter.drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
}

} // namespace masuwaku

namespace masuwaku {

const QFont& paintersurface::groupfont(double sizemm) {
    for (const auto& [size, made] : groupfonts) {
        if (size == sizemm) {
            return made;
        }
    }
    groupfonts.emplace_back(sizemm, sheetfont(fontmincho, sizemm * 72 / 25.4 * fontscale, false));
    return groupfonts.back().second;
}

void paintersurface::drawgroup(const groupbox& group) {
    if (group.text.empty()) {
        return;
    }
    usepen(QPen(qcolor(0)));
    const QTransform base = painter.worldTransform();
    for (const glyphrun& run : placeglyphs(group)) {
        const QFont& runfont = groupfont(run.size);
        painter.setFont(runfont);
        const QString text =
            QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
        const double advance = QFontMetricsF(runfont, painter.device()).horizontalAdvance(text);
        // The run is laid out about its centre, turned and narrowed there, so that the SVG
        // writer's rotate() and textLength give the same picture.
        QTransform place;
        place.translate(run.x * scale, run.y * scale);
        if (run.turned) {
            place.rotate(90);
        }
        if (run.width > 0 && advance > 0) {
            place.scale(run.width * scale / advance, 1);
        }
        painter.setWorldTransform(place * base);
        painter.drawText(QPointF(-advance / 2, run.size * (0.5 - emdescent) * scale), text);
    }
    painter.setWorldTransform(base);
    fontset = false;
}

} // namespace masuwaku
