// The text as the layout reads it.

#include "typeset/cellgroups.h"

#include <gtest/gtest.h>

using namespace masuwaku;

// The table pins down how cleantext treats raw input. CRLF and a lone CR each become LF. Each byte
// of a malformed sequence becomes its own U+FFFD, even when the bytes began a valid lead.
// Controls, noncharacters and invisible format characters are dropped, while their near neighbours
// are kept. Half-width kana are widened, and a following voiced mark is merged into the kana when
// a composed form exists; otherwise the mark is widened on its own.
TEST(cleantext, lineendsbytesandcontrols) {
    struct row {
        const char* label;
        std::string in, out;
    };
    const row rows[] = {
        {"valid text passes", "春の𠮷野家、か\u3099。", "春の𠮷野家、か\u3099。"},
        {"line ends", "a\r\nb\rc\nd\r\r\ne\n\r", "a\nb\nc\nd\n\ne\n\n"},
        {"tab", "a\tb", "a b"},
        {"a stray byte", "あ\xFFい", "あ\uFFFDい"},
        {"a lone continuation byte",
         "\x81"
         "a",
         "\uFFFD"
         "a"},
        {"a cut sequence, byte by byte",
         "\xE3\x81"
         "a",
         "\uFFFD\uFFFD"
         "a"},
        {"a sequence cut at the end", "a\xF0\x9F\x98", "a\uFFFD\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"C0 controls and DEL",
         std::string("a\x00\x01\x1B\x7F"
                     "b",
                     6),
         "ab"},
        {"C1 controls", "a\u0080\u0085\u009Fb", "ab"},
        {"noncharacters", "a\uFFFEb\uFFFF", "ab"},
        {"near them, kept", "\u00A0\uFFFD\uFFFC", "\u00A0\uFFFD\uFFFC"},
        {"invisible characters",
         "a\u00ADb\u200B\u200C\u200E\u200F\u202A\u202E\u2060\u2066\u2069\uFEFFc", "abc"},
        {"their neighbours kept", "\u200D\u2010\u2026\u2065\u206A\u3000",
         "\u200D\u2010\u2026\u2065\u206A\u3000"},
        {"line and paragraph separators", "a\u2028b\u2029c", "a\nb\nc"},
        {"ASCII ! and ?", "a!?b", "a！？b"},
        {"half-width forms, U+FF61 to U+FF9F",
         "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ",
         "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハ"
         "ヒフヘホマミムメモヤユヨラリルレロワン゛゜"},
        {"voiced marks composed", "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞﾜﾞｦﾞ",
         "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴヷヺ"},
        {"onto full-width kana too", "かﾞはﾟカﾞ", "がぱガ"},
        {"no composed form: the mark alone", "ｱﾞｶﾟﾝﾞ1ﾞﾞ", "ア゛カ゜ン゛1゛゛"},
    };
    // Each row is checked on its own, so one failing row does not stop the rest.
    for (const row& r : rows) {
        EXPECT_EQ(cleantext(r.in), r.out) << r.label;
    }
}

namespace {

// The groups of one line as "text" or "_N" for a blank run of N cells, with "+" after the
// first of a pair of marks, "!" after ！ or ？, "~" after a small mark and "#" after a cut one.
std::vector<std::string> groupsof(std::string_view line, spacerule rule = spacerule::paragraph,
                                  schoolrules rules = {}) {
    // Groups give byte offsets into the line as passed in. The line is not cleaned first, so each
    // row must already be clean text.
    std::vector<cellgroup> groups;
    splitgroups(line, rule, rules, groups);
    std::vector<std::string> out;
    for (const cellgroup& g : groups) {
        std::string s = g.kind == groupkind::blank ? "_" + std::to_string(g.cells)
                                                   : std::string(line.substr(g.begin, g.size));
        // The flags are added in a fixed order, +, !, ~, #, so one group can carry several.
        s += std::string(g.joinsnext ? "+" : "") + (g.bang ? "!" : "") + (g.smallmark ? "~" : "") +
             (g.cut ? "#" : "");
        out.push_back(s);
    }
    return out;
}

} // namespace

TEST(splitgroups, characters) {
    struct row {
        const char* label;
        std::string line;
        std::vector<std::string> groups;
    };
    // U+0301 takes two bytes in UTF-8, so long17 has 17 code points (e and 16 accents). Dropping
    // its last two bytes leaves exactly 16 code points.
    std::string long17 = "e";
    for (int i = 0; i < 16; ++i) {
        long17 += "\u0301";
    }
    // These rows show how splitgroups groups code points. A joiner between plain letters, or next
    // to only one emoji, is dropped rather than joining them. Regional indicators pair two at a
    // time. ASCII spaces and U+3000 together make one blank run of 3 cells. Digits share a cell
    // only in a run of exactly two, so the run of four stays one per cell.
    const row rows[] = {
        {"a flag", "🇯🇵", {"🇯🇵"}},
        {"three regional indicators", "🇯🇵🇯", {"🇯🇵", "🇯"}},
        {"a tag sequence",
         "🏴\U000E0067\U000E0062\U000E007F",
         {"🏴\U000E0067\U000E0062\U000E007F"}},
        {"a rainbow flag", "🏳\uFE0F\u200D🌈", {"🏳\uFE0F\u200D🌈"}},
        {"a joiner between letters", "あ\u200Dい", {"あ", "い"}},
        {"between an emoji and a letter", "👍\u200Dあ", {"👍", "あ"}},
        {"at the start and the end", "\u200Dあ\u200D", {"あ"}},
        {"17 code points cut to 16",
         long17 + "x",
         {long17.substr(0, long17.size() - 2) + "#", "x"}},
        {"16 kept whole",
         long17.substr(0, long17.size() - 2),
         {long17.substr(0, long17.size() - 2)}},
        {"a run of blanks is one group", "あ  \u3000い", {"あ", "_3", "い"}},
        {"…… and ―― pair, a third stands alone", "………――", {"…+", "…", "…", "―+", "―"}},
        {"different marks do not pair", "…‥", {"…", "‥"}},
        {"a space parts a pair", "… …", {"…", "_1", "…"}},
        {"sentence ends", "！？‼", {"！!", "？!", "‼!"}},
        {"small marks", "ーっ々・ヶあ", {"ー~", "っ~", "々~", "・~", "ヶ~", "あ"}},
        {"digits paired only when two", "１２あ3４５６", {"１２", "あ", "3", "４", "５", "６"}},
        {"a joiner between digits parts them", "1\u200D2", {"1", "2"}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(groupsof(r.line), r.groups) << r.label;
    }
    // With single digits, even a run of two digits takes one cell each.
    schoolrules single;
    single.digits = digitcells::single;
    EXPECT_EQ(groupsof("12", spacerule::paragraph, single), (std::vector<std::string>{"1", "2"}));
    // Under the field rule, leading and trailing spaces give no blank group, and a run of two
    // spaces between letters becomes a single blank cell.
    EXPECT_EQ(groupsof(" あ  い ", spacerule::field), (std::vector<std::string>{"あ", "_1", "い"}));
}
