#pragma once
// The kinds of file a sheet is written to, and the resolution each is drawn at unless one
// is asked for. Without Qt, so that the command line shares them with the export item.

#include <optional>
#include <string_view>

namespace masuwaku {

enum class exportformat { pdf, svg, png };

// From a file name's extension without the dot, in lower case; nothing for any other.
constexpr std::optional<exportformat> exportformatnamed(std::string_view extension) {
    if (extension == "pdf") {
        return exportformat::pdf;
    }
    if (extension == "svg") {
        return exportformat::svg;
    }
    if (extension == "png") {
        return exportformat::png;
    }
    return std::nullopt;
}

// Pen widths count pixels at this resolution. A PNG stores every one of them, so it gets fewer.
constexpr double defaultdpi(exportformat format) {
    return format == exportformat::png ? 200 : 600;
}

} // namespace masuwaku
