#pragma once
// What the windows and the page say, in Japanese. The layers below give a problem as a code with
// its data; these turn it into a teacher's words.

#include "files/safefile.h"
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

} // namespace masuwaku
