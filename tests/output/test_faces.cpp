// The faces a composition is written in, each in a row of one table: the marks keep their places
// in every face, a character the face lacks comes from the Mincho, the rest of the sheet keeps its
// own faces, an SVG names the face first, a PDF embeds it and its text reads what was written.

#include "document/sheetset.h"
#include "output/fonts.h"
#include "output/sheetexport.h"
#include "sheets/sheetgeometry.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

struct facecase {
    typeface face;
    const char* family;     // as a font-family names it; nullptr for the Mincho alone
    const char* postscript; // the PDF's font of the composition's characters
};

const facecase faces[] = {
    {typeface::mincho, nullptr, "IPAexMincho"},
    {typeface::kyokasho, "Klee One", "KleeOne-Regular"},
    {typeface::ud, "BIZ UDMincho", "BIZUDMincho-Regular"},
};

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Every mark a vertical line turns or hangs, each in a cell of its own, among kanji and kana;
// 牙 is a 常用漢字 Klee One lacks.
const char* const marks = "春、牙。ーや「ゃ」山";

// A4, vertical, 20 mm cells: a character's ink is plain at 150 dpi. Rules red, so that ink is
// told from them by its colour.
sheetsettings a4() {
    sheetsettings s = layoutsettings(layoutkind::a4portrait);
    s.cellside = 20;
    s.linecolor = 12;
    s.linestyle = penstyle::solid;
    return s;
}

sheetset written(const sheetsettings& s, const document& doc, typeface face,
                 bool numbered = false) {
    setrequest request{doc, {}, 0, numbered, 1};
    request.face = face;
    setresult made = makesheetset(s, request);
    EXPECT_EQ(made.error, seterror::none);
    return std::move(made.pages);
}

QImage png(const sheetset& set, double dpi) {
    const outcome<std::vector<std::string>> files = setfiles(set, exportformat::png, dpi);
    EXPECT_TRUE(files && files->size() == 1);
    return files ? QImage::fromData(QByteArray::fromStdString(files->front())) : QImage();
}

// The black ink inside a cell (away from its red rules), in mm from the cell's top-left corner.
struct inkbox {
    int pixels = 0;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double cx() const { return (left + right) / 2; }
    double cy() const { return (top + bottom) / 2; }
};

inkbox inkof(const QImage& image, double dpi, const cellsquare& c) {
    const double px = dpi / 25.4;
    inkbox box;
    for (int y = static_cast<int>(c.y * px) + 2; y < (c.y + c.side) * px - 2; ++y) {
        for (int x = static_cast<int>(c.x * px) + 2; x < (c.x + c.side) * px - 2; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.lightness() < 128 && pixel.saturation() < 60) {
                ++box.pixels;
                box.left = std::min(box.left, x / px - c.x);
                box.right = std::max(box.right, (x + 1) / px - c.x);
                box.top = std::min(box.top, y / px - c.y);
                box.bottom = std::max(box.bottom, (y + 1) / px - c.y);
            }
        }
    }
    return box;
}

// The cell a character of the body was set in.
cellsquare cellof(const sheetpage& page, const char* text) {
    for (const placedgroup& g : page.groups) {
        if (g.text == text) {
            return *makesheetgeometry(page.settings).cell(g.line, g.cell);
        }
    }
    ADD_FAILURE() << text << " was not set";
    return {};
}

QString runtool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The fonts pdffonts lists, subset prefixes left off, each with whether it is embedded.
std::map<QString, bool> pdffonts(const QString& path) {
    std::map<QString, bool> fonts;
    const QStringList lines =
        runtool(QStringLiteral("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 5) {
            continue;
        }
        QString name = fields.front();
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        // name, type words, encoding, then emb sub uni object id
        fonts[name] = fields.at(fields.size() - 5) == u"yes";
    }
    return fonts;
}

QSet<QString> names(const std::map<QString, bool>& fonts) {
    QSet<QString> out;
    for (const auto& [name, embedded] : fonts) {
        out.insert(name);
    }
    return out;
}

} // namespace

// The marks of a vertical line where its vertical forms have them, in every face: 、 and 。 in
// the upper right of their cells, ー along the line, the brackets turned (「 under the middle of
// its cell, 」 above it), a small kana to the upper right of where its full-size kana stands.
TEST(faces, marksinplace) {
    const double dpi = 150;
    for (const facecase& f : faces) {
        SCOPED_TRACE(static_cast<int>(f.face));
        const sheetset set = written(a4(), {"", "", marks}, f.face);
        ASSERT_EQ(set.size(), 1u);
        const QImage image = png(set, dpi);
        ASSERT_FALSE(image.isNull());
        const auto ink = [&](const char* text) {
            const cellsquare c = cellof(set.front(), text);
            const inkbox box = inkof(image, dpi, c);
            EXPECT_GT(box.pixels, 20) << text << ": nothing drawn";
            return std::pair{box, c.side};
        };
        for (const char* stop : {"、", "。"}) {
            const auto [box, side] = ink(stop);
            EXPECT_GT(box.cx(), 0.6 * side) << stop;
            EXPECT_LT(box.cy(), 0.4 * side) << stop;
        }
        {
            const auto [box, side] = ink("ー");
            EXPECT_GT(box.height(), 2.5 * box.width());
            EXPECT_NEAR(box.cx(), side / 2, 0.1 * side);
        }
        {
            const auto [box, side] = ink("「");
            EXPECT_GT(box.width(), box.height());
            EXPECT_GT(box.cy(), 0.5 * side);
        }
        {
            const auto [box, side] = ink("」");
            EXPECT_GT(box.width(), box.height());
            EXPECT_LT(box.cy(), 0.5 * side);
        }
        {
            const auto [full, side] = ink("や");
            const auto [small, sameside] = ink("ゃ");
            EXPECT_GT(small.cx(), full.cx());
            EXPECT_LT(small.cy(), full.cy());
            EXPECT_LT(small.height(), full.height());
        }
    }
}

// The face writes the composition; a character it lacks is the Mincho's, pixel for pixel; and
// everything else on the sheet (rules, numbers, caption, the centre column's title and school)
// is drawn as in the Mincho.
TEST(faces, fallbackandtherestofthesheet) {
    const double dpi = 100;
    sheetsettings b4;
    b4.linecolor = 12;
    b4.middletext = {"春",     "の",     "山",     "\u3000", "\u3000",
                     "\u3000", "\u3000", "\u3000", "\u3000", "\u3000"};
    b4.lowertext = {"北", "小", "学", "校", "\u3000", "\u3000", "\u3000", "\u3000"};
    const document doc{"", "", marks};
    const sheetset mincho = written(b4, doc, typeface::mincho, true);
    const QImage base = png(mincho, dpi);
    ASSERT_FALSE(base.isNull());
    const sheetgeometry geometry = makesheetgeometry(b4);
    const double px = dpi / 25.4;
    const auto incell = [&](const cellsquare& c, int x, int y) {
        return x >= c.x * px - 1 && x <= (c.x + c.side) * px + 1 && y >= c.y * px - 1 &&
               y <= (c.y + c.side) * px + 1;
    };
    for (const facecase& f : faces) {
        SCOPED_TRACE(static_cast<int>(f.face));
        const sheetset set = written(b4, doc, f.face, true);
        const QImage image = png(set, dpi);
        ASSERT_EQ(image.size(), base.size());
        std::vector<cellsquare> cells;
        for (const placedgroup& g : set.front().groups) {
            const cellsquare c = *geometry.cell(g.line, g.cell);
            cells.push_back(c);
            int differ = 0;
            for (int y = static_cast<int>(c.y * px); y < (c.y + c.side) * px; ++y) {
                for (int x = static_cast<int>(c.x * px); x < (c.x + c.side) * px; ++x) {
                    differ += image.pixel(x, y) != base.pixel(x, y) ? 1 : 0;
                }
            }
            // Klee One's 牙 is the Mincho's; every other character is the face's own.
            if (f.face == typeface::mincho || (f.face == typeface::kyokasho && g.text == "牙")) {
                EXPECT_EQ(differ, 0) << g.text;
            } else if (g.text != "ー") { // a plain bar may be the same few pixels
                EXPECT_GT(differ, 10) << g.text;
            }
        }
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != base.pixel(x, y) &&
                    std::none_of(cells.begin(), cells.end(),
                                 [&](const cellsquare& c) { return incell(c, x, y); })) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << "the sheet's own drawing changed with the face";
    }
}

// The SVG names the face first for every written character and every reading, then the Mincho
// that gives what it lacks; the sheet's own texts name their own faces.
TEST(faces, svgnamesthefacefirst) {
    const document doc{"春", "山田", "｜漢字《かんじ》の牙。"};
    for (const facecase& f : faces) {
        SCOPED_TRACE(static_cast<int>(f.face));
        sheetsettings s = a4();
        const sheetset set = written(s, doc, f.face, true);
        const outcome<std::string> drawn = svgpage(set.front(), 300, {});
        ASSERT_TRUE(drawn) << drawn.message();
        const QString svg = QString::fromStdString(*drawn);
        const QString first = f.family ? QStringLiteral("'%1', 'ＭＳ 明朝'").arg(q(f.family))
                                       : QStringLiteral("'ＭＳ 明朝'");
        int groups = 0;
        int readings = 0;
        // The written texts share their face in the <g> around them; the sheet's own texts
        // name theirs each.
        static const QRegularExpression written(
            QStringLiteral("<g text-anchor=\"middle\" font-family=\"([^\"]*)\"[^>]*>\n((?:<text "
                           "[^>]*>[^<]*</text>\n)*)</g>"));
        static const QRegularExpression inside(QStringLiteral("<text ([^>]*)>([^<]*)</text>"));
        for (auto it = written.globalMatch(svg); it.hasNext();) {
            const QRegularExpressionMatch g = it.next();
            for (auto t = inside.globalMatch(g.captured(2)); t.hasNext();) {
                const QRegularExpressionMatch m = t.next();
                const bool group = m.captured(1).contains(QStringLiteral("data-line="));
                const bool reading = m.captured(1).contains(QStringLiteral("data-ruby-line="));
                EXPECT_TRUE(group || reading) << m.captured(0).toStdString();
                groups += group ? 1 : 0;
                readings += reading ? 1 : 0;
                EXPECT_TRUE(g.captured(1).startsWith(first))
                    << m.captured(2).toStdString() << ": " << g.captured(1).toStdString();
            }
        }
        static const QRegularExpression own(
            QStringLiteral("<text ([^>]*)font-family=\"([^\"]*)\"[^>]*>([^<]*)</text>"));
        for (auto it = own.globalMatch(svg); it.hasNext() && f.family;) {
            const QRegularExpressionMatch m = it.next();
            EXPECT_FALSE(m.captured(2).contains(q(f.family)))
                << "the sheet's own text " << m.captured(3).toStdString();
        }
        EXPECT_EQ(groups, 1 + 2 + 5); // heading, name, body
        EXPECT_EQ(readings, 3);
    }
}

// A PDF embeds the face the composition is written in, and the Mincho only for what the face
// lacks; its text gives back every character written, marks and the fallback among them, kanji
// with selectors (those whose form is the plain kanji's beside the plain kanji), combining marks
// and the names whose glyphs other characters share.
TEST(faces, pdffontsandtext) {
    QTemporaryDir dir;
    // The fonts of the sheet itself: those of the Mincho's sheet with nothing written.
    const QString blankpath = dir.filePath(QStringLiteral("blank.pdf"));
    ASSERT_TRUE(exportset(written(a4(), {"", "", ""}, typeface::mincho, true),
                          filesystempath(blankpath), exportformat::pdf, 600));
    const QSet<QString> sheetfonts = names(pdffonts(blankpath));
    for (const facecase& f : faces) {
        SCOPED_TRACE(static_cast<int>(f.face));
        struct bodycase {
            const char* body;
            bool fallback; // holds a character the face lacks
            bool forms;    // and the faces of the selectors' forms: the fonts not counted
        };
        const bodycase bodies[] = {
            {"春の山、「はい」ちょっとー。", false, false},
            {marks, f.face == typeface::kyokasho, false},
            {"葛\U000E0100と葛\U000E0101と葛、辻\U000E0100と辻\U000E0101と辻。", true, true},
            {"葛\U000E0104、辻\U000E0102、𠮷野、邉\U000E0100と邉、葛\U000E01EFと葛、祇\U000E0101。",
             true, true},
            {"cafe\u0301、か\u309Aの音。", false, true},
            {"黒田、青木、西村、長谷川、戸田、江戸。", false, false},
        };
        for (const bodycase& b : bodies) {
            SCOPED_TRACE(b.body);
            const QString path = dir.filePath(QStringLiteral("face.pdf"));
            ASSERT_TRUE(exportset(written(a4(), {"", "", b.body}, f.face, true),
                                  filesystempath(path), exportformat::pdf, 600));
            const std::map<QString, bool> fonts = pdffonts(path);
            QSet<QString> expected = sheetfonts;
            expected.insert(q(f.postscript));
            if (b.fallback) {
                expected.insert(QStringLiteral("IPAexMincho"));
            }
            if (!b.forms) {
                EXPECT_EQ(names(fonts), expected)
                    << QStringList(names(fonts).values()).join(' ').toStdString();
            }
            EXPECT_TRUE(fonts.contains(q(f.postscript)));
            for (const auto& [name, embedded] : fonts) {
                EXPECT_TRUE(embedded) << name.toStdString();
            }
            const QString text = runtool(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-raw"), path, QStringLiteral("-")})
                                     .remove(QRegularExpression(QStringLiteral("\\s")));
            EXPECT_TRUE(text.contains(q(b.body))) << text.toStdString();
        }
    }
}

// Each face is installed here (scripts/setup): none is said missing, and the Mincho has no
// family of its own to miss.
TEST(faces, installed) {
    for (const facecase& f : faces) {
        EXPECT_TRUE(missingface(f.face).isEmpty()) << missingface(f.face).toStdString();
        const QStringList list = facesfor(f.face);
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.front(), f.family ? q(f.family) : QStringLiteral("IPAexMincho"));
        EXPECT_TRUE(list.contains(QStringLiteral("IPAexMincho")));
    }
}
