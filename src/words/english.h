#pragma once
// What the command line says, in English. The layers below give a problem as a code with its
// data; these turn it into the few words after the file's name.

#include "base/outcome.h"
#include "files/safefile.h"
#include "texts/textfile.h"
#include "texts/textlist.h"

#include <string>

namespace masuwaku {

// A file's problem: "not a regular file", or the system's own text for errno.
std::string describe(const filestatus& status);
// Why a text could not be read, without the file's name.
std::string englishcause(const textread& read);
// Why a list could not be read or written.
std::string englishcause(const liststatus& status);
// Why a sheet was not drawn or an export's files not made: "the PDF writer did not start".
std::string englishcause(const outputproblem& problem);

} // namespace masuwaku
