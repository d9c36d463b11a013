// The calibration sheet and a printer's correction on every surface an export draws: pictures of
// the PDF (as poppler draws it), the PNG and the SVG (as librsvg draws it) at 300 dpi, the rules
// found in them where the sheet and the correction put them.

#include "output/sheetexport.h"
#include "sheets/calibration.h"
#include "sheets/sheetgeometry.h"

#include "layoutsettings.h"
#include "rulecheck.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

constexpr double dpi = 300;
constexpr double pixel = 25.4 / dpi;

enum class surfacekind { pdf, png, svg };

const char* nameof(surfacekind kind) {
    switch (kind) {
    case surfacekind::pdf:
        return "PDF";
    case surfacekind::png:
        return "PNG";
    case surfacekind::svg:
        break;
    }
    return "SVG";
}

// A file's picture as a drawing tool makes it: the tool's arguments around the input's path and
// the output's (page.png, or the prefix page for pdftoppm).
QImage drawn(const std::string& bytes, const QString& program,
             const std::function<QStringList(const QString& in, const QString& out)>& arguments) {
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("page.in"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        ADD_FAILURE() << "cannot write " << in.toStdString();
        return {};
    }
    file.close();
    QProcess tool;
    tool.start(program, arguments(in, folder.filePath(QStringLiteral("page"))));
    EXPECT_TRUE(tool.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QImage(folder.filePath(QStringLiteral("page.png")));
}

// The first page of a set on a surface, corrected, as a picture at 300 dpi.
QImage picture(const sheetset& set, surfacekind kind, const printcorrection& c) {
    if (kind == surfacekind::png) {
        const auto files = setfiles(set, exportformat::png, dpi, c);
        EXPECT_TRUE(files) << files.message();
        return files ? QImage::fromData(QByteArray::fromStdString(files->front()), "PNG")
                     : QImage();
    }
    const auto files = setfiles(set, exportformat::pdf, 600, c);
    EXPECT_TRUE(files) << files.message();
    if (!files) {
        return {};
    }
    return drawn(files->front(), QStringLiteral("pdftoppm"),
                 [](const QString& in, const QString& out) {
                     return QStringList{QStringLiteral("-r"),
                                        QStringLiteral("300"),
                                        QStringLiteral("-png"),
                                        QStringLiteral("-singlefile"),
                                        in,
                                        out};
                 });
}

// The SVG as librsvg draws it.
QImage svgpicture(const sheetset& set, const printcorrection& c) {
    const auto files = setfiles(set, exportformat::svg, dpi, c);
    EXPECT_TRUE(files) << files.message();
    if (!files) {
        return {};
    }
    return drawn(
        files->front(), QStringLiteral("rsvg-convert"), [](const QString& in, const QString& out) {
            return QStringList{
                QStringLiteral("--dpi-x"),  QStringLiteral("300"),        QStringLiteral("--dpi-y"),
                QStringLiteral("300"),      QStringLiteral("--format"),   QStringLiteral("png"),
                QStringLiteral("--output"), out + QStringLiteral(".png"), in};
        });
}

QImage pictureof(const sheetset& set, surfacekind kind, const printcorrection& c) {
    return kind == surfacekind::svg ? svgpicture(set, c) : picture(set, kind, c);
}

// The rule drawn at across (a vertical one) or down, spanning length mm.
std::optional<rulefound> ruleat(const std::vector<rulefound>& rules, bool vertical, double at,
                                double length) {
    for (const rulefound& r : rules) {
        const double rat = vertical ? r.line.x1 : r.line.y1;
        const double span =
            vertical ? std::abs(r.line.y2 - r.line.y1) : std::abs(r.line.x2 - r.line.x1);
        if (r.vertical == vertical && std::abs(rat - at) < 1e-3 && std::abs(span - length) < 1e-3) {
            return r;
        }
    }
    return std::nullopt;
}

} // namespace

// How near a rule is found to its place: librsvg draws a thin rule by its coverage, poppler (and
// Qt's painter on a picture) puts it on whole pixels.
double tolerance(surfacekind kind) {
    return kind == surfacekind::svg ? 0.02 : pixel;
}

// The calibration sheet printed true: its square is 100.00 mm across and down, its corner marks
// 10 mm from the edges and every rule of its scales where it is drawn, in the PDF and the SVG
// measured at 300 dpi to the centre of their ink.
TEST(calibrationsheet, truesize) {
    for (const layoutkind layout :
         {layoutkind::fixed, layoutkind::a4portrait, layoutkind::b5portrait}) {
        const sheetpage page = calibrationpage(layoutsettings(layout));
        const paperinfo paper = makesheetgeometry(page.settings).paper();
        const calibrationplan plan = makecalibrationplan(paper);
        for (const surfacekind kind : {surfacekind::pdf, surfacekind::svg}) {
            SCOPED_TRACE(std::string(paper.name) + " " + nameof(kind));
            const QImage shot = pictureof({page}, kind, {});
            ASSERT_FALSE(shot.isNull());
            EXPECT_NEAR(shot.width() * pixel, paper.widthmm, pixel);
            const std::vector<rulefound> rules = findrules(shot, dpi, pagelines(page), {});
            EXPECT_EQ(misplaced(rules, tolerance(kind)), "");
            const auto left = ruleat(rules, true, plan.squarex, squareside);
            const auto right = ruleat(rules, true, plan.squarex + squareside, squareside);
            const auto top = ruleat(rules, false, plan.squarey, squareside);
            const auto bottom = ruleat(rules, false, plan.squarey + squareside, squareside);
            ASSERT_TRUE(left && right && top && bottom);
            EXPECT_NEAR(right->found - left->found, 100.0, tolerance(kind));
            EXPECT_NEAR(bottom->found - top->found, 100.0, tolerance(kind));
            std::printf("%s %s: the square %.3f x %.3f mm\n", paper.name, nameof(kind),
                        right->found - left->found, bottom->found - top->found);
            for (const double inset : {cornerinset, paper.widthmm - cornerinset}) {
                const auto mark = ruleat(rules, true, inset, 10);
                ASSERT_TRUE(mark) << inset;
                EXPECT_NEAR(mark->found, inset, tolerance(kind));
            }
        }
    }
}

// A correction moves every rule of a sheet, the calibration sheet and a manuscript sheet alike,
// from where it stands without the correction to x * X / 100 + DX across and y * Y / 100 + DY
// down, on every surface an export draws; without it the rules are elsewhere. (Measured from the
// uncorrected picture, so that a character beside a rule pulls both pictures alike.)
TEST(correction, movesrules) {
    sheetsettings a4 = layoutsettings(layoutkind::a4portrait);
    a4.linestyle = penstyle::solid;
    sheetsettings b4 = layoutsettings(layoutkind::fixed);
    b4.linestyle = penstyle::solid;
    const sheetpage pages[] = {calibrationpage(layoutsettings(layoutkind::fixed)),
                               calibrationpage(layoutsettings(layoutkind::b5portrait)),
                               sheetpage{a4, {}, 0}, sheetpage{b4, {}, 0}};
    const printcorrection corrections[] = {{98.5, 101, 1.5, -0.5}, {101.2, 99.3, -2, 1.5}};
    for (const sheetpage& page : pages) {
        const std::vector<recordedline> lines = pagelines(page);
        ASSERT_FALSE(lines.empty());
        for (const surfacekind kind : {surfacekind::pdf, surfacekind::png, surfacekind::svg}) {
            const std::string name = std::string(makesheetgeometry(page.settings).paper().name) +
                                     (page.calibration ? " calibration " : " sheet ") +
                                     nameof(kind);
            const QImage plain = pictureof({page}, kind, {});
            const std::vector<rulefound> before = findrules(plain, dpi, lines, {});
            for (const printcorrection& c : corrections) {
                SCOPED_TRACE(name + " " + correctiontext(c));
                const QImage shot = pictureof({page}, kind, c);
                ASSERT_FALSE(shot.isNull());
                const std::vector<rulefound> found = findrules(shot, dpi, lines, c);
                ASSERT_EQ(found.size(), before.size());
                // Every rule that can be measured at all: the short rules of a fishtail lie
                // under its slanting strokes.
                std::vector<rulefound> after;
                for (std::size_t i = 0; i < found.size(); ++i) {
                    const double was = before[i].found;
                    if (std::isnan(was) && before[i].line.y1 == before[i].line.y2 &&
                        std::abs(before[i].line.x1 - before[i].line.x2) < 12) {
                        continue;
                    }
                    after.push_back(found[i]);
                    after.back().expected =
                        found[i].vertical ? correctedx(c, was) : correctedy(c, was);
                }
                EXPECT_GT(after.size(), found.size() * 9 / 10);
                EXPECT_EQ(misplaced(after, tolerance(kind)), "");
                EXPECT_NE(misplaced(findrules(shot, dpi, lines, {}), tolerance(kind)), "");
            }
        }
    }
}
