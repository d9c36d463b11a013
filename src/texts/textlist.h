#pragma once
// A list of titles or school names: up to 100 records of F texts each, kept in a CSV file in
// Shift_JIS (code page 932) that teachers also open in their spreadsheets.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

inline constexpr int maxrecords = 100;
inline constexpr int koumeifields = 8;  // school names
inline constexpr int daimeifields = 10; // titles

// Why the last read of a list stopped.
enum class readstop {
    end,     // every record of the file was read
    partial, // the file ends inside the last record
    toomany, // the file holds more than 100 records; the first 100 were read
    badtext, // a field is not Shift_JIS text; reading stopped before it
    ioerror, // the system failed to read the rest of the file
};

struct textlist {
    std::filesystem::path file;
    int fields = koumeifields;
    // Records 1 ... 100, each of `fields` UTF-8 strings; only 1 ... reccount are the list.
    std::vector<std::vector<std::string>> records;
    std::int16_t reccount = 0;
    std::int16_t recno = 0; // the record the editor shows; 0 until the list is first opened
    readstop stop = readstop::end;

    textlist(std::filesystem::path listfile, int fieldcount);

    // n counts from 1.
    std::vector<std::string>& record(int n) { return records.at(static_cast<std::size_t>(n - 1)); }
    const std::vector<std::string>& record(int n) const {
        return records.at(static_cast<std::size_t>(n - 1));
    }
};

textlist koumeilistin(const std::filesystem::path& folder);
textlist daimeilistin(const std::filesystem::path& folder);

// Reads the list's file. False only when the file cannot be opened; then reccount is 0 and
// nothing else changes. A file that stops early still gives true, with `stop` saying why.
bool loadlist(textlist& list);

// Replaces the list's file with records 1 ... reccount. The file is written beside the old one
// and put in its place only when complete, so a failure leaves the old file as it was.
bool savelist(const textlist& list);

// The file format without the file: what loadlist reads and savelist writes.
void readlist(textlist& list, std::string_view bytes);
// Nothing when a field holds a character that code page 932 has no place for.
std::optional<std::string> writelist(const textlist& list);

// What the user should be told after a read that left part of the file behind, since a save
// would drop that part; empty when the whole file was read.
std::string readnotice(const textlist& list);

} // namespace masuwaku
