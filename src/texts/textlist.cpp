#include "textlist.h"

#include "base/utf8.h"
#include "converter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace masuwaku {

namespace {

bool isblank(char c) {
    return c == ' ' || c == '\t';
}
bool islineend(char c) {
    return c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isblank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isblank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes the fields of a file one after the other, in its raw bytes. The bytes that matter here
// (quote, comma, CR, LF, blank) are all below 0x40, and so never the second byte of a
// two-byte character.
class scanner {
public:
    explicit scanner(std::string_view bytes) : text(bytes) {}

    // Only blanks and line ends are left.
    bool finished() const {
        std::size_t p = pos;
        while (p < text.size() && (isblank(text[p]) || islineend(text[p]))) {
            ++p;
        }
        return p == text.size();
    }

    // The next field, unquoted; nothing when the file holds no more fields.
    std::optional<std::string> field() {
        if (linestart) {
            // Blank lines hold no field.
            while (!atend() && (isblank(text[pos]) || islineend(text[pos]))) {
                ++pos;
            }
            if (atend()) {
                return std::nullopt;
            }
        } else {
            while (!atend() && isblank(text[pos])) {
                ++pos;
            }
        }
        std::string out;
        if (!atend() && text[pos] == '"') {
            ++pos;
            // Inside quotes a comma or a line end is text, and "" is one quote.
            while (!atend()) {
                const std::size_t close = text.find('"', pos);
                const std::size_t stop = close == std::string_view::npos ? text.size() : close;
                out.append(text.substr(pos, stop - pos));
                pos = stop;
                if (atend()) {
                    break;
                }
                ++pos;
                if (atend() || text[pos] != '"') {
                    break;
                }
                out += '"';
                ++pos;
            }
        }
        // Unquoted text, or whatever follows the closing quote, runs to the separator.
        const std::size_t start = pos;
        while (!atend() && text[pos] != ',' && !islineend(text[pos])) {
            ++pos;
        }
        out.append(trimmed(text.substr(start, pos - start)));
        separator();
        return out;
    }

private:
    bool atend() const { return pos >= text.size(); }

    void separator() {
        if (atend()) {
            linestart = true;
            return;
        }
        const char c = text[pos++];
        if (c == ',') {
            linestart = false;
            return;
        }
        if (c == '\r' && !atend() && text[pos] == '\n') {
            ++pos;
        }
        linestart = true;
    }

    std::string_view text;
    std::size_t pos = 0;
    bool linestart = true;
};

} // namespace

textlist::textlist(std::filesystem::path listfile, int fieldcount)
    : file(std::move(listfile)), fields(fieldcount),
      records(maxrecords, std::vector<std::string>(static_cast<std::size_t>(fieldcount))) {}

textlist koumeilistin(const std::filesystem::path& folder) {
    return textlist(folder / "koumei.csv", koumeifields);
}

textlist daimeilistin(const std::filesystem::path& folder) {
    return textlist(folder / "daimei.csv", daimeifields);
}

namespace {

// A list saved as UTF-8 by mistake mostly decodes as code page 932 too, into other kanji. A file
// that is UTF-8 throughout, with Japanese in it (three-byte sequences), or with the UTF-8 mark
// in front, is taken for what it is; Shift_JIS text is practically never valid UTF-8 like that.
bool savedasutf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return true;
    }
    const auto chars = splitcodepoints(bytes);
    if (!chars) {
        return false;
    }
    return std::any_of(chars->begin(), chars->end(),
                       [](const std::string& c) { return c.size() >= 3; });
}

bool hasnonascii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

void readlist(textlist& list, std::string_view bytes) {
    list.reccount = 0;
    list.stop = readstop::end;
    const bool utf8 = savedasutf8(bytes);
    scanner in(bytes);
    converter decode("UTF-8", "CP932");
    while (!in.finished()) {
        if (list.reccount == maxrecords) {
            list.stop = readstop::toomany;
            return;
        }
        ++list.reccount;
        std::vector<std::string>& record = list.record(list.reccount);
        for (int f = 0; f < list.fields; ++f) {
            const std::optional<std::string> raw = in.field();
            if (!raw) {
                list.stop = readstop::partial;
                return;
            }
            std::optional<std::string> text =
                utf8 && hasnonascii(*raw) ? std::nullopt : decode(*raw);
            if (!text) {
                list.stop = readstop::badtext;
                return;
            }
            record.at(static_cast<std::size_t>(f)) = std::move(*text);
        }
    }
}

namespace {

// Code page 932 holds these only as the ASCII bytes 5C and 7E, which read back as \ and ~: the
// full-width forms keep what the teacher sees.
std::string fullwidthforms(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> forms{{
        {"\u00A5", "\uFFE5"}, // ¥ ￥
        {"\u203E", "\uFFE3"}, // ‾ ￣
    }};
    std::string out(text);
    for (const auto& [from, to] : forms) {
        for (std::size_t at = out.find(from); at != std::string::npos;
             at = out.find(from, at + to.size())) {
            out.replace(at, from.size(), to);
        }
    }
    return out;
}

// Characters that come back from code page 932 as another code point for the same JIS
// character: Windows reads the file the same way, so they are not lost.
bool samejischaracter(std::string_view typed, std::string_view back) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> pairs{{
        {"\u301C", "\uFF5E"}, // 〜 ～
        {"\u2212", "\uFF0D"}, // − －
        {"\u2016", "\u2225"}, // ‖ ∥
        {"\u00A2", "\uFFE0"}, // ¢ ￠
        {"\u00A3", "\uFFE1"}, // £ ￡
        {"\u00AC", "\uFFE2"}, // ¬ ￢
        {"\u2014", "\u2015"}, // — ―
    }};
    for (const auto& [a, b] : pairs) {
        if (typed == a && back == b) {
            return true;
        }
    }
    return false;
}

// The first character of a field that code page 932 cannot hold, or holds only as another
// character; empty when it holds every one.
std::string unstorable(std::string_view text, converter& encode, converter& decode) {
    const auto chars = splitcodepoints(text);
    if (!chars) {
        return std::string(text.substr(0, 1));
    }
    for (const std::string& c : *chars) {
        const std::optional<std::string> bytes = encode(c);
        const std::optional<std::string> back = bytes ? decode(*bytes) : std::nullopt;
        if (!back || (*back != c && !samejischaracter(c, *back))) {
            return c;
        }
    }
    return {};
}

} // namespace

encodedlist encodelist(const textlist& list) {
    encodedlist out;
    if (list.reccount < 0 || list.reccount > maxrecords) {
        return out;
    }
    converter encode("CP932", "UTF-8");
    converter decode("UTF-8", "CP932");
    std::string bytes;
    for (int r = 1; r <= list.reccount; ++r) {
        const std::vector<std::string>& record = list.record(r);
        for (int f = 0; f < list.fields; ++f) {
            const std::string text = fullwidthforms(record.at(static_cast<std::size_t>(f)));
            std::optional<std::string> field = encode(text);
            const std::optional<std::string> back = field ? decode(*field) : std::nullopt;
            if (!back || *back != text) {
                out.badcharacter = unstorable(text, encode, decode);
                if (!out.badcharacter.empty()) {
                    return out;
                }
            }
            bytes += f == 0 ? "\"" : ",\"";
            for (const char c : *field) {
                if (c == '"') {
                    bytes += '"';
                }
                bytes += c;
            }
            bytes += '"';
        }
        bytes += "\r\n";
    }
    out.bytes = std::move(bytes);
    return out;
}

liststatus loadlist(textlist& list) {
    list.reccount = 0;
    list.stop = readstop::end;
    const filecontent in = readregularfile(list.file, maxlistbytes);
    if (!in.status) {
        return {in.status, {}};
    }
    readlist(list, in.bytes);
    list.stamp = in.stamp;
    return {};
}

liststatus savelist(textlist& list) {
    const encodedlist encoded = encodelist(list);
    if (!encoded.bytes) {
        return {{}, encoded.badcharacter.empty() ? std::string("?") : encoded.badcharacter};
    }
    const writeoutcome written = writeregularfile(list.file, *encoded.bytes, list.stamp);
    if (!written.status) {
        return {written.status, {}};
    }
    list.stamp = written.stamp;
    return {};
}

} // namespace masuwaku
