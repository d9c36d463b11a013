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

struct sheetcase {
    std::string name;
    sheetpage page;
};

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

std::string nameof(const sheetpage& page) {
    const sheetsettings& s = page.settings;
    std::string n = layoutname(s.layout);
    n += s.layout == layoutkind::fixed ? " format " + std::to_string(s.fixedformat)
                                       : " side " + std::to_string(s.cellside);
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
    const auto add = [&](const sheetsettings& s, int number = 0) {
        pages.push_back(sheetpage{s, {}, number});
    };

    // The four fixed formats with every pen kind, the marks, the centre column and the shifts.
    int i = 0;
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
        s.shift = -9;
        s.bindshift = 8;
        add(s);
    }

    // Page numbers in the "№" fields of every kind.
    sheetsettings numbered;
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
    {"fixed format 400 dotted colour 0", "793a238a2ebc6c63"},
    {"fixed format 400 solid 2 colour 8 shift -20 centre text", "1d90d5d9237094b8"},
    {"fixed format 400 solid 3 colour 9 shift 20 marks title body", "2525deee756d1177"},
    {"fixed format 400 dotted colour 10 shift 7 marks body centre text", "debf9b8a0f300563"},
    {"fixed format 240 solid 5 colour 11", "72563e87372856e6"},
    {"fixed format 240 solid 6 colour 12 shift -20 centre text", "844c641e421bb6be"},
    {"fixed format 240 dotted colour 13 shift 20 marks title body", "9cfcd7e7f758f4db"},
    {"fixed format 240 solid 8 colour 14 shift 7 marks body centre text", "662ceb87ccb536d1"},
    {"fixed format 182 solid 9 colour 0", "a89d3512631f49a8"},
    {"fixed format 182 dotted colour 8 shift -20 centre text", "f0d975fa23f96c26"},
    {"fixed format 182 solid 1 colour 9 shift 20 marks title body", "e7d49c6a2b79799c"},
    {"fixed format 182 solid 2 colour 10 shift 7 marks body centre text", "1bf3ef11d9db7255"},
    {"fixed format 100 dotted colour 11", "d8e55f241a9ac654"},
    {"fixed format 100 solid 4 colour 12 shift -20 centre text", "3d456cd62b57bee8"},
    {"fixed format 100 solid 5 colour 13 shift 20 marks title body", "97f9c00438ff63c1"},
    {"fixed format 100 dotted colour 14 shift 7 marks body centre text", "9ac0675d50fe6ceb"},
    {"landscape side 5 solid 7 colour 0 marks body", "566c84165d6aec3b"},
    {"landscape side 6 solid 8 colour 8 shift -20 marks title centre text", "ed39583b5d14089a"},
    {"landscape side 7 dotted colour 9 shift 20 marks title body", "0fc53b3551febd27"},
    {"landscape side 8 solid 10 colour 10 shift 11", "f9ace0e80a65ff82"},
    {"landscape side 9 solid 1 colour 11 shift -3 marks body centre text", "737045c989b3cd70"},
    {"landscape side 10 dotted colour 12 marks title", "a30b1253f127b0c7"},
    {"landscape side 11 solid 3 colour 13 shift -20 marks title body", "c3a779dbfd8f6f3b"},
    {"landscape side 12 solid 4 colour 14 shift 20 centre text", "da1d0ecb5d3fec2c"},
    {"landscape side 13 dotted colour 0 shift 11 marks body", "05e1b1bdf31775c8"},
    {"landscape side 14 solid 6 colour 8 shift -3 marks title", "f137dbc57fbfb692"},
    {"landscape side 15 solid 7 colour 9 marks title body centre text", "ca2a6c1760bf9d70"},
    {"landscape side 16 dotted colour 10 shift -20", "836a1c3919923d98"},
    {"landscape side 17 solid 9 colour 11 shift 20 marks body", "d024d93a80c076a4"},
    {"landscape side 18 solid 10 colour 12 shift 11 marks title centre text", "4bbc40fe4ff2f63b"},
    {"landscape side 19 dotted colour 13 shift -3 marks title body", "aaba1b432cac69b7"},
    {"landscape side 20 solid 2 colour 14", "ae0fa42f6d4e5437"},
    {"landscape side 21 solid 3 colour 0 shift -20 marks body centre text", "f0d0ead0a6357a6a"},
    {"landscape side 22 dotted colour 8 shift 20 marks title", "78802eadb8350eed"},
    {"landscape side 23 solid 5 colour 9 shift 11 marks title body", "e8b904c2d39b3f10"},
    {"landscape side 24 solid 6 colour 10 shift -3 centre text", "576a5d1c508b3e32"},
    {"landscape side 25 dotted colour 11 marks body", "8ecd7124c3158b88"},
    {"landscape side 26 solid 8 colour 12 shift -20 marks title", "e3bab88c52c74a46"},
    {"landscape side 27 solid 9 colour 13 shift 20 marks title body centre text",
     "16a1cb6af64882a1"},
    {"landscape side 28 dotted colour 14 shift 11", "2a7a3f6265d2209f"},
    {"landscape side 29 solid 1 colour 0 shift -3 marks body", "9ecdfef51e73b491"},
    {"landscape side 30 solid 2 colour 8 marks title centre text", "e79cf8aa54b1c101"},
    {"landscape side 31 dotted colour 9 shift -20 marks title body", "88c2eee427ca5f4f"},
    {"landscape side 32 solid 4 colour 10 shift 20", "2fb6269c0e85b14a"},
    {"landscape side 33 solid 5 colour 11 shift 11 marks body centre text", "3b471deb8c694b22"},
    {"landscape side 34 dotted colour 12 shift -3 marks title", "5bda65b6d36ae812"},
    {"landscape side 35 solid 7 colour 13 marks title body", "e4ba9ce5ee6fa8d1"},
    {"landscape side 36 solid 8 colour 14 shift -20 centre text", "80fdd35201c7f2f3"},
    {"landscape side 37 dotted colour 0 shift 20 marks body", "e5abac484cabc0b1"},
    {"landscape side 38 solid 10 colour 8 shift 11 marks title", "c74abe5f4c9bdfc8"},
    {"landscape side 39 solid 1 colour 9 shift -3 marks title body centre text",
     "b65067947b96bd74"},
    {"landscape side 40 dotted colour 10", "8cfaeadd1ad3e2eb"},
    {"a4 side 5 solid 3 colour 11 bind -8", "4c54a6e3e745a588"},
    {"a4 side 6 solid 4 colour 12", "3a8531617207c6ba"},
    {"a4 side 7 dotted colour 13 bind 8", "d0c56292e6f390b1"},
    {"a4 side 8 solid 6 colour 14 bind -8", "d2a58d3801e011ee"},
    {"a4 side 9 solid 7 colour 0", "43b979448a42a3d6"},
    {"a4 side 10 dotted colour 8 bind 8", "ae34d9bbf154e8ac"},
    {"a4 side 11 solid 9 colour 9 bind -8", "447bb90f6ecde47e"},
    {"a4 side 12 solid 10 colour 10", "c5303efeab7cd0b5"},
    {"a4 side 13 dotted colour 11 bind 8", "cf15c4489adca795"},
    {"a4 side 14 solid 2 colour 12 bind -8", "fac72f06432abe0e"},
    {"a4 side 15 solid 3 colour 13", "ba88a270440e8922"},
    {"a4 side 16 dotted colour 14 bind 8", "659797e1f88d3c04"},
    {"a4 side 17 solid 5 colour 0 bind -8", "fa7994fc15a2a403"},
    {"a4 side 18 solid 6 colour 8", "16a4f84df494dc09"},
    {"a4 side 19 dotted colour 9 bind 8", "ccdad37d1833d0f4"},
    {"a4 side 20 solid 8 colour 10 bind -8", "506ad54ff637774b"},
    {"a4 side 21 solid 9 colour 11", "cc4db5a13ced0b22"},
    {"a4 side 22 dotted colour 12 bind 8", "3ed02bd83c936822"},
    {"a4 side 23 solid 1 colour 13 bind -8", "1da5d7999eeb64ca"},
    {"a4 side 24 solid 2 colour 14", "78d614d4a35626a5"},
    {"a4 side 25 dotted colour 0 bind 8", "6182dffabe1a8578"},
    {"a4 side 26 solid 4 colour 8 bind -8", "d0ccbe228ddd25d4"},
    {"a4 side 27 solid 5 colour 9", "95628e959b4c8d5a"},
    {"a4 side 28 dotted colour 10 bind 8", "8664e2cef78b06ce"},
    {"a4 side 29 solid 7 colour 11 bind -8", "206ed9f5f82d50df"},
    {"a4 side 30 solid 8 colour 12", "7676face23054e4a"},
    {"a4 side 31 dotted colour 13 bind 8", "75346e630ccdc261"},
    {"a4 side 32 solid 10 colour 14 bind -8", "d3fe1b10ac920a33"},
    {"a4 side 33 solid 1 colour 0", "ad5f504eac46a3ce"},
    {"a4 side 34 dotted colour 8 bind 8", "347277de16f40cb6"},
    {"a4 side 35 solid 3 colour 9 bind -8", "388152728af8cf7b"},
    {"a4 side 36 solid 4 colour 10", "2c4c0fa5535c280a"},
    {"a4 side 37 dotted colour 11 bind 8", "9b0ace172367568f"},
    {"a4 side 38 solid 6 colour 12 bind -8", "4e9ae5922153306e"},
    {"a4 side 39 solid 7 colour 13", "02898d3a98dd96ae"},
    {"a4 side 40 dotted colour 14 bind 8", "4bd5fee52fe6622b"},
    {"b5 side 5 solid 9 colour 0 bind -8", "216c563d4852b754"},
    {"b5 side 6 solid 10 colour 8", "93e0d40c9c38b7f7"},
    {"b5 side 7 dotted colour 9 bind 8", "75e9ed7885d36a96"},
    {"b5 side 8 solid 2 colour 10 bind -8", "536bf9715c513aa5"},
    {"b5 side 9 solid 3 colour 11", "4fec77d5cd15765a"},
    {"b5 side 10 dotted colour 12 bind 8", "9aea477d5dedfaf1"},
    {"b5 side 11 solid 5 colour 13 bind -8", "0811c0e96059172f"},
    {"b5 side 12 solid 6 colour 14", "630662a2a6c39dc9"},
    {"b5 side 13 dotted colour 0 bind 8", "dd018341f64ce285"},
    {"b5 side 14 solid 8 colour 8 bind -8", "33e2c28bd93d0966"},
    {"b5 side 15 solid 9 colour 9", "64893135200ea93e"},
    {"b5 side 16 dotted colour 10 bind 8", "dcf9e9af119857d9"},
    {"b5 side 17 solid 1 colour 11 bind -8", "a8df10777aa0a09d"},
    {"b5 side 18 solid 2 colour 12", "d94630284802af97"},
    {"b5 side 19 dotted colour 13 bind 8", "2e377b2bc06c94c0"},
    {"b5 side 20 solid 4 colour 14 bind -8", "8aed853838290e87"},
    {"b5 side 21 solid 5 colour 0", "e7b59052f6ac73b0"},
    {"b5 side 22 dotted colour 8 bind 8", "2398257c21e635a5"},
    {"b5 side 23 solid 7 colour 9 bind -8", "f426c6e3efcb0475"},
    {"b5 side 24 solid 8 colour 10", "fecfa312f6c653bf"},
    {"b5 side 25 dotted colour 11 bind 8", "bf0dca596838e81b"},
    {"b5 side 26 solid 10 colour 12 bind -8", "0f8be2b43bf5efbb"},
    {"b5 side 27 solid 1 colour 13", "ea372498e884128f"},
    {"b5 side 28 dotted colour 14 bind 8", "b9bb58748ed34aae"},
    {"b5 side 29 solid 3 colour 0 bind -8", "29c056c422c71fe4"},
    {"b5 side 30 solid 4 colour 8", "da1a96ce94bb5779"},
    {"b5 side 31 dotted colour 9 bind 8", "9d3bd289e6f2ee60"},
    {"b5 side 32 solid 6 colour 10 bind -8", "444637542500716a"},
    {"b5 side 33 solid 7 colour 11", "80bf5d5821ebf629"},
    {"b5 side 34 dotted colour 12 bind 8", "f4116466cb7213f3"},
    {"b5 side 35 solid 9 colour 13 bind -8", "c7919fba88f72888"},
    {"b5 side 36 solid 10 colour 14", "6ebbbc887adb12b0"},
    {"b5 side 37 dotted colour 0 bind 8", "9b130aa8c6fcba65"},
    {"b5 side 38 solid 2 colour 8 bind -8", "0902c556133e3c95"},
    {"b5 side 39 solid 3 colour 9", "4faed959bdd2dbcb"},
    {"b5 side 40 dotted colour 10 bind 8", "7da9e63176d5e082"},
    {"a4 side 10 dotted colour 0 shift -9 bind 8", "1e3a920fa5c6a33f"},
    {"b5 side 10 dotted colour 0 shift -9 bind 8", "8015988b4c6df64a"},
    {"fixed format 400 dotted colour 0 № 1", "2b7f7f3c39be5d19"},
    {"fixed format 100 dotted colour 0 shift -20 № 9998", "74495240747828f7"},
    {"landscape side 27 dotted colour 0 shift -20 № 37", "7909f2e5248b73b9"},
    {"a4 side 12 dotted colour 0 bind -8 № 5", "06775b6623f2afbc"},
    {"b5 side 40 dotted colour 0 bind 8 № 120", "cdce2961d4aa4216"},
    {"fixed format 0 dotted colour 0", "298ada0269b0a0de"},
};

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
            fresh += "    {\"" + c.name + "\", \"" + digest + "\"},\n";
        }
    }
    EXPECT_EQ(digests.size(), all.size()) << "the table holds digests of sheets no longer drawn";
    if (!fresh.empty()) {
        std::fputs(fresh.c_str(), stderr);
    }
}

} // namespace
