// Where the lists live: beside the program when they are there, in the user's own folder
// otherwise, or in a folder named on the command line; and the starter lists of a fresh folder.

#include "base/utf8.h"
#include "listsupport.h"
#include "texts/datafolder.h"
#include "texts/textlist.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace masuwaku {
namespace {

using testing::readbytes;
using testing::tempfolder;
using testing::writebytes;

using names = std::vector<std::string>;

enum class place { program, user, given };

// One arrangement of folders before the choice. inprogram is always created, even when empty, so
// the program folder exists in every case. seeded says whether starter lists are expected in the
// chosen folder.
struct foldercase {
    const char* name;
    names inprogram;
    std::optional<names> inuser;  // nothing: the user's folder does not exist yet
    std::optional<names> ingiven; // nothing: no folder named on the command line
    place chosen;
    bool seeded;
};

// Taken together, these cases expect a named folder to win. Failing that, the program folder wins
// if it holds any list, and otherwise the user's folder is chosen and made if absent. Seeding
// happens only where the chosen folder has no lists, as in a fresh install or an empty user or
// given folder.
const foldercase foldercases[] = {
    {"lists beside the program", {"koumei.csv", "daimei.csv"}, names{}, {}, place::program, false},
    {"one list beside the program", {"daimei.csv"}, std::nullopt, {}, place::program, false},
    {"fresh install", {}, std::nullopt, {}, place::user, true},
    {"user folder made but empty", {}, names{}, {}, place::user, true},
    {"the user's own lists", {}, names{"koumei.csv", "daimei.csv"}, {}, place::user, false},
    {"the user removed one list", {}, names{"daimei.csv"}, {}, place::user, false},
    {"a new shared folder", {"koumei.csv"}, names{}, names{}, place::given, true},
    {"a shared folder with a list",
     {"koumei.csv"},
     std::nullopt,
     names{"koumei.csv"},
     place::given,
     false},
};

// Each pre-existing list gets distinct content built from its own name, so a starter written over
// it would show in the byte comparison.
std::string ownbytes(const std::string& name) {
    return "\"own " + name + "\"\r\n";
}

void putfiles(const std::filesystem::path& folder, const names& files) {
    std::filesystem::create_directories(folder);
    for (const std::string& name : files) {
        writebytes(folder / name, ownbytes(name));
    }
}

TEST(choosedatafolder, picks_the_folder_and_seeds_only_a_fresh_one) {
    for (const foldercase& c : foldercases) {
        SCOPED_TRACE(c.name);
        tempfolder root;
        const std::filesystem::path program = root.path / "bin";
        const std::filesystem::path user = root.path / "home" / "share" / "masuwaku";
        const std::filesystem::path shared = root.path / "school";
        putfiles(program, c.inprogram);
        if (c.inuser) {
            putfiles(user, *c.inuser);
        }
        if (c.ingiven) {
            putfiles(shared, *c.ingiven);
        }
        const outcome<datafolder> chosen =
            choosedatafolder(c.ingiven ? std::optional(shared) : std::nullopt, program, user);
        ASSERT_TRUE(chosen) << chosen.message();
        const datafolder& got = *chosen;
        const std::filesystem::path expected = c.chosen == place::program ? program
                                               : c.chosen == place::user  ? user
                                                                          : shared;
        EXPECT_EQ(got.folder, expected);
        EXPECT_EQ(got.seeded, c.seeded);
        // Seeding writes two files: daimei.csv as the starter list and koumei.csv empty.
        if (c.seeded) {
            EXPECT_EQ(readbytes(expected / "daimei.csv"), starterlist("daimei.csv"));
            EXPECT_EQ(readbytes(expected / "koumei.csv"), "");
        }
        // No list anywhere is ever replaced, and the folders not chosen are left alone.
        for (const auto& [folder, files] :
             {std::pair{program, std::optional(c.inprogram)}, std::pair{user, c.inuser},
              std::pair{shared, c.ingiven}}) {
            // A folder not made beforehand must exist afterwards only if it was chosen, because
            // choosing the user's folder on a fresh install has to create it.
            if (!files) {
                EXPECT_EQ(std::filesystem::exists(folder), folder == expected) << folder;
                continue;
            }
            for (const std::string& name : *files) {
                EXPECT_EQ(readbytes(folder / name), ownbytes(name)) << folder / name;
            }
            // Entry count must equal the pre-existing lists plus two starters where seeded, so no
            // other file appears anywhere. For example, a new shared folder ends with 0 + 2
            // entries while the program folder keeps its 1.
            const std::size_t starters = folder == expected && c.seeded ? 2 : 0;
            EXPECT_EQ(static_cast<std::size_t>(
                          std::distance(std::filesystem::directory_iterator(folder), {})),
                      files->size() + starters)
                << folder;
        }
    }
}

TEST(choosedatafolder, refuses_a_given_folder_that_is_not_there) {
    tempfolder root;
    writebytes(root.path / "file", "");
    // A missing path and a plain file get the same refusal. Neither receives a starter list, and
    // the user's folder is not created.
    for (const auto& given : {root.path / "missing", root.path / "file"}) {
        SCOPED_TRACE(given.string());
        const outcome<datafolder> got = choosedatafolder(given, root.path, root.path / "user");
        EXPECT_FALSE(got);
        EXPECT_EQ(got.message(),
                  "--data-dir accepts an existing folder, not '" + given.string() + "'");
        EXPECT_FALSE(std::filesystem::exists(given / "daimei.csv"));
        EXPECT_FALSE(std::filesystem::exists(root.path / "user"));
    }
}

TEST(starterlist, is_a_list_of_titles_in_the_exact_format) {
    const std::string bytes = starterlist("daimei.csv");
    textlist titles("daimei.csv", daimeifields);
    readlist(titles, bytes);
    EXPECT_EQ(titles.stop, readstop::end);
    EXPECT_GE(titles.reccount, 5);
    // Records are numbered from 1. Each title must be a run of at least two one-character fields
    // followed only by empty fields; fields "a", "b", "", "" give length 2.
    for (int r = 1; r <= titles.reccount; ++r) {
        const std::vector<std::string>& title = titles.record(r);
        std::size_t length = 0;
        while (length < title.size() && !title[length].empty()) {
            ++length;
        }
        EXPECT_GE(length, 2u) << "title " << r;
        for (std::size_t f = 0; f < title.size(); ++f) {
            const auto chars = splitcodepoints(title[f]);
            ASSERT_TRUE(chars);
            EXPECT_EQ(chars->size(), f < length ? 1u : 0u) << "title " << r << " field " << f + 1;
        }
    }
    // Writing the read list back must reproduce the starter bytes exactly, so the starter is
    // already in the form the program writes.
    EXPECT_EQ(encodelist(titles).bytes, bytes);
    EXPECT_EQ(starterlist("koumei.csv"), "");
}

} // namespace
} // namespace masuwaku
