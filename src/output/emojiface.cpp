/*
 * Decides how a cell's text can be inked and names the texts no installed face draws. emojipicture
 * shapes an emoji with the emoji families and paints it onto a transparent image, cached per
 * thread. inkable uses that picture for emoji text and asks the sheet Mincho's metrics about every
 * other code point. missingcharacters runs inkable over the groups of one list or of a whole set,
 * and missingwarning turns the result into the windows' sentence.
 */
#include "emojiface.h"

#include "base/utf8.h"
#include "fonts.h"
#include "sheets/glyphplacement.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <set>

namespace masuwaku {

namespace {

// The colour face first (scripts/setup installs it), then monochrome ones.
QFont emojifont() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Noto Emoji"),
                      QStringLiteral("Symbola")});
    // The size of the colour face's own pictures, which are drawn unscaled.
    font.setPixelSize(109);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Code points that only shape the character before them and take no glyph of their own where a
// face passes over them.
bool shapingonly(char32_t c) {
    // The variation selectors, their supplement and the zero width joiner; inkable skips them, so
    // a face lacking them does not mark an otherwise drawable text as missing.
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || c == 0x200D;
}

} // namespace

QImage emojipicture(const QString& text) {
    // One cache per thread, so threads never share it; a null picture is stored too, so a text no
    // face can draw is not shaped again.
    thread_local QHash<QString, QImage> made;
    if (const auto found = made.constFind(text); found != made.constEnd()) {
        return *found;
    }
    QTextLayout layout(text, emojifont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QImage picture;
    bool drawn = line.isValid();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // Glyph index 0 is a face's missing glyph, so any run holding it means some character
        // found no face, and the picture stays null.
        drawn = drawn && !run.glyphIndexes().contains(0);
    }
    const int width = static_cast<int>(std::ceil(line.isValid() ? line.naturalTextWidth() : 0));
    const int height = static_cast<int>(std::ceil(line.isValid() ? line.height() : 0));
    if (drawn && width > 0 && height > 0) {
        picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        layout.draw(&painter, QPointF(0, 0));
    }
    made.insert(text, picture);
    return picture;
}

bool inkable(std::string_view text) {
    const QString written = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (emojitext(text)) {
        return !emojipicture(written).isNull();
    }
    // Qt's metrics of a font with fallbacks ask every face it would fall back to.
    thread_local const QFontMetricsF metrics(sheetfont(fontmincho, 12, false));
    for (std::string_view rest = text; !rest.empty();) {
        const utf8point point = decodeutf8(rest);
        // A length of 0 from decodeutf8 still advances one byte, so an undecodable byte cannot
        // stall the loop.
        rest.remove_prefix(point.length == 0 ? 1 : point.length);
        if (!shapingonly(point.cp) && !metrics.inFontUcs4(point.cp)) {
            return false;
        }
    }
    return true;
}

namespace {
void addmissing(const std::vector<placedgroup>& groups, std::set<std::string>& seen,
                std::vector<std::string>& missing) {
    for (const placedgroup& group : groups) {
        // seen is shared across every page of a set, so each text is tested and listed once, in
        // the order it first appears.
        if (seen.insert(group.text).second && !inkable(group.text)) {
            missing.push_back(group.text);
        }
    }
}
} // namespace

std::vector<std::string> missingcharacters(const std::vector<placedgroup>& groups) {
    std::vector<std::string> missing;
    std::set<std::string> seen;
    addmissing(groups, seen, missing);
    return missing;
}

std::vector<std::string> missingcharacters(const sheetset& set) {
    std::vector<std::string> missing;
    std::set<std::string> seen;
    for (const sheetpage& page : set) {
        addmissing(page.groups, seen, missing);
    }
    return missing;
}

QString missingwarning(const std::vector<std::string>& missing) {
    if (missing.empty()) {
        return {};
    }
    QString named;
    for (const std::string& text : missing) {
        // For {"A","B"} the sentence begins 「A」「B」を, with nothing between the names.
        named += QStringLiteral("「") + QString::fromStdString(text) + QStringLiteral("」");
    }
    return named + QStringLiteral("を表せる書体がないため〓で印刷します");
}

} // namespace masuwaku
