#include "ruby.h"

#include "base/utf8.h"

#include <algorithm>

namespace masuwaku {

namespace {

constexpr std::string_view bar = "｜";
constexpr std::string_view openmark = "《";
constexpr std::string_view closemark = "》";

bool kanji(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == U'々' ||
           c == U'〆' || c == U'〇' || c == U'ヶ' || c == U'〻';
}

// Code points that belong to the character before them and take no place of their own.
bool joining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || c == 0x200D;
}

utf8point at(std::string_view text, std::size_t i) {
    utf8point p = decodeutf8(text.substr(i));
    if (p.length == 0) {
        p = {0xFFFD, 1}; // cleaned text has none; a stray byte is one character
    }
    return p;
}

} // namespace

std::vector<std::string_view> rubycharacters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const utf8point p = at(text, i);
        if (joining(p.cp) && !out.empty()) {
            const char* begin = out.back().data();
            out.back() = std::string_view(begin, out.back().size() + p.length);
        } else {
            out.push_back(text.substr(i, p.length));
        }
        i += p.length;
    }
    return out;
}

namespace {

// Where one reading's markup stands in the text as typed, from its ｜, or its base's first
// kanji, to the end of its 》; or where a ｜《 stands.
struct markupplace {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Reads the markup of a text; places, when given, collects where each piece of markup stood
// (those before an error, on an error).
rubytext readmarkup(std::string_view text, std::vector<markupplace>* places) {
    rubytext out;
    out.plain.reserve(text.size());
    int line = 1;
    constexpr std::size_t none = std::string::npos;
    std::size_t pendingbar = none; // where a ｜ waiting for its 《 stood in the plain text
    std::size_t kanjirun = none;   // where the run of kanji at the end of the plain text began
    std::size_t barat = 0;         // where the waiting ｜ stood in the text
    std::size_t kanjiat = 0;       // where the run of kanji began in the text
    // A ｜ that no 《 followed on its line is an ordinary character after all. Nothing was
    // added to the spans after it, since a 《 would have taken it.
    const auto flushbar = [&] {
        if (pendingbar != none) {
            out.plain.insert(pendingbar, bar);
            pendingbar = none;
        }
    };
    const auto fail = [&](rubyerror error) {
        rubytext failed;
        failed.error = error;
        failed.line = line;
        return failed;
    };
    for (std::size_t i = 0; i < text.size();) {
        const utf8point p = at(text, i);
        const std::string_view here = text.substr(i, p.length);
        if (p.cp == U'\n') {
            flushbar();
            kanjirun = none;
            out.plain += '\n';
            ++line;
            i += p.length;
            continue;
        }
        if (p.cp == U'｜') {
            if (text.substr(i + p.length, openmark.size()) == openmark) {
                if (places != nullptr) {
                    places->push_back({i, i + p.length + openmark.size()});
                }
                out.plain += openmark;
                kanjirun = none;
                i += p.length + openmark.size();
                continue;
            }
            flushbar();
            pendingbar = out.plain.size();
            barat = i;
            kanjirun = none;
            i += p.length;
            continue;
        }
        if (p.cp == U'《' && (pendingbar != none || kanjirun != none)) {
            const std::size_t base = pendingbar != none ? pendingbar : kanjirun;
            const std::size_t from = i + p.length;
            const std::size_t lineend = std::min(text.find('\n', from), text.size());
            const std::size_t close = text.substr(0, lineend).find(closemark, from);
            if (close == std::string_view::npos) {
                return fail(rubyerror::unclosed);
            }
            if (close == from) {
                return fail(rubyerror::emptyreading);
            }
            if (rubycharacters(std::string_view(out.plain).substr(base)).size() >
                static_cast<std::size_t>(maxbaselength)) {
                return fail(rubyerror::longbase);
            }
            out.spans.push_back(
                {base, out.plain.size(), std::string(text.substr(from, close - from))});
            if (places != nullptr) {
                places->push_back({pendingbar != none ? barat : kanjiat, close + closemark.size()});
            }
            pendingbar = none;
            kanjirun = none;
            i = close + closemark.size();
            continue;
        }
        if (kanji(p.cp)) {
            if (kanjirun == none) {
                kanjirun = out.plain.size();
                kanjiat = i;
            }
        } else if (!(joining(p.cp) && kanjirun != none)) {
            kanjirun = none;
        }
        out.plain += here;
        i += p.length;
    }
    flushbar();
    return out;
}

} // namespace

rubytext parseruby(std::string_view text) {
    // Without a 《 there is no markup, and every ｜ stands as it is: the text comes out whole.
    // Most texts have none, and this runs at every key.
    if (text.find(openmark) == std::string_view::npos) {
        rubytext out;
        out.plain = text;
        return out;
    }
    return readmarkup(text, nullptr);
}

rubychoice chooserubybase(std::string_view line, std::size_t begin, std::size_t end) {
    std::vector<markupplace> places;
    readmarkup(line, &places);
    rubychoice out{std::min(begin, line.size()), std::min(std::max(begin, end), line.size()), {}};
    if (out.begin == out.end) {
        return out;
    }
    for (const markupplace& place : places) {
        if (place.begin < out.end && out.begin < place.end) {
            out.begin = std::min(out.begin, place.begin);
            out.end = std::max(out.end, place.end);
        }
    }
    const std::string_view chosen = line.substr(out.begin, out.end - out.begin);
    const rubytext read = parseruby(chosen);
    out.base = read.error == rubyerror::none ? read.plain : std::string(chosen);
    return out;
}

std::string rubymarkup(std::string_view base, std::string_view reading) {
    std::string out;
    out += bar;
    // A 《 of the base is written ｜《, or it would end the base there.
    for (std::size_t i = 0; i < base.size();) {
        const utf8point p = at(base, i);
        if (p.cp == U'《') {
            out += bar;
        }
        out += base.substr(i, p.length);
        i += p.length;
    }
    out += openmark;
    for (std::size_t i = 0; i < reading.size();) {
        const utf8point p = at(reading, i);
        if (p.cp != U'《' && p.cp != U'》' && p.cp != U'\n' && p.cp != U'\r') {
            out += reading.substr(i, p.length);
        }
        i += p.length;
    }
    out += closemark;
    return out;
}

double rubysize(double stripacross, double cell) {
    return std::min(0.9 * stripacross, 0.5 * cell);
}

std::vector<rubyreach> spreadreadings(const std::vector<placedruby>& line, int cells,
                                      double share) {
    struct stretch {
        double from, to, limit, length;
    };
    std::vector<stretch> at;
    at.reserve(line.size());
    for (const placedruby& r : line) {
        const double n = static_cast<double>(rubycharacters(r.reading).size());
        const double low = std::max(0.0, r.first - 1.5);
        const double high = std::min(static_cast<double>(cells), r.last + 0.5);
        const double length = std::min(n * share, std::max(high - low, 0.0));
        const double centre = (r.first - 1 + r.last) / 2.0;
        const double from = std::clamp(centre - length / 2, low, std::max(low, high - length));
        at.push_back({from, from + length, high, length});
    }
    for (std::size_t i = 1; i < at.size(); ++i) {
        stretch& before = at[i - 1];
        stretch& here = at[i];
        if (here.from >= before.to) {
            continue;
        }
        here.from = std::min(before.to, std::max(here.limit - here.length, here.from));
        here.to = here.from + here.length;
        if (here.from < before.to) {
            // No room to move on: both share the stretch from the first's start to the second's
            // end, each in proportion to its length.
            const double total = before.length + here.length;
            const double split = before.from + (here.to - before.from) * before.length / total;
            before.to = split;
            here.from = split;
        }
    }
    std::vector<rubyreach> out;
    out.reserve(at.size());
    for (const stretch& s : at) {
        out.push_back({s.from, s.to});
    }
    return out;
}

} // namespace masuwaku
