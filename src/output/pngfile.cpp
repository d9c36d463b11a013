/*
 * Encodes a QImage as PNG bytes. pngfile converts the picture to 32-bit RGB, grey scans every
 * pixel to choose one grey byte or three colour bytes a pixel, deflaterows filters the rows and
 * compresses them into one zlib stream, and chunk frames each part with its length and CRC. The
 * result is the signature, IHDR, a pHYs when the resolution is known, a single IDAT and IEND,
 * built in memory with no state kept between calls.
 */
#include "pngfile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace masuwaku {

namespace {

// Big-endian, as PNG stores every integer: 0x01020304 goes out as the bytes 01 02 03 04.
void putbe32(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// A PNG chunk is its data length, the four-letter type, the data, then a CRC-32 over type and data
// but not the length. The five-char array takes a string literal with its terminator, of which
// only the four letters are written.
void chunk(std::string& out, const char (&type)[5], const std::string& data) {
    putbe32(out, static_cast<std::uint32_t>(data.size()));
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
    putbe32(out, static_cast<std::uint32_t>(crc));
}

// Stops at the first pixel whose red, green and blue differ, so a coloured sheet is usually
// rejected early. The rows are read as QRgb, which needs the Format_RGB32 picture pngfile makes.
bool grey(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                return false;
            }
        }
    }
    return true;
}

// zlib's stream of the filtered rows. A row equal to the one above goes as "up", all zeros,
// which is most of a sheet's paper and every row along its vertical rules; any other row as it
// is, where zlib finds the repeats itself.
bool deflaterows(const QImage& image, bool greyscale, std::string& stream) {
    const auto width = static_cast<std::size_t>(image.width());
    const int height = image.height();
    // One byte a pixel for grey, three for colour; line holds one more in front for the row's
    // filter type.
    const std::size_t rowbytes = width * (greyscale ? 1 : 3);
    std::vector<unsigned char> line(rowbytes + 1);
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        return false;
    }
    std::array<unsigned char, 65536> out{};
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The source rows are compared as RGB32, four bytes a pixel, so only rows whose written
        // bytes would match count as repeats.
        const bool repeat = y > 0 && std::memcmp(row, image.constScanLine(y - 1), width * 4) == 0;
        if (repeat) {
            // Filter type 2 writes each byte as its difference from the byte above, so an
            // identical row is all zeros after the type byte.
            std::fill(line.begin(), line.end(), 0);
            line[0] = 2;
        } else {
            // Filter type 0 writes the bytes unchanged.
            line[0] = 0;
            unsigned char* to = line.data() + 1;
            if (greyscale) {
                for (std::size_t x = 0; x < width; ++x) {
                    // All three channels of a grey pixel are equal, so blue alone is the grey
                    // value.
                    to[x] = static_cast<unsigned char>(qBlue(row[x]));
                }
            } else {
                for (std::size_t x = 0; x < width; ++x) {
                    to[3 * x] = static_cast<unsigned char>(qRed(row[x]));
                    to[3 * x + 1] = static_cast<unsigned char>(qGreen(row[x]));
                    to[3 * x + 2] = static_cast<unsigned char>(qBlue(row[x]));
                }
            }
        }
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        // Only the last row finishes the stream; before it zlib may hold data back to compress
        // better.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // Output is drained through a 64 KiB buffer: deflate is called again while it fills the
        // buffer, and on the last row until it reports the stream's end.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            stream.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    // Frees zlib's state after success and failure alike.
    deflateEnd(&z);
    return ok;
}

} // namespace

std::string pngfile(const QImage& picture) {
    if (picture.isNull()) {
        return std::string();
    }
    // Conversion makes every later step read four bytes a pixel, with no alpha or palette; a
    // picture already in that format is used as it is.
    const QImage image = picture.format() == QImage::Format_RGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB32);
    const bool greyscale = grey(image);
    std::string idat;
    if (!deflaterows(image, greyscale, idat)) {
        return std::string();
    }
    // The eight-byte signature every PNG file starts with.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putbe32(header, static_cast<std::uint32_t>(image.width()));
    putbe32(header, static_cast<std::uint32_t>(image.height()));
    header += {8, static_cast<char>(greyscale ? 0 : 2), 0, 0, 0}; // depth, colour, then defaults
    chunk(png, "IHDR", header);
    // pHYs is written only when both resolutions are known; unit 1 means dots per metre, the unit
    // Qt keeps them in.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        std::string resolution;
        putbe32(resolution, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        putbe32(resolution, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        resolution.push_back(1); // per metre
        chunk(png, "pHYs", resolution);
    }
    // All the compressed rows go in one IDAT chunk.
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", std::string());
    return png;
}

} // namespace masuwaku
