#include "textfile.h"

#include "files/safefile.h"

#include <cstdio>
#include <optional>

#include <iconv.h>

namespace masuwaku {

namespace {

// Where the first byte that starts no well-formed UTF-8 character stands; none when every byte
// belongs to one.
std::optional<std::size_t> firstbadbyte(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return i;
        }
        if (s.size() - i < length) {
            return i;
        }
        for (std::size_t j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(s[i + j]);
            if ((next & 0xC0) != 0x80) {
                return i;
            }
            cp = cp << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return i;
        }
        i += length;
    }
    return std::nullopt;
}

// The text read as code page 932, or nothing when any of it is not.
std::optional<std::string> fromcp932(std::string_view in) {
    const iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // One byte of code page 932 becomes at most three of UTF-8.
    std::string out(in.size() * 3 + 4, '\0');
    char* inp = const_cast<char*>(in.data());
    std::size_t inleft = in.size();
    char* outp = out.data();
    std::size_t outleft = out.size();
    const bool done = iconv(cd, &inp, &inleft, &outp, &outleft) == 0 && inleft == 0 &&
                      iconv(cd, nullptr, nullptr, &outp, &outleft) == 0;
    iconv_close(cd);
    if (!done) {
        return std::nullopt;
    }
    out.resize(out.size() - outleft);
    return out;
}

std::string hexbyte(unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    return {'0', 'x', digits[byte >> 4], digits[byte & 15]};
}

std::string toolarge() {
    return "larger than " + std::to_string(maxtextbytes / (1024 * 1024)) +
           " MiB, more than a composition or a roster can be";
}

} // namespace

outcome<std::string> decodetext(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const std::optional<std::size_t> bad = firstbadbyte(bytes);
    if (!bad) {
        return std::string(bytes.starts_with(bom) ? bytes.substr(bom.size()) : bytes);
    }
    if (std::optional<std::string> text = fromcp932(bytes)) {
        return std::move(*text);
    }
    return failure{"not UTF-8 (byte " + hexbyte(static_cast<unsigned char>(bytes[*bad])) +
                   " at offset " + std::to_string(*bad) + ") and not Shift_JIS either"};
}

outcome<std::string> readtextfile(const std::filesystem::path& path) {
    if (path == "-") {
        std::string bytes;
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            bytes.append(buffer, got);
            if (bytes.size() > maxtextbytes) {
                return failure{toolarge()};
            }
        }
        if (std::ferror(stdin)) {
            return failure{"standard input could not be read"};
        }
        return decodetext(bytes);
    }
    const filecontent content = readregularfile(path, maxtextbytes);
    if (content.status.problem == fileproblem::toolarge) {
        return failure{toolarge()};
    }
    if (!content.status) {
        return failure{describe(content.status)};
    }
    return decodetext(content.bytes);
}

} // namespace masuwaku
