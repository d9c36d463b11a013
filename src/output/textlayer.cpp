#include "textlayer.h"

#include "fonts.h"

#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace masuwaku {

void textlayer::add(const QRawFont& font, quint32 glyph, const QString& text) {
    if (glyph == 0 || text.isEmpty()) {
        return;
    }
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName();
    auto name = names.find(key);
    if (name == names.end()) {
        name = names.insert(key, postscriptname(font));
    }
    face& drawn = faces[*name];
    if (!drawn.font.isValid()) {
        drawn.font = font;
    }
    if (!drawn.texts.contains(glyph)) {
        drawn.order.push_back(glyph);
        drawn.texts.insert(glyph, text);
    }
}

quint32 textlayer::unseenglyph(const QRawFont& face, const QString& text) {
    if (const auto found = unseen.constFind(text); found != unseen.constEnd()) {
        return *found;
    }
    // From the face's first kanji on, glyphs as wide as the characters they are written over.
    const QList<quint32> first = face.glyphIndexesForString(QStringLiteral("\u4E00"));
    const QByteArray maxp = face.fontTable("maxp");
    const quint32 glyphs = maxp.size() >= 6 ? (static_cast<unsigned char>(maxp.at(4)) << 8) |
                                                  static_cast<unsigned char>(maxp.at(5))
                                            : 0;
    const quint32 glyph = first.value(0, 1) + static_cast<quint32>(unseen.size());
    if (glyph == 0 || glyph >= glyphs) {
        return 0;
    }
    unseen.insert(text, glyph);
    add(face, glyph, text);
    return glyph;
}

bool textlayer::firsttime(const QFont& font, const QString& text) {
    const QString key = font.families().join(QLatin1Char(',')) + QLatin1Char('\n') +
                        QString::number(font.weight()) + QLatin1Char('\n') + text;
    if (drawn.contains(key)) {
        return false;
    }
    drawn.insert(key);
    return true;
}

namespace {

// The ideograph a radical of the Kangxi or the supplementary block stands for; 0 for any other
// code.
ushort ideographfor(ushort code) {
    if (code < 0x2E80 || code > 0x2FDF) {
        return 0;
    }
    const QString kc = QString(QChar(code)).normalized(QString::NormalizationForm_KC);
    return kc.size() == 1 && kc.at(0).unicode() != code ? kc.at(0).unicode() : 0;
}

// Turns the radicals of Qt's ToUnicode maps back into the ideographs in place, four hex digits
// for four, so that no offset of the file moves. A run of ten or more glyphs with consecutive
// codes is mapped by its first code alone and keeps it.
void ideographsintext(QByteArray& pdf) {
    for (qsizetype from = pdf.indexOf("beginbfrange"); from >= 0;
         from = pdf.indexOf("beginbfrange", from)) {
        const qsizetype end = pdf.indexOf("endbfrange", from);
        if (end < 0) {
            return;
        }
        for (qsizetype line = pdf.indexOf('\n', from) + 1; line > 0 && line < end;) {
            qsizetype next = pdf.indexOf('\n', line);
            if (next < 0 || next > end) {
                next = end;
            }
            const QByteArray text = pdf.mid(line, next - line);
            // <first> <last> then one code for a single glyph or a list of codes.
            std::vector<qsizetype> codes;
            for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
                if (at + 5 < text.size() && text.at(at + 5) == '>') {
                    codes.push_back(at + 1);
                }
            }
            const bool list = text.contains('[');
            const bool single = codes.size() == 3 && text.mid(codes[0], 4) == text.mid(codes[1], 4);
            for (std::size_t i = 2; i < codes.size() && (list || single); ++i) {
                bool ok = false;
                const ushort code = text.mid(codes[i], 4).toUShort(&ok, 16);
                if (const ushort ideograph = ok ? ideographfor(code) : 0) {
                    pdf.replace(line + codes[i], 4,
                                QByteArray::number(ideograph, 16).toUpper().rightJustified(4, '0'));
                }
            }
            line = next + 1;
        }
        from = end;
    }
}

// The objects of a PDF as Qt writes it: one cross-reference table of fixed-width entries.
class pdfobjects {
public:
    explicit pdfobjects(const QByteArray& pdf) : pdf(pdf) {
        const qsizetype start = pdf.lastIndexOf("startxref");
        if (start < 0) {
            return;
        }
        bool ok = false;
        table = pdf.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || !pdf.mid(table, 4).startsWith("xref")) {
            return;
        }
        const qsizetype header = pdf.indexOf('\n', table) + 1;
        const qsizetype first = pdf.indexOf('\n', header) + 1;
        const QList<QByteArray> range = pdf.mid(header, first - header - 1).trimmed().split(' ');
        if (header <= 0 || first <= 0 || range.size() != 2 || range[0] != "0") {
            return;
        }
        const int count = range[1].toInt(&ok);
        if (!ok || first + 20 * static_cast<qsizetype>(count) > pdf.size()) {
            return;
        }
        entries = first;
        offsets.reserve(count);
        for (int i = 0; i < count; ++i) {
            offsets.push_back(pdf.mid(first + 20 * i, 10).toLongLong());
        }
    }

    bool read() const { return entries > 0; }

    // The bytes of object n from "n 0 obj" to "endobj"; empty when there is no such object.
    QByteArray object(int n) const {
        const auto [from, to] = span(n);
        return pdf.mid(from, to - from);
    }
    std::pair<qsizetype, qsizetype> span(int n) const {
        if (n <= 0 || n >= static_cast<int>(offsets.size())) {
            return {0, 0};
        }
        const qsizetype from = offsets[n];
        const qsizetype end = pdf.indexOf("endobj", from);
        if (end < 0 || !pdf.mid(from, 24).startsWith(QByteArray::number(n) + " 0 obj")) {
            return {0, 0};
        }
        return {from, end + 6};
    }

    // The PDF with whole objects replaced, the cross-reference table following them.
    QByteArray replaced(std::vector<std::pair<int, QByteArray>> objects) const {
        std::sort(objects.begin(), objects.end(), [this](const auto& a, const auto& b) {
            return offsets[a.first] < offsets[b.first];
        });
        QByteArray out;
        out.reserve(pdf.size() + 4096);
        std::vector<std::pair<qsizetype, qsizetype>> shifts; // from this offset on, by this
        qsizetype copied = 0;
        qsizetype shift = 0;
        for (const auto& [n, text] : objects) {
            const auto [from, to] = span(n);
            out += pdf.mid(copied, from - copied);
            out += text;
            copied = to;
            shift += text.size() - (to - from);
            shifts.emplace_back(to, shift);
        }
        out += pdf.mid(copied);
        const auto moved = [&shifts](qsizetype at) {
            qsizetype by = 0;
            for (const auto& [from, s] : shifts) {
                if (at >= from) {
                    by = s;
                }
            }
            return at + by;
        };
        const qsizetype newentries = moved(entries);
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            if (out.mid(newentries + 20 * static_cast<qsizetype>(i) + 17, 1) == "n") {
                out.replace(newentries + 20 * static_cast<qsizetype>(i), 10,
                            QByteArray::number(moved(offsets[i])).rightJustified(10, '0'));
            }
        }
        const qsizetype start = out.lastIndexOf("startxref");
        const qsizetype eof = out.indexOf("%%EOF", start);
        out.replace(start, eof - start, "startxref\n" + QByteArray::number(moved(table)) + "\n");
        return out;
    }

private:
    const QByteArray& pdf;
    qsizetype table = 0;
    qsizetype entries = 0;
    std::vector<qsizetype> offsets;
};

int reference(const QByteArray& object, const char* key) {
    const QRegularExpression pattern(
        QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(object));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The bytes of an object's stream, when it is stored as it is and its length is given in place.
QByteArray streamof(const QByteArray& object) {
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    const qsizetype start = object.indexOf("stream\n");
    const QRegularExpressionMatch given =
        length.match(QString::fromLatin1(object.left(std::max<qsizetype>(start, 0))));
    if (start < 0 || object.contains("/Filter") || !given.hasMatch() || given.hasCaptured(2)) {
        return {};
    }
    return object.mid(start + 7, given.captured(1).toLongLong());
}

// The glyphs of a subset: Qt marks each in the CIDSet bit string, from glyph 0 on.
std::optional<qsizetype> subsetsize(const pdfobjects& objects, const QByteArray& type0) {
    const int descendant = QRegularExpression(QStringLiteral("/DescendantFonts\\s*\\[\\s*(\\d+)"))
                               .match(QString::fromLatin1(type0))
                               .captured(1)
                               .toInt();
    const int descriptor = reference(objects.object(descendant), "FontDescriptor");
    const QByteArray set =
        streamof(objects.object(reference(objects.object(descriptor), "CIDSet")));
    qsizetype glyphs = 0;
    for (qsizetype i = 0; i < set.size(); ++i) {
        const auto bits = static_cast<unsigned char>(set.at(i));
        if (bits != 0) {
            glyphs = 8 * i + 8 - std::countr_zero(static_cast<unsigned>(bits));
        }
    }
    if (glyphs == 0) {
        return std::nullopt;
    }
    return glyphs;
}

// The bytes of an object's stream, inflated where Qt compressed it; its length may be given in
// an object of its own. Empty when it cannot be read.
QByteArray streamdata(const pdfobjects& objects, const QByteArray& object) {
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+0\\s+R)?"));
    static const QRegularExpression plainlength(QStringLiteral("/Length1\\s+(\\d+)"));
    const qsizetype start = object.indexOf("stream\n");
    if (start < 0) {
        return {};
    }
    const QString dictionary = QString::fromLatin1(object.left(start));
    const QRegularExpressionMatch given = length.match(dictionary);
    if (!given.hasMatch()) {
        return {};
    }
    qsizetype size = given.captured(1).toLongLong();
    if (given.hasCaptured(2)) {
        const QByteArray held = objects.object(static_cast<int>(size));
        const qsizetype body = held.indexOf("obj") + 3;
        bool ok = false;
        size = held.mid(body, held.indexOf("endobj") - body).trimmed().toLongLong(&ok);
        if (!ok) {
            return {};
        }
    }
    const QByteArray stored = object.mid(start + 7, size);
    if (!dictionary.contains(QLatin1String("/Filter"))) {
        return stored;
    }
    if (!dictionary.contains(QLatin1String("/FlateDecode")) ||
        dictionary.count(QLatin1String("/Filter")) != 1) {
        return {};
    }
    // qUncompress reads zlib data after the expected size in four bytes.
    const qsizetype plain = plainlength.match(dictionary).captured(1).toLongLong();
    if (plain <= 0) {
        return {};
    }
    QByteArray framed(4, '\0');
    for (int i = 0; i < 4; ++i) {
        framed[i] = static_cast<char>((plain >> (24 - 8 * i)) & 0xFF);
    }
    return qUncompress(framed + stored);
}

// Big-endian numbers of a font file; 0 past its end.
qint64 fontnumber(const QByteArray& data, qsizetype at, int bytes, bool sign = false) {
    if (at < 0 || at + bytes > data.size()) {
        return 0;
    }
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | static_cast<unsigned char>(data.at(at + i));
    }
    if (sign && bytes == 2) {
        return static_cast<qint16>(value);
    }
    return value;
}

// A glyph's shape in a few numbers: its contours and its box in font units.
struct glyphshape {
    qint64 contours = 0;
    qint64 box[4] = {0, 0, 0, 0}; // x and y least, x and y most
};

// The shapes of the glyphs of an embedded TrueType font, by glyph index, and its units per em;
// empty when the font cannot be read.
struct embeddedfont {
    std::vector<glyphshape> shapes;
    qint64 unitsperem = 0;
};
embeddedfont embeddedshapes(const QByteArray& font) {
    std::map<QByteArray, std::pair<qsizetype, qsizetype>> tables;
    const qint64 count = fontnumber(font, 4, 2);
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * static_cast<qsizetype>(i);
        tables[font.mid(record, 4)] = {fontnumber(font, record + 8, 4),
                                       fontnumber(font, record + 12, 4)};
    }
    if (!tables.contains("head") || !tables.contains("loca") || !tables.contains("glyf") ||
        !tables.contains("maxp")) {
        return {};
    }
    const bool longoffsets = fontnumber(font, tables["head"].first + 50, 2) == 1;
    const qint64 unitsperem = fontnumber(font, tables["head"].first + 18, 2);
    const qint64 glyphs = fontnumber(font, tables["maxp"].first + 4, 2);
    const auto [loca, localength] = tables["loca"];
    const qsizetype glyf = tables["glyf"].first;
    if (localength < (glyphs + 1) * (longoffsets ? 4 : 2) || loca + localength > font.size() ||
        unitsperem <= 0) {
        return {};
    }
    std::vector<glyphshape> shapes(static_cast<std::size_t>(glyphs));
    for (qint64 g = 0; g < glyphs; ++g) {
        const auto offset = [&](qint64 n) {
            return longoffsets ? fontnumber(font, loca + 4 * n, 4)
                               : 2 * fontnumber(font, loca + 2 * n, 2);
        };
        if (offset(g + 1) <= offset(g)) {
            continue; // an empty glyph
        }
        const qsizetype at = glyf + offset(g);
        glyphshape& shape = shapes[static_cast<std::size_t>(g)];
        shape.contours = fontnumber(font, at, 2, true);
        for (int i = 0; i < 4; ++i) {
            shape.box[i] = fontnumber(font, at + 2 + 2 * i, 2, true);
        }
    }
    return {shapes, unitsperem};
}

// The shape of a glyph of a face as Qt writes it into a subset: from its outline, in the units of
// the subset's em (Qt writes every subset at 2048 to the em, whatever the face's own).
glyphshape outlineshape(const QRawFont& face, quint32 glyph, qint64 unitsperem) {
    QRawFont units(face);
    units.setPixelSize(static_cast<qreal>(unitsperem));
    const QPainterPath path = units.pathForGlyph(glyph);
    glyphshape shape;
    for (int i = 0; i < path.elementCount(); ++i) {
        shape.contours += path.elementAt(i).isMoveTo() ? 1 : 0;
    }
    if (shape.contours > 0) {
        const QRectF box = path.boundingRect();
        shape.box[0] = qRound64(box.left());
        shape.box[1] = qRound64(-box.bottom());
        shape.box[2] = qRound64(box.right());
        shape.box[3] = qRound64(-box.top());
    }
    return shape;
}

// Whether the subset embedded for a font holds the glyphs noted, in the order noted: each of its
// glyphs has the contours and nearly the box of the glyph noted at that place. Qt writes a
// subset's glyphs anew from their outlines, and the box of the points it makes lies up to a
// hundredth of the em beyond the outline's (10 units over all of JIS X 0208 in IPAex Mincho).
// Nothing when the font file cannot be read.
constexpr qint64 boxslack = 16;

std::optional<bool> sameglyphs(const pdfobjects& objects, const QByteArray& type0,
                               const textlayer::face& drawn) {
    const int descendant = QRegularExpression(QStringLiteral("/DescendantFonts\\s*\\[\\s*(\\d+)"))
                               .match(QString::fromLatin1(type0))
                               .captured(1)
                               .toInt();
    const int descriptor = reference(objects.object(descendant), "FontDescriptor");
    const int file = reference(objects.object(descriptor), "FontFile2");
    const embeddedfont subset = embeddedshapes(streamdata(objects, objects.object(file)));
    const std::vector<glyphshape>& embedded = subset.shapes;
    if (embedded.size() != static_cast<std::size_t>(drawn.order.size()) + 1) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < drawn.order.size(); ++i) {
        const glyphshape& mine = embedded[static_cast<std::size_t>(i) + 1];
        const glyphshape noted = outlineshape(drawn.font, drawn.order[i], subset.unitsperem);
        if ((mine.contours > 0) != (noted.contours > 0)) {
            return false;
        }
        if (mine.contours <= 0) {
            continue; // a blank glyph, or one made of others: nothing to tell them by here
        }
        if (mine.contours != noted.contours) {
            return false;
        }
        for (int k = 0; k < 4; ++k) {
            if (std::abs(mine.box[k] - noted.box[k]) > boxslack) {
                return false;
            }
        }
    }
    return true;
}

// Whether every glyph Qt's map names is the glyph noted at that place.
bool agrees(const QByteArray& map, const textlayer::face& drawn) {
    static const QRegularExpression line(
        QStringLiteral("^<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> (\\[[^\\]]*\\]|<[0-9A-Fa-f]{4}>)$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    const QString text = QString::fromLatin1(map);
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch entry = it.next();
        const int first = entry.captured(1).toInt(nullptr, 16);
        const int last = entry.captured(2).toInt(nullptr, 16);
        std::vector<int> codes;
        for (auto c = code.globalMatch(entry.captured(3)); c.hasNext();) {
            codes.push_back(c.next().captured(1).toInt(nullptr, 16));
        }
        for (int index = first; index <= last; ++index) {
            const int at = index - first;
            const int uc = codes.size() == 1                     ? codes[0] + at
                           : at < static_cast<int>(codes.size()) ? codes[at]
                                                                 : -1;
            if (index == 0) {
                continue;
            }
            if (uc < 0 || index > drawn.order.size()) {
                return false;
            }
            const QList<quint32> glyphs = drawn.font.glyphIndexesForString(QString(QChar(uc)));
            if (glyphs.size() != 1 || glyphs.front() != drawn.order[index - 1]) {
                return false;
            }
        }
    }
    return true;
}

QByteArray hex4(uint value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

QByteArray tounicode(int n, const textlayer::face& drawn) {
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const qsizetype count = drawn.order.size();
    for (qsizetype from = 0; from < count; from += 100) {
        const qsizetype to = std::min(count, from + 100);
        map += QByteArray::number(to - from) + " beginbfchar\n";
        for (qsizetype i = from; i < to; ++i) {
            map += '<' + hex4(static_cast<uint>(i + 1)) + "> <";
            for (const QChar unit : drawn.texts.value(drawn.order[i])) {
                map += hex4(unit.unicode());
            }
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(map.size()) +
           " >>\nstream\n" + map + "\nendstream\nendobj";
}

} // namespace

void textlayer::correct(QByteArray& pdf) const {
    ideographsintext(pdf);
    const pdfobjects objects(pdf);
    if (!objects.read()) {
        return;
    }
    static const QRegularExpression fontname(
        QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?(\\S+)"));
    std::vector<std::pair<int, QByteArray>> maps;
    for (qsizetype at = pdf.indexOf("/Subtype /Type0"); at >= 0;
         at = pdf.indexOf("/Subtype /Type0", at + 1)) {
        const qsizetype start = pdf.lastIndexOf(" obj", at);
        const qsizetype end = pdf.indexOf("endobj", at);
        if (start < 0 || end < 0) {
            continue;
        }
        const QByteArray type0 = pdf.mid(start, end - start);
        const auto drawn = faces.find(fontname.match(QString::fromLatin1(type0)).captured(1));
        const int n = reference(type0, "ToUnicode");
        if (drawn == faces.end() || n == 0) {
            continue;
        }
        const std::optional<qsizetype> glyphs = subsetsize(objects, type0);
        const QByteArray map = streamof(objects.object(n));
        if (glyphs != drawn->second.order.size() + 1 || map.isEmpty()) {
            continue;
        }
        // Qt names a glyph by the lowest code its own lookup finds for it, which for some faces
        // is another character (黑 for 黒, 戶 for 戸): the glyphs' shapes tell whether the subset
        // is the one noted; only a font file that cannot be read falls back on Qt's names.
        const std::optional<bool> same = sameglyphs(objects, type0, drawn->second);
        if (same.value_or(agrees(map, drawn->second))) {
            maps.emplace_back(n, tounicode(n, drawn->second));
        }
    }
    if (!maps.empty()) {
        pdf = objects.replaced(std::move(maps));
    }
}

} // namespace masuwaku
