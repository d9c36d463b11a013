#pragma once
// Writes sheets to a PDF, SVG or PNG file. The whole file is made in memory first and goes to
// the disk through the one routine every file of the program takes: a file already at the path
// is replaced only once the new one is completely written, and only if it is a regular file.

#include "files/safefile.h"
#include "render/exportformat.h"
#include "render/outcome.h"
#include "render/settings.h"
#include "render/sheetset.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace masuwaku {

// From the file name's extension, case-insensitively; nothing for any other extension.
std::optional<exportformat> exportformatfor(const QString& path);
std::optional<exportformat> exportformatfor(const std::filesystem::path& path);

// The bytes of the file: a PDF page, a PNG picture or an SVG document.
outcome<std::string> sheetbytes(const sheetsettings& settings, exportformat format, double dpi);

// A file an export could not write, and why: for the windows to say it in their own words.
struct exportfault {
    std::filesystem::path file;
    filestatus status;
};

// Writes the sheet; on failure the message names the cause ("not a regular file", or the
// system's words for errno) and nothing at the path has changed. fault, when given, receives
// the file and its status when the file was the cause.
outcome<void> exportsheet(const sheetsettings& settings, const std::filesystem::path& path,
                          exportformat format, double dpi, exportfault* fault = nullptr);

// The SVG document of one page of a set. A group whose character is written with a variation
// selector names the face that has that form first, when Qt's fonts are at hand (an application
// object exists).
std::string svgpage(const sheetpage& page, double dpi);

// Whether a group of the set writes a character with a variation selector: its SVG needs Qt's
// fonts to name the face.
bool choosesforms(const sheetset& set);

// The files a set is written to: one PDF with every page in order, or one SVG or PNG a page.
outcome<std::vector<std::string>> setfiles(const sheetset& set, exportformat format, double dpi);

// Where they go: the path itself for one file; otherwise out-1.svg, out-2.svg, ... beside it.
std::vector<std::filesystem::path> setpaths(const std::filesystem::path& path, std::size_t files);

// Writes every file of the set. All are made, and every path is checked to take a file, before
// the first is written. The message of a failure says "cannot write", the file and the cause.
outcome<void> exportset(const sheetset& set, const std::filesystem::path& path, exportformat format,
                        double dpi, exportfault* fault = nullptr);

// A path the file dialog gave, as the bytes the file system knows it by.
std::filesystem::path filesystempath(const QString& path);

} // namespace masuwaku
