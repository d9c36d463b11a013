#pragma once
// A text file a teacher hands the program, a composition or a class roster. It is read only when
// all of it is one of: UTF-8, with or without a byte order mark; UTF-16 or UTF-32 with its byte
// order mark; Shift_JIS (code page 932) as Windows editors save it; EUC-JP as older Unix ones
// do. A file that mixes them, or is none of them, is refused with the offset of the byte where
// it breaks.

#include "files/safefile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace masuwaku {

// Far more than a thousand sheets of the densest grid hold; a larger file is not a composition.
inline constexpr std::uint64_t maxtextbytes = 16 * 1024 * 1024;

enum class textencoding { utf8, utf8bom, utf16le, utf16be, utf32le, utf32be, shiftjis, eucjp };
enum class lineend { lf, crlf, cr };

// How a file was written, to write it back the same way.
struct textformat {
    textencoding encoding = textencoding::utf8;
    lineend ends = lineend::lf; // the first line end of the file; LF when it has none
    bool operator==(const textformat&) const = default;
};

// "UTF-8", "UTF-16LE", "Shift_JIS", "EUC-JP", ...: the same words in both languages.
std::string encodingname(textencoding encoding);

// Why bytes are no text, and where: the offset counts bytes from the start of the file, from 0.
struct textfault {
    enum class kind {
        none,
        unknown,  // no encoding reads it: the reading that goes furthest, expected, breaks there
        mixed,    // the text before offset is expected, the line from there is found
        marked,   // the byte order mark announces expected, and the byte at offset is not
        nul,      // a NUL byte, which no text holds: UTF-16 without its mark, or a binary file
        document, // a word processor's document (Word, OpenDocument, RTF), not plain text
    };
    kind problem = kind::none;
    std::size_t offset = 0;
    unsigned char byte = 0;
    textencoding expected = textencoding::utf8;
    textencoding found = textencoding::utf8;
    bool operator==(const textfault&) const = default;
};

struct decodedtext {
    std::string text;  // UTF-8 without a byte order mark, every line end made LF
    textformat format; // how the bytes were written
    textfault fault;   // problem none when read; text and format are then meaningless otherwise
    bool ok() const { return fault.problem == textfault::kind::none; }
};

decodedtext decodetext(std::string_view bytes);

// The text (LF line ends) in the encoding and with the line ends of format; nothing when a
// character has no place in that encoding, which is then named in unstorable when given.
std::optional<std::string> encodetext(std::string_view text, textformat format,
                                      std::string* unstorable = nullptr);

// A file read and decoded, or why not: the file (missing, too large, ...) or its bytes.
struct textread {
    decodedtext decoded;
    filestatus file;
    bool ok() const { return static_cast<bool>(file) && decoded.ok(); }
};

// Reads a regular file whole, or standard input for "-", and decodes it.
textread readtext(const std::filesystem::path& path);

// The code points of a text that are control characters (C0 other than tab, CR and LF, DEL,
// C1), which no cell shows: a body leaves them out and says how many there were, and the first
// one's line, counted from 1.
struct controlcount {
    std::size_t count = 0;
    int firstline = 0;
};
controlcount controlcharacters(std::string_view text);

} // namespace masuwaku
