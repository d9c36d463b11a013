#include "sheetexport.h"

#include "files/safefile.h"
#include "pages.h"
#include "paintersurface.h"
#include "render/renderertable.h"
#include "render/svgsurface.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <cmath>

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

std::string svgsheet(const sheetsettings& settings, double dpi) {
    const paperinfo paper = paperfor(settings.layout);
    svgsurface surface(paper.widthmm, paper.heightmm, dpi);
    drawsheet(settings, surface);
    return surface.finish();
}

namespace {

outcome<std::string> pdfbytes(const sheetsettings& settings, double dpi) {
    const paperinfo paper = paperfor(settings.layout);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(static_cast<int>(std::lround(dpi)));
        writer.setTitle(QStringLiteral("Masuwaku"));
        writer.setCreator(QStringLiteral("Masuwaku %1").arg(QStringLiteral(MASUWAKU_VERSION)));
        writer.setPageLayout(
            QPageLayout(pagesizefor(paper.papercode),
                        paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return failure{"the PDF writer did not start"};
        }
        paintersurface surface(painter, writer.resolution());
        surface.setfontname(fontgothic);
        drawsheet(settings, surface);
        if (!painter.end()) {
            return failure{"the PDF writer did not finish the page"};
        }
    }
    return bytes.toStdString();
}

outcome<std::string> pngbytes(const sheetsettings& settings, double dpi) {
    const paperinfo paper = paperfor(settings.layout);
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
        drawsheet(settings, surface);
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
    switch (format) {
    case exportformat::svg:
        return svgsheet(settings, dpi);
    case exportformat::pdf:
        return pdfbytes(settings, dpi);
    case exportformat::png:
        return pngbytes(settings, dpi);
    }
    return failure{"unknown format"};
}

outcome<void> exportsheet(const sheetsettings& settings, const std::filesystem::path& path,
                          exportformat format, double dpi) {
    const outcome<std::string> bytes = sheetbytes(settings, format, dpi);
    if (!bytes) {
        return failure{bytes.message()};
    }
    const writeoutcome written = writeregularfile(path, *bytes);
    if (!written.status) {
        return failure{describe(written.status)};
    }
    return {};
}

std::filesystem::path filesystempath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace masuwaku
