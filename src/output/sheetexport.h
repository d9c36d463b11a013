#pragma once
// Writes one sheet to a PDF, SVG or PNG file. A file already at the path is replaced
// only once the new one is completely written.

#include "render/exportformat.h"
#include "render/settings.h"

#include <QString>

#include <optional>
#include <string>

namespace masuwaku {

// From the file name's extension, case-insensitively; nothing for any other extension.
std::optional<exportformat> exportformatfor(const QString& path);

// The SVG document of a sheet, pen widths counted at dpi.
std::string svgsheet(const sheetsettings& settings, double dpi);

// Writes the sheet; on failure returns false and says why in error.
bool exportsheet(const sheetsettings& settings, const QString& path, exportformat format,
                 double dpi, QString* error);

} // namespace masuwaku
