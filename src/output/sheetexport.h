#pragma once
// Writes sheets to a PDF, SVG or PNG file. The whole file is made in memory first and goes to
// the disk through the one routine every file of the program takes: a file already at the path
// is replaced only once the new one is completely written, and only if it is a regular file.

#include "base/outcome.h"
#include "base/settings.h"
#include "document/sheetset.h"
#include "files/safefile.h"
#include "output/setfiles.h"
#include "sheets/exportformat.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace masuwaku {

// From the file name's extension, case-insensitively; nothing for any other extension.
std::optional<exportformat> exportformatfor(const QString& path);

// The SVG document of one page of a set. A group whose character is written with a variation
// selector names the face that has that form first, when Qt's fonts are at hand (an application
// object exists). It fails as drawpage does.
outcome<std::string> svgpage(const sheetpage& page, double dpi);

// The files a set is written to: one PDF with every page in order, or one SVG or PNG a page.
// The pages of PNG files are drawn side by side on every core. A printer's correction, when
// given, moves every element of every page.
outcome<std::vector<std::string>> setfiles(const sheetset& set, exportformat format, double dpi,
                                           const printcorrection& correction = {});

// Writes every file of the set; one sheet is a set of one. All are made, and every path is
// checked to take a file, before the first is written, and the folder's entries go to the disk
// once, after the last. The message of a failure says "cannot write", the file and the cause
// ("not a regular file", or the system's words for errno); fault, when given, receives the file
// and its status when a file was the cause.
outcome<void> exportset(const sheetset& set, const std::filesystem::path& path, exportformat format,
                        double dpi, exportfault* fault = nullptr,
                        const printcorrection& correction = {});

// A path the file dialog gave, as the bytes the file system knows it by.
std::filesystem::path filesystempath(const QString& path);

} // namespace masuwaku
