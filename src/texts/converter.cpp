#include "converter.h"

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <utility>

#if defined(__wasi__)
#include "base/utf8.h"
#include "cp932.h"
#include "jistables.h"

#include <string_view>
#include <vector>
#else
#include <iconv.h>
#endif

namespace masuwaku {

namespace {

#if defined(__wasi__)
// The WebAssembly core's C library reads neither code page 932 (only plain Shift_JIS) nor EUC-JP
// as glibc does, and fails on UTF-16: those are read here, the first two from glibc's own
// tables, each stopping where glibc stops; and a body is written back to them (and to UTF-32) as
// glibc writes it. Nothing else converts there (and the C library's iconv, with its tables of
// other scripts, stays out of it).
char cp932mark = 0;
char eucmark = 0;
char utf16lemark = 0;
char utf16bemark = 0;
char cp932write = 0;
char eucwrite = 0;
char utf16lewrite = 0;
char utf16bewrite = 0;
char utf32lewrite = 0;
char utf32bewrite = 0;

void* open(const char* to, const char* from) {
    if (std::string_view(to) == "UTF-8" && std::string_view(from) == "CP932") {
        return &cp932mark;
    }
    if (std::string_view(to) == "UTF-8" && std::string_view(from) == "EUC-JP") {
        return &eucmark;
    }
    if (std::string_view(to) == "UTF-8" && std::string_view(from) == "UTF-16LE") {
        return &utf16lemark;
    }
    if (std::string_view(to) == "UTF-8" && std::string_view(from) == "UTF-16BE") {
        return &utf16bemark;
    }
    if (std::string_view(from) == "UTF-8") {
        for (const auto& [name, mark] :
             {std::pair{"CP932", &cp932write}, std::pair{"EUC-JP", &eucwrite},
              std::pair{"UTF-16LE", &utf16lewrite}, std::pair{"UTF-16BE", &utf16bewrite},
              std::pair{"UTF-32LE", &utf32lewrite}, std::pair{"UTF-32BE", &utf32bewrite}}) {
            if (std::string_view(to) == name) {
                return mark;
            }
        }
    }
    return nullptr;
}

bool fromtable(void* cd) {
    return cd == &cp932mark || cd == &eucmark || cd == &utf16lemark || cd == &utf16bemark;
}

bool totable(void* cd) {
    return cd == &cp932write || cd == &eucwrite || cd == &utf16lewrite || cd == &utf16bewrite ||
           cd == &utf32lewrite || cd == &utf32bewrite;
}

// UTF-16 as glibc reads it: a surrogate without its pair, or an odd byte at the end, stops it.
converter::result readutf16(bool little, std::string_view in) {
    const auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(in[at]);
        const auto b = static_cast<unsigned char>(in[at + 1]);
        return static_cast<char32_t>(little ? a | b << 8 : a << 8 | b);
    };
    std::string out;
    for (std::size_t at = 0; at < in.size();) {
        if (at + 2 > in.size()) {
            return {std::nullopt, at};
        }
        const char32_t first = unit(at);
        if (first >= 0xDC00 && first <= 0xDFFF) {
            return {std::nullopt, at};
        }
        if (first >= 0xD800 && first <= 0xDBFF) {
            if (at + 4 > in.size() || unit(at + 2) < 0xDC00 || unit(at + 2) > 0xDFFF) {
                return {std::nullopt, at};
            }
            appendutf8(out, 0x10000 + ((first - 0xD800) << 10) + (unit(at + 2) - 0xDC00));
            at += 4;
            continue;
        }
        appendutf8(out, first);
        at += 2;
    }
    return {std::move(out), in.size()};
}

// The code point at the front of in and its length in bytes; none when no character starts there.
std::pair<std::uint16_t, std::size_t> cp932point(std::string_view in) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    if (const std::uint16_t one = jistables::cp932single[byte(0)]; one != jistables::none) {
        return {one, 1};
    }
    if (in.size() >= 2 && byte(0) >= 0x81 && byte(1) >= 0x40) {
        return {jistables::cp932double[(byte(0) - 0x81) * 192 + (byte(1) - 0x40)], 2};
    }
    return {jistables::none, 0};
}

std::pair<std::uint16_t, std::size_t> eucpoint(std::string_view in) {
    const auto high = [&](std::size_t i) {
        return i < in.size() && static_cast<unsigned char>(in[i]) >= 0xA1 &&
               static_cast<unsigned char>(in[i]) <= 0xFE;
    };
    const auto row = [&](std::size_t i) {
        return (static_cast<unsigned char>(in[i]) - 0xA1) * 94 +
               (static_cast<unsigned char>(in[i + 1]) - 0xA1);
    };
    const auto first = static_cast<unsigned char>(in[0]);
    if (first == 0x8E) {
        return high(1) ? std::pair{jistables::euckana[static_cast<unsigned char>(in[1]) - 0xA1],
                                   std::size_t{2}}
                       : std::pair{jistables::none, std::size_t{0}};
    }
    if (first == 0x8F) {
        return high(1) && high(2) ? std::pair{jistables::euc0212[row(1)], std::size_t{3}}
                                  : std::pair{jistables::none, std::size_t{0}};
    }
    if (high(0) && high(1)) {
        return {jistables::eucdouble[row(0)], 2};
    }
    return {jistables::eucsingle[first], 1};
}

converter::result readtable(void* cd, std::string_view in) {
    if (cd == &utf16lemark || cd == &utf16bemark) {
        return readutf16(cd == &utf16lemark, in);
    }
    std::string out;
    for (std::size_t at = 0; at < in.size();) {
        const auto [point, length] =
            cd == &cp932mark ? cp932point(in.substr(at)) : eucpoint(in.substr(at));
        if (point == jistables::none) {
            return {std::nullopt, at};
        }
        appendutf8(out, point);
        at += length;
    }
    return {std::move(out), in.size()};
}

// What a code point of the first plane is written as: its bytes, the first in the highest
// place, and their count in the top byte; 0 for none.
using writetable = std::vector<std::uint32_t>;

void add(writetable& table, std::uint16_t point, std::uint32_t length, std::uint32_t bytes) {
    if (point != jistables::none && table[point] == 0) {
        table[point] = length << 24 | bytes;
    }
}

// ¥ and ‾, which glibc writes as the ASCII bytes the JIS Roman set has them at.
void addoneway(writetable& table,
               std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> points) {
    for (const auto& [point, bytes] : points) {
        add(table, point, bytes > 0xFF ? 2 : 1, bytes);
    }
}

const writetable& euctable() {
    static const writetable table = [] {
        writetable t(0x10000, 0);
        for (std::uint32_t b = 0; b < 256; ++b) {
            add(t, jistables::eucsingle[b], 1, b);
        }
        for (std::uint32_t i = 0; i < 94 * 94; ++i) {
            add(t, jistables::eucdouble[i], 2, (0xA1 + i / 94) << 8 | (0xA1 + i % 94));
        }
        for (std::uint32_t i = 0; i < 94; ++i) {
            add(t, jistables::euckana[i], 2, 0x8E00 | (0xA1 + i));
        }
        for (std::uint32_t i = 0; i < 94 * 94; ++i) {
            add(t, jistables::euc0212[i], 3, 0x8F0000 | (0xA1 + i / 94) << 8 | (0xA1 + i % 94));
        }
        addoneway(t, {{0xA5, 0x5C}, {0x203E, 0x7E}});
        return t;
    }();
    return table;
}

// UTF-8 to the encoding of cd, stopping at the first character it has no place for, or at bytes
// that are no UTF-8.
converter::result write(void* cd, std::string_view in) {
    const bool sixteen = cd == &utf16lewrite || cd == &utf16bewrite;
    const bool little = cd == &utf16lewrite || cd == &utf32lewrite;
    const writetable* table = cd == &eucwrite ? &euctable() : nullptr;
    std::string out;
    const auto unit = [&](char32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (little ? i : bytes - 1 - i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    for (std::size_t at = 0; at < in.size();) {
        const utf8point p = decodeutf8(in.substr(at));
        if (p.length == 0) {
            return {std::nullopt, at};
        }
        if (cd == &cp932write) {
            const std::optional<std::string> bytes = cp932bytes(p.cp);
            if (!bytes) {
                return {std::nullopt, at};
            }
            out += *bytes;
        } else if (table != nullptr) {
            const std::uint32_t bytes = p.cp < table->size() ? (*table)[p.cp] : 0;
            if (bytes == 0) {
                return {std::nullopt, at};
            }
            for (std::uint32_t i = bytes >> 24; i-- > 0;) {
                out += static_cast<char>((bytes >> (8 * i)) & 0xFF);
            }
        } else if (!sixteen) {
            unit(p.cp, 4);
        } else if (p.cp >= 0x10000) {
            unit(0xD800 + ((p.cp - 0x10000) >> 10), 2);
            unit(0xDC00 + ((p.cp - 0x10000) & 0x3FF), 2);
        } else {
            unit(p.cp, 2);
        }
        at += p.length;
    }
    return {std::move(out), in.size()};
}

} // namespace

converter::converter(const char* to, const char* from) : cd(open(to, from)) {}

converter::~converter() = default;

converter::result converter::convert(std::string_view in) {
    if (fromtable(cd)) {
        return readtable(cd, in);
    }
    if (totable(cd)) {
        return write(cd, in);
    }
    return {std::nullopt, 0};
}
#else
iconv_t iconvof(void* cd) {
    return static_cast<iconv_t>(cd);
}

bool usable(void* cd) {
    return iconvof(cd) != reinterpret_cast<iconv_t>(-1);
}

} // namespace

converter::converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}

converter::~converter() {
    if (usable(cd)) {
        iconv_close(iconvof(cd));
    }
}

converter::result converter::convert(std::string_view in) {
    if (!usable(cd)) {
        return {std::nullopt, 0};
    }
    iconv(iconvof(cd), nullptr, nullptr, nullptr, nullptr);
    // Room enough between the encodings the program uses: one byte becomes at most three
    // (a half-width katakana of code page 932 in UTF-8, an ASCII byte in UTF-16 is two).
    std::string out(in.size() * 3 + 4, '\0');
    char* inp = const_cast<char*>(in.data());
    std::size_t inleft = in.size();
    char* outp = out.data();
    std::size_t outleft = out.size();
    const bool done = iconv(iconvof(cd), &inp, &inleft, &outp, &outleft) == 0 && inleft == 0 &&
                      iconv(iconvof(cd), nullptr, nullptr, &outp, &outleft) == 0;
    const auto stopped = static_cast<std::size_t>(inp - in.data());
    if (!done) {
        return {std::nullopt, stopped};
    }
    out.resize(out.size() - outleft);
    return {std::move(out), stopped};
}
#endif

} // namespace masuwaku
