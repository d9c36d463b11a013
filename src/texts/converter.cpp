#include "converter.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#if defined(__wasi__)
#include "base/utf8.h"
#include "jistables.h"

#include <string_view>
#else
#include <iconv.h>
#endif

namespace masuwaku {

namespace {

#if defined(__wasi__)
// The WebAssembly core's C library reads neither code page 932 (only plain Shift_JIS) nor EUC-JP
// as glibc does, and fails on UTF-16: those are read here, the first two from glibc's own
// tables, each stopping where glibc stops. The core only reads files, so nothing else converts
// there (and the C library's iconv, with its tables of other scripts, stays out of it).
char cp932mark = 0;
char eucmark = 0;
char utf16lemark = 0;
char utf16bemark = 0;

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
    return nullptr;
}

bool fromtable(void* cd) {
    return cd == &cp932mark || cd == &eucmark || cd == &utf16lemark || cd == &utf16bemark;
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

} // namespace

converter::converter(const char* to, const char* from) : cd(open(to, from)) {}

converter::~converter() = default;

converter::result converter::convert(std::string_view in) {
    if (fromtable(cd)) {
        return readtable(cd, in);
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
