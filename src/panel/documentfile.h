#pragma once
// One file for everything a teacher set up for a composition or a class set: the sheet's
// settings, the centre column, the heading, class, name and body, the roster, the page
// numbers and the school's ways of writing, as UTF-8 JSON. The windows save and open it; the
// command line prints or exports it.

#include "panelstate.h"

#include "base/outcome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// The version this program writes; a file of a later one is refused, never half read.
inline constexpr int documentversion = 1;
// Far larger than the longest body the sheet limit lets in, with its roster.
inline constexpr std::uint64_t maxdocumentbytes = 32 * 1024 * 1024;

enum class documentproblem {
    none,
    unreadable, // the file could not be read: detail says why
    notjson,    // damaged: detail says where
    notours,    // JSON, but not a document of this program
    newer,      // written by a later version: version says which
    badvalue,   // a member missing or out of range: detail names it
};

struct documentread {
    documentproblem problem = documentproblem::none;
    std::string detail;
    int version = 0;
    panelstate state; // with none: the state the document sets up
    // The members ("composition.class") whose control characters were left out: no sheet
    // prints them, and a file saved by an older version may hold them.
    std::vector<std::string> leftout;
};

// The text of the file for a panel state.
std::string documenttext(const panelstate& state);

// The state a document's text sets up, on top of the start state of a fresh run: what the file
// does not hold (where the body was opened from) stays as a fresh run has it.
documentread readdocument(std::string_view text);

// Why a document was not opened, in Japanese for the windows and the browser: the file as the
// teacher knows it (its path or name) on a line of its own, and that nothing changed.
std::string documentproblemwords(const documentread& read, std::string_view file);

// Writes through the one file routine; the message says why not, in a few English words.
outcome<void> savedocument(const std::filesystem::path& path, const panelstate& state);
documentread opendocument(const std::filesystem::path& path);

} // namespace masuwaku
