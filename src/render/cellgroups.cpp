/*
 * Turns raw text into what the layout reads, then cuts one cleaned line into the groups that each
 * fill one cell. decodeat reads one code point, taking a quick path for ASCII and for common
 * three-byte sequences. characterat builds a character from that code point plus any marks or
 * zero-width-joined code points after it. kindof and formof sort a group by its first code point.
 * splitgroups walks the characters of a line once, joins a stop with its closing bracket or two
 * lone digits into one group, and drops or keeps spaces by the space rule. cleantext copies
 * unchanged bytes in runs between the places it alters.
 */
#include "cellgroups.h"

#include "utf8.h"

namespace masuwaku {

namespace {

// The defaults are U+FFFD, one byte and not valid, so a byte that fails to decode moves the reader
// on by exactly one byte.
struct decoded {
    char32_t cp = 0xFFFD;
    std::size_t length = 1;
    bool valid = false;
};

// decodeutf8 gives length 0 when no valid sequence starts at i; that case becomes the default
// U+FFFD of one byte.
decoded decodelong(std::string_view s, std::size_t i) {
    const utf8point point = decodeutf8(s.substr(i));
    return point.length == 0 ? decoded{} : decoded{point.cp, point.length, true};
}

// One code point at i (i < s.size()); a byte that starts no valid sequence is U+FFFD alone.
// Inline for ASCII and for the three-byte sequences of kana and kanji, which are most of a
// composition.
inline decoded decodeat(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // Under UTF-8 rules, leads E0 and ED need a narrower range for the second byte (overlong forms
    // and surrogates), so they go to the full decoder instead.
    if (lead > 0xE0 && lead < 0xF0 && lead != 0xED && s.size() - i >= 3) {
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        const auto b2 = static_cast<unsigned char>(s[i + 2]);
        if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            // For example あ is E3 81 82: 0x3 << 12 | 0x01 << 6 | 0x02 gives U+3042.
            return {static_cast<char32_t>((lead & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F)), 3,
                    true};
        }
    }
    return decodelong(s, i);
}

// Code points that belong to the character before them.
bool extends(char32_t c) {
    // Combining diacritics, the kana voiced sound marks, variation selectors and emoji skin-tone
    // modifiers.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

constexpr char32_t zwj = 0x200D;

bool spacepoint(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\n';
}

struct character {
    std::size_t begin = 0;
    std::size_t size = 0;
    char32_t first = 0;
    bool alone = true; // no marks or joined code points after the first
};

// An invalid byte decodes as U+FFFD, which never extends, so a bad byte after a character ends
// that character.
inline character characterat(std::string_view s, std::size_t i) {
    const decoded head = decodeat(s, i);
    std::size_t end = i + head.length;
    while (end < s.size()) {
        const decoded next = decodeat(s, end);
        if (extends(next.cp)) {
            end += next.length;
        } else if (next.cp == zwj) {
            end += next.length;
            // A joiner takes the code point after it, but a space after it stays a space.
            if (end < s.size()) {
                const decoded joined = decodeat(s, end);
                if (!spacepoint(joined.cp)) {
                    end += joined.length;
                }
            }
        } else {
            break;
        }
    }
    // alone holds only when nothing was added after the head code point.
    return {i, end - i, head.cp, end - i == head.length};
}

bool spacechar(const character& c) {
    return c.alone && spacepoint(c.first);
}

bool digitchar(const character& c) {
    return c.alone && c.first >= U'0' && c.first <= U'9';
}

groupkind kindof(char32_t c) {
    switch (c) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'」':
    case U'』':
    case U'）':
    case U'〕':
    case U'】':
    case U'〉':
    case U'》':
        return groupkind::closing;
    case U'「':
    case U'『':
    case U'（':
    case U'〔':
    case U'【':
    case U'〈':
    case U'《':
        return groupkind::opening;
    default:
        return groupkind::plain;
    }
}

groupform formof(char32_t c) {
    switch (c) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
        return groupform::corner;
    case U'ー':
    case U'～':
    case U'〜':
    case U'…':
    case U'‥':
    case U'―':
    case U'—':
    case U'－':
        return groupform::rotated;
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ゎ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'ヮ':
    case U'ヵ':
    case U'ヶ':
        return groupform::smallkana;
    default:
        // Every bracket, opening or closing, stands turned.
        return kindof(c) == groupkind::plain ? groupform::upright : groupform::rotated;
    }
}

} // namespace

std::string cleantext(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Bytes that stay as they are go over in runs; only what changes is handled one by one.
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Printable ASCII and LF are kept without decoding and stay in the current run.
        if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') {
            ++i;
            continue;
        }
        decoded d;
        if (byte >= 0x80) {
            d = decodeat(text, i);
            // Valid code points from U+00A0 up are kept; C1 controls (U+0080..U+009F), U+FFFE and
            // U+FFFF fall through and are dropped.
            if (d.valid && d.cp > 0x9F && d.cp != 0xFFFE && d.cp != 0xFFFF) {
                i += d.length;
                continue;
            }
        }
        // Copy the unchanged run that ends here before handling this byte.
        out.append(text.substr(kept, i - kept));
        if (byte == '\r') {
            out += '\n';
            // CR LF is one line end, so "a\r\nb" becomes "a\nb".
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (byte == '\t') {
            out += ' ';
            ++i;
        } else if (byte >= 0x80 && !d.valid) {
            out += "\uFFFD";
            ++i;
        } else {
            // Other controls (C0, DEL, C1, U+FFFE/U+FFFF) add nothing; d.length is 1 for an ASCII
            // control, since d keeps its default.
            i += d.length;
        }
        kept = i;
    }
    out.append(text.substr(kept));
    return out;
}

void splitgroups(std::string_view line, spacerule rule, std::vector<cellgroup>& out) {
    const std::size_t start = out.size();
    // Past the end, at returns a character of size 0, which stops the loop.
    const auto at = [line](std::size_t i) {
        return i < line.size() ? characterat(line, i) : character{i, 0, 0, false};
    };
    bool digitbefore = false;
    character c = at(0);
    while (c.size != 0) {
        character next = at(c.begin + c.size);
        cellgroup g{c.begin, c.size, c.first, formof(c.first), kindof(c.first)};
        const bool digit = digitchar(c);
        if (spacechar(c)) {
            g.form = groupform::upright;
            g.kind = groupkind::blank;
            // leading stays true until this call has appended a group, so every space at the start
            // of the line is dropped.
            const bool leading = out.size() == start;
            const bool inrun = !leading && out.back().kind == groupkind::blank;
            // Under the field rule only the first space of a run makes a blank cell; under the
            // paragraph rule every inner space makes one.
            if (leading || (rule == spacerule::field && inrun)) {
                g.size = 0;
            }
        } else if ((c.first == U'、' || c.first == U'。') &&
                   (next.first == U'」' || next.first == U'』')) {
            // The bracket is taken into this group, so the walk carries on after it.
            g.size += next.size;
            g.form = groupform::closingpair;
            next = at(next.begin + next.size);
        } else if (digit && !digitbefore && digitchar(next)) {
            const character after = at(next.begin + next.size);
            if (!digitchar(after)) {
                g.size += next.size;
                g.form = groupform::sidebyside;
                next = after;
            }
        }
        if (g.size != 0) {
            out.push_back(g);
        }
        digitbefore = digit;
        c = next;
    }
    // Trailing blanks go too, but only the ones this call appended.
    while (out.size() > start && out.back().kind == groupkind::blank) {
        out.pop_back();
    }
}

} // namespace masuwaku
