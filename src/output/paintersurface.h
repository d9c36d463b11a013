#pragma once
// A drawsurface on a QPainter: the printer page, the preview canvas, PDF and PNG files.
// Millimetres are mapped to device pixels here, once; the painter keeps an identity
// transform so that pen widths stay in device pixels.

#include "base/outcome.h"
#include "document/sheetset.h"
#include "sheets/correction.h"
#include "sheets/drawsurface.h"
#include "sheets/glyphplacement.h"
#include "sheets/repeatfilter.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <utility>
#include <vector>

namespace masuwaku {

class textlayer;
struct variantrun;

class paintersurface final : public drawsurface {
public:
    // dpi: device pixels per inch of the painter's device. A PDF's surfaces note what each glyph
    // stands for in layer, for its text. A printer's correction is the painter's transform.
    paintersurface(QPainter& painter, double dpi, textlayer* layer = nullptr,
                   const printcorrection& correction = {});

    void setcolor(int index) override;
    void setpen(int width, penstyle style) override;
    void setfontname(std::string_view name) override;
    void setfontsize(float points) override;
    void setfontbold(bool bold) override;
    void moveto(float x, float y) override;
    void drawtext(std::string_view text) override;
    void drawline(float x1, float y1, float x2, float y2, int color) override;
    void drawgroup(const groupbox& group) override;
    void drawruby(const rubybox& ruby) override;

private:
    void usepen(const QPen& pen);
    // Notes the glyphs Qt draws for a text in a font, each with the characters it stands for.
    void note(const QString& text, const QFont& font);
    // The glyphs of characters written with selectors, each named in the layer as written.
    void drawnamed(const variantrun& variants, const QGlyphRun& glyphs, const QPointF& origin);
    // An emoji's picture in the em box of its run.
    void drawemoji(const glyphrun& run, const QImage& picture, const QTransform& base);
    // The face of the groups at a size in mm, made once per face and size.
    const QFont& groupfont(typeface face, double sizemm);

    QPainter& painter;
    textlayer* layer;
    double dpi;
    double scale;     // device pixels per millimetre
    double fontscale; // device points per sheet point
    // Under a printer's correction the rules keep their width in device pixels: scaled below
    // one pixel, a rule would fall between the pixels of a picture.
    bool cosmetic = false;
    QColor textcolor{Qt::black};
    int penwidth = 1;
    penstyle style = penstyle::solid;
    std::string fontname;
    float fontsize = 9;
    bool fontbold = false;
    bool fontdirty = true;
    QFont font;
    bool fontset = false; // the painter holds font, not a group's
    double ascent = 0;
    QPointF position;
    QPen linepen;
    int linepencolor = -1;
    bool linependirty = true;
    QPen current{Qt::NoPen}; // the painter's pen
    repeatfilter repeats;
    struct madefont {
        typeface face;
        double sizemm;
        QFont font;
    };
    std::vector<madefont> groupfonts;
};

// The one way a page reaches a Qt device: a surface of its own on the painter (a line is left out
// only as a repeat on the same page) with the sheets' default face, the page drawn whole. A page
// its settings draw no sheet for fails as drawpage does, nothing drawn.
[[nodiscard]] outcome<void> paintpage(QPainter& painter, double dpi, const sheetpage& page,
                                      textlayer* layer = nullptr,
                                      const printcorrection& correction = {});

// A page as a picture of size pixels, white under the sheet, dpi pixels per inch both in the
// drawing and in the picture's own resolution: a PNG sheet and the preview canvas. It fails when
// there is no memory for the picture (outputfault::memory) or when paintpage fails.
outcome<QImage> pageimage(const sheetpage& page, QSize size, double dpi,
                          const printcorrection& correction = {});
// The same drawn on image, made anew only when it is not already of that size: a thread that
// draws many pages keeps one picture, and does not map and touch some megabytes of memory again
// for each.
[[nodiscard]] outcome<void> paintimage(QImage& image, const sheetpage& page, QSize size, double dpi,
                                       const printcorrection& correction = {});

} // namespace masuwaku
