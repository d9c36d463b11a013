/*
 * Converts test texts between UTF-8 and code page 932 with one iconv call, throwing on any failure
 * so that a test never compares half-converted bytes.
 */
#pragma once
// Shift_JIS (code page 932) bytes of a test text, for writing list files as teachers have them.

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace masuwaku::testing {

inline std::string convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no converter for a test text");
    }
    // Sized once at three bytes per input byte plus four, because a one-byte code page 932
    // character can take three bytes of UTF-8. Text that needs more room makes iconv fail, which
    // throws below.
    std::string out(in.size() * 3 + 4, '\0');
    char* inp = const_cast<char*>(in.data());
    std::size_t inleft = in.size();
    char* outp = out.data();
    std::size_t outleft = out.size();
    const std::size_t done = iconv(cd, &inp, &inleft, &outp, &outleft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) {
        throw std::runtime_error("a test text does not convert");
    }
    out.resize(out.size() - outleft);
    return out;
}

inline std::string sjis(const std::string& utf8) {
    return convert("CP932", "UTF-8", utf8);
}
inline std::string utf8(const std::string& bytes) {
    return convert("UTF-8", "CP932", bytes);
}

} // namespace masuwaku::testing
