/*
 * Turns the problem codes of the file, text-decoding, list and output layers into the short
 * English phrases the command line prints after an option and a file name. `describe` words a
 * `filestatus`; each `englishcause` overload picks the part of its input that failed and builds a
 * sentence from its offset, byte, encoding names, limits or page. A text read checks its size
 * first, then the file, then the decoding. A list status puts a character Shift_JIS cannot hold
 * ahead of its file.
 */
#include "english.h"

#include "hexbyte.h"

#include <cerrno>
#include <cstring>

namespace masuwaku {

namespace {

// Integer division drops any remainder below a whole MiB: a limit of 3,145,728 bytes reads "larger
// than 3 MiB".
std::string toolarge() {
    return "larger than " + std::to_string(maxtextbytes / (1024 * 1024)) +
           " MiB, more than a composition or a roster can be";
}

} // namespace

// Every enumerator has a case. The trailing empty return is reached only by a value outside the
// enumeration.
std::string describe(const filestatus& status) {
    switch (status.problem) {
    case fileproblem::none:
        return "no problem";
    case fileproblem::missing:
        return "there is no such file";
    case fileproblem::danglinglink:
        return "it is a link to a file that does not exist";
    case fileproblem::notregular:
        return "not a regular file";
    case fileproblem::toolarge:
        // `status.limit` is shown in whole KiB: a limit of 65,536 reads "larger than 64 KiB".
        return "larger than " + std::to_string(status.limit / 1024) +
               " KiB, more than any list can be";
    case fileproblem::notwritable:
        // An `errnum` of zero would have `strerror` report no error, so the permission-denied text
        // stands in to give the phrase a reason.
        return "the file may not be written (" +
               std::string(std::strerror(status.errnum ? status.errnum : EACCES)) + ")";
    case fileproblem::foldernotwritable:
        return "the folder does not take a new file (" +
               std::string(std::strerror(status.errnum ? status.errnum : EACCES)) + ")";
    case fileproblem::changed:
        return "the file was changed by another program since it was read";
    case fileproblem::system:
        // No fallback here: the caller's `errnum` is used as it is.
        return std::strerror(status.errnum);
    }
    return {};
}

// The size check comes before the file test so that a text file too large is told in MiB against
// `maxtextbytes`, not by `describe` in KiB against the status's own limit.
std::string englishcause(const textread& read) {
    if (read.file.problem == fileproblem::toolarge) {
        return toolarge();
    }
    if (!read.file) {
        return describe(read.file);
    }
    // Reached only when the file itself was read; what remains is why its bytes did not decode.
    const textfault& f = read.decoded.fault;
    // The shared phrases are built before the switch, even for `none`, which discards them.
    const std::string at = "offset " + std::to_string(f.offset);
    const std::string byte = "byte " + hexbyte(f.byte);
    const std::string expected = encodingname(f.expected);
    switch (f.problem) {
    case textfault::kind::none:
        return {};
    case textfault::kind::unknown:
        // For `bad.txt`, "花が" is 6 bytes of UTF-8, so this reads "byte 0xff at offset 6 is not
        // UTF-8 like the text before it".
        return byte + " at " + at + " is not " + expected +
               " like the text before it; expected UTF-8, Shift_JIS, EUC-JP or UTF-16 with a "
               "byte order mark";
    case textfault::kind::mixed:
        // `expected` is the encoding of the bytes before the offset and `found` the one from there
        // on. "山田 花子\n" is 14 bytes, so a Shift_JIS line after it gives "UTF-8 before offset 14,
        // Shift_JIS from there".
        return "mixes encodings: " + expected + " before " + at + ", " + encodingname(f.found) +
               " from there (" + byte + "); expected " + expected + " throughout";
    case textfault::kind::marked:
        return byte + " at " + at + " is not " + expected +
               ", which the byte order mark at the start announces";
    case textfault::kind::nul:
        return byte + " at " + at +
               " is no text; expected UTF-8, Shift_JIS, EUC-JP or UTF-16 with a byte order mark";
    case textfault::kind::document:
        return "a word processor's document, not plain text: save it as text first";
    }
    return {};
}

// A character Shift_JIS cannot hold takes precedence over whatever the file status says.
std::string englishcause(const liststatus& status) {
    if (!status.character.empty()) {
        return "'" + status.character + "' cannot be written in Shift_JIS";
    }
    return describe(status.file);
}

std::string englishcause(const outputproblem& problem) {
    // Built once, because four of the cases name the page.
    const std::string page = std::to_string(problem.page);
    switch (problem.code) {
    case outputfault::none:
        // `none` breaks to the empty return: there is nothing to say.
        break;
    case outputfault::cellside:
        return "the cell side " + std::to_string(problem.given) + " mm is outside " +
               std::to_string(problem.low) + ".." + std::to_string(problem.high) +
               " mm: the sheet has no grid";
    case outputfault::format:
        return "there is no fixed sheet of " + std::to_string(problem.given) + " characters";
    case outputfault::nosheet:
        return "there is no sheet to write";
    case outputfault::pdfstart:
        return "the PDF writer did not start";
    case outputfault::pdfpage:
        return "the PDF writer did not start page " + page;
    case outputfault::pdffinish:
        return "the PDF writer did not finish the page";
    case outputfault::memory:
        return "there is not enough memory for the picture of page " + page;
    case outputfault::pngwriter:
        return "the PNG writer failed on page " + page;
    case outputfault::thrown:
        return "drawing page " + page + " stopped: " + problem.detail;
    }
    return {};
}

} // namespace masuwaku
