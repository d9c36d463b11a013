#pragma once
// One direction of conversion between two encodings, through iconv. It refuses, never
// substitutes: a byte sequence that is no character, or a character that has no place on the
// other side, stops the conversion there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace masuwaku {

class converter {
public:
    converter(const char* to, const char* from);
    ~converter();
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    struct result {
        std::optional<std::string> text; // nothing when some of the input does not convert
        std::size_t stopped = 0;         // where it stopped: the input's size when it did not
    };
    result convert(std::string_view in);

    std::optional<std::string> operator()(std::string_view in) { return convert(in).text; }

private:
    using handle = void*;
    handle cd;
};

} // namespace masuwaku
