/*
 * Implements the pager over a textlist that always holds maxrecords slots. take copies records in,
 * recordbox and shown turn a record into box text, and store writes the box back one code point
 * per field. Each move stores the box before it changes recno. newrecord marks a record begun
 * after a question, and the first store of it counts it.
 */
#include "listpager.h"

#include "base/utf8.h"
#include "panelstate.h"

#include <algorithm>
#include <optional>

namespace masuwaku {

std::string recordbox(const std::vector<std::string>& record) {
    std::size_t end = record.size();
    while (end > 0 && record[end - 1].empty()) {
        --end;
    }
    std::string text;
    for (std::size_t f = 0; f < end; ++f) {
        text += record[f].empty() ? std::string("\u3000") : record[f];
    }
    const std::optional<std::vector<std::string>> chars = splitcodepoints(text);
    // Text that is not valid UTF-8 shows as an empty box.
    if (!chars) {
        return {};
    }
    std::string out;
    // Cut to one code point per field, so a field of several characters pushes later ones off:
    // {"ab","c"} shows "ab".
    for (std::size_t i = 0; i < chars->size() && i < record.size(); ++i) {
        out += (*chars)[i];
    }
    return out;
}

listpager::listpager(int fields, const std::vector<std::vector<std::string>>& records, int recno,
                     bool begun)
    : records("", fields), newrecord(begun) {
    take(records);
    this->records.recno = static_cast<std::int16_t>(
        std::clamp(recno, 0, std::min<int>(this->records.reccount + 1, maxrecords)));
    // Begun holds only when recno is past the last record.
    newrecord = newrecord && adding();
}

void listpager::take(const std::vector<std::vector<std::string>>& given) {
    records.reccount = static_cast<std::int16_t>(std::min<std::size_t>(given.size(), maxrecords));
    // Every slot is rewritten, so records left from an earlier list are cleared.
    for (int n = 1; n <= maxrecords; ++n) {
        std::vector<std::string>& record = records.record(n);
        for (std::size_t f = 0; f < record.size(); ++f) {
            const auto r = static_cast<std::size_t>(n - 1);
            const bool kept = n <= records.reccount && f < given[r].size();
            record[f] = kept ? given[r][f] : std::string();
        }
    }
}

std::string listpager::label() const {
    if (records.recno == 0 && records.reccount == 0) {
        return recordlabel(); // as the windows' before any list
    }
    return std::to_string(records.recno) +
           (newrecord && adding() ? std::string("/新規") : "/" + std::to_string(records.reccount));
}

std::string listpager::shown() const {
    if (records.recno < 1 || adding()) {
        return {};
    }
    return recordbox(records.record(records.recno));
}

bool listpager::store(std::string_view text) {
    if (records.recno < 1) {
        return false;
    }
    const bool added = adding();
    // An unchanged box returns false without writing, so multi-character fields read from a file
    // survive.
    if (!added && shown() == text) {
        return false;
    }
    // Invalid UTF-8 clears every field of the record.
    const std::vector<std::string> cells =
        splitcodepoints(text).value_or(std::vector<std::string>());
    std::vector<std::string>& record = records.record(records.recno);
    for (std::size_t f = 0; f < record.size(); ++f) {
        record[f] = f < cells.size() ? cells[f] : std::string();
    }
    if (added) {
        records.reccount = records.recno;
        newrecord = false;
    }
    return true;
}

void listpager::opened(const std::vector<std::vector<std::string>>& read) {
    take(read);
    records.recno = 1;
    newrecord = false;
}

bool listpager::back(std::string_view text) {
    if (records.recno <= 1) {
        return false;
    }
    // Nothing is stored on the first record; otherwise the box is stored even when it is
    // unchanged.
    store(text);
    --records.recno;
    return true;
}

pagestep listpager::forward(std::string_view text) {
    if (records.recno >= maxrecords) {
        return pagestep::limit;
    }
    // Before any paging, forward shows record 1 without storing the box.
    if (records.recno == 0) {
        if (records.reccount == 0) {
            return pagestep::ask;
        }
        records.recno = 1;
        return pagestep::moved;
    }
    store(text);
    // Stored, but recno stays on the last record until the caller answers and calls begin.
    if (records.recno == records.reccount) {
        return pagestep::ask;
    }
    ++records.recno;
    return pagestep::moved;
}

void listpager::begin() {
    records.recno = static_cast<std::int16_t>(records.reccount + 1);
    newrecord = true;
}

void listpager::jump(std::string_view text, int n) {
    store(text);
    // The box is stored even when n is out of range.
    if (n >= 1 && n <= records.reccount) {
        records.recno = static_cast<std::int16_t>(n);
    }
}

bool listpager::remove() {
    if (records.recno < 1 || adding()) {
        return false;
    }
    // Erase, then append an empty record of the same width, so the slot count stays maxrecords.
    // Removing record 3 of 3 leaves 2/2, and removing the only record leaves recno 0.
    const auto at = records.records.begin() + (records.recno - 1);
    std::vector<std::string> emptied(at->size());
    records.records.erase(at);
    records.records.push_back(std::move(emptied));
    --records.reccount;
    records.recno = std::min(records.recno, records.reccount);
    return true;
}

} // namespace masuwaku
