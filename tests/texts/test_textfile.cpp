// Text files in every encoding a teacher's editor saves: which one a file is read as, where a
// file that is none or mixes them breaks, the same file written back, and the control
// characters a body leaves out.

#include "texts/textfile.h"

#include "sjis.h"
#include "words/english.h"
#include "words/japanese.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace masuwaku;
using masuwaku::testing::convert;
using masuwaku::testing::sjis;

namespace {

// Converts UTF-8 text to EUC-JP bytes with the testing helper; the second encoding name matches
// the UTF-8 input, and the two helpers below differ only in the first.
std::string euc(const std::string& utf8) {
    return convert("EUC-JP", "UTF-8", utf8);
}
// Adds no byte order mark: the cases that want one prepend FF FE or FE FF themselves, and the
// fault cases use the bare output to stand for UTF-16 saved without a mark.
std::string utf16le(const std::string& utf8) {
    return convert("UTF-16LE", "UTF-8", utf8);
}
std::string utf16be(const std::string& utf8) {
    return convert("UTF-16BE", "UTF-8", utf8);
}

using kind = textfault::kind;
using enc = textencoding;

// One input that must decode cleanly: the expected text has every line end turned into LF, and the
// expected format records the encoding and line end that were found.
struct readcase {
    const char* label;
    std::string bytes;
    std::string text; // with faultkind none
    textformat format;
};

// Covers each encoding the reader accepts and each line end; input with nothing to decide between
// encodings, the empty file and plain ASCII, must come out as UTF-8 with LF.
TEST(decodetext, eachencodingandlineend) {
    const readcase cases[] = {
        {"empty", "", "", {enc::utf8, lineend::lf}},
        {"ASCII", "abc", "abc", {enc::utf8, lineend::lf}},
        {"UTF-8", "花が咲いた。\n春。\n", "花が咲いた。\n春。\n", {enc::utf8, lineend::lf}},
        {"UTF-8 with its mark, CR LF",
         "\xEF\xBB\xBF春\r\n夏\r\n",
         "春\n夏\n",
         {enc::utf8bom, lineend::crlf}},
        {"Shift_JIS, CR LF",
         sjis("春が来た。\r\nぼくは、\r\n"),
         "春が来た。\nぼくは、\n",
         {enc::shiftjis, lineend::crlf}},
        {"Shift_JIS, CR alone", sjis("春\r夏"), "春\n夏", {enc::shiftjis, lineend::cr}},
        {"Shift_JIS, half-width katakana",
         sjis("ｶﾞｯｺｳ、がっこう"),
         "ｶﾞｯｺｳ、がっこう",
         {enc::shiftjis, lineend::lf}},
        {"Shift_JIS: 〜 as Windows writes it", "\x81\x60", "\uFF5E", {enc::shiftjis, lineend::lf}},
        {"EUC-JP",
         euc("花がさいた。\nぼくは、\n"),
         "花がさいた。\nぼくは、\n",
         {enc::eucjp, lineend::lf}},
        // Both read it: no kana either way, and as Shift_JIS it is all half-width katakana.
        {"EUC-JP kanji only, also Shift_JIS", euc("学校"), "学校", {enc::eucjp, lineend::lf}},
        {"UTF-16LE with its mark",
         "\xFF\xFE" + utf16le("あ\r\nい𠮷"),
         "あ\nい𠮷",
         {enc::utf16le, lineend::crlf}},
        {"UTF-16BE with its mark",
         "\xFE\xFF" + utf16be("春\n"),
         "春\n",
         {enc::utf16be, lineend::lf}},
        // FF FE 00 00 starts like UTF-16LE's mark; 00 00 00 00 is no UTF-16 text.
        {"UTF-32LE with its mark",
         std::string("\xFF\xFE\0\0"
                     "\xB7\x0B\x02\0\r\0\0\0\n\0\0\0\x42\x30\0\0",
                     20),
         "𠮷\nあ",
         {enc::utf32le, lineend::crlf}},
        {"UTF-32BE with its mark",
         std::string("\0\0\xFE\xFF\0\0\x66\x25\0\0\0\n", 12),
         "春\n",
         {enc::utf32be, lineend::lf}},
    };
    // A failed decode stops the whole test, with the label and the English reason built from the
    // fault; text and format are then checked separately, so one wrong field does not hide the
    // other.
    for (const readcase& c : cases) {
        const decodedtext d = decodetext(c.bytes);
        ASSERT_TRUE(d.ok()) << c.label << ": " << englishcause({d, {}});
        EXPECT_EQ(d.text, c.text) << c.label;
        EXPECT_EQ(d.format, c.format) << c.label;
    }
}

// Each fault is kind, offset, the byte at that offset, the encoding before it and the encoding
// found there. In the Shift_JIS, ASCII, UTF-8 case, 11 bytes plus "abc\n  " (6 bytes) gives offset
// 17: ASCII fits both encodings, so the break falls on the first UTF-8 byte, 0xe8.
TEST(decodetext, refusedwithwhereandwhat) {
    const std::string utf8line = "花が咲いた。\n";     // 19 bytes
    const std::string sjisline = sjis("春が来た。\n"); // 11 bytes, 春 = 8F 74
    // In every case here except the mixed ones, the last two encodings are equal, because nothing
    // else was found before the break.
    struct faultcase {
        const char* label;
        std::string bytes;
        textfault fault;
    };
    // Offsets are counted in bytes from the start, the mark included. For UTF-16LE with a mark and
    // an odd length, 2 mark bytes plus 4 bytes for two characters put the stray 'x' at 6. A file
    // with a mark is held to that encoding, so Shift_JIS after a UTF-8 mark is reported as marked
    // at 3, not as mixed.
    const faultcase cases[] = {
        {"UTF-8, then a Shift_JIS line",
         utf8line + sjisline,
         {kind::mixed, 19, 0x8f, enc::utf8, enc::shiftjis}},
        {"Shift_JIS, then a UTF-8 line",
         sjisline + utf8line,
         {kind::mixed, 11, 0xe8, enc::shiftjis, enc::utf8}},
        {"Shift_JIS, then ASCII, then UTF-8",
         sjisline + "abc\n  " + utf8line,
         {kind::mixed, 17, 0xe8, enc::shiftjis, enc::utf8}},
        {"Shift_JIS, then an EUC-JP line",
         sjisline + euc("花がさいた。\n"),
         {kind::mixed, 11, 0xb2, enc::shiftjis, enc::eucjp}},
        {"EUC-JP, then a Shift_JIS line",
         euc("花がさいた。\n") + sjisline,
         {kind::mixed, 13, 0x8f, enc::eucjp, enc::shiftjis}},
        {"UTF-8 broken by a byte of no encoding",
         "花が\xff\xfeさいた",
         {kind::unknown, 6, 0xff, enc::utf8, enc::utf8}},
        {"UTF-8 lines, a later one broken",
         utf8line + "春\xff\n",
         {kind::unknown, 22, 0xff, enc::utf8, enc::utf8}},
        {"Shift_JIS broken at its end",
         sjis("春が来た。") + "\xff",
         {kind::unknown, 10, 0xff, enc::shiftjis, enc::shiftjis}},
        {"garbage", "abc\x80\xfd\x80", {kind::unknown, 3, 0x80, enc::utf8, enc::utf8}},
        {"UTF-16LE without its mark", utf16le("ab\n"), {kind::nul, 1, 0x00, enc::utf8, enc::utf8}},
        {"UTF-16BE without its mark", utf16be("あ\n"), {kind::nul, 2, 0x00, enc::utf8, enc::utf8}},
        {"a NUL in UTF-8", std::string("春\0夏", 7), {kind::nul, 3, 0x00, enc::utf8, enc::utf8}},
        {"UTF-8 mark, then Shift_JIS",
         "\xEF\xBB\xBF" + sjisline,
         {kind::marked, 3, 0x8f, enc::utf8bom, enc::utf8bom}},
        {"UTF-16LE mark, odd length",
         "\xFF\xFE" + utf16le("あい") + "x",
         {kind::marked, 6, 'x', enc::utf16le, enc::utf16le}},
        {"UTF-16LE mark, a lone surrogate",
         std::string("\xFF\xFE\x41\x00\x00\xD8\x41\x00", 8),
         {kind::marked, 4, 0x00, enc::utf16le, enc::utf16le}},
        {"UTF-32LE mark, a character cut short",
         std::string("\xFF\xFE\0\0\x42\x30\0\0\x41\0", 10),
         {kind::marked, 8, 0x41, enc::utf32le, enc::utf32le}},
        {"UTF-32BE mark, beyond U+10FFFF",
         std::string("\0\0\xFE\xFF\0\0\0\x41\0\x11\0\0", 12),
         {kind::marked, 8, 0x00, enc::utf32be, enc::utf32be}},
    };
    // The whole textfault is compared, so every one of its fields must match the case.
    for (const faultcase& c : cases) {
        const decodedtext d = decodetext(c.bytes);
        EXPECT_EQ(d.fault, c.fault) << c.label << ": " << englishcause({d, {}});
    }
}

// The messages name the offset, the byte and what was expected, in both languages.
TEST(decodetext, messages) {
    // The messages take a textread; here it is built around the decode alone, with its other
    // member value-initialised.
    const textread mixed{decodetext("花が咲いた。\n" + sjis("春が来た。\n")), {}};
    // Offset 19 is the byte length of the UTF-8 line. The expected encoding named at the end is
    // the one the file began in, not the one found later.
    EXPECT_EQ(englishcause(mixed), "mixes encodings: UTF-8 before offset 19, Shift_JIS from there "
                                   "(byte 0x8f); expected UTF-8 throughout");
    EXPECT_EQ(japanesecause(mixed),
              "文字コードが混ざっています。先頭から 19 バイトの位置（0x8f）の手前までは"
              "UTF-8、そこからはShift_JISです。ファイル全体をUTF-8で保存して下さい。");
    // A byte that no encoding explains gets a message listing the encodings the reader accepts,
    // rather than naming a second encoding.
    const textread none{decodetext("abc\x80"), {}};
    EXPECT_EQ(englishcause(none), "byte 0x80 at offset 3 is not UTF-8 like the text before it; "
                                  "expected UTF-8, Shift_JIS, EUC-JP or UTF-16 with a byte "
                                  "order mark");
    // For this fault and the NUL fault only fragments are checked, so the rest of the wording may
    // change without breaking the test.
    EXPECT_NE(japanesecause(none).find("先頭から 3 バイトの位置（0x80）"), std::string::npos);
    const textread nul{decodetext(std::string("a\0", 2)), {}};
    EXPECT_NE(englishcause(nul).find("byte 0x00 at offset 1"), std::string::npos);
    EXPECT_NE(japanesecause(nul).find("先頭から 1 バイトの位置に 0x00"), std::string::npos);
}

// Sentences a pupil writes: alone in each encoding each reads back as itself; a line of UTF-8
// next to a line of Shift_JIS, in either order, is never read at all.
TEST(decodetext, compositionsreadbackandmixturesarerefused) {
    // Sixteen sentences that mix kana, kanji, full-width letters and digits, and punctuation; the
    // kanji-only ones such as 学校 and 東京都 are where EUC-JP and Shift_JIS are closest.
    const std::vector<std::string> sentences{
        "花がさいた。",
        "ぼくは、きのう公園へ行きました。",
        "「おはよう。」と先生が言った。",
        "夏休みの思い出",
        "読書感想文『ごんぎつね』を読んで",
        "三年二組　山田　花子",
        "たのしかったです！　またいきたいです。",
        "１２月３日（水）　はれ",
        "ゲームをしました。ポケモンがすきです。",
        "運動会",
        "おかあさん、ありがとう。",
        "理科の実験で、水を温めると……",
        "ＡＢＣ　ａｂｃ　カタカナ",
        "漢字の練習",
        "東京都",
        "学校",
    };
    for (const std::string& s : sentences) {
        // Each sentence, with a final LF, is tried in UTF-8, Shift_JIS and EUC-JP, and must come
        // back as the same text with the encoding it was written in.
        for (const auto& [bytes, encoding] :
             {std::pair{s + "\n", enc::utf8}, std::pair{sjis(s + "\n"), enc::shiftjis},
              std::pair{euc(s + "\n"), enc::eucjp}}) {
            const decodedtext d = decodetext(bytes);
            ASSERT_TRUE(d.ok()) << s << " in " << encodingname(encoding);
            EXPECT_EQ(d.text, s + "\n");
            // A line of ASCII and kanji in EUC-JP and Shift_JIS may read as either only where
            // both give this same text; otherwise the encoding must be the one written.
            if (d.format.encoding != encoding) {
                ADD_FAILURE() << s << ": " << encodingname(encoding) << " read as "
                              << encodingname(d.format.encoding);
            }
        }
    }
    // Every ordered pair, each sentence with itself included, in three mixtures: UTF-8 then
    // Shift_JIS, Shift_JIS then UTF-8, and Shift_JIS joined by CR LF to UTF-8 with no final line
    // end. That is 16 × 16 × 3 = 768 decodes, and each must fail.
    for (const std::string& a : sentences) {
        for (const std::string& b : sentences) {
            for (const std::string& bytes :
                 {a + "\n" + sjis(b + "\n"), sjis(a + "\n") + b + "\n", sjis(a) + "\r\n" + b}) {
                const decodedtext d = decodetext(bytes);
                EXPECT_FALSE(d.ok()) << a << " / " << b << " read as " << d.text;
            }
        }
    }
}

// What is read is written back as it was: the same bytes for each encoding and line end.
TEST(encodetext, writesbackasread) {
    // The check compares re-encoded bytes rather than text, because in Shift_JIS 〜 is stored as 81
    // 60, which reads back as U+FF5E (see the decode cases).
    const std::string body = "春が来た。\n「ね。」\n〜\n";
    // 8 encodings × 3 line ends give 24 formats; each must be detected from its own bytes alone
    // and written back byte for byte.
    for (const textencoding encoding : {enc::utf8, enc::utf8bom, enc::utf16le, enc::utf16be,
                                        enc::utf32le, enc::utf32be, enc::shiftjis, enc::eucjp}) {
        for (const lineend ends : {lineend::lf, lineend::crlf, lineend::cr}) {
            const textformat format{encoding, ends};
            const std::optional<std::string> bytes = encodetext(body, format);
            ASSERT_TRUE(bytes) << encodingname(encoding);
            const decodedtext back = decodetext(*bytes);
            ASSERT_TRUE(back.ok()) << encodingname(encoding);
            EXPECT_EQ(back.format, format) << encodingname(encoding);
            EXPECT_EQ(encodetext(back.text, back.format), bytes) << encodingname(encoding);
        }
    }
    // The LF text keeps the CR LF of the file in its format, so writing it restores the CR LF.
    const std::string crlf = sjis("春\r\n夏\r\n");
    const decodedtext read = decodetext(crlf);
    EXPECT_EQ(encodetext(read.text, read.format), crlf);

    // The third argument receives the character that could not be stored, and no bytes are
    // returned.
    std::string unstorable;
    EXPECT_FALSE(encodetext("はな😀\n", {enc::shiftjis, lineend::crlf}, &unstorable));
    EXPECT_EQ(unstorable, "😀");
    EXPECT_FALSE(encodetext("春①", {enc::eucjp, lineend::lf}, &unstorable));
    EXPECT_EQ(unstorable, "①");
}

TEST(controlcharacters, countedwiththefirstline) {
    struct controlcase {
        std::string text;
        std::size_t count;
        int firstline;
    };
    const controlcase cases[] = {
        {"春\tが\r\n来た\r。\n", 0, 0},
        {"あ\x1b[31mい", 1, 1},
        {"一\r\n二\r三\n\x07\x7f\u0085四\x0c", 4, 4},
        {"\u2028\u200B", 0, 0}, // no control characters: they are the typesetting's
    };
    // Count and line are checked separately, so each mismatch is reported with the text that
    // produced it.
    for (const controlcase& c : cases) {
        const controlcount n = controlcharacters(c.text);
        EXPECT_EQ(n.count, c.count) << c.text;
        EXPECT_EQ(n.firstline, c.firstline) << c.text;
    }
}

} // namespace
