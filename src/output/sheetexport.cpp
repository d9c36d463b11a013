#include "sheetexport.h"

#include "files/safefile.h"
#include "fonts.h"
#include "pages.h"
#include "paintersurface.h"
#include "render/sheetgeometry.h"
#include "render/svgsurface.h"
#include "render/utf8.h"
#include "textlayer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <system_error>

namespace masuwaku {

std::optional<exportformat> exportformatfor(const QString& path) {
    return exportformatnamed(QFileInfo(path).suffix().toLower().toStdString());
}

std::optional<exportformat> exportformatfor(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    if (ext.empty()) {
        return std::nullopt;
    }
    ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return exportformatnamed(ext);
}

std::string svgpage(const sheetpage& page, double dpi) {
    const paperinfo paper = makesheetgeometry(page.settings).paper();
    svgsurface surface(paper.widthmm, paper.heightmm, dpi);
    surface.setgroupface([](std::string_view text) {
        if (QGuiApplication::instance() == nullptr) {
            return std::string();
        }
        const std::optional<variantrun> variants = variantsfor(
            fontmincho, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return variants ? variants->face.familyName().toStdString() : std::string();
    });
    drawpage(page, surface);
    return surface.finish();
}

bool choosesforms(const sheetset& set) {
    for (const sheetpage& page : set) {
        for (const placedgroup& group : page.groups) {
            for (std::string_view text = group.text; !text.empty();) {
                const utf8point point = decodeutf8(text);
                if (variationselector(point.cp)) {
                    return true;
                }
                text.remove_prefix(std::max<std::size_t>(point.length, 1));
            }
        }
    }
    return false;
}

namespace {

QPageLayout pagelayoutfor(const sheetsettings& settings) {
    const paperinfo paper = makesheetgeometry(settings).paper();
    return QPageLayout(pagesizefor(paper.papercode),
                       paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Every page in one document, so that each face is embedded once for all of them.
outcome<std::string> pdfbytes(const sheetset& set, double dpi) {
    if (set.empty()) {
        return failure{"there is no sheet to write"};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    textlayer layer;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(static_cast<int>(std::lround(dpi)));
        writer.setTitle(QStringLiteral("Masuwaku"));
        writer.setCreator(QStringLiteral("Masuwaku %1").arg(QStringLiteral(MASUWAKU_VERSION)));
        writer.setPageLayout(pagelayoutfor(set.front().settings));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return failure{"the PDF writer did not start"};
        }
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pagelayoutfor(set[i].settings));
                if (!writer.newPage()) {
                    return failure{"the PDF writer did not start page " + std::to_string(i + 1)};
                }
            }
            // A surface of its own for each page: a line is left out only as a repeat on the
            // same page.
            paintersurface surface(painter, writer.resolution(), &layer);
            surface.setfontname(fontgothic);
            drawpage(set[i], surface);
        }
        if (!painter.end()) {
            return failure{"the PDF writer did not finish the page"};
        }
    }
    layer.correct(bytes);
    return bytes.toStdString();
}

outcome<std::string> pngbytes(const sheetpage& page, double dpi) {
    const sheetsettings& settings = page.settings;
    const paperinfo paper = makesheetgeometry(settings).paper();
    const double scale = dpi / 25.4;
    QImage image(static_cast<int>(std::lround(paper.widthmm * scale)),
                 static_cast<int>(std::lround(paper.heightmm * scale)), QImage::Format_RGB32);
    if (image.isNull()) {
        return failure{"there is not enough memory for the picture"};
    }
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintersurface surface(painter, dpi);
        surface.setfontname(fontgothic);
        drawpage(page, surface);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return failure{"the PNG writer failed"};
    }
    return bytes.toStdString();
}

} // namespace

outcome<std::string> sheetbytes(const sheetsettings& settings, exportformat format, double dpi) {
    const sheetpage page{settings, {}, 0};
    switch (format) {
    case exportformat::svg:
        return svgpage(page, dpi);
    case exportformat::pdf:
        return pdfbytes({page}, dpi);
    case exportformat::png:
        return pngbytes(page, dpi);
    }
    return failure{"unknown format"};
}

outcome<void> exportsheet(const sheetsettings& settings, const std::filesystem::path& path,
                          exportformat format, double dpi, exportfault* fault) {
    const outcome<std::string> bytes = sheetbytes(settings, format, dpi);
    if (!bytes) {
        return failure{bytes.message()};
    }
    const writeoutcome written = writeregularfile(path, *bytes);
    if (!written.status) {
        if (fault != nullptr) {
            *fault = {path, written.status};
        }
        return failure{describe(written.status)};
    }
    return {};
}

outcome<std::vector<std::string>> setfiles(const sheetset& set, exportformat format, double dpi) {
    std::vector<std::string> files;
    if (format == exportformat::pdf) {
        outcome<std::string> pdf = pdfbytes(set, dpi);
        if (!pdf) {
            return failure{pdf.message()};
        }
        files.push_back(std::move(pdf).value());
        return files;
    }
    files.reserve(set.size());
    for (const sheetpage& page : set) {
        if (format == exportformat::svg) {
            files.push_back(svgpage(page, dpi));
            continue;
        }
        outcome<std::string> png = pngbytes(page, dpi);
        if (!png) {
            return failure{png.message()};
        }
        files.push_back(std::move(png).value());
    }
    return files;
}

std::vector<std::filesystem::path> setpaths(const std::filesystem::path& path, std::size_t files) {
    if (files == 1) {
        return {path};
    }
    std::vector<std::filesystem::path> paths;
    paths.reserve(files);
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    for (std::size_t k = 1; k <= files; ++k) {
        paths.push_back(path.parent_path() / (stem + "-" + std::to_string(k) + extension));
    }
    return paths;
}

namespace {

// What writeregularfile would refuse before it writes anything: no folder, or something other
// than a regular file in the way. A refusal found here leaves every file of the set untouched.
std::optional<filestatus> refusal(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        return filestatus{fileproblem::system, ENOENT};
    }
    const std::filesystem::file_status there = std::filesystem::symlink_status(path, error);
    if (there.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    const std::filesystem::file_status target = std::filesystem::status(path, error);
    if (target.type() == std::filesystem::file_type::not_found) {
        return filestatus{fileproblem::danglinglink};
    }
    if (target.type() != std::filesystem::file_type::regular) {
        return filestatus{fileproblem::notregular};
    }
    return std::nullopt;
}

} // namespace

outcome<void> exportset(const sheetset& set, const std::filesystem::path& path, exportformat format,
                        double dpi, exportfault* fault) {
    const auto cannot = [fault](const std::filesystem::path& file, const filestatus& status) {
        if (fault != nullptr) {
            *fault = {file, status};
        }
        return failure{"cannot write " + file.string() + ": " + describe(status)};
    };
    const outcome<std::vector<std::string>> files = setfiles(set, format, dpi);
    if (!files) {
        return failure{"cannot write " + path.string() + ": " + files.message()};
    }
    const std::vector<std::filesystem::path> paths = setpaths(path, files->size());
    for (const std::filesystem::path& file : paths) {
        if (const std::optional<filestatus> why = refusal(file)) {
            return cannot(file, *why);
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const writeoutcome written = writeregularfile(paths[i], (*files)[i]);
        if (!written.status) {
            return cannot(paths[i], written.status);
        }
    }
    return {};
}

std::filesystem::path filesystempath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace masuwaku
