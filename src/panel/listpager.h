#pragma once
// One section's list as the page's editor pages through it, the windows' way, with one box of
// text for the section's cells: recno is the record the box shows (1 to maxrecords), reccount + 1
// while a new one is being added, and 0 before the list has been opened or paged into (the box
// then holds whatever it held). Every move stores the box into the record shown first; a move
// past the last record asks before a new one is begun, and nothing goes beyond maxrecords.

#include "texts/textlist.h"

#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// What a move forward did: showed the next record, stopped to ask before a new one, or did
// nothing at the last record a list holds.
enum class pagestep { moved, ask, limit };

// A record as its section's box shows it: the fields one after the other, an empty field before
// a written one as a full-width blank, cut to the section's cells (one a field).
std::string recordbox(const std::vector<std::string>& record);

class listpager {
public:
    // records beyond maxrecords are left out, and each record takes `fields` fields.
    listpager(int fields, const std::vector<std::vector<std::string>>& records, int recno = 0,
              bool begun = false);

    bool adding() const { return records.recno > records.reccount; }
    // 3/12, 13/新規; 0/100 before any list at all; 1/0 for an empty file just opened.
    std::string label() const;
    // What the box shows of the record recno: empty for one not yet stored.
    std::string shown() const;

    // The box into the record shown, one character a field; a new record is counted. A box that
    // still shows its record as read leaves the record alone, so that a field of several
    // characters from a file keeps them. True when the list changed.
    bool store(std::string_view text);
    // The list as just read from its file: its first record shown (1/0 for an empty one).
    void opened(const std::vector<std::vector<std::string>>& read);
    // False on the first record (or none), where nothing is stored.
    bool back(std::string_view text);
    pagestep forward(std::string_view text);
    // A new record after the last, its box empty.
    void begin();
    // Straight to record n (1 ... reccount), storing the box first.
    void jump(std::string_view text, int n);
    // Removes the record shown; the next one takes its number, or the one before when it was
    // the last. False when the box shows no stored record.
    bool remove();

    const textlist& list() const { return records; }
    bool begun() const { return newrecord; }

private:
    void take(const std::vector<std::vector<std::string>>& given);

    textlist records;
    bool newrecord = false; // the record shown is a new one begun after a question
};

} // namespace masuwaku
