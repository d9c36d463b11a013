/*
 * Turns the same problem codes into Japanese sentences for the windows and the page, and adds the
 * notices, counts and printer-correction words that only the windows show. File problems become
 * fixed phrases, and a system error is mapped from common `errno` values to plain words. Text,
 * list and output causes use a separate overload each, and a text read adds advice to choose
 * another file. `problemwords` and `measurewords` pick a phrase by code and name the field or the
 * measure involved. `shown` rounds a correction to hundredths and signs it with a true minus.
 */
#include "japanese.h"

#include "hexbyte.h"

#include <cerrno>
#include <charconv>
#include <cmath>

namespace masuwaku {

// Unlike the English `describe`, `none` gives an empty string here, so callers can print it as a
// second line without a check.
std::string describejapanese(const filestatus& status) {
    switch (status.problem) {
    case fileproblem::none:
        return {};
    case fileproblem::missing:
        return "ファイルがありません。";
    case fileproblem::danglinglink:
        return "リンク先のファイルがありません。";
    case fileproblem::notregular:
        return "普通のファイルではありません。";
    case fileproblem::toolarge:
        // The limit is shown in whole MiB, with integer division, from the status's own `limit`.
        return "ファイルが大きすぎます（" + std::to_string(status.limit / (1024 * 1024)) +
               " MiBまで）。";
    case fileproblem::notwritable:
        return "ファイルに書き込めません。";
    case fileproblem::foldernotwritable:
        return "フォルダに書き込めません。";
    case fileproblem::changed:
        return "ファイルがほかのプログラムで変更されました。開き直して下さい。";
    case fileproblem::system:
        // `system` falls out of this switch into the `errno` switch below. A problem value outside
        // the enumeration lands there too.
        break;
    }
    // Maps common `errno` values to a teacher's words. ENOSPC and EDQUOT both read as a full disk,
    // EACCES and EPERM as not permitted. Any other number is shown as it is.
    switch (status.errnum) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクに空きがありません。";
    case EFBIG:
        return "ファイルが大きすぎて書き込めません。";
    case EROFS:
        return "書き込みのできないドライブです。";
    case EACCES:
    case EPERM:
        return "書き込みが許されていません。";
    case ENOENT:
    case ENOTDIR:
        return "フォルダがありません。";
    case EISDIR:
        return "フォルダの名前です。";
    case ENAMETOOLONG:
        return "名前が長すぎます。";
    case EIO:
        return "ディスクの読み書きに失敗しました。";
    default:
        return "ファイルを読み書きできませんでした（エラー番号 " + std::to_string(status.errnum) +
               "）。";
    }
}

// Missing, dangling and non-regular files add a request to choose the file again, because a text
// is always picked by hand. A file too large names the text limit. The rest go to
// `describejapanese`.
std::string japanesecause(const textread& read) {
    if (!read.file) {
        switch (read.file.problem) {
        case fileproblem::missing:
            return "ファイルがありません。ファイルを選び直して下さい。";
        case fileproblem::danglinglink:
            return "リンク先のファイルがありません。ファイルを選び直して下さい。";
        case fileproblem::notregular:
            return "普通のファイルではありません。ファイルを選び直して下さい。";
        case fileproblem::toolarge:
            return japanesetoolarge();
        default:
            return describejapanese(read.file);
        }
    }
    // The file was read, so the decoding fault decides the words. Kind `none` gives an empty
    // string.
    return japanesefault(read.decoded.fault);
}

// Uses `maxtextbytes`, not a status's limit, so the text limit reads the same wherever it is told.
std::string japanesetoolarge() {
    return "ファイルが大きすぎます（" + std::to_string(maxtextbytes / (1024 * 1024)) +
           " MiBまで）。作文や名簿のテキストのファイルを選んで下さい。";
}

// `at` words the byte offset counted from the start of the file, and `byte` wraps the byte as 0x..
// in full-width parentheses.
std::string japanesefault(const textfault& f) {
    const std::string at = "先頭から " + std::to_string(f.offset) + " バイトの位置";
    const std::string byte = "（" + hexbyte(f.byte) + "）";
    const std::string expected = encodingname(f.expected);
    const std::string kinds = "UTF-8、Shift_JIS、EUC-JP、BOM付きのUTF-16";
    switch (f.problem) {
    case textfault::kind::none:
        return {};
    case textfault::kind::unknown:
        return at + byte + "が、その手前のような" + expected + "として読めません。ファイルは" +
               kinds + "のどれかで保存して下さい。";
    case textfault::kind::mixed:
        return "文字コードが混ざっています。" + at + byte + "の手前までは" + expected +
               "、そこからは" + encodingname(f.found) + "です。ファイル全体を" + expected +
               "で保存して下さい。";
    case textfault::kind::marked:
        return at + byte + "の文字が、ファイルの最初のBOMが示す" + expected + "として読めません。";
    case textfault::kind::nul:
        // A NUL byte is always 0x00, so the fixed text replaces `byte` here.
        return at + "に 0x00 があり、テキストとして読めません。ファイルは" + kinds +
               "のどれかで保存して下さい。";
    case textfault::kind::document:
        return "Wordなどの文書のファイルです。Wordで「テキスト」として保存してから開いて下さい。";
    }
    return {};
}

std::string japaneseunstorable(const std::string& character) {
    return "「" + character + "」はShift_JISで保存できません。";
}

// A character Shift_JIS cannot hold is reported first, as in the English overload.
std::string japanesecause(const liststatus& status) {
    if (!status.character.empty()) {
        return japaneseunstorable(status.character);
    }
    // A list that is not there yet is the section's own message.
    return status.file.problem == fileproblem::missing ? std::string()
                                                       : describejapanese(status.file);
}

// `end` and `partial` give no notice. Only a read cut short by the record limit or by undecodable
// text warns that a save would lose the rest.
std::string readnotice(const textlist& list) {
    const std::string name = list.file.filename().string();
    const std::string count = std::to_string(list.reccount);
    switch (list.stop) {
    case readstop::end:
    case readstop::partial:
        return {};
    // `maxrecords` appears three times; the last, plus one, is the first record lost. With a limit
    // of 100, the words say that data from record 101 on would be gone after a save.
    case readstop::toomany:
        return name + "には" + std::to_string(maxrecords) + "件を超えるデータがあります。最初の" +
               std::to_string(maxrecords) + "件だけを読み込みました。保存すると、" +
               std::to_string(maxrecords + 1) + "件目からのデータはなくなります。";
    // `reccount` names the record that held the unreadable character. Everything before it was
    // read.
    case readstop::badtext:
        return name + "の" + count +
               "件目に読めない文字があります（ファイルはShift_JISで保存して下さい）。"
               "その手前までを読み込みました。保存すると、それより後のデータはなくなります。";
    }
    return {};
}

// The `field` lambda maps heading, class name and body to their words. Any other field, roster
// included, reads as the name.
std::string problemwords(const inputproblem& problem) {
    const std::string limit = std::to_string(problem.limit);
    const auto field = [&] {
        switch (problem.field) {
        case documentfield::heading:
            return "題名";
        case documentfield::classname:
            return "組";
        case documentfield::body:
            return "本文";
        default:
            return "名前";
        }
    };
    switch (problem.code) {
    case problemcode::none:
        return {};
    case problemcode::toolong:
        // Only the heading gets its own word; every other field too long is called the name. A
        // positive `line` means it came from a roster, and that line is appended.
        return std::string(problem.field == documentfield::heading ? "題名" : "名前") +
               "が長すぎます（最大 " + limit + " 字）" +
               (problem.line > 0 ? "：名簿の " + std::to_string(problem.line) + " 行目"
                                 : std::string());
    case problemcode::notutf8:
    case problemcode::controlcharacter:
        // Undecodable and control-character input share their words. A roster problem names its
        // line, because the field alone would not show which pupil.
        if (problem.field == documentfield::roster) {
            return std::to_string(problem.line) + " 行目の名前に制御文字があります。";
        }
        return std::string(field()) + "に書けない文字があります。";
    case problemcode::outofrange:
        // `low` and `limit` bound the range, for the sheet count or, for any other field, the
        // first number.
        return std::string(problem.field == documentfield::sheets ? "用紙の枚数" : "最初の番号") +
               "は " + std::to_string(problem.low) + " から " + limit + " までです。";
    case problemcode::rosterempty:
        return "名簿に名前がありません。";
    case problemcode::rostercolumns: {
        std::string found;
        // Columns are joined with the ideographic comma. A column's first value is added only when
        // `firsts` has an entry at that index. Columns {2, 3} with firsts {青木, 太郎} give "2
        // 列目「青木」、3 列目「太郎」".
        for (std::size_t i = 0; i < problem.columns.size(); ++i) {
            found += std::string(i == 0 ? "" : "、") + std::to_string(problem.columns[i]) +
                     " 列目" + (i < problem.firsts.size() ? "「" + problem.firsts[i] + "」" : "");
        }
        return "名簿のどの列が名前か決められません（" + found +
               "）。名前の列に見出し「氏名」を付けてください。";
    }
    case problemcode::rostertoolarge:
        return "名簿の名前が多すぎます（" + std::to_string(problem.given) + " 人、最大 " + limit +
               " 人）";
    case problemcode::ruleform:
    case problemcode::rulekey:
    case problemcode::rulevalue:
        return "書き方の決まりが読めません：" + problem.value;
    case problemcode::toomanysheets:
        return "用紙が多すぎます（最大 " + limit + " 枚）";
    case problemcode::ruby: {
        // The body names its line. A roster name uses its file line when one is known, otherwise
        // the pupil's position from the zero-based `member`, so member 0 reads as the first pupil.
        // Other fields use their word.
        const std::string where =
            problem.field == documentfield::body ? "本文 " + std::to_string(problem.line) + " 行目"
            : problem.field == documentfield::roster
                ? (problem.line > 0
                       ? "名簿 " + std::to_string(problem.line) + " 行目の名前"
                       : "名簿の " + std::to_string(problem.member + 1) + " 人目の名前")
                : std::string(field());
        // `none`, and any reading error without its own case, falls to the general sentence after
        // the switch.
        switch (problem.reading) {
        case rubyerror::unclosed:
            return where + "のルビを閉じる》がありません";
        case rubyerror::emptyreading:
            return where + "のルビ《》が空です";
        case rubyerror::longbase:
            return where + "のルビは " + std::to_string(maxbaselength) + " 字までの言葉に付けます";
        case rubyerror::none:
            break;
        }
        return where + "のルビの書き方が正しくありません";
    }
    // `nogrid`, like any code without its own case, gets the closing sentence that the sheet
    // cannot be written on.
    case problemcode::nogrid:
        break;
    }
    return "この用紙には書き込めません。";
}

std::string classsetwords(int pupils, int sheets, int each) {
    std::string out = std::to_string(pupils) + "人\u3000" + std::to_string(sheets) + "枚";
    if (each > 0 && pupils > 1) {
        out += "（1人 " + std::to_string(each) + "枚）";
    }
    return out;
}

namespace {

// `std::round` rounds halves away from zero: 100.805 becomes 100.81. A result of -0.0 compares
// equal to 0 and is replaced by +0.
double hundredth(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r; // no "-0"
}

// At most to the hundredth, without trailing zeros, a minus sign before a negative number.
std::string shown(double v) {
    // `to_chars` writes the shortest form that reads back as the same double, so 100.60 prints as
    // "100.6" and 0 as "0".
    char buf[32];
    // Formatting the absolute value keeps `to_chars` from writing an ASCII minus.
    const auto r = std::to_chars(buf, buf + sizeof buf, hundredth(std::abs(v)));
    const std::string digits(buf, r.ptr);
    // The sign comes from the rounded value, so -0.004 shows as "0", while -1.587 becomes "−1.59"
    // with U+2212.
    return hundredth(v) < 0 ? "\u2212" + digits : digits;
}

} // namespace

std::string correctionwords(const printcorrection& c) {
    return "横 " + shown(c.scalex) + " %　縦 " + shown(c.scaley) + " %　右へ " + shown(c.shiftx) +
           " mm　下へ " + shown(c.shifty) + " mm";
}

// `none` breaks to the empty return: the measures gave a correction.
std::string measurewords(const correctionresult& result) {
    switch (result.problem) {
    case measurefault::none:
        break;
    case measurefault::nothing:
        return "定規で測った値を入れてください。";
    case measurefault::notpositive:
        return "測った値は 0 より大きい数で入れてください。";
    case measurefault::outofrange: {
        // Any fault other than the two scales and the horizontal shift is named as the vertical
        // shift.
        const char* what = result.fault == correctionfault::scalex   ? "横の倍率"
                           : result.fault == correctionfault::scaley ? "縦の倍率"
                           : result.fault == correctionfault::shiftx ? "左右のずれ"
                                                                     : "上下のずれ";
        return std::string(what) +
               "が大きすぎて調整できません（倍率は 90〜110 %、ずれは ±10 mm まで）。"
               "印刷のときに「用紙に合わせる」などの拡大・縮小が選ばれていないか、"
               "測った値が正しいかを確かめてください。";
    }
    }
    return {};
}

std::string japanesecause(const outputproblem& problem) {
    // The page number is followed by the counter for sheets, and each sentence below puts it first
    // or in the middle.
    const std::string page = std::to_string(problem.page) + " 枚目";
    switch (problem.code) {
    case outputfault::none:
        break;
    case outputfault::cellside:
        return "マスの１辺 " + std::to_string(problem.given) + " mm は " +
               std::to_string(problem.low) + "〜" + std::to_string(problem.high) +
               " mm の外で、マスを引けません。";
    case outputfault::format:
        return "文字数 " + std::to_string(problem.given) + " の決まった用紙はありません。";
    case outputfault::nosheet:
        return "書き出す用紙がありません。";
    case outputfault::pdfstart:
        return "PDF を書き始められませんでした。";
    case outputfault::pdfpage:
        return "PDF の " + page + "の用紙を始められませんでした。";
    case outputfault::pdffinish:
        return "PDF を書き終えられませんでした。";
    case outputfault::memory:
        return page + "の絵を作るメモリが足りません。";
    case outputfault::pngwriter:
        return page + "の PNG を作れませんでした。";
    case outputfault::thrown:
        return page + "を描く途中で止まりました（" + problem.detail + "）。";
    }
    return {};
}

// The lead sentence comes first even when the cause is empty, as it is for `none`.
std::string japanesenotdrawn(const outputproblem& problem) {
    return "用紙の絵を作れませんでした。" + japanesecause(problem);
}

} // namespace masuwaku
