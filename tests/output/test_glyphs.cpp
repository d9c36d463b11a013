// Characters written with a variation selector and characters outside the basic plane, on every
// surface: the form the selector asks for is drawn from a face that has it, an SVG keeps the
// selector, and a PDF's text names what was drawn.

#include "document/sheetset.h"
#include "output/fonts.h"
#include "output/paintersurface.h"
#include "output/sheetexport.h"
#include "output/textlayer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// A4 sheets of 20 mm cells: each character plainly in its own cell.
sheetset composition(const document& doc) {
    sheetsettings s = layoutsettings(layoutkind::a4portrait);
    s.cellside = 20;
    setresult made = makesheetset(s, {doc, {}, 0, true, 1});
    EXPECT_EQ(made.error, seterror::none);
    return std::move(made.pages);
}

struct toolresult {
    QString out;
    QString err;
};

toolresult runtool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return {QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// What pdftotext reads from a PDF, in drawing order, white space left out.
toolresult pdftext(const QString& path) {
    toolresult r = runtool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, "-"});
    r.out.remove(QRegularExpression(QStringLiteral("\\s")));
    return r;
}

QImage png(const document& doc) {
    const outcome<std::vector<std::string>> files =
        setfiles(composition(doc), exportformat::png, 150);
    EXPECT_TRUE(files && files->size() == 1);
    return files ? QImage::fromData(QByteArray::fromStdString(files->front())) : QImage();
}

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// The face that draws a character's form: the first of the Mincho faces whose character map
// lists the pair. IPAex lists the Adobe-Japan1 forms of 葛 and 辻 (one its usual glyph), IPAmj the
// Moji Joho ones; a pair no face lists, a text without a selector and a lone selector get none.
TEST(variants, facethatliststheform) {
    struct variantcase {
        const char* text;
        const char* face; // nullptr: none
        bool own;         // a glyph other than the character's usual one
    };
    const variantcase cases[] = {
        {"葛\U000E0100", "IPAexMincho", true},
        {"葛\U000E0101", "IPAexMincho", false},
        {"辻\U000E0100", "IPAexMincho", true},
        {"辻\U000E0101", "IPAexMincho", false},
        {"葛\U000E0104", "IPAmjMincho", true},
        {"葛\U000E01EF", nullptr, false},
        {"葛", nullptr, false},
        {"\U000E0100", nullptr, false},
        {"葛\U000E0100西", "IPAexMincho", true},
    };
    for (const variantcase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<variantrun> run = variantsfor(fontmincho, q(c.text));
        ASSERT_EQ(run.has_value(), c.face != nullptr);
        // What a PDF draws: the same, and a pair no face lists with IPAex's usual glyph.
        const std::optional<variantrun> named = namedrun(facesfor(fontmincho), q(c.text));
        const bool pair = q(c.text).size() >= 3 && !q(c.text).startsWith(QChar(0xDB40));
        ASSERT_EQ(named.has_value(), pair);
        if (named) {
            EXPECT_EQ(named->face.familyName(),
                      run ? run->face.familyName() : QStringLiteral("IPAexMincho"));
            EXPECT_EQ(named->texts.front(), q(c.text).left(3));
            EXPECT_EQ(named->usual.front(), !c.own);
        }
        if (!run) {
            continue;
        }
        EXPECT_EQ(run->face.familyName(), QString::fromLatin1(c.face));
        const quint32 usual = run->face.glyphIndexesForString(q(c.text).left(1)).value(0);
        EXPECT_EQ(run->glyphs.front() != usual, c.own);
        // What the glyph stands for in a PDF's text: the character with its selector, and
        // whether the plain character shares the glyph.
        EXPECT_EQ(run->texts.front(), q(c.text).left(3));
        EXPECT_EQ(run->usual.front(), !c.own);
        EXPECT_EQ(run->glyphs.size(), q(c.text).endsWith(u'西') ? 2 : 1);
    }
}

// Printed as a PNG, the two forms of 葛 and of 辻 differ plainly, and the form IPAex draws as
// usual is the plain character's (drawn by another path, so the edges' shading may differ).
TEST(variants, pngdrawsthechosenform) {
    struct paircase {
        const char* a;
        const char* b;
        bool same;
    };
    const paircase cases[] = {
        {"葛\U000E0100", "葛\U000E0101", false},
        {"辻\U000E0100", "辻\U000E0101", false},
        {"葛\U000E0100", "葛", false},
        {"葛\U000E0101", "葛", true},
        {"辻\U000E0101", "辻", true},
    };
    // Pixels whose grey differs by more than 30 %: a 20 mm cell at 150 dpi holds about 14,000.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 76 ? 1 : 0;
            }
        }
        return count;
    };
    const QImage blank = png({"", "", ""});
    for (const paircase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const QImage a = png({"", "", c.a});
        const QImage b = png({"", "", c.b});
        ASSERT_EQ(a.size(), b.size());
        const int differ = differing(a, b);
        if (c.same) {
            EXPECT_LT(differ, 100);
        } else {
            EXPECT_GT(differ, 400);
        }
        EXPECT_GT(differing(a, blank), 1000) << "nothing drawn";
    }
}

// A composition with the forms in the name and the body: the PDF's text reads what was written,
// every selector with its kanji (those drawn with the plain kanji's glyph too), 𠮷 from IPAmj,
// 山 and 西 as ideographs (not the radicals ⼭ and ⻄ that share their glyphs); the SVG keeps
// every selector with its kanji and names the face that has the form first.
TEST(variants, exportsnamewhatwasdrawn) {
    QTemporaryDir dir;
    const document doc{"山田", "葛\U000E0100西 辻\U000E0101 𠮷田",
                       "葛\U000E0100西と葛\U000E0101西、辻\U000E0100と辻\U000E0101。\n"
                       "葛\U000E0104"};
    const sheetset set = composition(doc);
    const QString pdf = dir.filePath(QStringLiteral("names.pdf"));
    ASSERT_TRUE(exportset(set, filesystempath(pdf), exportformat::pdf, 600));
    const toolresult text = pdftext(pdf);
    EXPECT_TRUE(text.err.isEmpty()) << text.err.toStdString();
    for (const char* written :
         {"山田", "葛\U000E0100西辻\U000E0101𠮷田",
          "葛\U000E0100西と葛\U000E0101西、辻\U000E0100と辻\U000E0101。", "Masuwaku"}) {
        EXPECT_TRUE(text.out.contains(q(written))) << written << " in " << text.out.toStdString();
    }
    EXPECT_TRUE(text.out.contains(q("葛\U000E0104"))) << "the Moji Joho form from IPAmj";

    const outcome<std::string> drawn = svgpage(set.front(), 600);
    ASSERT_TRUE(drawn) << drawn.message();
    const std::string& svg = *drawn;
    for (const auto& [written, face] : {std::pair{"葛\U000E0100", "IPAexMincho"},
                                        {"辻\U000E0101", "IPAexMincho"},
                                        {"葛\U000E0104", "IPAmjMincho"}}) {
        const QRegularExpression element(
            QStringLiteral("<g [^>]*font-family=\"'([^']*)'[^>]*>\n(?:<text [^>]*>[^<]*</text>\n)*"
                           "<text [^>]*>%1</text>")
                .arg(q(written)));
        const QRegularExpressionMatch match = element.match(QString::fromStdString(svg));
        ASSERT_TRUE(match.hasMatch()) << written;
        EXPECT_EQ(match.captured(1), QString::fromLatin1(face)) << written;
    }
    EXPECT_TRUE(choosesforms(set));
    EXPECT_FALSE(choosesforms(composition({"山田", "𠮷田", "あ"})));
}

// The maps are rewritten only for a subset whose glyphs are the ones noted, in the order noted:
// a record of other glyphs leaves Qt's map, radicals turned into ideographs, and a sound file.
TEST(variants, textlayerchecksthesubset) {
    const auto draw = [](const char* text, textlayer* layer) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(300);
            QPainter painter(&writer);
            paintersurface surface(painter, 300, layer);
            surface.setfontname(fontmincho);
            surface.setfontsize(24);
            surface.moveto(10, 10);
            surface.drawtext(text);
        }
        return bytes;
    };
    struct layercase {
        const char* noted; // what the layer saw drawn
        const char* read;  // pdftotext's words
    };
    const layercase cases[] = {
        {"山田𠮷", "山田𠮷"},
        {"田山𠮷", "山田𠮷"}, // IPAex's glyphs in another order: its map stays Qt's
        {"山𠮷", "山田𠮷"},   // fewer glyphs than IPAex's subset holds: the same
        {"山田", "山田"},     // nothing noted of IPAmj: its map stays Qt's, without 𠮷
    };
    QTemporaryDir dir;
    for (const layercase& c : cases) {
        SCOPED_TRACE(c.noted);
        textlayer layer;
        draw(c.noted, &layer);
        QByteArray pdf = draw("山田𠮷", nullptr);
        layer.correct(pdf);
        const QString path = dir.filePath(QStringLiteral("layer.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        const toolresult text = pdftext(path);
        EXPECT_TRUE(text.err.isEmpty()) << text.err.toStdString();
        EXPECT_EQ(text.out, q(c.read));
    }
}

namespace {

// Every character of JIS X 0208 (its rows of symbols, kana, Greek, Cyrillic, lines and kanji),
// from the system's EUC-JP decoder, the ideographic space left out.
std::u32string jisx0208() {
    std::u32string out;
    iconv_t cd = iconv_open("UTF-32LE", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return out;
    }
    for (int row = 1; row <= 84; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
            char32_t ch = 0;
            char* from = in;
            std::size_t inleft = 2;
            char* to = reinterpret_cast<char*>(&ch);
            std::size_t outleft = sizeof ch;
            if (iconv(cd, &from, &inleft, &to, &outleft) != static_cast<std::size_t>(-1) &&
                outleft == 0 && ch != U'\u3000') {
                out += ch;
            }
        }
    }
    iconv_close(cd);
    return out;
}

// How many times each character stands in a text, counting only what a pupil writes: beyond
// ASCII, the № and × of the sheet's fields and caption left out.
std::map<char32_t, int> written(const QString& text) {
    std::map<char32_t, int> counts;
    for (const char32_t ch : text.toUcs4()) {
        if (ch > 0x7F && ch != U'№' && ch != U'×' && !QChar::isSpace(ch)) {
            ++counts[ch];
        }
    }
    return counts;
}

} // namespace

// The PDF's text names every character as written, whatever else shares its glyph or is drawn
// in the same file: 黒 beside 黑, 戸 beside 戶 (IPAmj's), 西 and 青 not their radicals, over the
// whole of JIS X 0208 and the names of a class, with combining marks kept with their letters.
TEST(variants, pdftextnameseverycharacter) {
    const std::u32string jis = jisx0208();
    ASSERT_GT(jis.size(), 6800u);
    std::u32string body;
    for (std::size_t at = 0; at < jis.size(); at += 40) {
        body += jis.substr(at, 40) + U'\n';
    }
    body += U"黒田、青木、西村、長谷川、戸田、江戸、黄色、鬼、麦、歯、竜、民、亀、斉、虎。\n"
            U"cafe\u0301とか\u309Aの音。\n";
    const QString bodytext = QString::fromUcs4(body.data(), static_cast<qsizetype>(body.size()));
    sheetsettings s = layoutsettings(layoutkind::fixed);
    setresult made =
        makesheetset(s, {{"黒板", "西村 花子", bodytext.toStdString()}, {}, 0, true, 1});
    ASSERT_EQ(made.error, seterror::none);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("jis.pdf"));
    ASSERT_TRUE(exportset(made.pages, filesystempath(pdf), exportformat::pdf, 600));
    const toolresult text = pdftext(pdf);
    EXPECT_TRUE(text.err.isEmpty()) << text.err.toStdString();
    const std::map<char32_t, int> read = written(text.out);
    const std::map<char32_t, int> wrote = written(q("黒板西村花子") + bodytext);
    int misnamed = 0;
    for (const auto& [ch, n] : wrote) {
        const auto found = read.find(ch);
        if (found == read.end() || found->second != n) {
            ++misnamed;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(ch) << " written "
                          << std::dec << n << " times, read "
                          << (found == read.end() ? 0 : found->second);
        }
    }
    for (const auto& [ch, n] : read) {
        if (!wrote.contains(ch)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(ch)
                          << " read, never written";
        }
    }
    std::cout << "[ note ] PDF text: " << wrote.size()
              << " characters checked, misnamed: " << misnamed << "\n";
    EXPECT_EQ(misnamed, 0) << "of " << wrote.size() << " characters";
    EXPECT_TRUE(text.out.contains(q("cafe\u0301"))) << "the accent with its letter";
}
