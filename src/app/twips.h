#pragma once
// Window and control sizes are thought out in twips; Qt wants pixels at 96 dpi, where 15 twips
// make one pixel. High-dpi scaling is Qt's own business after that.

namespace masuwaku {

constexpr int twips(int t) {
    return (t + 7) / 15;
}

} // namespace masuwaku
