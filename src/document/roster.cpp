/*
 * Turns the text of a class roster into pupils' names with their readings, and writes a name with
 * its reading as ruby markup. The text is first split into rows: each line that holds something is
 * cut into trimmed, unquoted columns, and each row keeps its line number. When the first row is a
 * spreadsheet header, its captions point to the name, part-name and reading columns. Otherwise
 * each column is sorted by the kind of cells it holds to find the names. Then each remaining row
 * yields one entry, and any control character refuses the whole roster. rostercolumnsof reuses the
 * same rows and header test to caption each column for a manual choice.
 */
#include "roster.h"

#include "base/utf8.h"

#include "typeset/ruby.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>

namespace masuwaku {

namespace {

std::string_view trimmed(std::string_view s) {
    for (bool again = true; again;) {
        again = false;
        for (const std::string_view space : {" ", "\t", "\u3000"}) {
            if (s.starts_with(space)) {
                s.remove_prefix(space.size());
                again = true;
            }
            if (s.ends_with(space)) {
                s.remove_suffix(space.size());
                again = true;
            }
        }
    }
    return s;
}

// The columns of one line, each trimmed and unquoted.
std::vector<std::string> columnsof(std::string_view line) {
    // The separator is chosen once for the whole line: tab if any tab is present, else comma, else
    // none, so the whole line is one column. A tab-separated line therefore keeps its commas as
    // text.
    const char separator = line.find('\t') != std::string_view::npos  ? '\t'
                           : line.find(',') != std::string_view::npos ? ','
                                                                      : '\0';
    std::vector<std::string> columns;
    std::size_t at = 0;
    while (true) {
        std::size_t end = at;
        std::string column;
        // Leading spaces are skipped before testing for a quote, so an indented quoted column is
        // still unquoted.
        const std::string_view lead = trimmed(line.substr(at));
        if (separator != '\0' && lead.starts_with('"')) {
            // Quoted: separators inside are text, "" is one quote; what follows the closing
            // quote, up to the separator, is kept too.
            std::size_t i = line.size() - lead.size() + 1;
            // An unclosed quote runs to the end of the line, taking any separators in it as text.
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        column += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                column += line[i++];
            }
            // Text after the closing quote is appended up to the separator: "a"b,c gives the
            // columns ab and c.
            end = i;
            while (end < line.size() && line[end] != separator) {
                column += line[end++];
            }
        } else {
            end = separator == '\0' ? line.size() : line.find(separator, at);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            column = line.substr(at, end - at);
        }
        // Quoted columns are trimmed too, so spaces inside the quotes at their edges are dropped.
        columns.emplace_back(trimmed(column));
        // A trailing separator still opens one more, empty column: "1,太郎," yields three columns,
        // the last one empty.
        if (end >= line.size()) {
            break;
        }
        at = end + 1;
    }
    return columns;
}

// ASCII or full-width digits only: the pupil's number in the class.
bool onlydigits(std::string_view s) {
    // An empty string passes as digits, so callers test for emptiness first. Full-width digits are
    // matched on their three UTF-8 bytes, U+FF10 to U+FF19.
    while (!s.empty()) {
        if (s.front() >= '0' && s.front() <= '9') {
            s.remove_prefix(1);
        } else if (s.size() >= 3 && s.starts_with("\xEF\xBC") &&
                   static_cast<unsigned char>(s[2]) >= 0x90 &&
                   static_cast<unsigned char>(s[2]) <= 0x99) {
            s.remove_prefix(3); // ０ to ９
        } else {
            return false;
        }
    }
    return true;
}

bool among(std::string_view s, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), s) != words.end();
}

// A header's column of the whole name.
bool nameheader(std::string_view s) {
    // Besides the listed captions, any caption ending in 氏名 or の名前 is taken as the name column.
    return among(s, {"氏名",         "名前",       "なまえ",       "お名前",       "おなまえ",
                     "児童名",       "生徒名",     "児童氏名",     "生徒氏名",     "園児名",
                     "学生名",       "子ども名",   "こどもの名前", "氏名（漢字）", "氏名(漢字)",
                     "名前（漢字）", "名前(漢字)", "Name",         "name",         "NAME"}) ||
           s.ends_with("氏名") || s.ends_with("の名前");
}

bool familyheader(std::string_view s) {
    return among(s, {"姓", "氏", "苗字", "名字"});
}
bool givenheader(std::string_view s) {
    return s == "名";
}

// A header's column of the reading of one part of the name: the part's word (姓 or 氏, 名) and a
// reading's word in either order, the one in brackets or not (姓ふりがな, 名（よみ）,
// ふりがな(姓)), or せい and めい alone.
bool partreading(std::string_view s, std::initializer_list<std::string_view> part,
                 std::initializer_list<std::string_view> alone) {
    // Brackets, middle dots and spaces are stripped first, and the rest must be exactly the part's
    // word followed by a reading word, or the reverse: "名（よみ）" becomes "名よみ" and matches, and
    // "ふりがな(姓)" becomes "ふりがな姓".
    if (among(s, alone)) {
        return true;
    }
    std::string bare;
    for (std::string_view rest = s; !rest.empty();) {
        bool bracket = false;
        for (const std::string_view b : {"（", "）", "(", ")", "・", " ", "\u3000"}) {
            if (rest.starts_with(b)) {
                rest.remove_prefix(b.size());
                bracket = true;
                break;
            }
        }
        if (!bracket) {
            bare += rest.front();
            rest.remove_prefix(1);
        }
    }
    const std::string_view b(bare);
    for (const std::string_view word : part) {
        for (const std::string_view reading :
             {"ふりがな", "フリガナ", "よみがな", "ヨミガナ", "読みがな", "よみ", "ヨミ", "読み",
              "かな", "カナ"}) {
            if ((b.starts_with(word) && b.substr(word.size()) == reading) ||
                (b.starts_with(reading) && b.substr(reading.size()) == word)) {
                return true;
            }
        }
    }
    return false;
}
bool familyreadingheader(std::string_view s) {
    return partreading(s, {"姓", "氏", "苗字", "名字"}, {"せい", "セイ"});
}
bool givenreadingheader(std::string_view s) {
    return partreading(s, {"名"}, {"めい", "メイ"});
}

// A header's column of the whole name's reading.
bool readingheader(std::string_view s) {
    // Part readings are excluded first, because 姓ふりがな contains ふりがな and would otherwise be taken
    // as the whole name's reading.
    if (familyreadingheader(s) || givenreadingheader(s)) {
        return false;
    }
    return among(s, {"よみ", "ヨミ", "読み", "かな", "カナ", "よみかた", "読み方"}) ||
           s.find("ふりがな") != std::string_view::npos ||
           s.find("フリガナ") != std::string_view::npos ||
           s.find("よみがな") != std::string_view::npos ||
           s.find("ヨミガナ") != std::string_view::npos ||
           s.find("読みがな") != std::string_view::npos || s == "氏名かな" || s == "氏名カナ";
}

// A wider set than the name and reading words: number, gender, class and note captions count only
// toward a row made wholly of header words.
bool headerword(std::string_view s) {
    return nameheader(s) || familyheader(s) || givenheader(s) || readingheader(s) ||
           familyreadingheader(s) || givenreadingheader(s) ||
           among(s, {"番号", "出席番号", "番",       "No",       "No.",      "NO",     "NO.",
                     "no",   "№",        "学籍番号", "児童番号", "生徒番号", "ID",     "性別",
                     "男女", "性",       "学年",     "年",       "組",       "クラス", "学級",
                     "備考", "メモ",     "生年月日", "せい",     "めい",     "セイ",   "メイ"});
}

// A spreadsheet's header line: a name column's caption, a family and a given name's, or header
// words alone.
bool headerrow(const std::vector<std::string>& head) {
    // Applies one caption test to each cell and is true if any cell passes.
    const auto any = [&head](bool (*word)(std::string_view)) {
        return std::any_of(head.begin(), head.end(),
                           [word](const std::string& c) { return word(c); });
    };
    // A row with no name caption is still a header when each filled cell is a header word, as in
    // 番号,ふりがな,性別.
    return any(nameheader) || (any(familyheader) && any(givenheader)) ||
           std::all_of(head.begin(), head.end(),
                       [](const std::string& c) { return c.empty() || headerword(c); });
}

bool genderword(std::string_view s) {
    return among(s, {"男", "女", "男子", "女子", "男性", "女性", "M", "F", "m", "f", "male",
                     "female", "Male", "Female", "♂", "♀"});
}

enum class cellkind { empty, number, gender, digits, kanji, kana, other };

// The order of the tests matters: a cell of digits alone is a number, a listed gender word is
// gender, and only then are the characters scanned. A cell mixing a digit with anything else is
// digits ("1年"). Any kanji makes the cell kanji. A cell with no kanji is kana only when all of it
// is kana or spaces, so "Taro" is other.
cellkind kindof(std::string_view s) {
    if (s.empty()) {
        return cellkind::empty;
    }
    if (onlydigits(s)) {
        return cellkind::number;
    }
    if (genderword(s)) {
        return cellkind::gender;
    }
    bool kanji = false;
    bool kana = true;
    while (!s.empty()) {
        const utf8point p = decodeutf8(s);
        const char32_t c = p.cp;
        // Advances at least one byte, so a byte that decodes to length zero cannot stall the loop.
        s.remove_prefix(std::max<std::size_t>(p.length, 1));
        if ((c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19)) {
            return cellkind::digits;
        }
        if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005) {
            kanji = true; // 々 too
        } else if (!((c >= 0x3041 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
                     (c >= 0xFF66 && c <= 0xFF9F) || c == ' ' || c == 0x3000)) {
            kana = false; // ゝ ー ・ and the half-width kana count as kana
        }
    }
    return kanji ? cellkind::kanji : kana ? cellkind::kana : cellkind::other;
}

// Uses drawabletext's report of dropped characters as the test for control characters.
bool heldcontrol(std::string_view s) {
    bool dropped = false;
    drawabletext(s, &dropped);
    return dropped;
}

struct rosterrow {
    int line = 0;
    std::vector<std::string> columns;
};

// What the columns of the rows hold, to find the names' column without a header.
struct columnfound {
    std::optional<std::size_t> name;
    std::optional<std::size_t> reading;
    // Filled only when no single column was chosen as the name.
    std::vector<int> equal; // more than one could be the names: these, from 1
};

// The cells of a row that hold something: one alone is a name typed on its own line (an
// indented one too), whatever column it stands in.
std::size_t filledcells(const rosterrow& row) {
    return static_cast<std::size_t>(std::count_if(row.columns.begin(), row.columns.end(),
                                                  [](const std::string& c) { return !c.empty(); }));
}

// Rows with a single filled cell are left out, so names typed alone on a line do not sway the
// judgement of the columns.
columnfound bycontent(const std::vector<rosterrow>& all) {
    std::vector<rosterrow> rows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rows),
                 [](const rosterrow& row) { return filledcells(row) > 1; });
    std::size_t width = 0;
    for (const rosterrow& row : rows) {
        width = std::max(width, row.columns.size());
    }
    std::vector<std::size_t> kanji;
    std::vector<std::size_t> kana;
    std::vector<std::size_t> others;
    for (std::size_t c = 0; c < width; ++c) {
        int filled = 0;
        int bad = 0;
        int kanjicells = 0;
        int kanacells = 0;
        std::set<std::string_view> differ;
        for (const rosterrow& row : rows) {
            const cellkind kind = c < row.columns.size() ? kindof(row.columns[c]) : cellkind::empty;
            filled += kind != cellkind::empty;
            bad += kind == cellkind::number || kind == cellkind::gender || kind == cellkind::digits;
            kanjicells += kind == cellkind::kanji;
            kanacells += kind == cellkind::kana;
            if (kind != cellkind::empty) {
                differ.insert(row.columns[c]);
            }
        }
        // One value on every line (the class, 二組) names nobody.
        if (filled == 0 || bad > 0 || (filled > 1 && differ.size() == 1)) {
            continue;
        }
        (kanjicells > 0 ? kanji : kanacells == filled ? kana : others).push_back(c);
    }
    columnfound out;
    const auto chosen = [&](const std::vector<std::size_t>& columns) {
        if (columns.size() == 1) {
            out.name = columns.front();
        } else {
            for (const std::size_t c : columns) {
                out.equal.push_back(static_cast<int>(c) + 1);
            }
        }
    };
    // Kanji columns win. A reading is taken only when one kanji column is the name and exactly one
    // kana column stands beside it. For example, 1,青木 太郎,あおき たろう,男 gives the name column 1 and the
    // reading column 2 (from 0).
    if (!kanji.empty()) {
        chosen(kanji);
        if (out.name && kana.size() == 1) {
            out.reading = kana.front();
        }
    } else if (kana.size() + others.size() == 1) {
        out.name = kana.empty() ? others.front() : kana.front();
    } else if (!kana.empty() || !others.empty()) {
        std::vector<std::size_t> all = kana;
        all.insert(all.end(), others.begin(), others.end());
        std::sort(all.begin(), all.end());
        chosen(all);
    }
    return out;
}

// Splits at ASCII and ideographic spaces, whose UTF-8 form is three bytes. A run of spaces yields
// no empty word. The views point into s, which rostername relies on to find each word's offset.
std::vector<std::string_view> wordsof(std::string_view s) {
    std::vector<std::string_view> words;
    while (!s.empty()) {
        const std::size_t ascii = s.find(' ');
        const std::size_t wide = s.find("\u3000");
        const std::size_t at = std::min(ascii, wide);
        if (at != 0) {
            words.push_back(s.substr(0, at));
        }
        if (at == std::string_view::npos) {
            break;
        }
        s.remove_prefix(at + (at == wide ? 3 : 1));
    }
    return words;
}

std::size_t characters(std::string_view s) {
    const auto points = splitcodepoints(s);
    // Counts code points, or falls back to bytes when the text is not valid UTF-8.
    return points ? points->size() : s.size();
}

// The lines of a roster that hold something, split into their columns.
std::vector<rosterrow> rowsof(std::string_view text) {
    std::vector<rosterrow> rows;
    int line = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == std::string_view::npos) {
            to = text.size();
        }
        ++line;
        const std::string_view whole = text.substr(from, to - from);
        // At the end of the text this steps past its size, which ends the loop.
        from = to + (text.substr(to).starts_with("\r\n") ? 2 : 1);
        std::vector<std::string> columns = columnsof(whole);
        if (std::any_of(columns.begin(), columns.end(),
                        [](const std::string& c) { return !c.empty(); })) {
            rows.push_back({line, std::move(columns)});
        }
    }
    return rows;
}

} // namespace

// Returns the name unchanged when there is no reading, when the reading equals the name, or when
// either already holds ruby markup characters.
std::string rostername(const rosterentry& entry) {
    const auto marked = [](std::string_view s) {
        return s.find("｜") != std::string_view::npos || s.find("《") != std::string_view::npos ||
               s.find("》") != std::string_view::npos || s.find("|") != std::string_view::npos;
    };
    if (entry.reading.empty() || entry.reading == entry.name || marked(entry.name) ||
        marked(entry.reading)) {
        return entry.name;
    }
    const std::vector<std::string_view> names = wordsof(entry.name);
    const std::vector<std::string_view> readings = wordsof(entry.reading);
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    // With equal word counts, "青木 太郎" and "あおき たろう" give ｜青木《あおき》 ｜太郎《たろう》. A one-word name takes
    // the whole reading: "青木太郎" gives ｜青木太郎《あおき たろう》.
    if (names.size() == readings.size()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            pairs.emplace_back(names[i], readings[i]);
        }
    } else if (names.size() == 1) {
        pairs.emplace_back(names.front(), entry.reading);
    } else {
        return entry.name; // which word reads which is not known
    }
    std::string out;
    std::size_t at = 0; // the name's own spaces are kept between its words
    for (const auto& [base, reading] : pairs) {
        // A base longer than maxbaselength aborts the ruby, and the plain name is returned.
        if (characters(base) > static_cast<std::size_t>(maxbaselength)) {
            return entry.name;
        }
        // The word's offset within entry.name, valid because wordsof returned views into it. The
        // gap since the previous word, leading spaces included, is copied as typed.
        const std::size_t begin = static_cast<std::size_t>(base.data() - entry.name.data());
        out.append(entry.name, at, begin - at);
        at = begin + base.size();
        if (base == reading) {
            out += base; // a word in kana reads as it stands
            continue;
        }
        out += "｜";
        out += base;
        out += "《";
        out += reading;
        out += "》";
    }
    return out;
}

rosterlist rosterlines(std::string_view text, int column) {
    rosterlist out;
    const std::vector<rosterrow> rows = rowsof(text);

    // The header, when the first row is one.
    std::optional<std::size_t> namecolumn;
    std::optional<std::size_t> family;
    std::optional<std::size_t> given;
    std::optional<std::size_t> reading;
    std::optional<std::size_t> familyreading;
    std::optional<std::size_t> givenreading;
    std::size_t first = 0;
    if (!rows.empty()) {
        const std::vector<std::string>& head = rows.front().columns;
        // Finds the first column whose caption passes the test.
        const auto find = [&](bool (*word)(std::string_view)) -> std::optional<std::size_t> {
            for (std::size_t c = 0; c < head.size(); ++c) {
                if (word(head[c])) {
                    return c;
                }
            }
            return std::nullopt;
        };
        namecolumn = find(nameheader);
        family = find(familyheader);
        given = find(givenheader);
        reading = find(readingheader);
        familyreading = find(familyreadingheader);
        givenreading = find(givenreadingheader);
        // Taken before the resets below, so a 姓 and 名 pair is judged on the header as found.
        const bool pair = family && given;
        // A name caption or a 姓 and 名 pair makes headerrow true, so only a non-header first row
        // lands here. Its cells are a pupil's, and any reading captions found in them are dropped.
        if (headerrow(head)) {
            first = 1;
        } else {
            reading.reset();
            familyreading.reset();
            givenreading.reset();
        }
        // A whole-name column takes precedence over family and given columns, and a 姓 without a 名
        // is not used.
        if (!pair || namecolumn) {
            family.reset();
            given.reset();
        }
    }
    const std::vector<rosterrow> body(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                      rows.end());
    bool bycontents = false;
    // The caller's column (from 1) overrides the header's name and parts. Without a header the
    // reading still comes from content, unless it is the chosen column.
    if (column > 0) {
        namecolumn = static_cast<std::size_t>(column - 1);
        family.reset();
        given.reset();
        if (first == 0) {
            const columnfound found = bycontent(body);
            reading = found.reading != namecolumn ? found.reading : std::nullopt;
        } else if (reading == namecolumn) {
            reading.reset();
        }
    } else if (!namecolumn && !family) {
        bycontents = true;
        const columnfound found = bycontent(body);
        // The roster is refused with each candidate column and the first cell it fills, so that
        // one can be chosen; names stays empty.
        if (!found.equal.empty()) {
            out.problem = rosterproblem::twocolumns;
            out.columns = found.equal;
            for (const int c : found.equal) {
                for (const rosterrow& row : body) {
                    if (static_cast<std::size_t>(c) <= row.columns.size() &&
                        !row.columns[c - 1].empty()) {
                        out.firsts.push_back(row.columns[c - 1]);
                        break;
                    }
                }
            }
            return out;
        }
        // May be empty, in which case each row falls back to its last non-number cell below.
        namecolumn = found.name;
        // A reading column named by the header is kept over one guessed from content.
        if (!reading) {
            reading = found.reading;
        }
    }

    if (reading == namecolumn) {
        reading.reset();
    }
    const auto cell = [](const rosterrow& row, std::optional<std::size_t> c) -> std::string {
        return c && *c < row.columns.size() ? row.columns[*c] : std::string();
    };
    // A cell of digits alone is a pupil's number, not a name, so such rows are skipped.
    const auto named = [](const std::string& c) { return !c.empty() && !onlydigits(c); };
    for (const rosterrow& row : body) {
        std::string name;
        std::string partsread;
        // In content mode a row with one filled cell gives that cell, whatever its column, such as
        // an indented "\t\t青木 太郎".
        if (bycontents && filledcells(row) == 1) {
            name = *std::find_if(row.columns.begin(), row.columns.end(),
                                 [](const std::string& c) { return !c.empty(); });
        } else if (family) {
            const std::string a = cell(row, family);
            const std::string b = cell(row, given);
            // Joined with an ASCII space. An empty part leaves the other alone.
            name = a.empty() ? b : b.empty() ? a : a + " " + b;
            // Each part's own reading, word for word with the name; a part without one reads
            // as it stands.
            if (familyreading || givenreading) {
                const std::string ra = cell(row, familyreading);
                const std::string rb = cell(row, givenreading);
                if (!ra.empty() || !rb.empty()) {
                    // A missing part reading falls back to the part itself: 青木, さくら with あおき alone
                    // gives "あおき さくら", and rostername then writes さくら plain.
                    const std::string sa = ra.empty() ? a : ra;
                    const std::string sb = rb.empty() ? b : rb;
                    partsread = a.empty() ? sb : b.empty() ? sa : sa + " " + sb;
                }
            }
        } else if (namecolumn) {
            name = cell(row, namecolumn);
            if (!reading) {
                // The parts' readings of a whole name, paired with its words.
                const std::string ra = cell(row, familyreading);
                const std::string rb = cell(row, givenreading);
                // For headers such as 氏名, せい, めい, the part readings are joined so that rostername
                // can pair them with the name's words.
                partsread = ra.empty() ? rb : rb.empty() ? ra : ra + " " + rb;
            }
        } else {
            // Nothing told the column: the last one that is not a pupil's number.
            for (std::size_t c = row.columns.size(); c-- > 0;) {
                if (named(row.columns[c])) {
                    name = row.columns[c];
                    break;
                }
            }
        }
        if (!named(name)) {
            continue;
        }
        // Part readings serve the family pair, or a name column with no whole reading column
        // outside content mode. Otherwise the reading column's cell is used, or nothing when there
        // is none.
        const std::string read =
            (family && (familyreading || givenreading)) || (namecolumn && !reading && !bycontents)
                ? partsread
                : cell(row, reading);
        // One control character anywhere refuses the whole roster, giving no names and the line
        // that held it.
        if (heldcontrol(name) || heldcontrol(read)) {
            return {{}, rosterproblem::controlcharacters, row.line, {}, {}};
        }
        out.names.push_back({row.line, name, read});
    }
    // Also covers empty text and a roster whose every row was skipped.
    if (out.names.empty()) {
        out.problem = rosterproblem::nonames;
    }
    return out;
}

// Captions each column, padding with empty captions where the header row is shorter than the
// widest row.
rostercolumns rostercolumnsof(std::string_view text) {
    const std::vector<rosterrow> rows = rowsof(text);
    rostercolumns out;
    std::size_t width = 0;
    for (const rosterrow& row : rows) {
        width = std::max(width, row.columns.size());
    }
    // Fewer than two columns gives no choice, so nothing is returned. Two or more also guarantees
    // that rows.front() exists.
    if (width < 2) {
        return out;
    }
    out.header = headerrow(rows.front().columns);
    const std::vector<std::string>& head = rows.front().columns;
    for (std::size_t c = 0; c < width; ++c) {
        std::string caption;
        if (out.header) {
            caption = c < head.size() ? head[c] : std::string();
        } else {
            // Without a header, a column's caption is the first cell it fills, reading from the
            // top down.
            for (const rosterrow& row : rows) {
                if (c < row.columns.size() && !row.columns[c].empty()) {
                    caption = row.columns[c];
                    break;
                }
            }
        }
        out.captions.push_back(std::move(caption));
    }
    return out;
}

} // namespace masuwaku
