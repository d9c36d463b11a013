#pragma once
// What the windows and the page say, in Japanese. The layers below give a problem as a code with
// its data; these turn it into a teacher's words.

#include "base/outcome.h"
#include "document/documentservice.h"
#include "files/safefile.h"
#include "sheets/correction.h"
#include "texts/textfile.h"
#include "texts/textlist.h"

#include <string>

namespace masuwaku {

// A file's problem: "普通のファイルではありません。"
std::string describejapanese(const filestatus& status);

// Why a text could not be read, without the file's name; and its parts that need no file:
// bytes larger than maxtextbytes, and bytes that are no text.
std::string japanesecause(const textread& read);
std::string japanesetoolarge();
std::string japanesefault(const textfault& fault);

// The cause as a second line under a list section's message: "フォルダに書き込めません。"
std::string japanesecause(const liststatus& status);
// The cause when a field holds a character that Shift_JIS cannot hold.
std::string japaneseunstorable(const std::string& character);
// What the teacher should be told after a list read that left part of the file behind, since a
// save would drop that part; empty when the whole file was read.
std::string readnotice(const textlist& list);

// A problem of the document's input: "題名が長すぎます（最大 20 字）".
std::string problemwords(const inputproblem& problem);

// A class set's sheets: "30人　150枚（1人 5枚）", the sheets a pupil left out for one pupil or
// when the sets differ in length (each 0).
std::string classsetwords(int pupils, int sheets, int each);

// A printer's correction ("横 100.81 %　縦 100.6 %　右へ −1.59 mm　下へ 0 mm"), and why measures
// give none (empty when they give one).
std::string correctionwords(const printcorrection& correction);
std::string measurewords(const correctionresult& result);

// Why a sheet was not drawn or an export's files not made; empty for a failure its message alone
// says. And the whole sentence of the windows: "用紙の絵を作れませんでした。" and that cause.
std::string japanesecause(const outputproblem& problem);
std::string japanesenotdrawn(const outputproblem& problem);

} // namespace masuwaku
