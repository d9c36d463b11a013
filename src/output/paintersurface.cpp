#include "paintersurface.h"

#include "emojiface.h"
#include "fonts.h"
#include "sheets/glyphplacement.h"
#include "textlayer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace masuwaku {

namespace {
QColor qcolor(int index) {
    const rgb c = palettecolor(index);
    return QColor(c.r, c.g, c.b);
}

// Scaled about the paper's top-left corner, then shifted, in device pixels.
QTransform correctiontransform(const printcorrection& c, double scale) {
    return QTransform(c.scalex / 100, 0, 0, c.scaley / 100, c.shiftx * scale, c.shifty * scale);
}

} // namespace

paintersurface::paintersurface(QPainter& painter, double dpi, textlayer* layer,
                               const printcorrection& correction)
    : painter(painter), layer(layer), dpi(dpi), scale(dpi / 25.4),
      fontscale(dpi / std::max(1, painter.device()->logicalDpiY())), fontname(fontgothic) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Set, not assumed: a printer's paint engine outlives the painter of a job and keeps the
    // last state it was sent, while a painter sends a change only with the next drawing and
    // none at all for a pen equal to its own. The last group's transform is undone when its page
    // ends, yet the engine of the next job would still hold it and draw the rules there. The
    // transform set here and the pen left unset reach the engine with this page's first line.
    // A printer's correction is that transform: the groups' own are made on top of it.
    painter.setWorldTransform(correctiontransform(correction, scale));
    cosmetic = !identity(correction);
    painter.setPen(Qt::NoPen);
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
    const QString written = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter.drawText(QPointF(position.x(), position.y() + ascent), written);
    note(written, font);
}

void paintersurface::note(const QString& text, const QFont& font) {
    // A group is at most a few characters: a longer text (a run of combining marks) is left to
    // Qt's own map rather than laid out once for each of its characters.
    if (layer == nullptr || text.size() > 64 || !layer->firsttime(font, text)) {
        return;
    }
    QTextLayout layout(text, font, painter.device());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Each character's glyphs in the order of the text, which is the order Qt draws them in.
    // Characters shaped together into one cluster (か and ゜ as one glyph of か゚, a kanji and its
    // selector, e and a combining accent) give the same glyphs: their texts are shared out along
    // the cluster's glyphs, the last glyph taking what is left, so that every character is named.
    struct cluster {
        QRawFont face;
        QList<quint32> glyphs;
        QStringList characters;
        qsizetype from = 0; // where its characters start in the text, and their length
        qsizetype length = 0;
    };
    const auto glyphcount = [&layout](qsizetype from, qsizetype length) {
        qsizetype n = 0;
        for (const QGlyphRun& run :
             layout.glyphRuns(static_cast<int>(from), static_cast<int>(length))) {
            n += run.glyphIndexes().size();
        }
        return n;
    };
    std::vector<cluster> clusters;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, length);
        for (const QGlyphRun& run :
             layout.glyphRuns(static_cast<int>(at), static_cast<int>(length))) {
            const QList<quint32> glyphs = run.glyphIndexes();
            // The same glyphs again are the same cluster only when the two characters together
            // make no more glyphs than the cluster alone: "11" is two glyphs of one kind.
            cluster* last = clusters.empty() ? nullptr : &clusters.back();
            if (last != nullptr && last->glyphs == glyphs && last->face == run.rawFont() &&
                last->from + last->length == at &&
                glyphcount(last->from, last->length + length) == glyphs.size()) {
                last->characters.push_back(character);
                last->length += length;
            } else {
                clusters.push_back({run.rawFont(), glyphs, {character}, at, length});
            }
        }
        at += length;
    }
    for (const cluster& c : clusters) {
        const qsizetype named = std::min(c.glyphs.size(), c.characters.size());
        for (qsizetype i = 0; i < c.glyphs.size(); ++i) {
            const qsizetype own = std::min(i, named - 1);
            const QString glyphtext =
                i + 1 == named ? c.characters.mid(own).join(QString()) : c.characters.at(own);
            layer->add(c.face, c.glyphs.at(i), glyphtext);
        }
    }
}

void paintersurface::drawline(float x1, float y1, float x2, float y2, int color) {
    if (!repeats.first(x1, y1, x2, y2, penwidth, style, color)) {
        return;
    }
    if (linependirty || color != linepencolor) {
        linepen = QPen(qcolor(color));
        linepen.setWidth(penwidth);
        linepen.setCosmetic(cosmetic);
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

const QFont& paintersurface::groupfont(typeface face, double sizemm) {
    for (const madefont& made : groupfonts) {
        if (made.face == face && made.sizemm == sizemm) {
            return made.font;
        }
    }
    groupfonts.push_back({face, sizemm, sheetfont(face, sizemm * 72 / 25.4 * fontscale)});
    return groupfonts.back().font;
}

void paintersurface::drawgroup(const groupbox& group) {
    if (group.text.empty()) {
        return;
    }
    usepen(QPen(qcolor(group.ink)));
    const QTransform base = painter.worldTransform();
    for (glyphrun run : placeglyphs(group)) {
        QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
        if (run.emoji) {
            if (const QImage picture = emojipicture(text); !picture.isNull()) {
                drawemoji(run, picture, base);
                continue;
            }
            // No face has it: the mark in the Mincho's em box.
            run.size *= emojiadvance;
            run.emoji = false;
        }
        if (!inkable(run.text)) {
            text = QString(QChar(replacementmark));
        }
        const QFont& runfont = groupfont(group.face, run.size);
        painter.setFont(runfont);
        // Qt's shaping passes over variation selectors: a character written with one is drawn
        // here from the first face that lists that form (葛󠄀 and 葛󠄁 are two glyphs). In a
        // PDF a form no face lists is drawn so too, with the character's usual glyph, for its text
        // to name the selector.
        std::optional<variantrun> variants = layer != nullptr
                                                 ? namedrun(runfont.families(), text)
                                                 : variantsfor(runfont.families(), text);
        QGlyphRun glyphs;
        double advance = 0;
        if (variants) {
            variants->face.setPixelSize(run.size * scale);
            const QList<QPointF> advances =
                variants->face.advancesForGlyphIndexes(variants->glyphs);
            QList<QPointF> positions;
            for (const QPointF& step : advances) {
                positions.push_back(QPointF(advance, 0));
                advance += step.x();
            }
            glyphs.setRawFont(variants->face);
            glyphs.setGlyphIndexes(variants->glyphs);
            glyphs.setPositions(positions);
        } else {
            advance = QFontMetricsF(runfont, painter.device()).horizontalAdvance(text);
        }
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
        const QPointF origin(-advance / 2, run.size * (0.5 - emdescent) * scale);
        if (variants && layer != nullptr) {
            drawnamed(*variants, glyphs, origin);
        } else if (variants) {
            painter.drawGlyphRun(origin, glyphs);
        } else {
            painter.drawText(origin, text);
            note(text, runfont);
        }
    }
    painter.setWorldTransform(base);
    fontset = false;
}

void paintersurface::drawnamed(const variantrun& variants, const QGlyphRun& glyphs,
                               const QPointF& origin) {
    // A glyph names one text in a PDF. The usual glyph of a character written with a selector
    // (葛󠄁 in IPAex) names the character alone, which it also draws: it is drawn as an outline
    // instead, and the character and its selector written unseen over it in a face of its own.
    const QRawFont& unseen = unseenface();
    QList<quint32> named;
    QList<QPointF> places;
    for (qsizetype i = 0; i < variants.glyphs.size(); ++i) {
        const QPointF place = glyphs.positions().at(i);
        const quint32 over = variants.usual.at(i) && unseen.isValid()
                                 ? layer->unseenglyph(unseen, variants.texts.at(i))
                                 : 0;
        if (over == 0) {
            named.push_back(variants.glyphs.at(i));
            places.push_back(place);
            layer->add(variants.face, variants.glyphs.at(i), variants.texts.at(i));
            continue;
        }
        painter.fillPath(
            variants.face.pathForGlyph(variants.glyphs.at(i)).translated(origin + place),
            current.color());
        QRawFont face(unseen);
        face.setPixelSize(variants.face.pixelSize());
        QGlyphRun written;
        written.setRawFont(face);
        written.setGlyphIndexes({over});
        written.setPositions({place});
        const QPen ink = current;
        usepen(QPen(Qt::transparent));
        painter.drawGlyphRun(origin, written);
        usepen(ink);
    }
    if (!named.isEmpty()) {
        QGlyphRun rest(glyphs);
        rest.setGlyphIndexes(named);
        rest.setPositions(places);
        painter.drawGlyphRun(origin, rest);
    }
}

void paintersurface::drawemoji(const glyphrun& run, const QImage& picture, const QTransform& base) {
    // The picture's box, as wide as the em box, centred on it as the SVG writer's baseline
    // centres the emoji face's own box.
    const double width = run.size * emojiadvance * scale;
    const double height = width * picture.height() / picture.width();
    painter.setWorldTransform(base);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(run.x * scale - width / 2, run.y * scale - height / 2, width, height),
                      picture);
    if (layer != nullptr) {
        // A PDF's text names the emoji too, for search and copy: its characters unseen over the
        // picture.
        const QString text =
            QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
        const QFont& font = groupfont(typeface::mincho, run.size);
        painter.setFont(font);
        usepen(QPen(Qt::transparent));
        painter.drawText(QPointF(run.x * scale - width / 2, run.baseline() * scale), text);
        note(text, font);
        usepen(QPen(qcolor(0)));
    }
}

void paintersurface::drawruby(const rubybox& ruby) {
    usepen(QPen(qcolor(ruby.ink)));
    const QTransform base = painter.worldTransform();
    for (const rubyglyph& glyph : ruby.glyphs) {
        if (glyph.text.empty()) {
            continue;
        }
        const QFont& glyphfont = groupfont(ruby.face, glyph.size);
        painter.setFont(glyphfont);
        const QString text =
            QString::fromUtf8(glyph.text.data(), static_cast<qsizetype>(glyph.text.size()));
        const double advance = QFontMetricsF(glyphfont, painter.device()).horizontalAdvance(text);
        // About the centre of the em box, as the SVG writer's transform: squeezed on the
        // sheet's axes, turned inside that.
        QTransform place;
        place.translate(glyph.x * scale, glyph.y * scale);
        place.scale(glyph.scalex, glyph.scaley);
        if (glyph.turned) {
            place.rotate(90);
        }
        painter.setWorldTransform(place * base);
        painter.drawText(QPointF(-advance / 2, glyph.size * (0.5 - emdescent) * scale), text);
        note(text, glyphfont);
    }
    painter.setWorldTransform(base);
    fontset = false;
}

outcome<void> paintpage(QPainter& painter, double dpi, const sheetpage& page, textlayer* layer,
                        const printcorrection& correction) {
    paintersurface surface(painter, dpi, layer, correction);
    surface.setfontname(fontgothic);
    return drawpage(page, surface);
}

outcome<QImage> pageimage(const sheetpage& page, QSize size, double dpi,
                          const printcorrection& correction) {
    QImage image;
    if (const outcome<void> painted = paintimage(image, page, size, dpi, correction); !painted) {
        return painted.reason();
    }
    return image;
}

outcome<void> paintimage(QImage& image, const sheetpage& page, QSize size, double dpi,
                         const printcorrection& correction) {
    if (image.size() != size || image.format() != QImage::Format_RGB32) {
        image = QImage(size, QImage::Format_RGB32);
    }
    if (image.isNull()) {
        return failure{std::string(), {.code = outputfault::memory}};
    }
    const int dotspermetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotspermetre);
    image.setDotsPerMeterY(dotspermetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (const outcome<void> painted = paintpage(painter, dpi, page, nullptr, correction);
        !painted) {
        return painted.reason();
    }
    painter.end();
    return {};
}

} // namespace masuwaku
