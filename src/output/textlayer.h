#pragma once
// The text a PDF carries beside its glyphs, which copying, searching and reading aloud use.
// Qt's PDF writer names each glyph by the lowest code point of the basic plane its face maps
// to it: a character outside that plane (𠮷) or a variant chosen by a selector (葛󠄀) is not
// named at all, and 山 is named ⼭, the radical that shares its glyph. The surfaces note what
// each glyph they draw stands for; the PDF's maps are then written from that.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>

#include <map>

namespace masuwaku {

class textlayer {
public:
    // A glyph of a face drawn for a text; a glyph keeps the text it was first drawn for.
    void add(const QRawFont& face, quint32 glyph, const QString& text);

    // A glyph of a face the sheets never draw in (unseenface) that stands for text alone, noted
    // as such: written unseen over a glyph that cannot name text itself. The same text takes the
    // same glyph; 0 when the face has no glyph left.
    quint32 unseenglyph(const QRawFont& face, const QString& text);

    // True the first time a text is drawn in a font (by its faces and weight): a text drawn
    // again adds no glyph, and need not be laid out again.
    bool firsttime(const QFont& font, const QString& text);

    // Rewrites the ToUnicode maps of the PDF's fonts. A font whose glyphs are not the ones noted
    // here, in the order they were first drawn, keeps Qt's map with the radicals turned into the
    // ideographs they stand for.
    void correct(QByteArray& pdf) const;

    struct face {
        QRawFont font;
        QList<quint32> order; // each glyph once, as first drawn
        QHash<quint32, QString> texts;
    };

private:
    std::map<QString, face> faces;  // by PostScript name
    QHash<QString, QString> names;  // PostScript names by family and style
    QSet<QString> drawn;            // fonts' faces and weights with the texts drawn in them
    QHash<QString, quint32> unseen; // the unseen face's glyphs by the texts they stand for
};

} // namespace masuwaku
