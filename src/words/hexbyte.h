#pragma once
// A byte as the words of both languages show it: 0x8f.

#include <string>

namespace masuwaku {

inline std::string hexbyte(unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    return {'0', 'x', digits[byte >> 4], digits[byte & 15]};
}

} // namespace masuwaku
