#pragma once
// The digest a test holds a file's bytes against: the file routine's FNV-1a 64, in hex.

#include "files/safefile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace masuwaku::testing {

inline std::string digestof(std::string_view bytes) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx",
                  static_cast<unsigned long long>(masuwaku::contenthash(bytes)));
    return buf;
}

} // namespace masuwaku::testing
