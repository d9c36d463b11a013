#pragma once
// Remembers the lines already drawn on a surface so that an exact repeat, with the same
// pen and colour, can be left out. Every line of a sheet has one opaque colour, so the
// picture is the union of its lines and a repeat adds nothing.

#include "base/settings.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace masuwaku {

class repeatfilter {
public:
    // True the first time this line is seen with this pen and colour.
    bool first(float x1, float y1, float x2, float y2, int width, penstyle style, int color) {
        key k{};
        k.coords[0] = x1;
        k.coords[1] = y1;
        k.coords[2] = x2;
        k.coords[3] = y2;
        k.pen = static_cast<std::uint32_t>(width) << 9 |
                static_cast<std::uint32_t>(style == penstyle::dotted) << 8 |
                static_cast<std::uint32_t>(color & 0xff);
        return seen.insert(k).second;
    }
    void clear() { seen.clear(); }

private:
    struct key {
        float coords[4];
        std::uint32_t pen;
        bool operator==(const key& o) const { return std::memcmp(this, &o, sizeof(key)) == 0; }
    };
    struct keyhash {
        // The key's bytes, which operator== compares: the standard library's string hash.
        std::size_t operator()(const key& k) const {
            return std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(&k), sizeof(key)));
        }
    };
    std::unordered_set<key, keyhash> seen;
};

} // namespace masuwaku
