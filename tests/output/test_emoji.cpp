// Emoji on paper: each drawn whole inside its own cell, in colour, by the PDF and the PNG alike; a
// character no installed face has drawn as 〓 and named; the cells' pair widths those of the face.

#include "document/sheetset.h"
#include "output/emojiface.h"
#include "output/fonts.h"
#include "output/sheetexport.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// U+1FAFF, in the emoji block but given to no character, stands for an emoji newer than the
// installed face; U+F0000 is a private character no face has.
const std::string newemoji = "\U0001FAFF";
const std::string privatecharacter = "\U000F0000";

// An A4 sheet of 15 mm cells, written in rows or in columns.
sheetsettings sheetfor(bool horizontal) {
    sheetsettings s = layoutsettings(layoutkind::a4portrait);
    s.cellside = 15;
    s.direction = horizontal ? writingdirection::horizontal : writingdirection::vertical;
    return s;
}

struct ink {
    int black = 0;
    int coloured = 0;
};

// The dark and the coloured pixels of a square of the sheet, in mm, in a picture of it.
ink inkin(const QImage& image, double px, double x, double y, double side) {
    ink found;
    for (int row = static_cast<int>(y * px); row < (y + side) * px; ++row) {
        for (int col = static_cast<int>(x * px); col < (x + side) * px; ++col) {
            const QColor pixel = image.pixelColor(col, row);
            if (pixel.saturation() > 80 && pixel.value() > 60) {
                ++found.coloured;
            } else if (pixel.lightness() < 160) {
                ++found.black;
            }
        }
    }
    return found;
}

QImage pdfpicture(const sheetset& set, const QTemporaryDir& dir, int dpi) {
    const QString pdf = dir.filePath(QStringLiteral("emoji.pdf"));
    EXPECT_TRUE(exportset(set, filesystempath(pdf), exportformat::pdf, 600));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("sheet"))});
    tool.waitForFinished(60000);
    return QImage(dir.filePath(QStringLiteral("sheet.png")));
}

} // namespace

// Every emoji in its cell and nowhere else, named in the PDF's text: the colour well inside the
// cell's em box, the cells after it and the margins of its own cell clean, in a column and in a
// row, in the PDF and the PNG. The missing ones are one black 〓 each.
TEST(emoji, drawninsidetheircells) {
    const std::string body = "😀❤️👍🏽🇯🇵👨\u200D👩\u200D👧" + newemoji + "あ";
    // Colour pictures, the grey tile of the family (more ink than a box of nothing has), and
    // the black of 〓 and あ.
    enum class drawn { colour, grey, black };
    const std::vector<drawn> cells = {drawn::colour, drawn::colour, drawn::colour, drawn::colour,
                                      drawn::grey,   drawn::black,  drawn::black};
    QTemporaryDir dir;
    const double dpi = 100;
    const double px = dpi / 25.4;
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "a row" : "a column");
        const sheetsettings s = sheetfor(horizontal);
        setresult made = makesheetset(s, {{"", "", body}, {}, 0, false, 1});
        ASSERT_EQ(made.error, seterror::none);
        ASSERT_EQ(made.pages.size(), 1u);
        const std::vector<placedgroup>& groups = made.pages[0].groups;
        ASSERT_EQ(groups.size(), cells.size());
        const outcome<std::vector<std::string>> png = setfiles(made.pages, exportformat::png, dpi);
        ASSERT_TRUE(png) << png.message();
        const QImage pictures[] = {pdfpicture(made.pages, dir, static_cast<int>(dpi)),
                                   QImage::fromData(QByteArray::fromStdString(png->front()))};
        // The PDF's text names every emoji drawn, as written, for search and copy.
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"),
                     {QStringLiteral("-raw"), dir.filePath(QStringLiteral("emoji.pdf")), "-"});
        reader.waitForFinished(60000);
        const QString text =
            QString::fromUtf8(reader.readAllStandardOutput()).remove(u'\n').remove(u' ');
        EXPECT_TRUE(text.contains(
            QString::fromStdString("😀❤️👍🏽🇯🇵👨\u200D👩\u200D👧\u3013あ")))
            << text.toStdString();
        for (const QImage& image : pictures) {
            ASSERT_FALSE(image.isNull());
            for (std::size_t i = 0; i < groups.size(); ++i) {
                SCOPED_TRACE(groups[i].text);
                const cellsquare c = *makesheetgeometry(s).cell(groups[i].line, groups[i].cell);
                EXPECT_EQ(groups[i].cell, static_cast<int>(i) + 2);
                // The em box is three quarters of the cell about its centre.
                const ink inside =
                    inkin(image, px, c.x + 0.2 * c.side, c.y + 0.2 * c.side, 0.6 * c.side);
                if (cells[i] == drawn::colour) {
                    EXPECT_GT(inside.coloured, 150);
                } else if (cells[i] == drawn::grey) {
                    EXPECT_GT(inside.black, 300);
                } else {
                    EXPECT_GT(inside.black, 15);
                    EXPECT_EQ(inside.coloured, 0);
                }
                // Nothing in the corners of the cell, outside its em box, which a picture too
                // large or off its place would reach.
                const double m = 0.08 * c.side;
                const std::array<std::array<double, 2>, 4> corners = {{
                    {c.x + 0.6, c.y + 0.6},
                    {c.x + c.side - m - 0.6, c.y + 0.6},
                    {c.x + 0.6, c.y + c.side - m - 0.6},
                    {c.x + c.side - m - 0.6, c.y + c.side - m - 0.6},
                }};
                for (const auto& [x, y] : corners) {
                    const ink corner = inkin(image, px, x, y, m);
                    EXPECT_EQ(corner.black + corner.coloured, 0) << x << "," << y;
                }
            }
            // The cells after the text stay empty.
            for (int cell = static_cast<int>(groups.size()) + 2;
                 cell <= static_cast<int>(groups.size()) + 4; ++cell) {
                const cellsquare c = *makesheetgeometry(s).cell(groups[0].line, cell);
                const ink after = inkin(image, px, c.x + 0.6, c.y + 0.6, c.side - 1.2);
                EXPECT_EQ(after.black + after.coloured, 0) << "cell " << cell;
            }
        }
    }
}

// What no installed face has is named once, in the order written; what the faces have is not.
TEST(emoji, missingcharactersarenamed) {
    const sheetsettings s = sheetfor(false);
    setresult made = makesheetset(
        s, {{"", "", "😀" + newemoji + "あ" + privatecharacter + "🇯🇵" + newemoji + "☆𠮷"},
            {},
            0,
            false,
            1});
    ASSERT_EQ(made.error, seterror::none);
    EXPECT_EQ(missingcharacters(made.pages),
              (std::vector<std::string>{newemoji, privatecharacter}));
    EXPECT_EQ(missingwarning(missingcharacters(made.pages)),
              QStringLiteral("「%1」「%2」を表せる書体がないため〓で印刷します")
                  .arg(QString::fromStdString(newemoji), QString::fromStdString(privatecharacter)));
    EXPECT_TRUE(missingwarning({}).isEmpty());
    EXPECT_TRUE(emojipicture(QStringLiteral("👨\u200D👩\u200D👧")).width() > 0);
    EXPECT_TRUE(emojipicture(QString::fromStdString(newemoji)).isNull());
}

// The pair widths the core sets are the cells' face's own advances.
TEST(emoji, pairwidthsarethefaces) {
    QFont font(QStringLiteral("IPAexMincho"));
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont face = QRawFont::fromFont(font);
    ASSERT_EQ(face.familyName(), QStringLiteral("IPAexMincho"));
    face.setPixelSize(2048);
    for (const char32_t c : std::u32string(U"abcdefghijklmnopqrstuvwxyz0123456789.,")) {
        const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_NEAR(face.advancesForGlyphIndexes(glyphs).front().x() / 2048, latinadvance(c), 1e-3)
            << static_cast<char>(c);
    }
}
