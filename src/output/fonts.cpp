/*
 * Chooses the faces text is set in, and reads OpenType tables directly where Qt gives no answer.
 * number reads big-endian fields from a raw table; sequencemap and variantglyph use it to find the
 * glyph a face lists for a character with a variation selector, and formsrun builds a variantrun
 * from the first family that covers a whole text. facesfor maps a face name or typeface to a
 * fallback family list (cached for typefaces), which sheetfont and installfontsubstitutes hand to
 * Qt.
 */
#include "fonts.h"

#include "options/optiontable.h"
#include "sheets/drawsurface.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace masuwaku {

namespace {

// Qt falls back per character along the list. IPAmj Mincho holds the rare kanji of names
// (𠮷) that no other face here has; a Mincho glyph beats a box even in a Gothic text.
const QString rarekanji = QStringLiteral("IPAmjMincho");

// Big-endian numbers of a font table; 0 past its end.
quint32 number(const QByteArray& table, qsizetype at, int bytes) {
    // Out-of-range reads give 0 instead of failing, so a short or damaged table reads as zero
    // counts and offsets; the two bytes 0x01 0x2C give 300.
    if (at < 0 || at + bytes > table.size()) {
        return 0;
    }
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | static_cast<unsigned char>(table.at(at + i));
    }
    return value;
}

// The start of the character map that lists characters with selectors (format 14), or -1.
qsizetype sequencemap(const QByteArray& cmap) {
    // The cmap header holds its table count at byte 2, then 8-byte records from byte 4: platform,
    // encoding and the subtable's 32-bit offset. Platform 0 with encoding 5 is where the OpenType
    // standard puts the variation-sequence subtable, and its format is also checked to be 14.
    const quint32 tables = number(cmap, 2, 2);
    for (quint32 i = 0; i < tables; ++i) {
        const qsizetype record = 4 + 8 * static_cast<qsizetype>(i);
        const qsizetype at = number(cmap, record + 4, 4);
        if (number(cmap, record, 2) == 0 && number(cmap, record + 2, 2) == 5 &&
            number(cmap, at, 2) == 14) {
            return at;
        }
    }
    return -1;
}

// A face of the fallback list by its family; an invalid font when that family is not
// installed. Each thread that draws keeps its own faces: a raw font is not shared between
// threads.
const QRawFont& facenamed(const QString& family) {
    thread_local std::map<QString, QRawFont> faces;
    auto found = faces.find(family);
    if (found == faces.end()) {
        // NoFontMerging keeps the raw font to this one family instead of whatever Qt would merge
        // in.
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont face = QRawFont::fromFont(font, QFontDatabase::Japanese);
        // For an absent family Qt substitutes another; comparing names catches that and stores an
        // invalid font, which callers skip, cached like a hit.
        if (face.familyName() != family) {
            face = QRawFont();
        }
        found = faces.emplace(family, face).first;
    }
    return found->second;
}

} // namespace

std::optional<quint32> variantglyph(const QRawFont& face, char32_t base, char32_t selector) {
    const QByteArray cmap = face.fontTable("cmap");
    const qsizetype map = sequencemap(cmap);
    if (map < 0) {
        return std::nullopt;
    }
    // In a format 14 subtable the selector count is at byte 6, and 11-byte records start at byte
    // 10: the 3-byte selector, then the default and non-default tables' offsets, measured from the
    // subtable's start and 0 when absent.
    const quint32 selectors = number(cmap, map + 6, 4);
    for (quint32 i = 0; i < selectors; ++i) {
        const qsizetype record = map + 10 + 11 * static_cast<qsizetype>(i);
        if (number(cmap, record, 3) != selector) {
            continue;
        }
        // The pairs drawn with the character's usual glyph, as ranges.
        if (const quint32 usual = number(cmap, record + 3, 4)) {
            const qsizetype list = map + usual;
            const quint32 ranges = number(cmap, list, 4);
            for (quint32 r = 0; r < ranges; ++r) {
                const quint32 first = number(cmap, list + 4 + 4 * r, 3);
                // Each range is a 3-byte first character and a 1-byte count of further ones, so
                // first 0x4E00 with count 3 covers 0x4E00 to 0x4E03 inclusive.
                if (base >= first && base <= first + number(cmap, list + 7 + 4 * r, 1)) {
                    // A default-range match means the character's usual cmap glyph; a missing (0)
                    // or multi-glyph answer gives nullopt.
                    const QList<quint32> glyphs =
                        face.glyphIndexesForString(QString::fromUcs4(&base, 1));
                    if (glyphs.size() == 1 && glyphs.front() != 0) {
                        return glyphs.front();
                    }
                    return std::nullopt;
                }
            }
        }
        // The pairs with glyphs of their own.
        if (const quint32 own = number(cmap, record + 7, 4)) {
            const qsizetype list = map + own;
            const quint32 pairs = number(cmap, list, 4);
            for (quint32 p = 0; p < pairs; ++p) {
                // Each mapping is 5 bytes: the 3-byte character, then its 2-byte glyph id.
                if (number(cmap, list + 4 + 5 * p, 3) == base) {
                    return number(cmap, list + 7 + 5 * p, 2);
                }
            }
        }
        // Only the first record with this selector is searched; a character it lists in neither
        // table gets nullopt.
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// The first face with a glyph for every character of a text, and for every character with a
// selector the form the face lists; or, with unlisted, the character's usual glyph where the face
// lists no form.
std::optional<variantrun> formsrun(const QStringList& families, const QString& text,
                                   bool unlisted) {
    const QList<uint> points = text.toUcs4();
    // Texts with no selector are left to Qt's ordinary shaping, so no face is opened for them.
    if (std::none_of(points.begin(), points.end(), [](uint cp) { return variationselector(cp); })) {
        return std::nullopt;
    }
    for (const QString& family : families) {
        const QRawFont& face = facenamed(family);
        if (!face.isValid()) {
            continue;
        }
        variantrun run{face, {}, {}, {}};
        bool listed = true;
        for (qsizetype i = 0; i < points.size() && listed; ++i) {
            const char32_t cp = points[i];
            if (variationselector(cp)) {
                continue; // one without a character before it takes no glyph
            }
            QString written = QString::fromUcs4(&cp, 1);
            std::optional<quint32> glyph;
            const QList<quint32> plain = face.glyphIndexesForString(written);
            const quint32 usual = plain.size() == 1 ? plain.front() : 0;
            // A selector belongs to the character before it; the pair is kept as one text, so
            // texts[k] and glyphs[k] stay aligned.
            if (i + 1 < points.size() && variationselector(points[i + 1])) {
                const char32_t selector = points[i + 1];
                glyph = variantglyph(face, cp, selector);
                // Only with unlisted may a face that lists no form for the pair fall back to the
                // usual glyph, and only if it has one.
                if (!glyph && unlisted && usual != 0) {
                    glyph = usual;
                }
                written += QString::fromUcs4(&selector, 1);
            } else if (usual != 0) {
                glyph = usual;
            }
            // The first character without a glyph ends this face's attempt, and the loop goes on
            // with the next family.
            listed = glyph.has_value();
            if (listed) {
                run.glyphs.push_back(*glyph);
                run.texts.push_back(written);
                // usual records whether the chosen glyph is just the plain one, as after a
                // default-range match or an unlisted fallback.
                run.usual.push_back(*glyph == usual);
            }
        }
        // A text of selectors alone yields no glyphs and gives no run.
        if (listed && !run.glyphs.isEmpty()) {
            return run;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<variantrun> variantsfor(const QStringList& families, const QString& text) {
    return formsrun(families, text, false);
}

std::optional<variantrun> namedrun(const QStringList& families, const QString& text) {
    // Every face is first tried for listed forms only; the second pass, which accepts usual
    // glyphs, runs only when none covers the text. So for a pair no face lists, the first face
    // having the base character wins.
    std::optional<variantrun> run = formsrun(families, text, false);
    return run ? run : formsrun(families, text, true);
}

const QRawFont& unseenface() {
    // The proportional Mincho: the sheets name the fixed-width one.
    return facenamed(QStringLiteral("IPAPMincho"));
}

QString postscriptname(const QRawFont& face) {
    // In the name table the record count is at byte 2 and the strings' start at byte 4; 12-byte
    // records follow from byte 6: platform, encoding, language, name id, length and offset. Name
    // id 6 is the PostScript name; platform 1 is read as Latin-1 and platform 3 as big-endian
    // UTF-16, the first such record wins, and an odd trailing byte is dropped.
    const QByteArray names = face.fontTable("name");
    const quint32 count = number(names, 2, 2);
    const qsizetype strings = number(names, 4, 2);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * static_cast<qsizetype>(i);
        const quint32 platform = number(names, record, 2);
        if (number(names, record + 6, 2) != 6 || (platform != 1 && platform != 3)) {
            continue;
        }
        const QByteArray bytes =
            names.mid(strings + number(names, record + 10, 2), number(names, record + 8, 2));
        if (platform == 1) {
            return QString::fromLatin1(bytes);
        }
        QString name;
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
            name += QChar(static_cast<char16_t>(number(bytes, at, 2)));
        }
        return name;
    }
    return {};
}

QStringList facesfor(std::string_view facename) {
    if (facename == fontmincho) {
        return {QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho"), rarekanji,
                QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    }
    if (facename == fontpgothic) {
        return {QStringLiteral("IPAexGothic"), QStringLiteral("IPAPGothic"),
                QStringLiteral("Noto Sans CJK JP"), rarekanji};
    }
    if (facename == fontgothic) {
        return {QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                QStringLiteral("Noto Sans CJK JP"), rarekanji};
    }
    // Any other name is tried first, then the Gothic fallbacks and the rare-kanji face.
    QStringList faces{QString::fromUtf8(facename.data(), static_cast<qsizetype>(facename.size()))};
    faces << QStringLiteral("IPAexGothic") << QStringLiteral("Noto Sans CJK JP") << rarekanji;
    return faces;
}

QString missingface(typeface face) {
    const std::string_view family = facefamily(face);
    // An empty family means this typeface has no face of its own to check, so nothing is reported
    // missing.
    if (family.empty()) {
        return {};
    }
    const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    return QFontDatabase::hasFamily(name) ? QString() : name;
}

QString missingfacewarning(typeface face) {
    if (missingface(face).isEmpty()) {
        return {};
    }
    // The captions are indexed by the typeface's numeric value; the sentence names the missing
    // face, then the Mincho that prints instead.
    const std::span<const std::string_view> captions = optionof(optionid::face).wordcaptions;
    const auto caption = [&captions](typeface f) {
        const std::string_view text = captions[static_cast<std::size_t>(f)];
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    return caption(face) + QStringLiteral("が入っていないため、") + caption(typeface::mincho) +
           QStringLiteral("で印刷します");
}

QStringList facesfor(typeface face) {
    // The installed faces do not change during a run: each face's list is made once, and a
    // missing face said once.
    static std::mutex made;
    static std::map<typeface, QStringList> lists;
    // The lock is held while a list is built, so two threads cannot both build one and each print
    // the warning.
    const std::lock_guard lock(made);
    auto found = lists.find(face);
    if (found != lists.end()) {
        return found->second;
    }
    QStringList faces = facesfor(fontmincho);
    const std::string_view family = facefamily(face);
    // A missing face leaves the plain Mincho list, and its warning reaches stderr once per
    // typeface because the list is cached right after.
    if (const QString absent = missingface(face); !absent.isEmpty()) {
        std::fprintf(stderr, "masuwaku: the face %s is not installed; the Mincho is used\n",
                     absent.toUtf8().constData());
    } else if (!family.empty()) {
        faces.prepend(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    }
    return lists.emplace(face, faces).first->second;
}

void installfontsubstitutes() {
    for (std::string_view name :
         {fontmincho, fontgothic, fontpgothic, std::string_view("ＭＳ ゴシック"),
          std::string_view("ＭＳ Ｐ明朝")}) {
        // Names holding 明朝 get the Mincho list and the rest the Gothic one, so each of these
        // names, the two extra ones included, resolves to the listed fallbacks.
        const QString family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        QFont::insertSubstitutions(
            family,
            facesfor(name.find("明朝") != std::string_view::npos ? fontmincho : fontgothic));
    }
}

QFont sheetfont(std::string_view facename, double points, bool bold) {
    QFont font;
    font.setFamilies(facesfor(facename));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Both overloads set the same strategy and hinting; only this one takes bold.
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont sheetfont(typeface face, double points) {
    QFont font;
    font.setFamilies(facesfor(face));
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace masuwaku
