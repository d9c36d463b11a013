// A composition on paper: the SVG's groups read back against the layout, the ink of a PNG in
// the cells the text fills and nowhere else, a PDF of several sheets, and the files a set of
// sheets is written to.

#include "document/sheetset.h"
#include "output/fonts.h"
#include "output/sheetexport.h"
#include "sheets/sheetgeometry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

std::string repeat(const char* character, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += character;
    }
    return out;
}

// A body that meets every rule on a line of the given cells: dialogue from the top of a line,
// 。」 that would open a line and hangs instead, an opening bracket that would stand at the
// foot, two digits in a cell, small kana, ー and ……, and a paragraph long enough to run over
// the sheet. Some characters XML must escape, too.
std::string everyrule(int cells) {
    std::string body = "「" + repeat("あ", cells - 1) + "。」と、ぼくは言った。\n";
    body += repeat("い", cells - 2) + "「はい」と12回、ちょっとだけスーパーで……。\n";
    body += "A<B&C>の記号。\n\n";
    body += repeat("春がきた。", cells * 8) + "\n";
    return body;
}

const document essay{"春の公園", "三年二組 山田 花子", ""};

sheetsettings withside(layoutkind layout, std::int16_t side) {
    sheetsettings s = layoutsettings(layout);
    s.cellside = side;
    return s;
}

sheetsettings format240() {
    sheetsettings s;
    s.fixedformat = 240;
    s.linecolor = 12;
    s.shift = 6;
    return s;
}

sheetsettings portraitbound() {
    sheetsettings s = withside(layoutkind::a4portrait, 12);
    s.bindshift = 8;
    return s;
}

sheetset setfor(const sheetsettings& s) {
    document doc = essay;
    doc.body = everyrule(makesheetgeometry(s).shape().cells);
    setresult made = makesheetset(s, {doc, {}, 0, true, 1});
    EXPECT_EQ(made.error, seterror::none);
    return std::move(made.pages);
}

struct svggroup {
    int line = 0;
    int cell = 0;
    std::string text;
    double x = 0;
    double y = 0;
    QString transform;
    QString secondtransform; // the turn of a second run (the bracket of 。」)
    int runs = 1;
};

std::vector<svggroup> svggroups(const std::string& svg, QString* error) {
    std::vector<svggroup> out;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"text") {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (!a.hasAttribute(QStringLiteral("data-line"))) {
            continue;
        }
        // A group's later runs carry its line and cell too, and go on from the text before.
        if (a.hasAttribute(QStringLiteral("data-glyph"))) {
            if (out.empty() || out.back().line != a.value(QStringLiteral("data-line")).toInt() ||
                out.back().cell != a.value(QStringLiteral("data-cell")).toInt()) {
                *error = QStringLiteral("a run apart from its group");
                return out;
            }
            ++out.back().runs;
            out.back().secondtransform = a.value(QStringLiteral("transform")).toString();
            out.back().text += xml.readElementText().toStdString();
            continue;
        }
        svggroup g;
        g.line = a.value(QStringLiteral("data-line")).toInt();
        g.cell = a.value(QStringLiteral("data-cell")).toInt();
        g.x = a.value(QStringLiteral("x")).toDouble();
        g.y = a.value(QStringLiteral("y")).toDouble();
        g.transform = a.value(QStringLiteral("transform")).toString();
        g.text = xml.readElementText().toStdString();
        out.push_back(g);
    }
    if (xml.hasError()) {
        *error = xml.errorString();
    }
    return out;
}

bool inside(double x, double y, const cellsquare& c) {
    return x > c.x && x < c.x + c.side && y > c.y && y < c.y + c.side;
}

QString runtool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF in the order it was drawn, white space left out: a column of cells reads
// as the characters written into it.
QString drawntext(const QString& pdf, int page = 0) {
    QStringList args{QStringLiteral("-raw")};
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    }
    args << pdf << QStringLiteral("-");
    return runtool(QStringLiteral("pdftotext"), args)
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

// Every group placed in a cell is one <text> naming its line and cell, holding exactly its
// characters, in layout order (。」 as two texts, the second marked as going on); a cell with a
// hanging mark has two groups. An upright group's x and y
// stand in its cell; a turned one turns about a point of its cell.
TEST(composition, svgmatchesthelayout) {
    for (const sheetsettings& s : {sheetsettings{}, format240(), withside(layoutkind::landscape, 8),
                                   portraitbound(), withside(layoutkind::b5portrait, 7)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.layout)) + " " +
                     std::to_string(s.fixedformat));
        const sheetset set = setfor(s);
        ASSERT_GE(set.size(), 2u);
        int hung = 0;
        int pairs = 0;
        for (const sheetpage& page : set) {
            QString error;
            const outcome<std::string> svg = svgpage(page, 600);
            ASSERT_TRUE(svg) << svg.message();
            const std::vector<svggroup> found = svggroups(*svg, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(found.size(), page.groups.size());
            std::map<std::pair<int, int>, int> percell;
            for (std::size_t i = 0; i < found.size(); ++i) {
                const placedgroup& g = page.groups[i];
                const svggroup& e = found[i];
                EXPECT_EQ(e.line, g.line);
                EXPECT_EQ(e.cell, g.cell);
                EXPECT_EQ(e.text, g.text);
                const cellsquare square = *makesheetgeometry(s).cell(g.line, g.cell);
                EXPECT_TRUE(inside(e.x, e.y, square)) << g.text << " at " << e.x << ", " << e.y;
                const auto turnsinside = [&](const QString& transform) {
                    const QRegularExpressionMatch turn =
                        QRegularExpression(QStringLiteral("^rotate\\(90 ([\\d.]+) ([\\d.]+)\\)$"))
                            .match(transform);
                    ASSERT_TRUE(turn.hasMatch()) << g.text << ": " << transform.toStdString();
                    EXPECT_TRUE(
                        inside(turn.captured(1).toDouble(), turn.captured(2).toDouble(), square));
                };
                if (g.form == groupform::rotated) {
                    turnsinside(e.transform);
                } else {
                    EXPECT_TRUE(e.transform.isEmpty()) << g.text;
                }
                // A full stop and its bracket are two texts, the bracket turned in the cell.
                EXPECT_EQ(e.runs, g.form == groupform::closingpair ? 2 : 1) << g.text;
                if (g.form == groupform::closingpair) {
                    turnsinside(e.secondtransform);
                    ++pairs;
                }
                ++percell[std::pair(g.line, g.cell)];
                hung += g.hanging;
            }
            std::set<int> hunglines;
            for (const placedgroup& g : page.groups) {
                if (g.hanging) {
                    hunglines.insert(g.line);
                }
            }
            const int last = makesheetgeometry(s).shape().cells;
            for (const placedgroup& g : page.groups) {
                const bool shared = g.cell == last && hunglines.contains(g.line);
                EXPECT_EQ(percell[std::pair(g.line, g.cell)], shared ? 2 : 1) << g.text;
            }
        }
        EXPECT_GE(hung, 1);
        EXPECT_GE(pairs, 1);
    }
}

// The characters are black on paper whatever the rules' colour, inside the cells they fill;
// a cell the text leaves empty stays white inside its rules.
TEST(composition, pnginkinthecells) {
    sheetsettings s;
    s.linecolor = 12;
    s.linestyle = penstyle::solid;
    const setresult made =
        makesheetset(s, {{"春", "", "花がさいた。「12本」ゃー。"}, {}, 0, false, 1});
    ASSERT_EQ(made.pages.size(), 1u);
    const double dpi = 100;
    const outcome<std::vector<std::string>> files = setfiles(made.pages, exportformat::png, dpi);
    ASSERT_TRUE(files) << files.message();
    ASSERT_EQ(files->size(), 1u);
    const QImage image = QImage::fromData(QByteArray::fromStdString(files->front()));
    ASSERT_FALSE(image.isNull());
    const double px = dpi / 25.4;
    // Dark and coloured pixels well inside a cell, away from its rules.
    const auto ink = [&](int line, int cell) {
        const cellsquare c = *makesheetgeometry(s).cell(line, cell);
        const double inset = 0.12 * c.side;
        std::pair<int, int> counts{0, 0}; // black, coloured
        for (int y = static_cast<int>((c.y + inset) * px); y < (c.y + c.side - inset) * px; ++y) {
            for (int x = static_cast<int>((c.x + inset) * px); x < (c.x + c.side - inset) * px;
                 ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.lightness() < 160) {
                    ++(pixel.saturation() < 40 ? counts.first : counts.second);
                }
            }
        }
        return counts;
    };
    std::set<std::pair<int, int>> filled;
    for (const placedgroup& g : made.pages[0].groups) {
        filled.insert({g.line, g.cell});
        const auto [black, coloured] = ink(g.line, g.cell);
        EXPECT_GT(black, 10) << g.text;
        EXPECT_EQ(coloured, 0) << g.text;
    }
    for (int line = 1; line <= 4; ++line) {
        for (int cell = 1; cell <= 20; ++cell) {
            if (!filled.contains({line, cell})) {
                EXPECT_EQ(ink(line, cell), (std::pair<int, int>{0, 0}))
                    << "line " << line << " cell " << cell;
            }
        }
    }
}

// One PDF holds every sheet as a page, in order, the text legible to a reader of the file, the
// page numbers running on, each face embedded once.
TEST(composition, pdfofseveralsheets) {
    QTemporaryDir dir;
    const sheetset set = setfor(sheetsettings{});
    ASSERT_EQ(set.size(), 3u);
    const QString path = dir.filePath(QStringLiteral("essay.pdf"));
    ASSERT_TRUE(exportset(set, filesystempath(path), exportformat::pdf, 600));
    const QString info = runtool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    const QString text = drawntext(path);
    EXPECT_TRUE(text.contains(QStringLiteral("春の公園"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("三年二組山田花子"))) << text.left(200).toStdString();
    // Sheet 2 carries pages 3 and 4 after its caption, the right half's first.
    EXPECT_TRUE(drawntext(path, 2).contains(QStringLiteral("20×20№34")))
        << drawntext(path, 2).left(80).toStdString();
    const QStringList fonts =
        runtool(QStringLiteral("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    QStringList names;
    for (const QString& line : fonts) {
        names << line.section(' ', 0, 0);
    }
    EXPECT_EQ(names.size(),
              static_cast<qsizetype>(QSet<QString>(names.begin(), names.end()).size()))
        << names.join(' ').toStdString();
}

// A set of PNG sheets, drawn side by side, is every sheet in order under its number, each the
// same file as that sheet written alone.
TEST(composition, pngsetmatchessheetsalone) {
    struct setcase {
        const char* name;
        sheetsettings settings;
    };
    const setcase cases[] = {
        {"A4 portrait, 20 mm cells", withside(layoutkind::a4portrait, 20)},
        {"240 format in red, shifted", format240()},
        {"portrait, bound on the left", portraitbound()},
    };
    for (const setcase& c : cases) {
        const sheetset set = setfor(c.settings);
        ASSERT_GE(set.size(), 2u) << c.name;
        QTemporaryDir dir;
        ASSERT_TRUE(exportset(set, filesystempath(dir.filePath(QStringLiteral("out.png"))),
                              exportformat::png, 72))
            << c.name;
        QStringList names;
        for (std::size_t i = 1; i <= set.size(); ++i) {
            names << QStringLiteral("out-%1.png").arg(i);
        }
        QStringList written = QDir(dir.path()).entryList(QDir::Files);
        std::sort(written.begin(), written.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(written, names) << c.name;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const outcome<std::vector<std::string>> alone =
                setfiles(sheetset{set[i]}, exportformat::png, 72);
            ASSERT_TRUE(alone) << c.name;
            ASSERT_EQ(alone->size(), 1u) << c.name;
            QFile file(dir.filePath(QStringLiteral("out-%1.png").arg(i + 1)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name << " sheet " << i + 1;
            EXPECT_TRUE(file.readAll().toStdString() == alone->front())
                << c.name << " sheet " << i + 1;
        }
    }
}

// One PDF for a set; one SVG or PNG a sheet, numbered when there are several. A path that will
// not take its file stops the export before any file is written.
TEST(composition, filesofaset) {
    struct filecase {
        exportformat format;
        int sheets;
        QStringList files;
    };
    const filecase cases[] = {
        {exportformat::svg, 1, {QStringLiteral("out.svg")}},
        {exportformat::svg,
         3,
         {QStringLiteral("out-1.svg"), QStringLiteral("out-2.svg"), QStringLiteral("out-3.svg")}},
        {exportformat::png, 2, {QStringLiteral("out-1.png"), QStringLiteral("out-2.png")}},
        {exportformat::pdf, 3, {QStringLiteral("out.pdf")}},
    };
    for (const filecase& c : cases) {
        QTemporaryDir dir;
        const sheetset set =
            makesheetset(withside(layoutkind::a4portrait, 20), {{}, {}, c.sheets, true, 1}).pages;
        const QString path = dir.filePath(c.files.front().section('-', 0, 0).section('.', 0, 0) +
                                          c.files.front().mid(c.files.front().lastIndexOf('.')));
        ASSERT_TRUE(exportset(set, filesystempath(path), c.format, 100));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.files);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out-2.svg")));
    const sheetset three =
        makesheetset(withside(layoutkind::b5portrait, 20), {{}, {}, 3, true, 1}).pages;
    const outcome<void> refused = exportset(
        three, filesystempath(dir.filePath(QStringLiteral("out.svg"))), exportformat::svg, 600);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.message().find("out-2.svg: not a regular file"), std::string::npos)
        << refused.message();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
