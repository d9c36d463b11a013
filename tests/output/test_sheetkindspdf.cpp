// Blank sheets written as PDF, byte for byte: a handful of sheets of every kind, each page's
// paper and drawing held against the digest of the PDF the program wrote when the table was
// made. The writer stamps the moment it wrote the file; that stamp is the only part left out.
// One sheet a file: the bytes of a file of several pages depend on what the process drew before
// it (the faces Qt has loaded by then), so they are no fixed digest.

#include "output/sheetexport.h"

#include "digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

using namespace masuwaku;

namespace {

sheetsettings custom(layoutkind layout, std::int16_t side) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = 0;
    s.cellside = side;
    return s;
}

struct pdfcase {
    const char* name;
    sheetset pages;
    const char* digest; // FNV-1a 64 of the file with its creation date blanked
};

std::vector<pdfcase> cases() {
    sheetsettings titled;
    titled.marks = true;
    titled.middletext[0] = "作";
    titled.middletext[1] = "文";
    titled.lowertext[0] = "一";
    titled.lowertext[1] = "組";
    sheetsettings shifted;
    shifted.fixedformat = 182;
    shifted.shift = -20;
    shifted.linestyle = penstyle::solid;
    shifted.linewidth = 4;
    shifted.linecolor = 12;
    sheetsettings wide = custom(layoutkind::landscape, 7);
    wide.shift = 13;
    wide.linecolor = 9;
    sheetsettings a4 = custom(layoutkind::a4portrait, 12);
    a4.bindshift = -8;
    a4.linestyle = penstyle::solid;
    a4.linewidth = 2;
    sheetsettings b5 = custom(layoutkind::b5portrait, 40);
    b5.bindshift = 8;
    b5.linecolor = 10;
    return {
        {"fixed 400, marks and centre text", {{titled, {}, 0}}, "b43684e825f5e132"},
        {"fixed 182, shifted, solid red", {{shifted, {}, 0}}, "6aa6902dddb39de4"},
        {"landscape side 7", {{wide, {}, 0}}, "78d8ae7fc5d83e22"},
        {"a4 side 12, bound right", {{a4, {}, 0}}, "fc678caf76f1433b"},
        {"b5 side 40, bound left", {{b5, {}, 0}}, "e24f1fa2fa1939be"},
    };
}

TEST(sheetkindspdf, blanksheetsareasbefore) {
    static const std::regex stamp(R"(/CreationDate \(D:[0-9]+Z?\))");
    for (const pdfcase& c : cases()) {
        const outcome<std::vector<std::string>> files = setfiles(c.pages, exportformat::pdf, 600);
        ASSERT_TRUE(files) << c.name << ": " << files.message();
        ASSERT_EQ(files.value().size(), 1u) << c.name;
        const std::string& pdf = files.value().front();
        ASSERT_TRUE(std::regex_search(pdf, stamp)) << c.name << ": the stamp moved";
        const std::string digest =
            masuwaku::testing::digestof(std::regex_replace(pdf, stamp, "/CreationDate ()"));
        EXPECT_EQ(digest, c.digest) << c.name;
    }
}

} // namespace
