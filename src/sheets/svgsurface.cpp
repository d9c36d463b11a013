#include "svgsurface.h"

#include "base/utf8.h"
#include "glyphplacement.h"

#include <charconv>

namespace masuwaku {

namespace {

void append(std::string& out, double v, int precision = -1) {
    char buf[32];
    const auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                 : std::to_chars(buf, buf + sizeof buf, v,
                                                 std::chars_format::general, precision);
    out.append(buf, r.ptr);
}

// Single precision, written in its shortest exact form: 174.1, not 174.100006.
void append(std::string& out, float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendescaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += ch;
        }
    }
}

std::string_view fallbackfamilies(std::string_view facename) {
    if (facename == fontmincho) {
        return "IPAexMincho, IPAMincho, IPAmjMincho, 'Noto Serif CJK JP', serif";
    }
    return "IPAexGothic, IPAGothic, 'Noto Sans CJK JP', IPAmjMincho, sans-serif";
}

// The emoji faces of the common systems: Debian's and Android's, Apple's, Windows'.
constexpr std::string_view emojifamilies =
    "'Noto Color Emoji', 'Apple Color Emoji', 'Segoe UI Emoji', 'Noto Emoji'";

// A written character's place, face and colour: its em box's centre across the line, its
// baseline, the cell's own face (if any), then the composition's face, before the Mincho and its
// fallbacks, which give what the faces before them lack; its ink.
void runattributes(std::string& out, const glyphrun& run, std::string_view face, typeface composed,
                   int ink) {
    out += " x=\"";
    append(out, run.x, 7);
    out += "\" y=\"";
    append(out, run.baseline(), 7);
    out += "\" text-anchor=\"middle\" font-family=\"";
    if (run.emoji) {
        // The viewer's own emoji face, whichever the device has, before the Mincho.
        out += emojifamilies;
        out += ", ";
    }
    if (!face.empty()) {
        out += '\'';
        appendescaped(out, face);
        out += "', ";
    }
    if (const std::string_view family = facefamily(composed); !family.empty()) {
        out += '\'';
        out += family;
        out += "', ";
    }
    out += '\'';
    out += fontmincho;
    out += "', ";
    out += fallbackfamilies(fontmincho);
    out += "\" font-size=\"";
    append(out, run.size, 7);
    out += "\" fill=\"";
    out += hexcolor(ink);
    out += '"';
}

} // namespace

svgsurface::svgsurface(double widthmm, double heightmm, double dpi,
                       const printcorrection& correction)
    : dpi(dpi) {
    out.reserve(256 * 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "width=\"";
    append(out, widthmm);
    out += "mm\" height=\"";
    append(out, heightmm);
    out += "mm\" viewBox=\"0 0 ";
    append(out, widthmm);
    out += ' ';
    append(out, heightmm);
    out += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    if (!identity(correction)) {
        // Scaled about the paper's top-left corner, then shifted: x' = x * X / 100 + DX.
        out += "<g data-correction=\"";
        out += correctiontext(correction);
        out += "\" transform=\"matrix(";
        append(out, correction.scalex / 100);
        out += " 0 0 ";
        append(out, correction.scaley / 100);
        out += ' ';
        append(out, correction.shiftx);
        out += ' ';
        append(out, correction.shifty);
        out += ")\">\n";
        corrected = true;
    }
}

void svgsurface::strokeattributes(int color) {
    out += " fill=\"none\" stroke=\"";
    out += hexcolor(color);
    out += "\" stroke-width=\"";
    append(out, penwidth * 25.4 / dpi, 6);
    out += '"';
}

void svgsurface::drawmeasuredsquare(float x, float y, float side, int color) {
    closegroup();
    out += "<rect data-measure=\"square\" x=\"";
    append(out, x);
    out += "\" y=\"";
    append(out, y);
    out += "\" width=\"";
    append(out, side);
    out += "\" height=\"";
    append(out, side);
    out += '"';
    strokeattributes(color);
    out += "/>\n";
}

void svgsurface::drawmeasuredline(float x1, float y1, float x2, float y2, int color) {
    closegroup();
    out += "<line data-measure=\"line\" x1=\"";
    append(out, x1);
    out += "\" y1=\"";
    append(out, y1);
    out += "\" x2=\"";
    append(out, x2);
    out += "\" y2=\"";
    append(out, y2);
    out += '"';
    strokeattributes(color);
    out += "/>\n";
}

void svgsurface::drawcornermark(float x, float y, float arm, int color) {
    closegroup();
    out += "<path data-measure=\"corner\" d=\"M";
    append(out, x - arm);
    out += ' ';
    append(out, y);
    out += 'H';
    append(out, x + arm);
    out += 'M';
    append(out, x);
    out += ' ';
    append(out, y - arm);
    out += 'V';
    append(out, y + arm);
    out += '"';
    strokeattributes(color);
    out += "/>\n";
}

void svgsurface::setpen(int width, penstyle style) {
    penwidth = width;
    pen = style;
}

void svgsurface::closegroup() {
    if (groupopen) {
        out += "</g>\n";
        groupopen = false;
    }
}

void svgsurface::drawline(float x1, float y1, float x2, float y2, int color) {
    if (!repeats.first(x1, y1, x2, y2, penwidth, pen, color)) {
        return;
    }
    if (!groupopen || groupcolor != color || groupwidth != penwidth || groupstyle != pen) {
        closegroup();
        out += "<g stroke=\"";
        out += hexcolor(color);
        out += "\" stroke-width=\"";
        append(out, penwidth * 25.4 / dpi, 6);
        out += '"';
        if (pen == penstyle::dotted) {
            out += " stroke-dasharray=\"";
            append(out, dotlengthmm);
            out += ' ';
            append(out, dotgapmm);
            out += '"';
        }
        out += ">\n";
        groupopen = true;
        groupcolor = color;
        groupwidth = penwidth;
        groupstyle = pen;
    }
    out += "<line x1=\"";
    append(out, x1);
    out += "\" y1=\"";
    append(out, y1);
    out += "\" x2=\"";
    append(out, x2);
    out += "\" y2=\"";
    append(out, y2);
    out += "\"/>\n";
}

void svgsurface::drawtext(std::string_view given) {
    // Whatever a list file held, the document stays well-formed XML.
    const std::string text = drawabletext(given);
    if (text.empty()) {
        return;
    }
    closegroup();
    const double sizemm = fontsize * 25.4 / 72.0;
    out += "<text x=\"";
    append(out, posx);
    out += "\" y=\"";
    append(out, posy + fontascent(fontname) * sizemm, 7);
    out += "\" font-family=\"'";
    out += fontname;
    out += "', ";
    out += fallbackfamilies(fontname);
    out += "\" font-size=\"";
    append(out, sizemm, 7);
    out += '"';
    if (fontbold) {
        out += " font-weight=\"bold\"";
    }
    out += " fill=\"";
    out += hexcolor(textcolor);
    out += "\" xml:space=\"preserve\">";
    appendescaped(out, text);
    out += "</text>\n";
}

void svgsurface::drawgroup(const groupbox& given) {
    groupbox group = given;
    group.text = drawabletext(given.text);
    if (group.text.empty()) {
        return;
    }
    closegroup();
    // One <text> a run, each at its own place and centred by the advance the viewer's face
    // gives it, as the painter centres it by its own. A full stop and its bracket are two runs:
    // written as one text, a browser would set the bracket after the stop's advance, which it
    // may trim.
    const glyphruns runs = placeglyphs(group);
    std::string face;
    if (groupface) {
        face = groupface(group.text, group.face);
    }
    bool first = true;
    for (const glyphrun& run : runs) {
        out += "<text data-line=\"";
        out += std::to_string(group.line);
        out += "\" data-cell=\"";
        out += std::to_string(group.cell);
        out += '"';
        if (!first) {
            // The group goes on: a reader joins it to the text before.
            out += " data-glyph=\"2\"";
        }
        first = false;
        runattributes(out, run, face, group.face, group.ink);
        if (run.turned) {
            out += " transform=\"rotate(90 ";
            append(out, run.x, 7);
            out += ' ';
            append(out, run.y, 7);
            out += ")\"";
        }
        if (run.width > 0) {
            out += " textLength=\"";
            append(out, run.width, 7);
            out += "\" lengthAdjust=\"spacingAndGlyphs\"";
        }
        out += " xml:space=\"preserve\">";
        appendescaped(out, run.text);
        out += "</text>\n";
    }
}

void svgsurface::drawruby(const rubybox& ruby) {
    const std::string cells = std::to_string(ruby.first) + "-" + std::to_string(ruby.last);
    for (const rubyglyph& given : ruby.glyphs) {
        const std::string text = drawabletext(given.text);
        if (text.empty()) {
            continue;
        }
        closegroup();
        const glyphrun run{text, given.x, given.y, given.size, given.turned, 0};
        out += "<text data-ruby-line=\"";
        out += std::to_string(ruby.line);
        out += "\" data-ruby-cells=\"";
        out += cells;
        out += '"';
        runattributes(out, run, {}, ruby.face, ruby.ink);
        // The squeeze and the turn both act about the centre of the character's em box.
        if (given.turned || given.scalex != 1 || given.scaley != 1) {
            out += " transform=\"translate(";
            append(out, run.x, 7);
            out += ' ';
            append(out, run.y, 7);
            out += ')';
            if (given.scalex != 1 || given.scaley != 1) {
                out += " scale(";
                append(out, given.scalex, 7);
                out += ' ';
                append(out, given.scaley, 7);
                out += ')';
            }
            if (given.turned) {
                out += " rotate(90)";
            }
            out += " translate(";
            append(out, -run.x, 7);
            out += ' ';
            append(out, -run.y, 7);
            out += ")\"";
        }
        out += " xml:space=\"preserve\">";
        appendescaped(out, text);
        out += "</text>\n";
    }
}

std::string svgsurface::finish() {
    closegroup();
    if (corrected) {
        out += "</g>\n";
        corrected = false;
    }
    out += "</svg>\n";
    return std::move(out);
}

} // namespace masuwaku
