/*
 * Turns a sheet set into the bytes of its export files and writes them. A PDF is one document
 * holding every page, its text corrected by a textlayer after painting. A PNG is one file per
 * page, the pages drawn on threads that share the work. An SVG goes through setfiles with the
 * installed faces, after cells no face can draw are marked. exportset writes the result with
 * writesetfiles, and every failure carries an outputproblem whose page is counted from 1.
 */
#include "sheetexport.h"

#include "emojiface.h"
#include "files/safefile.h"
#include "fonts.h"
#include "pages.h"
#include "paintersurface.h"
#include "pngfile.h"
#include "sheets/sheetgeometry.h"
#include "textlayer.h"
#include "words/english.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>

namespace masuwaku {

std::optional<exportformat> exportformatfor(const QString& path) {
    return exportformatnamed(QFileInfo(path).suffix().toLower().toStdString());
}

namespace {

// The installed face that has the chosen form of a group's text, as the painter finds it.
std::string installedformface(std::string_view text, typeface face) {
    // Without an application there are no fonts to ask, so a Qt-free SVG export names no face.
    if (QGuiApplication::instance() == nullptr) {
        return std::string();
    }
    const std::optional<variantrun> variants = variantsfor(
        facesfor(face), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return variants ? variants->face.familyName().toStdString() : std::string();
}

} // namespace

// The page with the installed faces and no printer correction.
outcome<std::string> svgpage(const sheetpage& page, double dpi) {
    return svgpage(page, dpi, installedformface);
}

namespace {

// A failure of the export's own, its message the command line's words.
failure said(outputproblem problem) {
    std::string message = englishcause(problem);
    return failure{std::move(message), std::move(problem)};
}

// Every page in one document, so that each face is embedded once for all of them.
outcome<std::string> pdfbytes(const sheetset& set, double dpi, const printcorrection& correction) {
    // An empty set fails before a writer is made.
    if (set.empty()) {
        return said({.code = outputfault::nosheet});
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    textlayer layer;
    {
        QPdfWriter writer(&buffer);
        // The resolution is rounded to whole dots, for example 300.4 becomes 300; the pages are
        // painted at the writer's rounded value.
        writer.setResolution(static_cast<int>(std::lround(dpi)));
        writer.setTitle(QStringLiteral("Masuwaku"));
        writer.setCreator(QStringLiteral("Masuwaku %1").arg(QStringLiteral(MASUWAKU_VERSION)));
        // The first page's paper is set before the painter begins; each later page's is set before
        // newPage, so pages of different papers each keep their own.
        writer.setPageLayout(pagelayoutfor(makesheetgeometry(set.front().settings).paper()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return said({.code = outputfault::pdfstart});
        }
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pagelayoutfor(makesheetgeometry(set[i].settings).paper()));
                if (!writer.newPage()) {
                    // The painter is ended before any failure is returned, here and when painting
                    // fails.
                    painter.end();
                    return said({.code = outputfault::pdfpage, .page = static_cast<int>(i + 1)});
                }
            }
            // The layer collects the painted text, for the correction made after the document
            // ends.
            if (const outcome<void> painted =
                    paintpage(painter, writer.resolution(), set[i], &layer, correction);
                !painted) {
                painter.end();
                return drawingfailure(painted.reason(), i + 1);
            }
        }
        if (!painter.end()) {
            return said({.code = outputfault::pdffinish});
        }
    }
    layer.correct(bytes);
    return bytes.toStdString();
}

// The page drawn on a picture the thread keeps from page to page. Page number is the page's
// place in its set, from 1, for the failure to name it.
outcome<std::string> pngbytes(const sheetpage& page, std::size_t number, double dpi,
                              const printcorrection& correction, QImage& image) {
    const paperinfo paper = makesheetgeometry(page.settings).paper();
    // Dots per millimetre, with each side rounded: for example 100 mm at 254 dpi is 1000 pixels.
    const double scale = dpi / 25.4;
    const QSize size(static_cast<int>(std::lround(paper.widthmm * scale)),
                     static_cast<int>(std::lround(paper.heightmm * scale)));
    if (const outcome<void> painted = paintimage(image, page, size, dpi, correction); !painted) {
        return drawingfailure(painted.reason(), number);
    }
    std::string bytes = pngfile(image);
    // No bytes back means the PNG could not be made; that counts as a failure of that page.
    if (bytes.empty()) {
        return said({.code = outputfault::pngwriter, .page = static_cast<int>(number)});
    }
    return bytes;
}

// One PNG a page. The pages are independent: each thread draws its own on a picture of its own,
// taking the next page left until none is.
outcome<std::vector<std::string>> pngfiles(const sheetset& set, double dpi,
                                           const printcorrection& correction) {
    // Results are stored by page index, so the files keep the set's order whatever order the
    // threads finish in.
    std::vector<std::string> files(set.size());
    std::vector<std::optional<failure>> problems(set.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        QImage canvas;
        // Each atomic increment hands one index to exactly one thread; a thread stops at the first
        // index past the end.
        for (std::size_t i = next++; i < set.size(); i = next++) {
            try {
                outcome<std::string> png = pngbytes(set[i], i + 1, dpi, correction, canvas);
                if (png) {
                    files[i] = std::move(png).value();
                } else {
                    problems[i] = png.reason();
                }
            } catch (const std::exception& error) {
                problems[i] = said({.code = outputfault::thrown,
                                    .page = static_cast<int>(i + 1),
                                    .detail = error.what()});
            }
        }
    };
    // At least one thread even when the hardware count is 0, and never more threads than pages:
    // three pages on eight cores gives two helpers plus the calling thread. An empty set runs no
    // loop and returns no files.
    const std::size_t threads =
        std::min<std::size_t>(set.size(), std::max(1U, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // The first failing page in page order is returned, not the first to fail in time.
    for (const std::optional<failure>& problem : problems) {
        if (problem) {
            return *problem;
        }
    }
    return files;
}

} // namespace

outcome<std::vector<std::string>> setfiles(const sheetset& set, exportformat format, double dpi,
                                           const printcorrection& correction) {
    switch (format) {
    case exportformat::pdf: {
        outcome<std::string> pdf = pdfbytes(set, dpi, correction);
        if (!pdf) {
            return pdf.reason();
        }
        return std::vector<std::string>{std::move(pdf).value()};
    }
    case exportformat::png:
        return pngfiles(set, dpi, correction);
    case exportformat::svg:
        break;
    }
    // A cell no installed face can draw shows 〓, as on paper.
    const std::vector<std::string> missing = missingcharacters(set);
    if (missing.empty()) {
        return svgfiles(set, dpi, installedformface, correction);
    }
    sheetset marked = set;
    for (sheetpage& page : marked) {
        for (placedgroup& group : page.groups) {
            if (std::find(missing.begin(), missing.end(), group.text) != missing.end()) {
                group.text = "\u3013";
            }
        }
    }
    return svgfiles(marked, dpi, installedformface, correction);
}

outcome<void> exportset(const sheetset& set, const std::filesystem::path& path, exportformat format,
                        double dpi, exportfault* fault, const printcorrection& correction) {
    const outcome<std::vector<std::string>> files = setfiles(set, format, dpi, correction);
    if (!files) {
        // The failure keeps its problem, its message prefixed with the target path.
        return failure{"cannot write " + path.string() + ": " + files.message(), files.problem()};
    }
    return writesetfiles(*files, path, fault);
}

std::filesystem::path filesystempath(const QString& path) {
    // QFile::encodeName gives the path's bytes in the local file-name encoding.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace masuwaku
