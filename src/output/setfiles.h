#pragma once
// The files of an exported set and their writing, without Qt: an SVG set whose characters need no
// chosen glyph form is drawn and written here alone, so that such an export starts no Qt at all.

#include "base/outcome.h"
#include "document/sheetset.h"
#include "files/safefile.h"
#include "sheets/correction.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// A file an export could not write, and why: for the windows to say it in their own words.
struct exportfault {
    std::filesystem::path file;
    filestatus status;
};

// The face, of those a group is written in, that has the chosen form of its text; empty when
// none is known.
using formface = std::function<std::string(std::string_view, typeface)>;

// The SVG document of one page of a set; faces, when given, names the face of a group whose
// character is written with a variation selector. A printer's correction, when given, holds the
// page. A page its settings draw no sheet for fails with drawpage's code, its message in English.
outcome<std::string> svgpage(const sheetpage& page, double dpi, const formface& faces,
                             const printcorrection& correction = {});

// The SVG documents of a set, one a page; the first page that fails fails them all, its code
// carrying the page's number.
outcome<std::vector<std::string>> svgfiles(const sheetset& set, double dpi, const formface& faces,
                                           const printcorrection& correction = {});

// A page's drawing failure as the export says it: the page's number from 1, the message in
// English.
failure drawingfailure(const failure& drawn, std::size_t page);

// Whether a code point chooses the form of the character before it (U+FE00–FE0F, and the
// ideographic selectors U+E0100–E01EF).
bool variationselector(char32_t cp);

// Whether a group of the set writes a character with a variation selector: its SVG needs the
// fonts to name the face.
bool choosesforms(const sheetset& set);
// Whether a cell of the set holds an emoji.
bool hasemoji(const sheetset& set);

// Where a set's files go: the path itself for one file; otherwise out-1.svg, out-2.svg, ...
// beside it.
std::vector<std::filesystem::path> setpaths(const std::filesystem::path& path, std::size_t files);

// Writes the files made for path. Every path is checked to take a file before the first is
// written, and the folder's entries go to the disk once, after the last. The message of a failure
// says "cannot write", the file and the cause; fault, when given, receives the file and its status.
outcome<void> writesetfiles(const std::vector<std::string>& files,
                            const std::filesystem::path& path, exportfault* fault = nullptr);

} // namespace masuwaku
