#include "calibration.h"

#include "base/utf8.h"
#include "correction.h"

#include <cmath>
#include <string>

namespace masuwaku {

namespace {

constexpr double cornerarm = 5; // each arm of a corner mark's cross, mm
constexpr int figurepen = 2;    // device pixels
constexpr int scalepen = 1;

double mm(double points) {
    return points * 25.4 / 72;
}

// The width of a text at a size in mm, as the sheet's Gothic sets it: a full em for a Japanese
// character, half for ASCII. Only used to keep a text off the paper's right edge.
double textwidth(std::string_view text, double sizemm) {
    double em = 0;
    while (!text.empty()) {
        const utf8point point = decodeutf8(text);
        em += point.cp < 0x80 ? 0.5 : 1;
        text.remove_prefix(point.length > 0 ? point.length : 1);
    }
    return em * sizemm;
}

void text(drawsurface& surface, double x, double y, double points, std::string_view words) {
    surface.setfontsize(static_cast<float>(points));
    surface.moveto(static_cast<float>(x), static_cast<float>(y));
    surface.drawtext(words);
}

// The length of a tick at millimetre i of a scale: longer every 5 and every 10.
double ticklength(int i) {
    return i % 10 == 0 ? 4 : i % 5 == 0 ? 2.5 : 1.5;
}

constexpr float f(double v) {
    return static_cast<float>(v);
}

// A scale of length mm from (x, y), ticks every millimetre pointing towards (nx, ny) (a unit
// vector across the scale), numbered every ten beyond the ticks.
void drawscale(drawsurface& surface, double x, double y, bool across, int length, double nx,
               double ny, bool numbers) {
    surface.setpen(scalepen, penstyle::solid);
    for (int i = 0; i <= length; ++i) {
        const double px = across ? x + i : x;
        const double py = across ? y : y + i;
        const double t = ticklength(i);
        surface.drawline(f(px), f(py), f(px + nx * t), f(py + ny * t), 0);
    }
    if (!numbers) {
        return;
    }
    const double size = 6;
    for (int i = 10; i <= length; i += 10) {
        const std::string label = std::to_string(i);
        const double w = textwidth(label, mm(size));
        const double px = across ? x + i : x;
        const double py = across ? y : y + i;
        // Beyond the long tick, centred on it.
        const double lx = across ? px - w / 2 : (nx > 0 ? px + 5 : px - 5 - w);
        const double ly =
            across ? (ny > 0 ? py + 4.5 : py - 4.5 - mm(size) * 1.2) : py - mm(size) * 0.6;
        text(surface, lx, ly, size, label);
    }
}

std::string mmtext(double v) {
    return std::to_string(static_cast<int>(std::lround(v))) + " mm";
}

} // namespace

calibrationplan makecalibrationplan(const paperinfo& paper) {
    calibrationplan plan;
    const double line = longlinelength(paper);
    if (paper.landscape) {
        plan.linex1 = (paper.widthmm - line) / 2;
        plan.linex2 = plan.linex1 + line;
        plan.liney1 = plan.liney2 = 50;
        plan.squarex = 40;
        plan.squarey = 90;
    } else {
        plan.linex1 = plan.linex2 = 25;
        plan.liney1 = (paper.heightmm - line) / 2;
        plan.liney2 = plan.liney1 + line;
        plan.squarex = paper.widthmm >= 200 ? 60 : 50;
        plan.squarey = 62;
    }
    return plan;
}

void drawcalibration(const paperinfo& paper, drawsurface& surface) {
    const calibrationplan plan = makecalibrationplan(paper);
    const double w = paper.widthmm;
    const double h = paper.heightmm;
    const double line = longlinelength(paper);
    surface.setcolor(0);
    surface.setfontname(fontgothic);
    surface.setfontbold(false);

    // The figures a ruler is laid on.
    surface.setpen(figurepen, penstyle::solid);
    surface.drawmeasuredsquare(f(plan.squarex), f(plan.squarey), f(squareside), 0);
    surface.drawmeasuredline(f(plan.linex1), f(plan.liney1), f(plan.linex2), f(plan.liney2), 0);
    const double in = cornerinset;
    surface.drawcornermark(f(in), f(in), f(cornerarm), 0);
    surface.drawcornermark(f(w - in), f(in), f(cornerarm), 0);
    surface.drawcornermark(f(in), f(h - in), f(cornerarm), 0);
    surface.drawcornermark(f(w - in), f(h - in), f(cornerarm), 0);

    // Millimetre scales: inside the square along its top and left sides, beside the line.
    drawscale(surface, plan.squarex, plan.squarey, true, static_cast<int>(squareside), 0, 1, true);
    drawscale(surface, plan.squarex, plan.squarey, false, static_cast<int>(squareside), 1, 0, true);
    if (paper.landscape) {
        drawscale(surface, plan.linex1, plan.liney1, true, static_cast<int>(line), 0, 1, true);
    } else {
        drawscale(surface, plan.linex1, plan.liney1, false, static_cast<int>(line), -1, 0, true);
    }

    // What each figure is and what it should measure.
    const std::string title =
        std::string("印刷の調整用紙（") + paper.name + (paper.landscape ? " 横）" : " 縦）");
    text(surface, 40, 18, 14, title);
    text(surface, 40, 26, 9, "拡大・縮小なし（実際のサイズ）で印刷し、");
    text(surface, 40, 31, 9, "定規で測った値を「印刷の調整」に入れます。");
    const std::string linewords = "長い線の長さ：正しくは " + mmtext(line);
    if (paper.landscape) {
        text(surface, plan.linex1, plan.liney1 - 8, 9, linewords + "（横に測ります）");
    } else {
        text(surface, plan.linex1 + 5, 42, 9, "← " + linewords + "（縦に測ります）");
    }
    text(surface, plan.squarex, plan.squarey - 8, 9,
         "正方形の横と縦：正しくは " + mmtext(squareside) + " × " + mmtext(squareside));

    const double small = 7;
    const double labelx = in + cornerarm + 2;
    const std::string inset = "各 " + mmtext(in);
    const std::string tl = "左上の十字：左端から・上端から " + inset;
    const std::string tr = "右上の十字：右端から・上端から " + inset;
    const std::string bl = "左下の十字：左端から・下端から " + inset;
    const std::string br = "右下の十字：右端から・下端から " + inset;
    const double top = in + 1;
    const double bottom = h - in - 1 - mm(small) * 1.2;
    text(surface, labelx, top, small, tl);
    text(surface, w - labelx - textwidth(tr, mm(small)), top, small, tr);
    text(surface, labelx, bottom, small, bl);
    text(surface, w - labelx - textwidth(br, mm(small)), bottom, small, br);

    // How to measure, beside the square on B4, below it on the portrait papers.
    const double notex = paper.landscape ? plan.squarex + squareside + 25 : 40;
    const double notey = paper.landscape ? plan.squarey : plan.squarey + squareside + 16;
    const std::string steps[] = {
        "測り方",
        "１　正方形の横と縦を測ります（正しくは " + mmtext(squareside) + "）。",
        "２　長い線の長さを測ります（正しくは " + mmtext(line) + "）。",
        "３　四隅の十字の線と紙の端との間を測ります（正しくは " + mmtext(in) + "）。",
        "４　値を「印刷の調整」に入れると、この印刷機の印刷が正しい大きさになります。",
    };
    double y = notey;
    for (const std::string& step : steps) {
        text(surface, notex, y, 8, step);
        y += 5.5;
    }
}

} // namespace masuwaku
