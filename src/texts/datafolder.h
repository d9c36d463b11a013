#pragma once
// Where the two lists live. An installed program's own folder is not writable, so the lists
// stay beside the program only when they are already there (a copy carried on a USB stick);
// otherwise they live in a folder of the user's own, which gets starter lists the first time.

#include "base/outcome.h"

#include <filesystem>
#include <optional>
#include <string>

namespace masuwaku {

struct datafolder {
    std::filesystem::path folder;
    bool seeded = false; // the starter lists were put there just now
};

// given: a folder named on the command line, used as it is when it exists; a given folder that
// is not there fails, with the message saying so.
outcome<datafolder> choosedatafolder(const std::optional<std::filesystem::path>& given,
                                     const std::filesystem::path& programdir,
                                     const std::filesystem::path& userdir);

// The same, from the program's own folder and the user's data folder of this run.
outcome<datafolder> choosedatafolder(const std::optional<std::filesystem::path>& given);

bool holdslists(const std::filesystem::path& folder);

// Puts the starter daimei.csv and an empty koumei.csv into a folder that holds no list yet.
// Never replaces a list that is there. True when both files are there afterwards.
bool putstarterlists(const std::filesystem::path& folder);

// The starter file shipped with the program; empty for a name it does not ship.
std::string starterlist(const std::string& name);

std::filesystem::path programfolder();
std::filesystem::path userdatafolder();

} // namespace masuwaku
