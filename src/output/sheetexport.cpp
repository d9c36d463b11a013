#include "sheetexport.h"

#include "pages.h"
#include "paintersurface.h"
#include "render/renderertable.h"
#include "render/svgsurface.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace masuwaku {

std::optional<exportformat> exportformatfor(const QString& path) {
    return exportformatnamed(QFileInfo(path).suffix().toLower().toStdString());
}

std::string svgsheet(const sheetsettings& settings, double dpi) {
    const paperinfo paper = paperfor(settings.layout);
    svgsurface surface(paper.widthmm, paper.heightmm, dpi);
    drawsheet(settings, surface);
    return surface.finish();
}

namespace {

bool writepdf(const sheetsettings& settings, QSaveFile& file, double dpi) {
    const paperinfo paper = paperfor(settings.layout);
    QPdfWriter writer(&file);
    writer.setResolution(static_cast<int>(std::lround(dpi)));
    writer.setTitle(QStringLiteral("Masuwaku"));
    writer.setCreator(QStringLiteral("Masuwaku %1").arg(QStringLiteral(MASUWAKU_VERSION)));
    writer.setPageLayout(QPageLayout(
        pagesizefor(paper.papercode),
        paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    paintersurface surface(painter, writer.resolution());
    surface.setfontname(fontgothic);
    drawsheet(settings, surface);
    return painter.end();
}

bool writepng(const sheetsettings& settings, QSaveFile& file, double dpi) {
    const paperinfo paper = paperfor(settings.layout);
    const double scale = dpi / 25.4;
    QImage image(static_cast<int>(std::lround(paper.widthmm * scale)),
                 static_cast<int>(std::lround(paper.heightmm * scale)), QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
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
    return image.save(&file, "PNG");
}

} // namespace

bool exportsheet(const sheetsettings& settings, const QString& path, exportformat format,
                 double dpi, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    bool ok = false;
    switch (format) {
    case exportformat::svg: {
        const std::string svg = svgsheet(settings, dpi);
        ok = file.write(svg.data(), static_cast<qint64>(svg.size())) ==
             static_cast<qint64>(svg.size());
        break;
    }
    case exportformat::pdf:
        ok = writepdf(settings, file, dpi);
        break;
    case exportformat::png:
        ok = writepng(settings, file, dpi);
        break;
    }
    if (!ok) {
        if (error) {
            *error = file.error() != QFileDevice::NoError
                         ? file.errorString()
                         : QStringLiteral("could not draw the sheet");
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace masuwaku
