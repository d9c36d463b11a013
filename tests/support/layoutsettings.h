#pragma once

#include "base/settings.h"

namespace masuwaku::testing {

// The start-state settings in another layout, with the format group empty outside the
// fixed layout, as the panel leaves it.
inline sheetsettings layoutsettings(layoutkind kind) {
    sheetsettings s;
    s.layout = kind;
    if (kind != layoutkind::fixed) {
        s.fixedformat = 0;
    }
    return s;
}

} // namespace masuwaku::testing
