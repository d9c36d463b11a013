#pragma once
// A list of titles or school names: up to 100 records of F texts each, kept in a CSV file in
// Shift_JIS (code page 932) that teachers also open in their spreadsheets.

#include "files/safefile.h"
#include "options/optionwords.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

inline constexpr int maxrecords = recordrange.high;
inline constexpr int koumeifields = 8;  // school names
inline constexpr int daimeifields = 10; // titles
// No list of 100 records is larger, even with long fields; a larger file is not a list.
inline constexpr std::uint64_t maxlistbytes = 1024 * 1024;

// Why the last read of a list stopped.
enum class readstop {
    end,     // every record of the file was read
    partial, // the file ends inside the last record
    toomany, // the file holds more than 100 records; the first 100 were read
    badtext, // a field is not Shift_JIS text; reading stopped before it
};

struct textlist {
    std::filesystem::path file;
    int fields = koumeifields;
    // Records 1 ... 100, each of `fields` UTF-8 strings; only 1 ... reccount are the list.
    std::vector<std::vector<std::string>> records;
    std::int16_t reccount = 0;
    std::int16_t recno = 0; // the record the editor shows; 0 until the list is first opened
    readstop stop = readstop::end;
    // The file as the last load read it, or the last save wrote it: a save checks that nobody
    // else has changed it since.
    std::optional<filestamp> stamp;

    textlist(std::filesystem::path listfile, int fieldcount);

    // n counts from 1.
    std::vector<std::string>& record(int n) { return records.at(static_cast<std::size_t>(n - 1)); }
    const std::vector<std::string>& record(int n) const {
        return records.at(static_cast<std::size_t>(n - 1));
    }
};

textlist koumeilistin(const std::filesystem::path& folder);
textlist daimeilistin(const std::filesystem::path& folder);

// Why a list could not be read or written; converts to true when it could.
struct liststatus {
    filestatus file;       // the file's own problem, if any
    std::string character; // a character that Shift_JIS cannot hold, if that was the problem

    explicit operator bool() const {
        return file.problem == fileproblem::none && character.empty();
    }
};

// Reads the list's file. Fails only when the file cannot be opened (missing, not a regular
// file, larger than any list); then reccount is 0 and nothing else changes. A file that stops
// early still reads, with `stop` saying why.
liststatus loadlist(textlist& list);

// Replaces the list's file with records 1 ... reccount, after checking that it is still the
// file that was read. The file is written beside the old one and put in its place only when
// complete, so a failure leaves the old file as it was.
liststatus savelist(textlist& list);

// The file format without the file: what loadlist reads and savelist writes.
void readlist(textlist& list, std::string_view bytes);

// The bytes of the list, or the first character that code page 932 cannot hold. ¥ and ‾, which
// code page 932 would turn into \ and ~, are stored as their full-width forms ￥ and ￣.
struct encodedlist {
    std::optional<std::string> bytes;
    std::string badcharacter;
};
encodedlist encodelist(const textlist& list);

} // namespace masuwaku
