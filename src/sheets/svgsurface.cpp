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

// What the written characters of a group share, said once on the <g> around them: centred on
// their em box, the cell's own face (if any), then the composition's face, before the Mincho and
// its fallbacks, which give what the faces before them lack; their ink.
std::string textgroupattributes(const glyphrun& run, std::string_view face, typeface composed,
                                int ink) {
    std::string out = " text-anchor=\"middle\" font-family=\"";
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
    out += "\" fill=\"";
    out += hexcolor(ink);
    out += '"';
    return out;
}

// A written character's own place: its em box's centre across the line, its baseline.
void runplace(std::string& out, const glyphrun& run) {
    out += " x=\"";
    append(out, run.x, 7);
    out += "\" y=\"";
    append(out, run.baseline(), 7);
    out += '"';
}

// The end of a <text>'s start tag and its text. Spaces are kept as written only where the
// text has any: a cell's character never does, and the attribute costs every other one.
void textcontent(std::string& out, std::string_view text) {
    if (text.find_first_of(" \t\r\n") != std::string_view::npos) {
        out += " xml:space=\"preserve\"";
    }
    out += '>';
    appendescaped(out, text);
    out += "</text>\n";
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
    if (open == groupkind::rules) {
        out += "<path d=\"";
        out += path;
        out += "\"/>\n</g>\n";
        path.clear();
    } else if (open == groupkind::texts) {
        out += "</g>\n";
    }
    open = groupkind::none;
}

void svgsurface::opentextgroup(std::string attributes, double size) {
    if (open != groupkind::texts || attributes != groupattributes) {
        closegroup();
        out += "<g";
        out += attributes;
        out += " font-size=\"";
        append(out, size, 7);
        out += "\">\n";
        groupattributes = std::move(attributes);
        groupsize = size;
        open = groupkind::texts;
    }
}

void svgsurface::placetext(const glyphrun& run) {
    runplace(out, run);
    if (run.size != groupsize) {
        out += " font-size=\"";
        append(out, run.size, 7);
        out += '"';
    }
}

void svgsurface::drawline(float x1, float y1, float x2, float y2, int color) {
    if (!repeats.first(x1, y1, x2, y2, penwidth, pen, color)) {
        return;
    }
    if (open != groupkind::rules || groupcolor != color || groupwidth != penwidth ||
        groupstyle != pen) {
        closegroup();
        out += "<g fill=\"none\" stroke=\"";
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
        open = groupkind::rules;
        groupcolor = color;
        groupwidth = penwidth;
        groupstyle = pen;
    }
    // One path for the group's rules, each a subpath of its own, where the dots start again
    // as they do on a line of its own.
    path += 'M';
    append(path, x1);
    path += ' ';
    append(path, y1);
    if (y1 == y2) {
        path += 'H';
        append(path, x2);
    } else if (x1 == x2) {
        path += 'V';
        append(path, y2);
    } else {
        path += 'L';
        append(path, x2);
        path += ' ';
        append(path, y2);
    }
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
        opentextgroup(textgroupattributes(run, face, group.face, group.ink), run.size);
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
        placetext(run);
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
        textcontent(out, run.text);
    }
}

void svgsurface::drawruby(const rubybox& ruby) {
    const std::string cells = std::to_string(ruby.first) + "-" + std::to_string(ruby.last);
    for (const rubyglyph& given : ruby.glyphs) {
        const std::string text = drawabletext(given.text);
        if (text.empty()) {
            continue;
        }
        const glyphrun run{text, given.x, given.y, given.size, given.turned, 0};
        opentextgroup(textgroupattributes(run, {}, ruby.face, ruby.ink), run.size);
        out += "<text data-ruby-line=\"";
        out += std::to_string(ruby.line);
        out += "\" data-ruby-cells=\"";
        out += cells;
        out += '"';
        placetext(run);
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
        textcontent(out, text);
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
