#pragma once
// A sheet's picture as PNG bytes. Qt's writer leaves every row to libpng's trial of five filters
// and writes 24-bit colour whatever the picture holds; a sheet is mostly blank paper, rows repeat,
// and a sheet in grey ink needs one value a pixel, so this writer takes a fifth of the time for a
// grey sheet (half for a coloured one) and writes the same pixels in fewer bytes.

#include <QImage>

#include <string>

namespace masuwaku {

// The picture's pixels, opaque, as an 8-bit PNG: greyscale when every pixel is a grey, colour
// otherwise; its resolution as the picture's dots per metre. Empty when the picture is null or
// zlib fails.
std::string pngfile(const QImage& image);

} // namespace masuwaku
