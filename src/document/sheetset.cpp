#include "sheetset.h"

#include "base/utf8.h"
#include "sheets/calibration.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace masuwaku {

namespace {

inline float f(double v) {
    return static_cast<float>(v);
}

// The sheets a body needs at the least, found without typesetting it, so that a file far too
// long for any print job is refused before its groups fill the memory. Every code point counted
// here opens a group or is the second of a pair (two digits, a full stop with its bracket), and
// a sheet holds one group a cell and one hanging group a line.
long long leastsheets(std::string_view body, gridshape shape) {
    long long counted = 0;
    bool afterjoiner = false;
    bool reading = false; // between 《 and 》, which take no cell when they are a reading
    for (std::size_t i = 0; i < body.size();) {
        // A byte that starts no character counts for nothing.
        const utf8point point = decodeutf8(body.substr(i));
        const char32_t cp = point.length == 0 ? 0xFFFD : point.cp;
        const std::size_t length = point.length == 0 ? 1 : point.length;
        const bool opens = (cp > 0x20 && cp < 0x7F) ||
                           (cp >= 0x3001 && cp <= 0x9FFF && cp != 0x3099 && cp != 0x309A) ||
                           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF01 && cp <= 0xFF5E);
        // Counting too few only lets the typesetting find the sheets; ｜ may be markup too.
        reading = cp == 0x300A || (reading && cp != 0x300B && cp != '\n');
        if (opens && !afterjoiner && !reading && cp != 0x300B && cp != 0xFF5C) {
            ++counted;
        }
        afterjoiner = cp == 0x200D;
        i += length;
    }
    const long long persheet = static_cast<long long>(shape.lines) * (shape.cells + 1);
    return counted / 2 / persheet;
}

// Each of a set's groups or readings onto its sheet, the set's first at first. They come sheet
// by sheet: a run of one sheet goes over at once, in one allocation.
template <typename T>
void putonsheets(std::vector<T>& items, std::vector<T> sheetpage::*onsheet, sheetset& pages,
                 std::size_t first) {
    for (auto run = items.begin(); run != items.end();) {
        const int sheet = run->sheet;
        const auto end =
            std::find_if(run, items.end(), [&](const T& t) { return t.sheet != sheet; });
        std::vector<T>& to = pages[first + static_cast<std::size_t>(sheet - 1)].*onsheet;
        to.insert(to.end(), std::make_move_iterator(run), std::make_move_iterator(end));
        run = end;
    }
}

bool emptydocument(const setrequest& request) {
    return request.roster.empty() && request.doc.heading.empty() && request.doc.name.empty() &&
           request.classname.empty() && request.doc.body.empty();
}

void drawnumber(drawsurface& surface, const numberfield& field, int number) {
    const std::string digits = std::to_string(number);
    // The faces' digits are about 0.6 em wide: the number stands in the middle of the line.
    const double width = static_cast<double>(digits.size()) * 0.6 * numberpoints * 25.4 / 72;
    surface.moveto(f((field.x1 + field.x2 - width) / 2), f(field.marky));
    surface.drawtext(digits);
}

// After the sheet's last step, in the colour and face of its "№": a page a field, in order.
void drawnumbers(const sheetpage& page, const sheetgeometry& geometry, drawsurface& surface) {
    surface.setcolor(page.settings.linecolor);
    surface.setfontsize(numberpoints);
    int number = page.number;
    for (const numberfield& field : geometry.numberfields()) {
        drawnumber(surface, field, number++);
    }
}

// Each reading in the strip beside its base, after the groups.
void drawreadings(const sheetpage& page, const sheetgeometry& geometry, drawsurface& surface) {
    if (page.readings.empty()) {
        return;
    }
    const writingdirection direction = geometry.direction();
    const int cells = geometry.shape().cells;
    // The readings come in order along each line; those of one line are spread together so that
    // none reaches over another.
    std::vector<placedruby> line;
    for (std::size_t i = 0; i < page.readings.size();) {
        const int at = page.readings[i].line;
        line.clear();
        for (; i < page.readings.size() && page.readings[i].line == at; ++i) {
            line.push_back(page.readings[i]);
        }
        const std::optional<mmrect> strip = geometry.strip(at);
        const std::optional<cellsquare> top = geometry.cell(at, 1);
        if (!strip || !top) {
            continue;
        }
        const double across =
            direction == writingdirection::vertical ? strip->width : strip->height;
        const double share = rubysize(across, top->side) / top->side;
        const std::vector<rubyreach> reaches = spreadreadings(line, cells, share);
        for (std::size_t k = 0; k < line.size(); ++k) {
            const placedruby& r = line[k];
            const std::optional<cellsquare> first = geometry.cell(r.line, r.first);
            const std::optional<cellsquare> last = geometry.cell(r.line, r.last);
            if (first && last) {
                rubybox box = layoutruby(r, *first, *last, *strip, direction, &reaches[k]);
                box.ink = page.traced ? traceink : 0;
                box.face = page.face;
                surface.drawruby(box);
            }
        }
    }
}

void drawgroups(const sheetpage& page, const sheetgeometry& geometry, drawsurface& surface) {
    const gridshape shape = geometry.shape();
    std::vector<bool> hung(static_cast<std::size_t>(std::max(shape.lines, 0)) + 1, false);
    for (const placedgroup& g : page.groups) {
        if (g.hanging && g.line >= 1 && g.line <= shape.lines) {
            hung[static_cast<std::size_t>(g.line)] = true;
        }
    }
    groupbox box;
    box.horizontal = geometry.direction() == writingdirection::horizontal;
    box.face = page.face;
    for (const placedgroup& g : page.groups) {
        const std::optional<cellsquare> square = geometry.cell(g.line, g.cell);
        if (!square) {
            continue;
        }
        box.x = f(square->x);
        box.y = f(square->y);
        box.side = f(square->side);
        box.text = g.text;
        box.form = g.form;
        box.hanging = g.hanging;
        box.shared = !g.hanging && g.cell == shape.cells && hung[static_cast<std::size_t>(g.line)];
        box.line = g.line;
        box.cell = g.cell;
        box.ink = page.traced ? traceink : 0;
        surface.drawgroup(box);
    }
}

} // namespace

std::string nameline(std::string_view classname, std::string_view name) {
    if (classname.empty() || name.empty()) {
        return std::string(classname.empty() ? name : classname);
    }
    return std::string(classname) + "\u3000" + std::string(name);
}

setresult makesheetset(const sheetsettings& settings, const setrequest& request) {
    setresult result;
    const auto fail = [](seterror error, int limit, std::size_t member = 0) {
        setresult failed;
        failed.error = error;
        failed.limit = limit;
        failed.member = member;
        return failed;
    };
    const sheetgeometry geometry = makesheetgeometry(settings);
    const int step = geometry.pages();
    std::size_t pupil = 0;
    const auto addblank = [&](int sheet) {
        sheetpage page;
        page.settings = settings;
        page.pupil = pupil;
        page.traced = request.doc.practice.trace;
        page.face = request.face;
        page.number = request.numbered ? request.firstnumber + (sheet - 1) * step : 0;
        result.pages.push_back(std::move(page));
    };

    if (emptydocument(request)) {
        const int sheets = std::max(request.sheets, 1);
        if (sheets > request.sheetlimit) {
            return fail(seterror::toomanysheets, request.sheetlimit);
        }
        for (int k = 1; k <= sheets; ++k) {
            addblank(k);
        }
        return result;
    }

    const gridshape shape = geometry.shape();
    if (shape.lines < 1 || shape.cells < 1) {
        return fail(seterror::nogrid, 0);
    }
    const std::size_t sets = std::max<std::size_t>(request.roster.size(), 1);
    // A copying sheet's model has half the lines to fill.
    const gridshape model = request.doc.practice.copy ? gridshape{std::max(shape.lines / 2, 1),
                                                                  shape.cells, shape.direction}
                                                      : shape;
    if (leastsheets(request.doc.body, model) * static_cast<long long>(sets) > request.sheetlimit) {
        return fail(seterror::toomanysheets, request.sheetlimit);
    }
    document doc = request.doc;
    typesetbody body; // written once, under every pupil's name
    for (std::size_t member = 0; member < sets; ++member) {
        pupil = member;
        doc.name = nameline(request.classname,
                            request.roster.empty() ? request.doc.name : request.roster[member]);
        typesetresult typed = typeset(doc, shape, body);
        switch (typed.error) {
        case typeseterror::none:
            break;
        case typeseterror::headingtoolong:
            return fail(seterror::headingtoolong, typed.limit);
        case typeseterror::nametoolong:
            return fail(seterror::nametoolong, typed.limit, member);
        case typeseterror::nogrid:
            return fail(seterror::nogrid, 0);
        case typeseterror::ruby: {
            setresult failed = fail(seterror::ruby, 0, member);
            failed.ruby = typed.ruby;
            return failed;
        }
        }
        const int sheets = std::max({typed.sheets, request.sheets, 1});
        if (static_cast<long long>(result.pages.size()) + sheets > request.sheetlimit) {
            return fail(seterror::toomanysheets, request.sheetlimit);
        }
        const std::size_t first = result.pages.size();
        for (int k = 1; k <= sheets; ++k) {
            addblank(k);
        }
        putonsheets(typed.groups, &sheetpage::groups, result.pages, first);
        putonsheets(typed.readings, &sheetpage::readings, result.pages, first);
        result.sets.push_back({typed.lines, typed.characters});
        result.lines += typed.lines;
        result.characters += typed.characters;
        result.cut = result.cut || typed.cut;
    }
    return result;
}

sheetpage calibrationpage(const sheetsettings& settings) {
    sheetpage page;
    page.settings = settings;
    page.calibration = true;
    return page;
}

outcome<void> drawpage(const sheetpage& page, drawsurface& surface) {
    const sheetgeometry geometry = makesheetgeometry(page.settings);
    if (page.calibration) {
        drawcalibration(geometry.paper(), surface);
        return {};
    }
    if (!geometry.draw(page.settings, surface)) {
        // A kind draws nothing only without a grid: a format unknown, or a cell side out of range.
        if (page.settings.layout == layoutkind::fixed) {
            return failure{std::string(),
                           {.code = outputfault::format, .given = page.settings.fixedformat}};
        }
        return failure{std::string(),
                       {.code = outputfault::cellside,
                        .given = page.settings.cellside,
                        .low = mincellside,
                        .high = maxcellside}};
    }
    if (page.number > 0) {
        drawnumbers(page, geometry, surface);
    }
    drawgroups(page, geometry, surface);
    drawreadings(page, geometry, surface);
    return {};
}

} // namespace masuwaku
