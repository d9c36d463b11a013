#include "cellgroups.h"

#include "base/utf8.h"

namespace masuwaku {

namespace {

struct decoded {
    char32_t cp = 0xFFFD;
    std::size_t length = 1;
    bool valid = false;
};

// One code point at i (i < s.size()); a byte that starts no valid sequence is U+FFFD alone.
inline decoded decodeat(std::string_view s, std::size_t i) {
    const utf8point point = decodeutf8(s.substr(i));
    return point.length == 0 ? decoded{} : decoded{point.cp, point.length, true};
}

// Code points that take no cell and draw nothing.
bool invisible(char32_t c) {
    return c == 0x00AD || c == 0x200B || c == 0x200C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || c == 0x2060 || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

// The full-width forms of U+FF61..U+FF9F, in order.
constexpr char32_t halfwidthforms[] = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ',
    U'ョ', U'ッ', U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ',
    U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ',
    U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ',
    U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', U'゛', U'゜'};

// A kana with the voiced (゛) or semi-voiced (゜) mark, or 0 when it takes none.
char32_t voiced(char32_t kana, bool semi) {
    const char32_t k = kana >= 0x3041 && kana <= 0x3096 ? kana + 0x60 : kana; // hiragana
    char32_t v = 0;
    if (k >= U'ハ' && k <= U'ホ' && (k - U'ハ') % 3 == 0) {
        v = k + (semi ? 2 : 1);
    } else if (semi) {
        return 0;
    } else if ((k >= U'カ' && k <= U'チ' && (k - U'カ') % 2 == 0) || k == U'ツ' || k == U'テ' ||
               k == U'ト') {
        v = k + 1;
    } else if (k == U'ウ') {
        v = U'ヴ';
    } else if (k == U'ワ' && k == kana) {
        v = U'ヷ';
    } else if (k == U'ヲ' && k == kana) {
        v = U'ヺ';
    } else {
        return 0;
    }
    return k == kana ? v : v - 0x60;
}

// Code points that belong to the character before them.
bool extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

bool regional(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The emoji and pictographs a U+200D joins into one.
bool pictographic(char32_t c) {
    if (c >= 0x1F000 && c <= 0x1FAFF) {
        return !regional(c) && !(c >= 0x1F3FB && c <= 0x1F3FF);
    }
    return c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 ||
           (c >= 0x2194 && c <= 0x21AA) || (c >= 0x231A && c <= 0x23FF) || c == 0x24C2 ||
           (c >= 0x25AA && c <= 0x25FE) || (c >= 0x2600 && c <= 0x27BF) || c == 0x2934 ||
           c == 0x2935 || (c >= 0x2B05 && c <= 0x2B55) || c == 0x3030 || c == 0x303D ||
           c == 0x3297 || c == 0x3299 || (c >= 0x1FC00 && c <= 0x1FFFD);
}

constexpr char32_t zwj = 0x200D;

bool variationselector(char32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool spacepoint(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\n';
}

struct character {
    std::size_t begin = 0;
    std::size_t size = 0; // the bytes kept: at most maxclusterpoints code points
    std::size_t end = 0;  // the bytes the character takes in the line
    char32_t first = 0;
    bool alone = true; // no marks or joined code points after the first
};

inline character characterat(std::string_view s, std::size_t i) {
    const decoded head = decodeat(s, i);
    std::size_t end = i + head.length;
    std::size_t points = 1;
    std::size_t kept = end;
    const auto take = [&](std::size_t length) {
        end += length;
        if (++points <= maxclusterpoints) {
            kept = end;
        }
    };
    if (regional(head.cp) && end < s.size()) {
        if (const decoded other = decodeat(s, end); regional(other.cp)) {
            take(other.length);
        }
    }
    bool joinable = pictographic(head.cp);
    while (end < s.size()) {
        const decoded next = decodeat(s, end);
        // A variation selector after a space selects nothing: it is left out on its own.
        if (extends(next.cp) && !(spacepoint(head.cp) && variationselector(next.cp))) {
            take(next.length);
            continue;
        }
        if (next.cp != zwj || !joinable || end + next.length >= s.size()) {
            break;
        }
        const decoded joined = decodeat(s, end + next.length);
        if (!pictographic(joined.cp)) {
            break;
        }
        take(next.length);
        take(joined.length);
    }
    return {i, kept - i, end, head.cp, end == i + head.length};
}

bool spacechar(const character& c) {
    return c.alone && spacepoint(c.first);
}

bool digitchar(const character& c) {
    return c.alone &&
           ((c.first >= U'0' && c.first <= U'9') || (c.first >= U'０' && c.first <= U'９'));
}

// A lowercase Latin letter, which shares its cell with the next one in a row.
bool lowercase(const character& c) {
    return c.alone && c.first >= U'a' && c.first <= U'z';
}

// The marks drawn as a pair of cells that stay on one line.
bool pairmark(char32_t c) {
    return c == U'…' || c == U'‥' || c == U'―' || c == U'—' || c == U'─' || c == U'⋯';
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
    case U'〟':
    case U'”':
    case U'］':
    case U'｝':
    case U')':
    case U']':
    case U',':
    case U'.':
        return groupkind::closing;
    case U'「':
    case U'『':
    case U'（':
    case U'〔':
    case U'【':
    case U'〈':
    case U'《':
    case U'〝':
    case U'“':
    case U'［':
    case U'｛':
    case U'(':
    case U'[':
        return groupkind::opening;
    default:
        return groupkind::plain;
    }
}

bool smallkana(char32_t c) {
    switch (c) {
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
        return true;
    default:
        return false;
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
    case U'⋯':
    case U'―':
    case U'—':
    case U'─':
    case U'‐':
    case U'－':
    case U'＝':
    case U'-': // turned in a column as ‐ is, and ~ as ～
    case U'~':
        return groupform::rotated;
    case U',': // closing marks, but Latin letters stand upright in a column
    case U'.':
        return groupform::upright;
    default:
        if (smallkana(c)) {
            return groupform::smallkana;
        }
        // Every bracket, opening or closing, stands turned.
        return kindof(c) == groupkind::plain ? groupform::upright : groupform::rotated;
    }
}

// A bracket that closes: every closing mark but the stops and commas.
bool closingbracket(char32_t c) {
    return kindof(c) == groupkind::closing && formof(c) == groupform::rotated;
}

// The point or a comma of a number when it stands between two digits.
bool separatorchar(const character& c) {
    return c.alone && (c.first == U'.' || c.first == U',' || c.first == U'．' || c.first == U'，');
}

bool bangmark(char32_t c) {
    return c == U'！' || c == U'？' || c == U'‼' || c == U'⁇' || c == U'⁈' || c == U'⁉';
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
        if ((byte >= 0x20 && byte < 0x7F && byte != '!' && byte != '?') || byte == '\n') {
            ++i;
            continue;
        }
        decoded d;
        if (byte >= 0x80) {
            d = decodeat(text, i);
            const bool special = d.cp == 0x00AD || (d.cp >= 0x200B && d.cp <= 0x2069) ||
                                 d.cp == 0xFEFF || (d.cp >= 0xFF61 && d.cp <= 0xFF9F);
            if (d.valid && drawablecodepoint(d.cp) && !special) {
                i += d.length;
                continue;
            }
        }
        out.append(text.substr(kept, i - kept));
        if (byte == '\r') {
            out += '\n';
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (byte == '\t') {
            out += ' ';
            ++i;
        } else if (byte == '!' || byte == '?') {
            out += byte == '!' ? "！" : "？";
            ++i;
        } else if (byte >= 0x80 && !d.valid) {
            out += "\uFFFD";
            ++i;
        } else {
            i += d.length;
            if (d.cp == 0x2028 || d.cp == 0x2029) {
                out += '\n';
            } else if (d.cp >= 0xFF61 && d.cp <= 0xFF9F) {
                char32_t full = halfwidthforms[d.cp - 0xFF61];
                // A voiced mark goes into the kana before it when there is one for it.
                if ((d.cp == 0xFF9E || d.cp == 0xFF9F) && out.size() >= 3) {
                    const decoded before = decodeat(out, out.size() - 3);
                    const char32_t both =
                        before.length == 3 ? voiced(before.cp, d.cp == 0xFF9F) : 0;
                    if (both != 0) {
                        out.resize(out.size() - 3);
                        full = both;
                    }
                }
                appendutf8(out, full);
            } else if (!invisible(d.cp) && d.cp >= 0x200B && d.cp <= 0x2069 &&
                       drawablecodepoint(d.cp)) {
                // The rest of the range between the zero-width space and the isolates is kept.
                out.append(text.substr(i - d.length, d.length));
            }
        }
        kept = i;
    }
    out.append(text.substr(kept));
    return out;
}

void splitgroups(std::string_view line, spacerule rule, const schoolrules& rules,
                 std::vector<cellgroup>& out, writingdirection direction) {
    const std::size_t start = out.size();
    const bool pairdigits = rules.digits == digitcells::pair;
    const bool rows = direction == writingdirection::horizontal;
    // The next character at or after i; a U+200D that joins nothing, and a variation selector
    // with no character before it, are passed over.
    const auto at = [line](std::size_t i) {
        while (i < line.size()) {
            const decoded d = decodeat(line, i);
            if (d.cp != zwj && !variationselector(d.cp)) {
                break;
            }
            i += d.length;
        }
        return i < line.size() ? characterat(line, i) : character{i, 0, i, 0, false};
    };
    // A number written with a point or commas (3.5, 1,000) is bytes [numberstart, numberend)
    // of the line: it stands on one line, and a row pairs it from its start.
    std::size_t numberstart = 0;
    std::size_t numberend = 0;
    std::size_t scanned = 0; // the digits before this are known to be in no such number
    const auto findnumber = [&](const character& c) {
        character last = c;
        bool separated = false;
        for (;;) {
            const character n1 = at(last.end);
            if (n1.size == 0 || n1.begin != last.end) {
                break;
            }
            if (digitchar(n1)) {
                last = n1;
                continue;
            }
            if (!separatorchar(n1) || !digitchar(last)) {
                break;
            }
            const character n2 = at(n1.end);
            if (n2.size == 0 || n2.begin != n1.end || !digitchar(n2)) {
                break;
            }
            separated = true;
            last = n2;
        }
        scanned = last.end;
        if (separated) {
            numberstart = c.begin;
            numberend = last.end;
        }
    };
    bool digitbefore = false;
    bool pairopen = false; // the group before is the first of a pair of marks
    character c = at(0);
    while (c.size != 0) {
        character next = at(c.end);
        cellgroup g{c.begin, c.size, c.first, formof(c.first), kindof(c.first)};
        g.cut = c.size != c.end - c.begin;
        const bool digit = digitchar(c);
        if (digit && c.begin >= scanned) {
            findnumber(c);
        }
        const bool innumber = c.begin >= numberstart && c.begin < numberend;
        g.joinsprevious = innumber && c.begin > numberstart;
        if (spacechar(c)) {
            g.form = groupform::upright;
            g.kind = groupkind::blank;
            const bool leading = out.size() == start;
            const bool inrun = !leading && out.back().kind == groupkind::blank;
            if (leading) {
                g.size = 0;
            } else if (inrun) {
                // A run is one group: a paragraph's counts its spaces, a field's is one cell.
                g.size = 0;
                if (rule == spacerule::paragraph) {
                    ++out.back().cells;
                }
            }
        } else if ((c.first == U'、' || c.first == U'。') && !g.cut && next.begin == c.end &&
                   closingbracket(next.first)) {
            g.size = next.begin + next.size - g.begin;
            g.form = groupform::closingpair;
            g.cut = g.cut || next.size != next.end - next.begin;
            next = at(next.end);
        } else if (pairdigits && rows && innumber && next.size != 0 && next.begin < numberend) {
            // Two characters of a number a cell, from its start, its point and commas too.
            g.size = next.begin + next.size - g.begin;
            g.form = groupform::sidebyside;
            next = at(next.end);
        } else if (pairdigits && digit && (rows || !digitbefore) && digitchar(next) &&
                   next.begin == c.end) {
            // A column pairs two digits that stand alone; a row pairs every run of digits from
            // its start, as numbers are written in horizontal writing.
            const character after = at(next.end);
            if (rows || !digitchar(after)) {
                g.size = next.begin + next.size - g.begin;
                g.form = groupform::sidebyside;
                next = after;
            }
        } else if (rows && lowercase(c) && lowercase(next) && next.begin == c.end) {
            g.size = next.begin + next.size - g.begin;
            g.form = groupform::sidebyside;
            next = at(next.end);
        }
        if (c.alone && pairmark(c.first)) {
            g.joinsnext = !pairopen && next.alone && next.first == c.first;
            pairopen = g.joinsnext;
        } else {
            pairopen = false;
        }
        g.bang = bangmark(c.first);
        g.smallmark = g.form == groupform::smallkana || c.first == U'ー' || c.first == U'々' ||
                      c.first == U'・' || c.first == U'-';
        if (g.size != 0) {
            out.push_back(g);
        }
        digitbefore = digit;
        c = next;
    }
    while (out.size() > start && out.back().kind == groupkind::blank) {
        out.pop_back();
    }
}

} // namespace masuwaku
