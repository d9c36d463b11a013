// The yardstick for the export's start-up cost: the 400 sheet written to PDF by a minimal
// cairo program, drawn by the same sheet code through a cairo surface. Only the process's whole
// time matters: bench/startup.sh runs it beside `masuwaku --export`.
//
// Usage: cairosheet OUT.pdf

#include "sheets/sheetgeometry.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace masuwaku;

// Converts millimetres to PDF points, the unit of the cairo PDF surface: 10 mm becomes 10 × 72 /
// 25.4 ≈ 28.35 pt.
constexpr double pointspermm = 72.0 / 25.4;

// Turns the sheet code's drawing calls into cairo operations on a PDF. The set calls and moveto
// only record state, and drawtext and drawline apply that state at the moment they draw. The
// cairo_t is borrowed, not owned; main destroys it after drawing.
class cairosurface final : public drawsurface {
public:
    explicit cairosurface(cairo_t* cr) : cr(cr) {}

    void setcolor(int index) override { textcolor = index; }
    void setpen(int width, penstyle s) override {
        penwidth = width;
        style = s;
    }
    void setfontname(std::string_view name) override { font = name; }
    void setfontsize(float points) override { size = points; }
    void setfontbold(bool b) override { bold = b; }
    void moveto(float x, float y) override {
        px = x;
        py = y;
    }
    void drawtext(std::string_view text) override {
        if (text.empty()) {
            return;
        }
        colour(textcolor);
        // fontmincho selects IPAexMincho, and any other name selects IPAexGothic.
        cairo_select_font_face(cr, font == fontmincho ? "IPAexMincho" : "IPAexGothic",
                               CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        // Cairo places text by its baseline, so the recorded top position is moved down by the
        // font's ascent at this size.
        cairo_move_to(cr, px * pointspermm, py * pointspermm + size * fontascent(font));
        cairo_show_text(cr, std::string(text).c_str());
    }
    void drawline(float x1, float y1, float x2, float y2, int color) override {
        colour(color);
        // Treats the pen width as dots at 600 per inch: a width of 3 becomes 3 × 72 / 600 = 0.36
        // pt.
        cairo_set_line_width(cr, penwidth * 72.0 / 600.0);
        if (style == penstyle::dotted) {
            // The dash is set for every line because cairo keeps it between strokes; without the
            // reset, a solid line drawn after a dotted one would come out dashed.
            const double dashes[] = {dotlengthmm * pointspermm, dotgapmm * pointspermm};
            cairo_set_dash(cr, dashes, 2, 0);
        } else {
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        cairo_move_to(cr, x1 * pointspermm, y1 * pointspermm);
        cairo_line_to(cr, x2 * pointspermm, y2 * pointspermm);
        cairo_stroke(cr);
    }
    void drawgroup(const groupbox&) override {}
    void drawruby(const rubybox&) override {}

private:
    void colour(int index) {
        // Palette components run from 0 to 255, and cairo takes 0 to 1.
        const rgb c = palettecolor(index);
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    }

    cairo_t* cr;
    int textcolor = 0;
    int penwidth = 1;
    penstyle style = penstyle::solid;
    std::string_view font = fontgothic;
    float size = 9;
    bool bold = false;
    float px = 0;
    float py = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: cairosheet OUT.pdf\n", stderr);
        return 2;
    }
    // The page size and the drawing both come from default settings, so the PDF page matches the
    // sheet drawn on it.
    const paperinfo paper = makesheetgeometry(sheetsettings{}).paper();
    cairo_surface_t* pdf = cairo_pdf_surface_create(argv[1], paper.widthmm * pointspermm,
                                                    paper.heightmm * pointspermm);
    cairo_t* cr = cairo_create(pdf);
    cairosurface surface(cr);
    drawsheet(sheetsettings{}, surface);
    // The context is released before the surface is finished. The status is read after finishing,
    // so a failed write makes the exit code 1.
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return ok ? 0 : 1;
}
