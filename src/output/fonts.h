#pragma once
// The sheets and the windows name Windows faces; these map them to installed Japanese faces.

#include "base/settings.h"
#include "output/setfiles.h"

#include <QFont>
#include <QRawFont>
#include <QStringList>

#include <optional>
#include <string_view>

namespace masuwaku {

// Installed faces to use for a face name, best first; a character the first lacks comes
// from the next that has it.
QStringList facesfor(std::string_view facename);

// The installed faces a composition's characters are written in: the face's own family, then
// the Mincho's, which give what the face lacks character by character. A face that is not
// installed is said once on the standard error, and the Mincho writes alone.
QStringList facesfor(typeface face);

// The family of a face when it is not installed; empty when it is, and for the Mincho.
QString missingface(typeface face);

// What the windows say of a face that is not installed, empty when it is:
//   教科書体が入っていないため、明朝体で印刷します
QString missingfacewarning(typeface face);

// Registers the substitutes with Qt, so a widget that asks for "ＭＳ Ｐゴシック" gets kana
// and kanji. Call once after the application object exists.
void installfontsubstitutes();

// A font of the sheet; points are those of the device the font is drawn on.
QFont sheetfont(std::string_view facename, double points, bool bold);
// A font of the composition's characters in a face.
QFont sheetfont(typeface face, double points);

// The glyph a face lists for a character written with a variation selector: its own variant,
// or the character's usual glyph where the face names that the form. Nothing where the face does
// not list the pair.
std::optional<quint32> variantglyph(const QRawFont& face, char32_t base, char32_t selector);

// The first of the faces for a face name that lists every character-and-selector pair of a text,
// and the text's glyphs in it; nothing when the text holds no selector or no face lists all its
// pairs.
struct variantrun {
    QRawFont face;
    QList<quint32> glyphs;
    QStringList texts; // what each glyph stands for: a character, with its selector if it has one
    QList<bool> usual; // the glyph is the character's usual one, which a PDF's text can name
                       // only once: as the character alone
};
std::optional<variantrun> variantsfor(const QStringList& families, const QString& text);
inline std::optional<variantrun> variantsfor(std::string_view facename, const QString& text) {
    return variantsfor(facesfor(facename), text);
}

// The same, or where no face lists a pair, the first face with every character, the pair drawn
// with the character's usual glyph: the glyphs a PDF draws for a text with selectors, each with
// what it stands for.
std::optional<variantrun> namedrun(const QStringList& families, const QString& text);

// The face a PDF's unseen text is written in where a drawn glyph cannot name what it stands for:
// a face the sheets never draw in, so that each of its glyphs can stand for any text. An
// invalid font when it is not installed.
const QRawFont& unseenface();

// The PostScript name a face is known by in a PDF; empty when the face does not say.
QString postscriptname(const QRawFont& face);

} // namespace masuwaku
