#include "textfile.h"

#include "converter.h"

#include "base/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace masuwaku {

namespace {

constexpr std::string_view utf8mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16lemark = "\xFF\xFE";
constexpr std::string_view utf16bemark = "\xFE\xFF";
// UTF-32LE's mark starts as UTF-16LE's does: it is looked for first.
constexpr std::string_view utf32lemark{"\xFF\xFE\0\0", 4};
constexpr std::string_view utf32bemark{"\0\0\xFE\xFF", 4};

// Where the first byte that starts no well-formed UTF-8 character stands; none when every byte
// belongs to one.
std::optional<std::size_t> firstbadbyte(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const utf8point d = decodeutf8(s.substr(i));
        if (d.length == 0) {
            return i;
        }
        i += d.length;
    }
    return std::nullopt;
}

bool hasnonascii(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::size_t firstnonascii(std::string_view s) {
    const auto at = std::find_if(s.begin(), s.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return static_cast<std::size_t>(at - s.begin());
}

// Hiragana, katakana and the ideographic marks: what Japanese text is full of, and what a
// reading in the wrong one of the two Japanese encodings lacks.
bool iskana(char32_t cp) {
    return cp >= 0x3001 && cp <= 0x30FF;
}
bool ishalfwidthkana(char32_t cp) {
    return cp >= 0xFF61 && cp <= 0xFF9F;
}
// Japanese in UTF-8 is three bytes a character (four for the rarest kanji). A line of such
// characters that is valid UTF-8 is UTF-8, never Shift_JIS or EUC-JP bytes that happen to be:
// those fall into the two-byte forms (U+0080 to U+07FF) or break somewhere along the line.
bool widecharacters(std::string_view utf8) {
    while (!utf8.empty()) {
        const utf8point d = decodeutf8(utf8);
        if (d.length == 0 || (d.cp >= 0x80 && d.cp < 0x800)) {
            return false;
        }
        utf8.remove_prefix(d.length);
    }
    return true;
}

struct kanacount {
    std::size_t kana = 0;
    std::size_t halfwidth = 0;
};

kanacount countkana(std::string_view utf8) {
    kanacount n;
    while (!utf8.empty()) {
        const utf8point d = decodeutf8(utf8);
        if (d.length == 0) {
            break;
        }
        n.kana += iskana(d.cp) ? 1 : 0;
        n.halfwidth += ishalfwidthkana(d.cp) ? 1 : 0;
        utf8.remove_prefix(d.length);
    }
    return n;
}

// Where a byte from 0x80 to 0xA0 but the single shifts 0x8E and 0x8F stands where an EUC-JP
// character starts; the size of bytes when none does.
std::size_t firstc1lead(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
        } else if (b == 0x8F) {
            i += 3;
        } else if (b == 0x8E || b > 0xA0) {
            i += 2;
        } else {
            return i;
        }
    }
    return bytes.size();
}

// The two Japanese encodings of old, each read strictly.
class legacyreaders {
public:
    converter::result shiftjis(std::string_view bytes) { return cp932.convert(bytes); }
    // iconv takes the C1 bytes 0x80 to 0x9F for control characters; no text holds them.
    converter::result eucjp(std::string_view bytes) {
        const std::size_t c1 = firstc1lead(bytes);
        if (c1 == bytes.size()) {
            return euc.convert(bytes);
        }
        converter::result before = euc.convert(bytes.substr(0, c1));
        return {std::nullopt, before.text ? c1 : before.stopped};
    }

private:
    converter cp932{"UTF-8", "CP932"};
    converter euc{"UTF-8", "EUC-JP"};
};

// Both readings succeeded: the one with more kana is the text, for a Shift_JIS reading of EUC-JP
// bytes has none (its kana need lead bytes 0x82 and 0x83, which EUC-JP never uses) and an EUC-JP
// reading of Shift_JIS bytes almost none. With as many kana, the one with fewer half-width
// katakana, which EUC-JP bytes read as Shift_JIS are full of; with as many again, Shift_JIS.
bool preferseucjp(std::string_view sjistext, std::string_view euctext) {
    const kanacount s = countkana(sjistext);
    const kanacount e = countkana(euctext);
    if (s.kana != e.kana) {
        return e.kana > s.kana;
    }
    return e.halfwidth < s.halfwidth;
}

// The encoding a line of a file not UTF-8 throughout must be in, when the line says so clearly.
std::optional<textencoding> lineencoding(std::string_view line, legacyreaders& read) {
    if (!hasnonascii(line)) {
        return std::nullopt;
    }
    const bool utf8 = !firstbadbyte(line);
    if (utf8 && widecharacters(line)) {
        return textencoding::utf8;
    }
    const converter::result s = read.shiftjis(line);
    const converter::result e = read.eucjp(line);
    if (s.text && e.text) {
        const kanacount sk = countkana(*s.text);
        const kanacount ek = countkana(*e.text);
        if (sk.kana == ek.kana) {
            return std::nullopt;
        }
        return sk.kana > ek.kana ? textencoding::shiftjis : textencoding::eucjp;
    }
    if (s.text) {
        return textencoding::shiftjis;
    }
    if (e.text) {
        return textencoding::eucjp;
    }
    return utf8 ? std::optional(textencoding::utf8) : std::nullopt;
}

// Which of the two the bytes of a file's first lines are, none of them saying it clearly.
textencoding legacyof(std::string_view bytes, legacyreaders& read) {
    const converter::result s = read.shiftjis(bytes);
    const converter::result e = read.eucjp(bytes);
    if (s.text && e.text) {
        return preferseucjp(*s.text, *e.text) ? textencoding::eucjp : textencoding::shiftjis;
    }
    return e.text ? textencoding::eucjp : textencoding::shiftjis;
}

textfault faultat(textfault::kind problem, std::string_view bytes, std::size_t offset,
                  textencoding expected, textencoding found) {
    textfault fault;
    fault.problem = problem;
    fault.offset = offset;
    fault.byte = static_cast<unsigned char>(bytes[offset]);
    fault.expected = expected;
    fault.found = found;
    return fault;
}

// The first line whose encoding disagrees with a line before it, in a file that is not UTF-8
// throughout: then a line of UTF-8 anywhere is a mixture.
std::optional<textfault> mixedlines(std::string_view bytes, legacyreaders& read) {
    std::optional<textencoding> first;
    std::optional<std::size_t> notutf8; // where the first line that is not UTF-8 starts
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t to = bytes.find('\n', from);
        if (to == std::string_view::npos) {
            to = bytes.size();
        }
        const std::string_view line = bytes.substr(from, to - from);
        const std::optional<textencoding> here = lineencoding(line, read);
        const std::optional<std::size_t> bad = firstbadbyte(line);
        if (here == textencoding::utf8) {
            if (notutf8) {
                const textencoding before = first ? *first : legacyof(bytes.substr(0, from), read);
                return faultat(textfault::kind::mixed, bytes, from + firstnonascii(line), before,
                               textencoding::utf8);
            }
            first = first.value_or(textencoding::utf8);
        } else if (bad) {
            if (first == textencoding::utf8) {
                // A file that starts as UTF-8 stops being it here.
                return faultat(here ? textfault::kind::mixed : textfault::kind::unknown, bytes,
                               from + *bad, textencoding::utf8, here.value_or(textencoding::utf8));
            }
            notutf8 = notutf8.value_or(from);
        }
        if (here && here != textencoding::utf8) {
            if (!first) {
                first = here;
            } else if (here != first) {
                return faultat(textfault::kind::mixed, bytes, from + firstnonascii(line), *first,
                               *here);
            }
        }
        from = to + 1;
    }
    return std::nullopt;
}

decodedtext fault(textfault::kind problem, std::string_view bytes, std::size_t offset,
                  textencoding expected) {
    decodedtext out;
    out.fault.problem = problem;
    out.fault.offset = std::min(offset, bytes.empty() ? 0 : bytes.size() - 1);
    out.fault.byte = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[out.fault.offset]);
    out.fault.expected = expected;
    out.fault.found = expected;
    return out;
}

// Every CR LF and lone CR made LF; the first line end found tells the file's.
decodedtext withlineends(std::string text, textencoding encoding) {
    decodedtext out;
    out.format.encoding = encoding;
    const std::size_t first = text.find_first_of("\r\n");
    if (first != std::string::npos && text[first] == '\r') {
        out.format.ends =
            first + 1 < text.size() && text[first + 1] == '\n' ? lineend::crlf : lineend::cr;
    }
    if (text.find('\r') != std::string::npos) {
        std::size_t put = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                text[put++] = '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
            } else {
                text[put++] = text[i];
            }
        }
        text.resize(put);
    }
    out.text = std::move(text);
    return out;
}

// The iconv name of an encoding announced by a byte order mark, and the mark.
struct markedencoding {
    const char* name;
    std::string_view mark;
};

markedencoding marked(textencoding encoding) {
    switch (encoding) {
    case textencoding::utf16le:
        return {"UTF-16LE", utf16lemark};
    case textencoding::utf16be:
        return {"UTF-16BE", utf16bemark};
    case textencoding::utf32le:
        return {"UTF-32LE", utf32lemark};
    case textencoding::utf32be:
        return {"UTF-32BE", utf32bemark};
    default:
        return {nullptr, {}};
    }
}

// A file in the UTF-16 or UTF-32 its byte order mark announces, read strictly.
decodedtext withmark(std::string_view bytes, textencoding encoding) {
    const markedencoding m = marked(encoding);
    converter read("UTF-8", m.name);
    converter::result r = read.convert(bytes.substr(m.mark.size()));
    if (!r.text) {
        return fault(textfault::kind::marked, bytes, m.mark.size() + r.stopped, encoding);
    }
    return withlineends(std::move(*r.text), encoding);
}

} // namespace

std::string encodingname(textencoding encoding) {
    switch (encoding) {
    case textencoding::utf8:
        return "UTF-8";
    case textencoding::utf8bom:
        return "UTF-8 (BOM)";
    case textencoding::utf16le:
        return "UTF-16LE";
    case textencoding::utf16be:
        return "UTF-16BE";
    case textencoding::utf32le:
        return "UTF-32LE";
    case textencoding::utf32be:
        return "UTF-32BE";
    case textencoding::shiftjis:
        return "Shift_JIS";
    case textencoding::eucjp:
        return "EUC-JP";
    }
    return {};
}

decodedtext decodetext(std::string_view bytes) {
    // Word's files of old and new, OpenDocument's and RTF, by their first bytes: a teacher's
    // composition saved from a word processor as it stands.
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || bytes.starts_with("PK\x03\x04") ||
        bytes.starts_with("{\\rtf")) {
        return fault(textfault::kind::document, bytes, 0, textencoding::utf8);
    }
    if (bytes.starts_with(utf8mark)) {
        const std::string_view rest = bytes.substr(utf8mark.size());
        if (const std::optional<std::size_t> bad = firstbadbyte(rest)) {
            return fault(textfault::kind::marked, bytes, utf8mark.size() + *bad,
                         textencoding::utf8bom);
        }
        return withlineends(std::string(rest), textencoding::utf8bom);
    }
    for (const textencoding encoding : {textencoding::utf32le, textencoding::utf32be,
                                        textencoding::utf16le, textencoding::utf16be}) {
        if (bytes.starts_with(marked(encoding).mark)) {
            return withmark(bytes, encoding);
        }
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        return fault(textfault::kind::nul, bytes, nul, textencoding::utf8);
    }
    const std::optional<std::size_t> notutf8 = firstbadbyte(bytes);
    if (!notutf8) {
        return withlineends(std::string(bytes), textencoding::utf8);
    }
    legacyreaders read;
    if (std::optional<textfault> mixed = mixedlines(bytes, read)) {
        decodedtext out;
        out.fault = *mixed;
        return out;
    }
    converter::result s = read.shiftjis(bytes);
    converter::result e = read.eucjp(bytes);
    if (s.text && e.text) {
        return preferseucjp(*s.text, *e.text)
                   ? withlineends(std::move(*e.text), textencoding::eucjp)
                   : withlineends(std::move(*s.text), textencoding::shiftjis);
    }
    if (s.text) {
        return withlineends(std::move(*s.text), textencoding::shiftjis);
    }
    if (e.text) {
        return withlineends(std::move(*e.text), textencoding::eucjp);
    }
    // None reads it: the reading that goes furthest shows where to look.
    const std::array<std::pair<std::size_t, textencoding>, 3> reach{{
        {*notutf8, textencoding::utf8},
        {s.stopped, textencoding::shiftjis},
        {e.stopped, textencoding::eucjp},
    }};
    const auto furthest = std::max_element(
        reach.begin(), reach.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return fault(textfault::kind::unknown, bytes, furthest->first, furthest->second);
}

std::optional<std::string> encodetext(std::string_view text, textformat format,
                                      std::string* unstorable) {
    const std::string_view end = format.ends == lineend::crlf ? "\r\n"
                                 : format.ends == lineend::cr ? "\r"
                                                              : "\n";
    std::string lines;
    lines.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            lines += end;
        } else {
            lines += c;
        }
    }
    const auto target = [&]() -> std::vector<const char*> {
        switch (format.encoding) {
        case textencoding::utf8:
        case textencoding::utf8bom:
            return {};
        case textencoding::utf16le:
        case textencoding::utf16be:
        case textencoding::utf32le:
        case textencoding::utf32be:
            return {marked(format.encoding).name};
        case textencoding::shiftjis:
            return {"CP932"};
        case textencoding::eucjp:
            return {"EUC-JP"};
        }
        return {};
    }();
    if (target.empty()) {
        if (firstbadbyte(lines)) {
            return std::nullopt;
        }
        return format.encoding == textencoding::utf8bom ? std::string(utf8mark) + lines : lines;
    }
    std::size_t reached = 0;
    for (const char* name : target) {
        converter write(name, "UTF-8");
        converter::result r = write.convert(lines);
        if (r.text) {
            return std::string(marked(format.encoding).mark) + *r.text;
        }
        reached = std::max(reached, r.stopped);
    }
    if (unstorable != nullptr) {
        const utf8point d = decodeutf8(std::string_view(lines).substr(reached));
        *unstorable = lines.substr(reached, std::max<std::size_t>(d.length, 1));
    }
    return std::nullopt;
}

namespace {

textread decoded(std::string_view bytes) {
    textread out;
    out.decoded = decodetext(bytes);
    return out;
}

} // namespace

textread readtext(const std::filesystem::path& path) {
    textread out;
    if (path == "-") {
        std::string bytes;
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            bytes.append(buffer, got);
            if (bytes.size() > maxtextbytes) {
                out.file = {fileproblem::toolarge, 0, maxtextbytes};
                return out;
            }
        }
        if (std::ferror(stdin)) {
            out.file = {fileproblem::system, EIO, 0};
            return out;
        }
        return decoded(bytes);
    }
    const filecontent content = readregularfile(path, maxtextbytes);
    if (!content.status) {
        out.file = content.status;
        return out;
    }
    return decoded(content.bytes);
}

controlcount controlcharacters(std::string_view text) {
    controlcount n;
    int line = 1;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = 1;
        char32_t cp = byte;
        if (byte >= 0x80) {
            const utf8point d = decodeutf8(text);
            length = std::max<std::size_t>(d.length, 1);
            cp = d.length == 0 ? 0xFFFD : d.cp;
        }
        if (cp == '\n') {
            ++line;
        } else if (cp == '\r') {
            if (text.size() < 2 || text[1] != '\n') {
                ++line;
            }
        } else if ((cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp <= 0x9F)) {
            if (n.count++ == 0) {
                n.firstline = line;
            }
        }
        text.remove_prefix(length);
    }
    return n;
}

} // namespace masuwaku
