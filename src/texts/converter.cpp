#include "converter.h"

#include <cerrno>

#include <iconv.h>

namespace masuwaku {

namespace {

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

} // namespace masuwaku
