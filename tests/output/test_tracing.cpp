// A tracing sheet on paper: the characters light grey in the PNG and in the PDF as a viewer
// draws it, the rules in their own colour.

#include "document/sheetset.h"
#include "output/sheetexport.h"
#include "sheets/sheetgeometry.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace masuwaku;

namespace {

QImage pdfimage(const sheetset& set, int dpi) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("trace.pdf"));
    EXPECT_TRUE(exportset(set, filesystempath(pdf), exportformat::pdf, dpi));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(120000);
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

QImage pngimage(const sheetset& set, int dpi) {
    const outcome<std::vector<std::string>> files = setfiles(set, exportformat::png, dpi);
    EXPECT_TRUE(files) << files.message();
    return files && !files->empty() ? QImage::fromData(QByteArray::fromStdString(files->front()))
                                    : QImage();
}

struct ink {
    int darkest = 255; // the lowest channel of any pixel
    int marked = 0;    // pixels not white
    int coloured = 0;  // pixels whose channels differ: no grey
};

// The pixels well inside a cell, away from its rules.
ink incell(const QImage& image, const cellsquare& c, double dpi) {
    const double px = dpi / 25.4;
    const double inset = 0.12 * c.side;
    ink out;
    for (int y = static_cast<int>((c.y + inset) * px); y < (c.y + c.side - inset) * px; ++y) {
        for (int x = static_cast<int>((c.x + inset) * px); x < (c.x + c.side - inset) * px; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int low = std::min({pixel.red(), pixel.green(), pixel.blue()});
            const int high = std::max({pixel.red(), pixel.green(), pixel.blue()});
            out.darkest = std::min(out.darkest, low);
            out.marked += low < 250;
            out.coloured += high - low > 8;
        }
    }
    return out;
}

} // namespace

// Each written cell holds grey ink no darker than 0x99 whose fullest pixels reach 0xE0 or
// darker; the red rules are still red.
TEST(tracing, greyinkonpngandpdf) {
    sheetsettings s;
    s.linecolor = 12;
    s.linestyle = penstyle::solid;
    s.linewidth = 2;
    document doc{"春", "田中 一", "花がさいた。「はい」と言った。"};
    doc.practice.trace = true;
    const setresult made = makesheetset(s, {doc, {}, 0, false, 1});
    ASSERT_EQ(made.error, seterror::none);
    ASSERT_EQ(made.pages.size(), 1u);
    const int dpi = 200;
    const sheetgeometry geometry = makesheetgeometry(s);
    struct surface {
        const char* name;
        QImage image;
    };
    const surface surfaces[] = {{"png", pngimage(made.pages, dpi)},
                                {"pdf", pdfimage(made.pages, dpi)}};
    for (const surface& on : surfaces) {
        SCOPED_TRACE(on.name);
        ASSERT_FALSE(on.image.isNull());
        for (const placedgroup& g : made.pages[0].groups) {
            const ink found = incell(on.image, *geometry.cell(g.line, g.cell), dpi);
            EXPECT_GT(found.marked, 10) << g.text;
            EXPECT_GE(found.darkest, 0x99) << g.text;
            EXPECT_LE(found.darkest, 0xE0) << g.text;
            EXPECT_EQ(found.coloured, 0) << g.text;
        }
        // The first line's right rule (x of cell 1 plus its side) in red.
        const cellsquare first = *geometry.cell(1, 1);
        const double px = dpi / 25.4;
        const QColor rule = on.image.pixelColor(static_cast<int>((first.x + first.side) * px),
                                                static_cast<int>((first.y + first.side / 2) * px));
        int reds = 0;
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor p = on.image.pixelColor(static_cast<int>((first.x + first.side) * px) + dx,
                                                 static_cast<int>((first.y + first.side / 2) * px));
            reds += p.red() > 200 && p.green() < 80 && p.blue() < 80;
        }
        EXPECT_GT(reds, 0) << rule.name().toStdString();
    }
}
