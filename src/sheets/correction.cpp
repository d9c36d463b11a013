#include "correction.h"

#include <charconv>
#include <cmath>

namespace masuwaku {

bool identity(const printcorrection& correction) {
    return correction == printcorrection{};
}

correctionfault checkcorrection(const printcorrection& c) {
    const auto scaleok = [](double v) {
        return std::isfinite(v) && v >= minscale && v <= maxscale;
    };
    const auto shiftok = [](double v) { return std::isfinite(v) && std::abs(v) <= maxshift; };
    if (!scaleok(c.scalex)) {
        return correctionfault::scalex;
    }
    if (!scaleok(c.scaley)) {
        return correctionfault::scaley;
    }
    if (!shiftok(c.shiftx)) {
        return correctionfault::shiftx;
    }
    if (!shiftok(c.shifty)) {
        return correctionfault::shifty;
    }
    return correctionfault::none;
}

double correctedx(const printcorrection& c, double x) {
    return x * c.scalex / 100 + c.shiftx;
}

double correctedy(const printcorrection& c, double y) {
    return y * c.scaley / 100 + c.shifty;
}

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<double> readdecimal(std::string_view text) {
    // Read by hand: the WebAssembly build's standard library has no from_chars for a double.
    // Digits and a point, at most 15 digits, so that the whole of them and the power of ten
    // are exact and their quotient is the nearest double, as a literal's.
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (const char ch : text) {
        if (ch == '.' && !point) {
            point = true;
        } else if (ch >= '0' && ch <= '9' && count < 15) {
            digits = digits * 10 + (ch - '0');
            ++count;
            decimals += point ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    double scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const double value = static_cast<double>(digits) / scale;
    return negative ? -value : value;
}

namespace {

double hundredth(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r; // no "-0"
}

} // namespace

std::optional<printcorrection> readcorrection(std::string_view text) {
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        if ((i < 3) == (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        const std::optional<double> v = readdecimal(text.substr(0, comma));
        if (!v) {
            return std::nullopt;
        }
        values[i] = *v;
        text = i < 3 ? text.substr(comma + 1) : std::string_view{};
    }
    return printcorrection{values[0], values[1], values[2], values[3]};
}

std::string correctiontext(const printcorrection& c) {
    std::string out;
    for (const double v : {c.scalex, c.scaley, c.shiftx, c.shifty}) {
        if (!out.empty()) {
            out += ',';
        }
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, hundredth(v));
        out.append(buf, r.ptr);
    }
    return out;
}

double longlinelength(const paperinfo& paper) {
    switch (paper.papercode) {
    case 12:
        return 300;
    case 9:
        return 250;
    case 13:
        return 220;
    default:
        return 0;
    }
}

namespace {

// What the printer does along one direction: a point at x lands at factor * x + offset.
struct axis {
    double factor = 1;
    double offset = 0;
};

// One direction's measures: the long line when it runs this way, the square's side, the two
// corner marks (near: from the edge at 0; far: from the edge at length).
axis measureaxis(double length, std::optional<double> line, double linelength,
                 std::optional<double> side, std::optional<double> near,
                 std::optional<double> far) {
    axis a;
    if (line) {
        a.factor = *line / linelength;
    } else if (side) {
        a.factor = *side / squareside;
    } else if (near && far) {
        a.factor = ((length - *far) - *near) / (length - 2 * cornerinset);
    }
    if (near) {
        a.offset = *near - a.factor * cornerinset;
    } else if (far) {
        a.offset = (length - *far) - a.factor * (length - cornerinset);
    }
    return a;
}

} // namespace

correctionresult makecorrection(const paperinfo& paper, const rulermeasures& m) {
    correctionresult result;
    const std::optional<double> all[] = {m.squarewidth, m.squareheight, m.linelength, m.left,
                                         m.top,         m.right,        m.bottom};
    bool any = false;
    for (const std::optional<double>& v : all) {
        if (v) {
            any = true;
            if (!std::isfinite(*v) || *v <= 0) {
                result.problem = measurefault::notpositive;
                return result;
            }
        }
    }
    if (!any) {
        result.problem = measurefault::nothing;
        return result;
    }
    const double line = longlinelength(paper);
    const std::optional<double> none;
    // The long line runs across a landscape sheet and down a portrait one.
    const axis across = measureaxis(paper.widthmm, paper.landscape ? m.linelength : none, line,
                                    m.squarewidth, m.left, m.right);
    const axis down = measureaxis(paper.heightmm, paper.landscape ? none : m.linelength, line,
                                  m.squareheight, m.top, m.bottom);
    if (across.factor <= 0 || down.factor <= 0) {
        result.problem = measurefault::outofrange;
        result.fault = across.factor <= 0 ? correctionfault::scalex : correctionfault::scaley;
        return result;
    }
    // Printed through the correction, x lands at factor * (s * x + d) + offset: true when
    // s = 1 / factor and d = -offset / factor.
    result.correction = {hundredth(100 / across.factor), hundredth(100 / down.factor),
                         hundredth(-across.offset / across.factor),
                         hundredth(-down.offset / down.factor)};
    result.fault = checkcorrection(result.correction);
    if (result.fault != correctionfault::none) {
        result.problem = measurefault::outofrange;
    }
    return result;
}

} // namespace masuwaku
