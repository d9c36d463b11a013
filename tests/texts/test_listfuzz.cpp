// Random and mutated list files fed to the reader, a fixed number from one seed. Whatever the
// bytes, the reader must end, count no more than 100 records, touch no field outside the records it
// read, keep every record at F fields, what it read must come back unchanged through the writer,
// and a sheet drawn from its fields must be an SVG document an XML parser accepts.
//
// MASUWAKU_FUZZ_INPUTS sets the count (default 4000), MASUWAKU_FUZZ_SEED the seed, and
// MASUWAKU_FUZZ_INPUT=n runs input n of that seed alone, to replay a failure.

#include "listsupport.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "texts/textlist.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {
namespace {

using testing::readbytes;
using testing::tempfolder;
using testing::writebytes;

// Held by every field before a read; a field the reader never reached must still hold it.
const std::string untouched = "〓";
constexpr std::size_t maxinput = 64 * 1024;

std::uint64_t envnumber(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::stoull(value) : fallback;
}

std::vector<std::string> fixturefiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(MASUWAKU_LIST_FIXTURES)) {
        files.push_back(readbytes(entry.path()));
    }
    return files;
}

class inputmaker {
public:
    inputmaker(std::uint64_t seed, const std::vector<std::string>& fixtures)
        : rng(seed), seeds(fixtures) {}

    std::string next() {
        std::string bytes = below(3) == 0 ? randomfile() : seeds[below(seeds.size())];
        const std::size_t mutations = below(2) == 0 ? below(3) : below(9);
        for (std::size_t i = 0; i < mutations; ++i) {
            mutate(bytes);
        }
        if (bytes.size() > maxinput) {
            bytes.resize(maxinput);
        }
        return bytes;
    }

private:
    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    }

    // The bytes a list file is made of, and those that break it.
    std::string piece() {
        static constexpr std::string_view pieces[] = {
            "\"",       ",",    "\r\n", "\n",   "\r",
            " ",        "\t",   "\"\"", "x",    "\\",
            "\x92\x86", // 中
            "\x81\x40", // full-width space
            "\xb1",     // half-width ｱ
            "\x81",     // a first byte alone
            "\x80",     "\xa0", "\xfd", "\xff", std::string_view("\0", 1),
        };
        return std::string(pieces[below(std::size(pieces))]);
    }

    std::string randomfile() {
        std::string bytes;
        const std::size_t lines = below(4) == 0 ? 95 + below(20) : below(12);
        for (std::size_t l = 0; l < lines; ++l) {
            const std::size_t fields = below(13);
            for (std::size_t f = 0; f < fields; ++f) {
                const bool quoted = below(4) != 0;
                bytes += quoted ? "\"" : "";
                const std::size_t length = below(4);
                for (std::size_t c = 0; c < length; ++c) {
                    bytes += below(3) == 0 ? piece() : "\x8f\xac";
                }
                bytes += quoted ? "\"" : "";
                bytes += f + 1 < fields ? "," : "";
            }
            static const char* const ends[] = {"\r\n", "\r\n", "\n", "\r", "\r\n\r\n", ""};
            bytes += ends[below(std::size(ends))];
        }
        return bytes;
    }

    void mutate(std::string& bytes) {
        const std::size_t at = below(bytes.size() + 1);
        switch (below(7)) {
        case 0:
            if (at < bytes.size()) {
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
            }
            break;
        case 1:
            bytes.insert(at, piece());
            break;
        case 2:
            if (at < bytes.size()) {
                bytes.replace(at, 1, piece());
            }
            break;
        case 3:
            bytes.erase(at, below(16));
            break;
        case 4: {
            // Repeating a stretch makes long files and records past the hundredth.
            const std::string stretch = bytes.substr(at, 1 + below(200));
            const std::size_t times = 1 + below(60);
            for (std::size_t i = 0; i < times && bytes.size() < maxinput; ++i) {
                bytes.insert(at, stretch);
            }
            break;
        }
        case 5: {
            const std::string& other = seeds[below(seeds.size())];
            const std::size_t from = below(other.size() + 1);
            bytes.insert(at, other.substr(from, below(64)));
            break;
        }
        default:
            bytes.resize(at);
            break;
        }
    }

    std::mt19937_64 rng;
    const std::vector<std::string>& seeds;
};

textlist untouchedlist(const std::filesystem::path& file, int fields) {
    textlist list(file, fields);
    for (auto& record : list.records) {
        record.assign(static_cast<std::size_t>(fields), untouched);
    }
    return list;
}

void checkshape(const textlist& list) {
    ASSERT_GE(list.reccount, 0);
    ASSERT_LE(list.reccount, maxrecords);
    if (list.stop == readstop::toomany) {
        EXPECT_EQ(list.reccount, maxrecords);
    }
    ASSERT_EQ(list.records.size(), static_cast<std::size_t>(maxrecords));
    for (int r = 1; r <= maxrecords; ++r) {
        ASSERT_EQ(list.record(r).size(), static_cast<std::size_t>(list.fields)) << "record " << r;
        if (r > list.reccount) {
            for (const std::string& field : list.record(r)) {
                ASSERT_EQ(field, untouched) << "record " << r << " beyond " << list.reccount;
            }
        }
    }
}

// Whatever a field held (NUL, ESC, a lone byte), the sheet drawn from it is well-formed XML:
// the fields go into the centre column as the editor's boxes would hand them over, unfiltered.
void checksvg(const textlist& list) {
    sheetsettings sheet;
    const std::vector<std::string>& first = list.record(1);
    const std::vector<std::string>& last = list.record(list.reccount);
    for (std::size_t i = 0; i < sheet.middletext.size(); ++i) {
        sheet.middletext[i] = i < first.size() ? first[i] : std::string();
    }
    for (std::size_t i = 0; i < sheet.lowertext.size(); ++i) {
        sheet.lowertext[i] = i < last.size() ? last[i] : std::string();
    }
    svgsurface surface(364, 257, 600);
    drawsheet(sheet, surface);
    const std::string svg = surface.finish();
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    int texts = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            ++texts;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber() << " of\n"
                                 << svg.substr(0, 4096);
    EXPECT_GE(texts, 3); // the two "№" and the caption at least
}

void checkinput(const std::string& bytes, int fields, std::vector<int>& stops) {
    textlist list = untouchedlist("fuzz.csv", fields);
    readlist(list, bytes);
    ++stops.at(static_cast<std::size_t>(list.stop));
    checkshape(list);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    if (list.reccount > 0) {
        checksvg(list);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // Everything the reader produced is code page 932 text, so the writer takes all of it.
    const auto written = encodelist(list).bytes;
    ASSERT_TRUE(written);
    textlist back = untouchedlist("fuzz.csv", fields);
    readlist(back, *written);
    EXPECT_EQ(back.stop, readstop::end);
    ASSERT_EQ(back.reccount, list.reccount);
    for (int r = 1; r <= list.reccount; ++r) {
        ASSERT_EQ(back.record(r), list.record(r)) << "record " << r;
    }
    EXPECT_EQ(encodelist(back).bytes, written);
}

// Now and then the same input goes through the files, to hold loadlist and savelist to the
// same results as the reader and the writer.
void checkfiles(const std::string& bytes, int fields, const std::filesystem::path& folder) {
    textlist list = untouchedlist(folder / "list.csv", fields);
    writebytes(list.file, bytes);
    ASSERT_TRUE(loadlist(list));
    textlist direct = untouchedlist(folder / "list.csv", fields);
    readlist(direct, bytes);
    EXPECT_EQ(list.reccount, direct.reccount);
    EXPECT_EQ(list.records, direct.records);
    ASSERT_TRUE(savelist(list));
    EXPECT_EQ(readbytes(list.file), encodelist(list).bytes);
}

std::string hexof(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes.substr(0, 2048)) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out + (bytes.size() > 2048 ? "..." : "");
}

TEST(listfuzz, the_reader_survives_any_file) {
    const std::uint64_t seed = envnumber("MASUWAKU_FUZZ_SEED", 20240401);
    // A fixed count of seeded inputs: every run reads the same files, however busy the machine.
    const std::uint64_t count = envnumber("MASUWAKU_FUZZ_INPUTS", 4000);
    const std::uint64_t only = envnumber("MASUWAKU_FUZZ_INPUT", UINT64_MAX);
    const std::vector<std::string> fixtures = fixturefiles();
    ASSERT_GE(fixtures.size(), 5u);
    tempfolder dir;
    std::vector<int> stops(4); // how many inputs ended each way

    std::uint64_t n = only == UINT64_MAX ? 0 : only;
    for (; only == UINT64_MAX ? n < count : n == only; ++n) {
        inputmaker maker(seed ^ (n * 0x9e3779b97f4a7c15ULL), fixtures);
        const std::string bytes = maker.next();
        const int fields = n % 2 == 0 ? koumeifields : daimeifields;
        checkinput(bytes, fields, stops);
        if (n % 64 == 0) {
            checkfiles(bytes, fields, dir.path);
        }
        if (HasFailure()) {
            ADD_FAILURE() << "input " << n << " of seed " << seed << ", " << fields
                          << " fields, bytes " << hexof(bytes);
            break;
        }
    }
    std::cout << "listfuzz: " << n << " inputs of seed " << seed << "; read to the end " << stops[0]
              << ", short last record " << stops[1] << ", past 100 records " << stops[2]
              << ", not Shift_JIS " << stops[3] << "\n";
}

} // namespace
} // namespace masuwaku
