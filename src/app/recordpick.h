#pragma once
// A record of a list for a sheet made from the command line: what the editor's boxes would
// show after paging to it, so that the sheet is the one the windows would print.

#include "texts/textlist.h"

#include "base/outcome.h"

#include <string>
#include <vector>

namespace masuwaku {

// Reads the list's file and takes record n (1 to 100): its fields, field 1 first, each whole;
// or what is missing, the file or the record.
outcome<std::vector<std::string>> pickrecord(textlist list, int n);

} // namespace masuwaku
