#pragma once
// A record of a list for a sheet made from the command line: what the editor's boxes would
// show after paging to it, so that the sheet is the one the windows would print.

#include "textlist.h"

#include <string>
#include <vector>

namespace masuwaku {

struct pickedrecord {
    bool ok = false;
    std::vector<std::string> fields; // field 1 first, each whole
    std::string error;               // which is missing: the file or the record
};

// Reads the list's file and takes record n (1 to 100).
pickedrecord pickrecord(textlist list, int n);

} // namespace masuwaku
