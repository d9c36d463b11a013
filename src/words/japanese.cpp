#include "japanese.h"

#include "hexbyte.h"

#include <cerrno>

namespace masuwaku {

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
        return "ファイルが大きすぎます（" + std::to_string(status.limit / (1024 * 1024)) +
               " MiBまで）。";
    case fileproblem::notwritable:
        return "ファイルに書き込めません。";
    case fileproblem::foldernotwritable:
        return "フォルダに書き込めません。";
    case fileproblem::changed:
        return "ファイルがほかのプログラムで変更されました。開き直して下さい。";
    case fileproblem::system:
        break;
    }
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
    return japanesefault(read.decoded.fault);
}

std::string japanesetoolarge() {
    return "ファイルが大きすぎます（" + std::to_string(maxtextbytes / (1024 * 1024)) +
           " MiBまで）。作文や名簿のテキストのファイルを選んで下さい。";
}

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

std::string japanesecause(const liststatus& status) {
    if (!status.character.empty()) {
        return japaneseunstorable(status.character);
    }
    // A list that is not there yet is the section's own message.
    return status.file.problem == fileproblem::missing ? std::string()
                                                       : describejapanese(status.file);
}

std::string readnotice(const textlist& list) {
    const std::string name = list.file.filename().string();
    const std::string count = std::to_string(list.reccount);
    switch (list.stop) {
    case readstop::end:
    case readstop::partial:
        return {};
    case readstop::toomany:
        return name + "には" + std::to_string(maxrecords) + "件を超えるデータがあります。最初の" +
               std::to_string(maxrecords) + "件だけを読み込みました。保存すると、" +
               std::to_string(maxrecords + 1) + "件目からのデータはなくなります。";
    case readstop::badtext:
        return name + "の" + count +
               "件目に読めない文字があります（ファイルはShift_JISで保存して下さい）。"
               "その手前までを読み込みました。保存すると、それより後のデータはなくなります。";
    }
    return {};
}

} // namespace masuwaku
