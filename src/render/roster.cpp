/*
 * Splits roster text into lines and each line into trimmed columns, then picks one name column per
 * line. A line uses the header's column when it has a name there, and otherwise its rightmost
 * column that is neither empty nor only digits. A header is looked for only on the first line that
 * yields such a column. A name holding a control character, as drawabletext flags it, ends the
 * parse with that line's number.
 */
#include "roster.h"

#include "utf8.h"

#include <algorithm>
#include <optional>

namespace masuwaku {

namespace {

std::string_view trimmed(std::string_view s) {
    // Repeats until a pass removes nothing, so mixed runs such as a tab, then an ideographic
    // space, then a space all go; the ideographic space is matched as its three UTF-8 bytes.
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
    // A tab wins over a comma: a line with both splits on tabs and keeps its commas as text. A
    // line with neither is one column.
    const char separator = line.find('\t') != std::string_view::npos  ? '\t'
                           : line.find(',') != std::string_view::npos ? ','
                                                                      : '\0';
    std::vector<std::string> columns;
    std::size_t at = 0;
    while (true) {
        std::size_t end = at;
        std::string column;
        const std::string_view lead = trimmed(line.substr(at));
        // Quotes count only when the line has a separator, and only after leading spaces.
        if (separator != '\0' && lead.starts_with('"')) {
            // Quoted: separators inside are text, "" is one quote; what follows the closing
            // quote, up to the separator, is kept too.
            std::size_t i = line.size() - lead.size() + 1;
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
                // An unclosed quote takes the rest of the line.
                column += line[i++];
            }
            end = i;
            // Example: `"Sato" jr,3` gives the column `Sato jr`, then `3`.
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
        columns.emplace_back(trimmed(column));
        // A trailing separator yields one last empty column: "a," gives "a" and "".
        if (end >= line.size()) {
            break;
        }
        at = end + 1;
    }
    return columns;
}

// ASCII or full-width digits only: the pupil's number in the class.
bool onlydigits(std::string_view s) {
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

bool isheader(const std::string& column) {
    // Only an exact match after trimming is a header.
    return column == "氏名" || column == "名前" || column == "なまえ";
}

bool heldcontrol(std::string_view s) {
    bool dropped = false;
    // Only the flag that drawabletext sets is used; its returned text is discarded.
    drawabletext(s, &dropped);
    return dropped;
}

} // namespace

rosterlist rosterlines(std::string_view text) {
    rosterlist out;
    int line = 0;
    std::size_t from = 0;
    bool first = true; // the first line with a name may be a spreadsheet's header
    std::optional<std::size_t> namecolumn; // the header's name column
    while (from < text.size()) {
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == std::string_view::npos) {
            to = text.size();
        }
        ++line;
        const std::string_view whole = text.substr(from, to - from);
        // CR LF counts as one break, and a lone CR or LF as one each, so blank lines still advance
        // the line count.
        from = to + (text.substr(to).starts_with("\r\n") ? 2 : 1);
        const std::vector<std::string> columns = columnsof(whole);
        const auto named = [](const std::string& c) { return !c.empty() && !onlydigits(c); };
        std::optional<std::size_t> column;
        // The header's column is used only when this line has a non-empty, non-digit value there;
        // otherwise the rightmost such column is taken.
        if (namecolumn && *namecolumn < columns.size() && named(columns[*namecolumn])) {
            column = namecolumn;
        } else {
            // Scans from the last column back, so "3,Sato,12" gives Sato.
            for (std::size_t c = columns.size(); c-- > 0;) {
                if (named(columns[c])) {
                    column = c;
                    break;
                }
            }
        }
        // Lines without a name column, blank ones included, are skipped and do not use up the
        // header check.
        if (!column) {
            continue;
        }
        // The header check runs once; if the first named line has no header word, that line is
        // read as a name.
        if (first) {
            first = false;
            const auto header = std::find_if(columns.begin(), columns.end(), isheader);
            if (header != columns.end()) {
                namecolumn = static_cast<std::size_t>(header - columns.begin());
                continue;
            }
        }
        const std::string& name = columns[*column];
        if (heldcontrol(name)) {
            // The first bad name stops the parse: earlier names are dropped, and the result
            // carries only the problem and the line.
            return {{}, rosterproblem::controlcharacters, line};
        }
        out.names.push_back({line, name});
    }
    // The line stays 0 for this problem.
    if (out.names.empty()) {
        out.problem = rosterproblem::nonames;
    }
    return out;
}

} // namespace masuwaku
