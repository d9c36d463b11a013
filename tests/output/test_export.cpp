// Sheets written to PDF, PNG and SVG files, and the painter surface behind them.

#include "output/fonts.h"
#include "output/outputcommands.h"
#include "output/paintersurface.h"
#include "output/pngfile.h"
#include "output/sheetexport.h"
#include "words/english.h"
#include "words/japanese.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QWidget>

#include "layoutsettings.h"

#include <gtest/gtest.h>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// One sheet is a set of one.
outcome<void> exportsheet(const sheetsettings& settings, const std::filesystem::path& path,
                          exportformat format, double dpi) {
    return exportset(sheetset{sheetpage{settings, {}, 0}}, path, format, dpi);
}

QString runtool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// One vector page of the right paper, the sheet's texts in it, fonts embedded.
TEST(exportsheet, pdf) {
    QTemporaryDir dir;
    struct pdfcase {
        layoutkind layout;
        double widthmm, heightmm;
    };
    const pdfcase cases[] = {
        {layoutkind::fixed, 364, 257},
        {layoutkind::landscape, 364, 257},
        {layoutkind::a4portrait, 210, 297},
        {layoutkind::b5portrait, 182, 257},
    };
    for (const pdfcase& c : cases) {
        sheetsettings s = layoutsettings(c.layout);
        s.middletext = {"原", "稿", "𠮷", "", "", "", "", "", "", ""};
        const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
        const outcome<void> written = exportsheet(s, filesystempath(path), exportformat::pdf, 600);
        ASSERT_TRUE(written) << written.message();
        const QString info = runtool(QStringLiteral("pdfinfo"), {path});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        // The page box is kept in whole points.
        EXPECT_NEAR(size.captured(1).toDouble(), c.widthmm * 72 / 25.4, 0.6);
        EXPECT_NEAR(size.captured(2).toDouble(), c.heightmm * 72 / 25.4, 0.6);
        const QString text = runtool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Masuwaku"))) << text.toStdString();
        const QString fonts = runtool(QStringLiteral("pdffonts"), {path});
        EXPECT_TRUE(
            fonts.contains(c.layout == layoutkind::fixed || c.layout == layoutkind::landscape
                               ? QStringLiteral("IPAexMincho")
                               : QStringLiteral("IPAexGothic")))
            << fonts.toStdString();
        for (const QString& line : fonts.split('\n').mid(2)) {
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.contains(QStringLiteral(" yes ")))
                    << "not embedded: " << line.toStdString();
            }
        }
        if (c.layout == layoutkind::fixed) {
            EXPECT_TRUE(text.contains(QStringLiteral("原"))) << text.toStdString();
            // A name's rare kanji comes from its own face, embedded like the others.
            EXPECT_TRUE(fonts.contains(QStringLiteral("IPAmjMincho"))) << fonts.toStdString();
        }
    }
}

// An SVG names the face of the rare kanji after the usual ones, so a viewer that has it
// draws 𠮷 instead of a box.
TEST(exportsheet, svgnamestherarekanjiface) {
    QTemporaryDir dir;
    sheetsettings s = layoutsettings(layoutkind::fixed);
    s.middletext = {"𠮷", "", "", "", "", "", "", "", "", ""};
    const QString path = dir.filePath(QStringLiteral("sheet.svg"));
    ASSERT_TRUE(exportsheet(s, filesystempath(path), exportformat::svg, 600));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch text =
        QRegularExpression(QStringLiteral("<text[^>]*font-family=\"([^\"]*)\"[^>]*>𠮷</text>"))
            .match(svg);
    ASSERT_TRUE(text.hasMatch());
    const QStringList families = text.captured(1).split(QStringLiteral(", "));
    ASSERT_TRUE(families.contains(QStringLiteral("IPAmjMincho"))) << text.captured(1).toStdString();
    EXPECT_GT(families.indexOf(QStringLiteral("IPAmjMincho")),
              families.indexOf(QStringLiteral("IPAMincho")));
}

// The PNG is the page at its resolution on white, with the rules where the millimetres say.
TEST(exportsheet, png) {
    QTemporaryDir dir;
    sheetsettings s;
    s.linestyle = penstyle::solid;
    s.linecolor = 12;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_TRUE(exportsheet(s, filesystempath(path), exportformat::png, 200));
    const QImage image(path);
    ASSERT_EQ(image.width(), 2866); // 364 mm at 200 dpi
    ASSERT_EQ(image.height(), 2024);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    const double px = 200 / 25.4;
    // The first column's left side at x = 33.5 mm, halfway down the grid, is red.
    const int x = static_cast<int>(std::lround(33.5 * px));
    const int y = static_cast<int>(std::lround(120 * px));
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx) {
        red = red || image.pixelColor(x + dx, y) == QColor(255, 0, 0);
    }
    EXPECT_TRUE(red);
    // Inside a cell is paper.
    EXPECT_EQ(image.pixelColor(static_cast<int>(38.5 * px), static_cast<int>(36 * px)),
              QColor(Qt::white));
}

// Whatever form the writer picks, a PNG reads back as the very pixels and resolution it was
// given: greyscale exactly when every pixel is a grey, rows repeated or not, and a stream longer
// than zlib's output buffer.
TEST(pngfile, samepixels) {
    struct picturecase {
        const char* name;
        QImage picture;
        int colourtype; // 0 greyscale, 2 colour
    };
    const auto paper = [](int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setDotsPerMeterX(7874); // 200 dpi
        picture.setDotsPerMeterY(7874);
        return picture;
    };
    QImage blank = paper(7, 5);
    QImage greyrule = paper(9, 6);
    for (int y = 0; y < 6; ++y) {
        greyrule.setPixel(3, y, qRgb(128, 128, 128));
    }
    greyrule.setPixel(0, 2, qRgb(0, 0, 0));
    greyrule.setPixel(8, 2, qRgb(0, 0, 0));
    QImage redatlast = paper(9, 6);
    redatlast.setPixel(8, 5, qRgb(255, 0, 0));
    QImage lastdiffers = paper(5, 5);
    lastdiffers.fill(qRgb(20, 40, 200));
    lastdiffers.setPixel(4, 4, qRgb(20, 40, 201));
    lastdiffers.setDotsPerMeterX(11811); // 300 dpi across, 200 down
    QImage noise = paper(600, 400);
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525 + 1013904223;
            noise.setPixel(x, y, 0xff000000 | (seed >> 8));
        }
    }
    QImage argb = paper(4, 3).convertToFormat(QImage::Format_ARGB32);
    argb.setPixel(1, 1, qRgb(50, 50, 50));
    const picturecase cases[] = {
        {"blank paper", blank, 0},
        {"a grey rule, black at both ends of a row", greyrule, 0},
        {"red only at the last pixel", redatlast, 2},
        {"the last row differs only at its end", lastdiffers, 2},
        {"noise past zlib's buffer", noise, 2},
        {"an opaque picture with alpha", argb, 0},
    };
    for (const picturecase& c : cases) {
        const std::string png = pngfile(c.picture);
        ASSERT_GT(png.size(), 26u) << c.name;
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << c.name;
        EXPECT_EQ(png[24], 8) << c.name; // bits a sample
        EXPECT_EQ(png[25], c.colourtype) << c.name;
        const QImage back = QImage::fromData(QByteArray::fromStdString(png), "PNG");
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
                  c.picture.convertToFormat(QImage::Format_RGB32))
            << c.name;
        EXPECT_EQ(back.dotsPerMeterX(), c.picture.dotsPerMeterX()) << c.name;
        EXPECT_EQ(back.dotsPerMeterY(), c.picture.dotsPerMeterY()) << c.name;
    }
    EXPECT_TRUE(pngfile(QImage()).empty());
}

TEST(exportsheet, formatsbyextension) {
    EXPECT_EQ(exportformatfor(QStringLiteral("a/b.PDF")), exportformat::pdf);
    EXPECT_EQ(exportformatfor(QStringLiteral("b.svg")), exportformat::svg);
    EXPECT_EQ(exportformatfor(QStringLiteral("b.png")), exportformat::png);
    EXPECT_FALSE(exportformatfor(QStringLiteral("b.jpg")).has_value());
}

// A failed write leaves nothing behind, not even a temporary file.
TEST(exportsheet, failedwrite) {
    QTemporaryDir dir;
    const outcome<void> nofolder = exportsheet(
        {}, filesystempath(dir.filePath(QStringLiteral("sub/sheet.svg"))), exportformat::svg, 600);
    EXPECT_FALSE(nofolder);
    EXPECT_FALSE(nofolder.message().empty());
    EXPECT_FALSE(exportsheet({}, filesystempath(dir.path()), exportformat::pdf, 600));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A sheet that cannot be drawn fails the export in every format with its reason and the number
// of its page, and nothing is written.
TEST(exportsheet, asheetnotdrawnsayswhichandwhy) {
    QTemporaryDir dir;
    const sheetsettings good = layoutsettings(layoutkind::a4portrait);
    sheetsettings bad = good;
    bad.cellside = 3;
    const sheetset set{sheetpage{good, {}, 1}, sheetpage{bad, {}, 2}, sheetpage{good, {}, 3}};
    const outputproblem expected{
        .code = outputfault::cellside, .page = 2, .given = 3, .low = 5, .high = 40};
    for (const QString& name :
         {QStringLiteral("set.pdf"), QStringLiteral("set.png"), QStringLiteral("set.svg")}) {
        SCOPED_TRACE(name.toStdString());
        const std::filesystem::path path = filesystempath(dir.filePath(name));
        const outcome<void> written = exportset(set, path, *exportformatfor(name), 150);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.problem(), expected);
        EXPECT_EQ(written.message(), "cannot write " + path.string() +
                                         ": the cell side 3 mm is outside 5..40 mm: the sheet "
                                         "has no grid");
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// 書き出し in the windows says why a sheet could not be drawn, not only that it was not.
TEST(exportcommand, asheetnotdrawnsayswhy) {
    QTemporaryDir dir;
    QWidget window;
    outputcommands commands(&window,
                            [] {
                                sheetsettings s = layoutsettings(layoutkind::b5portrait);
                                s.cellside = 41;
                                return s;
                            },
                            {});
    const QString path = dir.filePath(QStringLiteral("作文.png"));
    commands.savefile = [path](QWidget*, const QString&) { return path; };
    std::vector<QString> warned;
    commands.warn = [&warned](QWidget*, const QString& text) { warned.push_back(text); };
    EXPECT_FALSE(commands.exportsheet());
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned.front(),
              QStringLiteral("書き出せませんでした。\n%1\n用紙の絵を作れませんでした。"
                             "マスの１辺 41 mm は 5〜40 mm の外で、マスを引けません。")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
}

// Each reason a sheet is not drawn or an export's files not made, in the windows' Japanese and
// the command line's English, the page named where there is one.
TEST(outputwords, eachfaultsaysitsreason) {
    struct wordcase {
        outputproblem problem;
        const char* japanese;
        const char* english;
    };
    const wordcase cases[] = {
        {{}, "", ""},
        {{.code = outputfault::cellside, .given = 4, .low = 5, .high = 40},
         "マスの１辺 4 mm は 5〜40 mm の外で、マスを引けません。",
         "the cell side 4 mm is outside 5..40 mm: the sheet has no grid"},
        {{.code = outputfault::format, .given = 300},
         "文字数 300 の決まった用紙はありません。",
         "there is no fixed sheet of 300 characters"},
        {{.code = outputfault::nosheet},
         "書き出す用紙がありません。",
         "there is no sheet to write"},
        {{.code = outputfault::pdfstart},
         "PDF を書き始められませんでした。",
         "the PDF writer did not start"},
        {{.code = outputfault::pdfpage, .page = 3},
         "PDF の 3 枚目の用紙を始められませんでした。",
         "the PDF writer did not start page 3"},
        {{.code = outputfault::pdffinish},
         "PDF を書き終えられませんでした。",
         "the PDF writer did not finish the page"},
        {{.code = outputfault::memory, .page = 2},
         "2 枚目の絵を作るメモリが足りません。",
         "there is not enough memory for the picture of page 2"},
        {{.code = outputfault::pngwriter, .page = 12},
         "12 枚目の PNG を作れませんでした。",
         "the PNG writer failed on page 12"},
        {{.code = outputfault::thrown, .page = 1, .detail = "std::bad_alloc"},
         "1 枚目を描く途中で止まりました（std::bad_alloc）。",
         "drawing page 1 stopped: std::bad_alloc"},
    };
    for (const wordcase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.problem.code));
        EXPECT_EQ(japanesecause(c.problem), c.japanese);
        EXPECT_EQ(japanesenotdrawn(c.problem),
                  std::string("用紙の絵を作れませんでした。") + c.japanese);
        EXPECT_EQ(englishcause(c.problem), c.english);
    }
}

// A class set's count as the windows and the page say it.
TEST(outputwords, classsetcount) {
    EXPECT_EQ(classsetwords(30, 150, 5), "30人\u3000150枚（1人 5枚）");
    EXPECT_EQ(classsetwords(1, 3, 3), "1人\u30003枚");
    EXPECT_EQ(classsetwords(4, 9, 0), "4人\u30009枚");
}

// The SVG writer places texts by the same line box as the painter's real fonts.
TEST(paintersurface, ascentmatchesthesvgwriter) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(600 / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(600 / 0.0254));
    for (std::string_view face : {fontmincho, fontgothic}) {
        const QFont font = sheetfont(face, 18, true);
        const QFontInfo info(font);
        EXPECT_TRUE(info.family().startsWith(QStringLiteral("IPA"))) << info.family().toStdString();
        const double ascentmm = QFontMetricsF(font, &image).ascent() / (600 / 25.4);
        EXPECT_NEAR(ascentmm, fontascent(face) * 18 * 25.4 / 72, 0.02) << face;
    }
}

// Dotted rules are a visible pattern of dots on paper; solid rules are unbroken.
TEST(paintersurface, dotpattern) {
    for (double dpi : {96.0, 600.0}) {
        QImage image(static_cast<int>(std::lround(30 * dpi / 25.4)),
                     static_cast<int>(std::lround(2 * dpi / 25.4)), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintersurface surface(painter, dpi);
            surface.setpen(1, penstyle::dotted);
            surface.drawline(1, 1, 29, 1, 0);
        }
        int dark = 0, runs = 0;
        bool last = false;
        for (int x = 0; x < image.width(); ++x) {
            bool on = false;
            for (int y = 0; y < image.height(); ++y) {
                on = on || image.pixelColor(x, y).lightness() < 128;
            }
            dark += on;
            runs += on && !last;
            last = on;
        }
        // Roughly a third of the length is ink, in one run per 0.9 mm.
        const double inkmm = dark * 25.4 / dpi;
        EXPECT_GT(inkmm, 5) << dpi;
        EXPECT_LT(inkmm, 16) << dpi;
        EXPECT_GT(runs, 20) << dpi;
    }
}

namespace {

// The face each character of text is drawn from, case-folded: substitutes come lower-case.
std::string facesused(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (int at = 0; at < text.size(); at += text.at(at).isHighSurrogate() ? 2 : 1) {
        const QList<QGlyphRun> runs = layout.glyphRuns(at, text.at(at).isHighSurrogate() ? 2 : 1);
        faces << (runs.size() == 1 ? runs.front().rawFont().familyName() : QStringLiteral("?"));
    }
    return faces.join(QStringLiteral(", ")).toCaseFolded().toStdString();
}

QImage drawn(std::string_view face, const char* text) {
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintersurface surface(painter, 96);
    surface.setfontname(face);
    surface.setfontsize(120);
    surface.moveto(5, 5);
    surface.drawtext(text);
    return image;
}

} // namespace

// A name's rare kanji (𠮷) that the IPAex and IPA faces lack comes from IPAmj Mincho, in the
// sheets' faces and in the boxes' "ＭＳ Ｐゴシック"; every other character keeps its own face.
TEST(fonts, rarekanjicomefromipamj) {
    const QString text = QStringLiteral("原あ𠮷");
    const std::pair<QFont, const char*> cases[] = {
        {sheetfont(fontmincho, 40, true), "ipaexmincho, ipaexmincho, ipamjmincho"},
        {sheetfont(fontgothic, 40, false), "ipaexgothic, ipaexgothic, ipamjmincho"},
        {QFont(QStringLiteral("ＭＳ Ｐゴシック"), 40), "ipaexgothic, ipaexgothic, ipamjmincho"},
    };
    for (const auto& [font, faces] : cases) {
        EXPECT_EQ(facesused(font, text), faces);
    }
}

// On the painter surface (preview, printer, PDF, PNG), 𠮷 is a glyph, not the mark of a
// character that no face has.
TEST(paintersurface, rarekanjiisdrawn) {
    for (std::string_view face : {fontmincho, fontgothic}) {
        const QImage yoshi = drawn(face, "𠮷");
        EXPECT_TRUE(yoshi != drawn(face, "\U0010FFFD")) << face << ": the missing-character mark";
        EXPECT_TRUE(yoshi != drawn(face, "")) << face << ": nothing drawn";
    }
}
