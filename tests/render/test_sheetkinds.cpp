// Every blank sheet, byte for byte: a table of sheets over every layout, format, cell side,
// offset, shift, pen, colour, marks and centre-column text, drawn through the SVG surface and
// held against the digests of the SVG the program wrote when the table was made. Any change to
// where a blank sheet puts a line or a letter shows here, named by the sheet.

#include "document/sheetset.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"

#include "digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace masuwaku;

namespace {

// The name doubles as the key into the digest table, so each case's name must be unique and
// spelled exactly as the table spells it.
struct sheetcase {
    std::string name;
    sheetpage page;
};

// Draws one page onto an SVG surface the size of its paper in millimetres, at the 600 the digest
// table names as dpi, and checks the outcome: the fault code is format for the no-sheet case and
// none otherwise. The SVG is returned even when nothing was drawn, so the no-sheet case has a
// digest of its own.
std::string svgof(const sheetpage& page) {
    const paperinfo paper = makesheetgeometry(page.settings).paper();
    svgsurface surface(paper.widthmm, paper.heightmm, 600);
    // Only the fixed layout with no format draws no sheet, and says so.
    const outcome<void> drawn = drawpage(page, surface);
    const bool none = page.settings.layout == layoutkind::fixed && page.settings.fixedformat == 0;
    EXPECT_EQ(static_cast<bool>(drawn), !none);
    EXPECT_EQ(drawn.problem().code, none ? outputfault::format : outputfault::none);
    return surface.finish();
}

// These short names begin every sheet name, so changing one renames every table key of that
// layout; "?" is reached only by a value outside the four.
const char* layoutname(layoutkind layout) {
    switch (layout) {
    case layoutkind::fixed:
        return "fixed";
    case layoutkind::landscape:
        return "landscape";
    case layoutkind::a4portrait:
        return "a4";
    case layoutkind::b5portrait:
        return "b5";
    }
    return "?";
}

// Names are built only from settings that are set: shift and bind appear only when nonzero, title
// and body only after marks, and centre text is judged by the first middle cell alone. For
// example, landscape at side 6, solid width 8, colour 8, shift -20, marks with the title only and
// centre text gives "landscape side 6 solid 8 colour 8 shift -20 marks title centre text".
// Settings that differ only in fields the name leaves out would share one name, which the test
// below rejects.
std::string nameof(const sheetpage& page) {
    const sheetsettings& s = page.settings;
    std::string n = layoutname(s.layout);
    n += s.layout == layoutkind::fixed ? " format " + std::to_string(s.fixedformat)
                                       : " side " + std::to_string(s.cellside);
    // Only solid pens name their width, so dotted sheets that differ only in width would share a
    // name.
    n += s.linestyle == penstyle::dotted ? " dotted" : " solid " + std::to_string(s.linewidth);
    n += " colour " + std::to_string(s.linecolor);
    if (s.shift != 0) {
        n += " shift " + std::to_string(s.shift);
    }
    if (s.bindshift != 0) {
        n += " bind " + std::to_string(s.bindshift);
    }
    if (s.marks) {
        n += std::string(" marks") + (s.titlemark ? " title" : "") + (s.bodymark ? " body" : "");
    }
    if (s.middletext[0] != blankcell) {
        n += " centre text";
    }
    if (page.number > 0) {
        n += " № " + std::to_string(page.number);
    }
    return n;
}

// Fills five middle cells from index 0 and five lower cells from index 1, leaving lowertext[0] as
// it was; only middletext[0] decides whether the name says centre text.
void centretext(sheetsettings& s) {
    const char* title[] = {"読", "書", "感", "想", "文"};
    const char* school[] = {"第", "一", "小", "学", "校"};
    for (std::size_t i = 0; i < 5; ++i) {
        s.middletext[i] = title[i];
        s.lowertext[i + 1] = school[i];
    }
}

// The pen, colour and extras of the i-th sheet of a run, turning over every choice.
void vary(sheetsettings& s, int i) {
    s.linecolor = rulecolours[static_cast<std::size_t>(i % 8)].palette;
    if (i % 3 == 0) {
        s.linestyle = penstyle::dotted;
        s.linewidth = 1;
    } else {
        s.linestyle = penstyle::solid;
        s.linewidth = static_cast<std::int16_t>(1 + i % 10);
    }
}

std::vector<sheetcase> cases() {
    std::vector<sheetpage> pages;
    // Each page takes the settings and number given, with its middle member left empty; a number
    // of 0 adds nothing to the name.
    const auto add = [&](const sheetsettings& s, int number = 0) {
        pages.push_back(sheetpage{s, {}, number});
    };

    // The four fixed formats with every pen kind, the marks, the centre column and the shifts.
    int i = 0;
    // i runs on across the loops below, so pens and colours do not restart with each run. For
    // every format, k picks four variants: 0 is plain; 1 has shift -20 with centre text; 2 has
    // shift 20 with both marks; 3 has shift 7 with the body mark only and centre text. Marks are
    // on only when k is 2 or 3, so the title mark set at k 0 and 1 never reaches the name.
    for (const std::int16_t format : fixedformats) {
        for (int k = 0; k < 4; ++k, ++i) {
            sheetsettings s;
            s.layout = layoutkind::fixed;
            s.fixedformat = format;
            vary(s, i);
            s.shift = static_cast<std::int16_t>(k == 1 ? -20 : k == 2 ? 20 : k == 3 ? 7 : 0);
            s.marks = k >= 2;
            s.titlemark = k != 3;
            s.bodymark = true;
            if (k == 1 || k == 3) {
                centretext(s);
            }
            add(s);
        }
    }

    // Every cell side of the custom sheets.
    const std::int16_t shifts[] = {0, -20, 20, 11, -3};
    for (const layoutkind layout :
         {layoutkind::landscape, layoutkind::a4portrait, layoutkind::b5portrait}) {
        // Sides 5 to 40 inclusive give 36 sheets per layout. Landscape sheets take their shift
        // from shifts[side % 5], drop marks, title or body as side % 4 is 0, 1 or 2, and add
        // centre text on multiples of 3; at side 6 that gives shift -20, marks with title but no
        // body, and centre text. Portrait sheets instead take their binding offset from side % 3.
        for (std::int16_t side = 5; side <= 40; ++side, ++i) {
            sheetsettings s;
            s.layout = layout;
            s.fixedformat = 0;
            s.cellside = side;
            vary(s, i);
            if (layout == layoutkind::landscape) {
                s.shift = shifts[side % 5];
                s.marks = side % 4 != 0;
                s.titlemark = side % 4 != 1;
                s.bodymark = side % 4 != 2;
                if (side % 3 == 0) {
                    centretext(s);
                }
            } else {
                s.bindshift = bindingoffsets[static_cast<std::size_t>(side % 3)];
            }
            add(s);
        }
    }

    // A portrait sheet keeps to the shift it is given, though no panel offers one.
    for (const layoutkind layout : {layoutkind::a4portrait, layoutkind::b5portrait}) {
        sheetsettings s;
        s.layout = layout;
        s.fixedformat = 0;
        // Both offsets are set so the name shows shift -9 and bind 8 together, a pairing none of
        // the runs above produces.
        s.shift = -9;
        s.bindshift = 8;
        add(s);
    }

    // Page numbers in the "№" fields of every kind.
    sheetsettings numbered;
    // The record is changed step by step, so each later page keeps any earlier change it does not
    // overwrite. The landscape page keeps shift -20 from the format-100 step, and the a4 page sets
    // shift back to 0. The first page, numbered 1, uses the defaults, which the table names fixed
    // format 400, dotted, colour 0.
    add(numbered, 1);
    numbered.fixedformat = 100;
    numbered.shift = -20;
    add(numbered, 9998);
    numbered.layout = layoutkind::landscape;
    numbered.fixedformat = 0;
    numbered.cellside = 27;
    add(numbered, 37);
    numbered.layout = layoutkind::a4portrait;
    numbered.cellside = 12;
    numbered.bindshift = -8;
    numbered.shift = 0;
    add(numbered, 5);
    numbered.layout = layoutkind::b5portrait;
    numbered.cellside = 40;
    numbered.bindshift = 8;
    add(numbered, 120);

    // The fixed layout with no format chosen draws no sheet.
    sheetsettings none;
    // Left at its defaults apart from format 0, this is the one case svgof expects to fail.
    none.fixedformat = 0;
    add(none);

    std::vector<sheetcase> out;
    for (const sheetpage& p : pages) {
        out.push_back({nameof(p), p});
    }
    return out;
}

// FNV-1a 64 of each sheet's SVG at 600 dpi.
const std::map<std::string, std::string> digests{
    {"fixed format 400 dotted colour 0", "11d5c73c24024ce4"},
    {"fixed format 400 solid 2 colour 8 shift -20 centre text", "6e834b5c013b318b"},
    {"fixed format 400 solid 3 colour 9 shift 20 marks title body", "2590a5e7945480b2"},
    {"fixed format 400 dotted colour 10 shift 7 marks body centre text", "fcae3ab66e49d681"},
    {"fixed format 240 solid 5 colour 11", "bce0b6d0c3dbf6f2"},
    {"fixed format 240 solid 6 colour 12 shift -20 centre text", "6f56c140ff25d944"},
    {"fixed format 240 dotted colour 13 shift 20 marks title body", "e546a751c0089778"},
    {"fixed format 240 solid 8 colour 14 shift 7 marks body centre text", "c621dd05806dde4d"},
    {"fixed format 182 solid 9 colour 0", "da4db5c37c8a0c6e"},
    {"fixed format 182 dotted colour 8 shift -20 centre text", "2ed50cddeb07a5b5"},
    {"fixed format 182 solid 1 colour 9 shift 20 marks title body", "863eaa12fc718232"},
    {"fixed format 182 solid 2 colour 10 shift 7 marks body centre text", "c630942739fe1984"},
    {"fixed format 100 dotted colour 11", "e91a3e8d7754b30e"},
    {"fixed format 100 solid 4 colour 12 shift -20 centre text", "8aa3f547eb3ca51c"},
    {"fixed format 100 solid 5 colour 13 shift 20 marks title body", "d736e812bd6f2043"},
    {"fixed format 100 dotted colour 14 shift 7 marks body centre text", "5a24e150fbbad16d"},
    {"landscape side 5 solid 7 colour 0 marks body", "8620235115f94c57"},
    {"landscape side 6 solid 8 colour 8 shift -20 marks title centre text", "9f3adfb297fb372d"},
    {"landscape side 7 dotted colour 9 shift 20 marks title body", "ad694c40e3b24f6a"},
    {"landscape side 8 solid 10 colour 10 shift 11", "ceea9e9df1c4229f"},
    {"landscape side 9 solid 1 colour 11 shift -3 marks body centre text", "10d821f04ca6cb9a"},
    {"landscape side 10 dotted colour 12 marks title", "a0f8cb1dd0a1d236"},
    {"landscape side 11 solid 3 colour 13 shift -20 marks title body", "197d82496c2c1cb5"},
    {"landscape side 12 solid 4 colour 14 shift 20 centre text", "3a19246367892918"},
    {"landscape side 13 dotted colour 0 shift 11 marks body", "9f013d3dd1129e08"},
    {"landscape side 14 solid 6 colour 8 shift -3 marks title", "ddc4cd3f17deefc7"},
    {"landscape side 15 solid 7 colour 9 marks title body centre text", "e0f04ed659f3dca2"},
    {"landscape side 16 dotted colour 10 shift -20", "29a173ecbdbbf62a"},
    {"landscape side 17 solid 9 colour 11 shift 20 marks body", "fc2ce7532c4f00a9"},
    {"landscape side 18 solid 10 colour 12 shift 11 marks title centre text", "f0645e14dcfbfa0c"},
    {"landscape side 19 dotted colour 13 shift -3 marks title body", "bb7acd46252f7da2"},
    {"landscape side 20 solid 2 colour 14", "523e6168f151efac"},
    {"landscape side 21 solid 3 colour 0 shift -20 marks body centre text", "62a42d6fba1a7049"},
    {"landscape side 22 dotted colour 8 shift 20 marks title", "71621efec5048349"},
    {"landscape side 23 solid 5 colour 9 shift 11 marks title body", "b93e967a5526febe"},
    {"landscape side 24 solid 6 colour 10 shift -3 centre text", "ed10d6282ecf0cef"},
    {"landscape side 25 dotted colour 11 marks body", "70020c501626ee81"},
    {"landscape side 26 solid 8 colour 12 shift -20 marks title", "eb3da6cefd8678ae"},
    {"landscape side 27 solid 9 colour 13 shift 20 marks title body centre text",
     "00b30bf418d3601e"},
    {"landscape side 28 dotted colour 14 shift 11", "dc480e127dcc2d2a"},
    {"landscape side 29 solid 1 colour 0 shift -3 marks body", "95aaf6fcb4abd8b3"},
    {"landscape side 30 solid 2 colour 8 marks title centre text", "ce0936f14c7dcf17"},
    {"landscape side 31 dotted colour 9 shift -20 marks title body", "51991c0f5e09c22d"},
    {"landscape side 32 solid 4 colour 10 shift 20", "79512bb38444fd2d"},
    {"landscape side 33 solid 5 colour 11 shift 11 marks body centre text", "b3c60c9d59165bb8"},
    {"landscape side 34 dotted colour 12 shift -3 marks title", "c3031c1f168a8784"},
    {"landscape side 35 solid 7 colour 13 marks title body", "a20a3ddbc555df33"},
    {"landscape side 36 solid 8 colour 14 shift -20 centre text", "5b8dbd76ad7e3a1a"},
    {"landscape side 37 dotted colour 0 shift 20 marks body", "ad31e5dc7a1b3bfe"},
    {"landscape side 38 solid 10 colour 8 shift 11 marks title", "afd77a1aa8986fe8"},
    {"landscape side 39 solid 1 colour 9 shift -3 marks title body centre text",
     "1e021d5aa23eca40"},
    {"landscape side 40 dotted colour 10", "9cfe7b00a9732c6e"},
    {"a4 side 5 solid 3 colour 11 bind -8", "3c1b6fe16678de91"},
    {"a4 side 6 solid 4 colour 12", "a7eabd60cb118c5d"},
    {"a4 side 7 dotted colour 13 bind 8", "9df55a9b1cb0279f"},
    {"a4 side 8 solid 6 colour 14 bind -8", "027d76f958aa2738"},
    {"a4 side 9 solid 7 colour 0", "8db528a1b66bdb74"},
    {"a4 side 10 dotted colour 8 bind 8", "62cbf4eebd25a84d"},
    {"a4 side 11 solid 9 colour 9 bind -8", "0343726e44b38ef3"},
    {"a4 side 12 solid 10 colour 10", "a35be876f14d57ee"},
    {"a4 side 13 dotted colour 11 bind 8", "6d9f1e0c912d8ec2"},
    {"a4 side 14 solid 2 colour 12 bind -8", "0f416e6a65ba39db"},
    {"a4 side 15 solid 3 colour 13", "5f1f57ed72786298"},
    {"a4 side 16 dotted colour 14 bind 8", "5e3b62a239e288bf"},
    {"a4 side 17 solid 5 colour 0 bind -8", "d1128f567cda6b78"},
    {"a4 side 18 solid 6 colour 8", "fa4ad6e71a23bbfc"},
    {"a4 side 19 dotted colour 9 bind 8", "bbf546946196d1ad"},
    {"a4 side 20 solid 8 colour 10 bind -8", "a038e0b4af334de6"},
    {"a4 side 21 solid 9 colour 11", "1a9a38fac5ab96a5"},
    {"a4 side 22 dotted colour 12 bind 8", "f0d5b24dc7449f6a"},
    {"a4 side 23 solid 1 colour 13 bind -8", "5f8e5ce5bf565292"},
    {"a4 side 24 solid 2 colour 14", "46d70433796a0310"},
    {"a4 side 25 dotted colour 0 bind 8", "39d8689273d59c8d"},
    {"a4 side 26 solid 4 colour 8 bind -8", "5e13fd651df0317e"},
    {"a4 side 27 solid 5 colour 9", "e0705700fddef179"},
    {"a4 side 28 dotted colour 10 bind 8", "8f3141bf7a41c838"},
    {"a4 side 29 solid 7 colour 11 bind -8", "299a4e7dc8a97529"},
    {"a4 side 30 solid 8 colour 12", "a54166441c1adcdd"},
    {"a4 side 31 dotted colour 13 bind 8", "23ce5515dd347af3"},
    {"a4 side 32 solid 10 colour 14 bind -8", "4ac829f380569c4d"},
    {"a4 side 33 solid 1 colour 0", "d49efb42e1cec944"},
    {"a4 side 34 dotted colour 8 bind 8", "a295089c2e0b5241"},
    {"a4 side 35 solid 3 colour 9 bind -8", "9d2c4a82d05cbe99"},
    {"a4 side 36 solid 4 colour 10", "1245817d41a12fab"},
    {"a4 side 37 dotted colour 11 bind 8", "92711ef681b8459d"},
    {"a4 side 38 solid 6 colour 12 bind -8", "fd6cb02d22dcc150"},
    {"a4 side 39 solid 7 colour 13", "db306cec93a4e0c5"},
    {"a4 side 40 dotted colour 14 bind 8", "0e7a95641b65738d"},
    {"b5 side 5 solid 9 colour 0 bind -8", "831fb9f4270b5180"},
    {"b5 side 6 solid 10 colour 8", "d5e0be175503f5c8"},
    {"b5 side 7 dotted colour 9 bind 8", "8924e9f08f7edcd2"},
    {"b5 side 8 solid 2 colour 10 bind -8", "899552f29fd8f123"},
    {"b5 side 9 solid 3 colour 11", "98b4ba8019a343f1"},
    {"b5 side 10 dotted colour 12 bind 8", "c34c5350728a3286"},
    {"b5 side 11 solid 5 colour 13 bind -8", "0027e557b2d8e466"},
    {"b5 side 12 solid 6 colour 14", "05b299b27474b820"},
    {"b5 side 13 dotted colour 0 bind 8", "88d8ba018e557176"},
    {"b5 side 14 solid 8 colour 8 bind -8", "1ea51de48a715669"},
    {"b5 side 15 solid 9 colour 9", "eb2cb6e90ba2e4fd"},
    {"b5 side 16 dotted colour 10 bind 8", "b8217d4d076c5e8a"},
    {"b5 side 17 solid 1 colour 11 bind -8", "d1b233922d701692"},
    {"b5 side 18 solid 2 colour 12", "14f06f6162c18ff7"},
    {"b5 side 19 dotted colour 13 bind 8", "59b2dbd978e1ea54"},
    {"b5 side 20 solid 4 colour 14 bind -8", "a8c565cc8c29ba7d"},
    {"b5 side 21 solid 5 colour 0", "05f3023034945e9c"},
    {"b5 side 22 dotted colour 8 bind 8", "f2566176ba6e4979"},
    {"b5 side 23 solid 7 colour 9 bind -8", "8104f5d9dfb848e5"},
    {"b5 side 24 solid 8 colour 10", "a8331b0d692728aa"},
    {"b5 side 25 dotted colour 11 bind 8", "2de91e7ceb6aef02"},
    {"b5 side 26 solid 10 colour 12 bind -8", "e07932c0654404bb"},
    {"b5 side 27 solid 1 colour 13", "a577eb91b6c43bc1"},
    {"b5 side 28 dotted colour 14 bind 8", "7a84815a07308677"},
    {"b5 side 29 solid 3 colour 0 bind -8", "51c4982d1462ee5a"},
    {"b5 side 30 solid 4 colour 8", "9d72fbb15483d74a"},
    {"b5 side 31 dotted colour 9 bind 8", "1cf14505db45276c"},
    {"b5 side 32 solid 6 colour 10 bind -8", "57fa8fbe3e783fbe"},
    {"b5 side 33 solid 7 colour 11", "aae168037507cb03"},
    {"b5 side 34 dotted colour 12 bind 8", "d6e08a2acf055f3b"},
    {"b5 side 35 solid 9 colour 13 bind -8", "f097d4f6a63cfbd9"},
    {"b5 side 36 solid 10 colour 14", "c6d01cd2523401e3"},
    {"b5 side 37 dotted colour 0 bind 8", "bc1b6ac8ce7ff521"},
    {"b5 side 38 solid 2 colour 8 bind -8", "c5aff6a3cdfa7b9c"},
    {"b5 side 39 solid 3 colour 9", "d522f0daa9ea4bd9"},
    {"b5 side 40 dotted colour 10 bind 8", "2761448942f9f377"},
    {"a4 side 10 dotted colour 0 shift -9 bind 8", "abc8007b94592155"},
    {"b5 side 10 dotted colour 0 shift -9 bind 8", "9473ebafdc696424"},
    {"fixed format 400 dotted colour 0 № 1", "e4d094a208545f0e"},
    {"fixed format 100 dotted colour 0 shift -20 № 9998", "5bbedc8858b4553a"},
    {"landscape side 27 dotted colour 0 shift -20 № 37", "b26ba0a81406a3c1"},
    {"a4 side 12 dotted colour 0 bind -8 № 5", "f88df5c8dce36911"},
    {"b5 side 40 dotted colour 0 bind 8 № 120", "f635e80b0d77e52d"},
    {"fixed format 0 dotted colour 0", "298ada0269b0a0de"},
};

// Each sheet's name must appear once, since a repeat would let two sheets be judged against one
// digest. A sheet whose name is missing from the table, or whose digest differs, fails by name,
// and its line is gathered in the table's own layout.
TEST(sheetkinds, everyblanksheetisasbefore) {
    const std::vector<sheetcase> all = cases();
    std::map<std::string, int> seen;
    std::string fresh;
    for (const sheetcase& c : all) {
        ASSERT_EQ(++seen[c.name], 1) << "two sheets named " << c.name;
        const std::string digest = masuwaku::testing::digestof(svgof(c.page));
        const auto known = digests.find(c.name);
        if (known == digests.end() || known->second != digest) {
            ADD_FAILURE() << c.name << ": " << digest << " against "
                          << (known == digests.end() ? "no digest" : known->second);
            // The gathered line has the exact form of a table entry, so new or changed digests can
            // be copied into the table as they stand.
            fresh += "    {\"" + c.name + "\", \"" + digest + "\"},\n";
        }
    }
    // With names unique and each one found in the table, a table larger than the case list can
    // only hold entries that no case draws.
    EXPECT_EQ(digests.size(), all.size()) << "the table holds digests of sheets no longer drawn";
    if (!fresh.empty()) {
        // The gathered lines are printed once at the end, as one block.
        std::fputs(fresh.c_str(), stderr);
    }
}

} // namespace
