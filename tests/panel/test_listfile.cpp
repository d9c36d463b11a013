// The list file the windows write for the records of a shared fixture: the page's test writes
// the same records through its core and compares with the same bytes, so the two write one
// format. written.csv was made from written.json by iconv, field by field, not by the program.

#include "panel/json.h"
#include "texts/textlist.h"

#include "listsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace masuwaku {
namespace {

using testing::fixture;
using testing::readbytes;

TEST(encodelist, writes_the_records_of_the_shared_fixture_as_its_file) {
    const outcome<jsonvalue> read = parsejson(readbytes(fixture("written.json")));
    ASSERT_TRUE(read);
    const jsonvalue& given = *read;
    const jsonvalue* fields = given.find("fields");
    const jsonvalue* records = given.find("records");
    ASSERT_TRUE(fields && records);
    textlist list("written.csv", static_cast<int>(fields->number));
    for (const jsonvalue& record : records->items) {
        ++list.reccount;
        ASSERT_EQ(record.items.size(), static_cast<std::size_t>(list.fields));
        for (std::size_t f = 0; f < record.items.size(); ++f) {
            list.record(list.reccount).at(f) = record.items[f].text;
        }
    }
    ASSERT_GT(list.reccount, 0);
    const encodedlist made = encodelist(list);
    ASSERT_TRUE(made.bytes) << made.badcharacter;
    EXPECT_EQ(*made.bytes, readbytes(fixture("written.csv")));
}

} // namespace
} // namespace masuwaku
