/*
 * Reads and writes JSON text for the program's documents. A reader walks the text once by
 * recursive descent, building a jsonvalue tree, and stops at the first byte that breaks the
 * grammar; parsejson turns that byte's offset into a message. Strings are checked as UTF-8, and
 * their escapes, surrogate pairs included, become UTF-8. Numbers pass through double. writejson
 * goes the other way, printing the tree two spaces deeper per level, with object members in the
 * order they were read or added.
 */
#include "json.h"

#include "base/utf8.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace masuwaku {

namespace {

// Deep enough for any file of ours, shallow enough that a hostile one cannot exhaust the stack.
constexpr int maxdepth = 64;

// A number the grammar has taken, whole, or false when it is out of range. The WebAssembly
// build's standard library reads integers only with from_chars; its C library's strtod reads in
// the "C" locale there, which nothing changes.
bool decimal(std::string_view digits, double& value) {
#if defined(__wasi__)
    // strtod needs a terminated string, so the view is copied first. errno catches a value out of
    // range, and the end check refuses any text that strtod would stop short of.
    const std::string copy(digits);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return errno == 0 && end == copy.c_str() + copy.size();
#else
    // from_chars with no format reads the general form and reports result_out_of_range for a value
    // such as 1e400. The end check makes sure every byte the grammar took was used.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
#endif
}

// Reads until the first fault, which every step hands back up at once: the offset and what was
// expected there are those of the first byte that breaks the grammar.
class reader {
public:
    // The reader only views the text, so the text must outlive it.
    explicit reader(std::string_view text) : text(text) {}

    // Reads one value with whitespace allowed around it and nothing after it. On a fault it
    // returns a null value, and failed() tells the caller what went wrong.
    jsonvalue document() {
        skipspace();
        jsonvalue value = any(0);
        if (broken) {
            return {};
        }
        skipspace();
        // Trailing bytes, such as a second value, fault at the first of them.
        if (at != text.size()) {
            fail("the end of the text");
        }
        return value;
    }

    bool failed() const { return broken; }
    std::size_t faultat() const { return brokenat; }
    const std::string& expectation() const { return expected; }

private:
    // Only the first fault is kept, so calls made while unwinding cannot move the reported offset
    // away from the real one.
    void fail(std::string what) {
        if (!broken) {
            broken = true;
            brokenat = at;
            expected = std::move(what);
        }
    }

    // Only these four bytes count as whitespace; a form feed, for instance, is left to fail as an
    // unexpected byte.
    void skipspace() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
            ++at;
        }
    }

    bool take(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    // substr stops at the end of the text, so a cut-off word like "tru" compares unequal instead
    // of reading past the end.
    bool word(std::string_view w) {
        if (text.substr(at, w.size()) != w) {
            fail("a value");
            return false;
        }
        at += w.size();
        return true;
    }

    // Chooses the kind of value from its first byte. Any other byte goes to number(), which fails
    // with "a value" when no digits follow.
    jsonvalue any(int depth) {
        // The depth is checked before any recursion, so deep nesting stops the read before it can
        // exhaust the stack.
        if (depth > maxdepth) {
            fail("at most " + std::to_string(maxdepth) + " levels of nesting");
            return {};
        }
        if (at >= text.size()) {
            fail("a value");
            return {};
        }
        jsonvalue value;
        switch (text[at]) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            value.type = jsonvalue::kind::string;
            value.text = string();
            return value;
        case 't':
            return word("true") ? jsonvalue::of(true) : jsonvalue{};
        case 'f':
            return word("false") ? jsonvalue::of(false) : jsonvalue{};
        case 'n':
            // A bad literal has already recorded its fault, so returning the null value here is
            // harmless: callers look at broken.
            word("null");
            return value;
        default:
            return number();
        }
    }

    // Members keep their order, and duplicate names are all kept; find() later returns the first
    // of a repeated name.
    jsonvalue object(int depth) {
        jsonvalue value = jsonvalue::object();
        ++at; // {
        skipspace();
        if (take('}')) {
            return value;
        }
        for (;;) {
            skipspace();
            if (at >= text.size() || text[at] != '"') {
                fail("a member's name in quotes");
                return {};
            }
            std::string key = string();
            if (broken) {
                return {};
            }
            skipspace();
            if (!take(':')) {
                fail("':'");
                return {};
            }
            skipspace();
            // The member is appended before broken is checked, but on a fault the whole object is
            // dropped anyway.
            value.members.emplace_back(std::move(key), any(depth + 1));
            if (broken) {
                return {};
            }
            skipspace();
            if (take('}')) {
                return value;
            }
            if (!take(',')) {
                fail("',' or '}'");
                return {};
            }
        }
    }

    jsonvalue array(int depth) {
        jsonvalue value = jsonvalue::array();
        ++at; // [
        skipspace();
        if (take(']')) {
            return value;
        }
        for (;;) {
            skipspace();
            // A trailing comma, as in [1,], reaches any() at the ']' and fails there with "a
            // value".
            value.items.push_back(any(depth + 1));
            if (broken) {
                return {};
            }
            skipspace();
            if (take(']')) {
                return value;
            }
            if (!take(',')) {
                fail("',' or ']'");
                return {};
            }
        }
    }

    // Takes the JSON number shape first and converts it only afterwards: an optional minus, then a
    // single zero or a run of digits, an optional fraction and an optional exponent. A leading
    // zero ends the integer part, so in "01" only "0" is taken and the "1" then faults in the
    // caller.
    jsonvalue number() {
        const std::size_t start = at;
        take('-');
        const auto digits = [this] {
            const std::size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                ++at;
            }
            return at - from;
        };
        if (at < text.size() && text[at] == '0') {
            ++at;
        } else if (digits() == 0) {
            // Rewinding makes the fault point at the first byte of the would-be number, such as
            // the '-' in "-x".
            at = start;
            fail("a value");
            return {};
        }
        if (take('.') && digits() == 0) {
            fail("a digit");
            return {};
        }
        if (take('e') || take('E')) {
            if (!take('+')) {
                take('-');
            }
            if (digits() == 0) {
                fail("a digit");
                return {};
            }
        }
        double parsed = 0;
        // A value beyond the range of double, such as 1e999, is refused with the offset of its
        // first byte.
        if (!decimal(text.substr(start, at - start), parsed) || !std::isfinite(parsed)) {
            at = start;
            fail("a number in range");
            return {};
        }
        jsonvalue value;
        value.type = jsonvalue::kind::number;
        value.number = parsed;
        return value;
    }

    // Reads exactly four hex digits of either case, four bits at a time: "00e9" gives 0xE9. On a
    // fault the cursor stays on the offending byte.
    unsigned hex4() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i, ++at) {
            if (at >= text.size()) {
                fail("four hexadecimal digits");
                return 0;
            }
            const char c = text[at];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                fail("four hexadecimal digits");
                return 0;
            }
        }
        return code;
    }

    // One UTF-8 character copied as it stands.
    void utf8(std::string& out) {
        // A length of zero is taken as a malformed sequence, so invalid UTF-8 inside a string
        // faults at its first byte.
        const utf8point point = decodeutf8(text.substr(at));
        if (point.length == 0) {
            fail("UTF-8 text");
            return;
        }
        out.append(text.substr(at, point.length));
        at += point.length;
    }

    // Called with the cursor on the opening quote. It returns the decoded contents and leaves the
    // cursor just past the closing quote.
    std::string string() {
        ++at; // "
        std::string out;
        for (;;) {
            if (at >= text.size()) {
                fail("'\"' at the end of the string");
                return {};
            }
            const auto c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return out;
            }
            // Raw bytes below 0x20, newline among them, are refused: inside a string they must be
            // escaped.
            if (c < 0x20) {
                fail("no control character inside a string");
                return {};
            }
            if (c >= 0x80) {
                utf8(out);
                if (broken) {
                    return {};
                }
                continue;
            }
            ++at;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at >= text.size()) {
                fail("an escape");
                return {};
            }
            const char e = text[at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t cp = hex4();
                if (broken) {
                    return {};
                }
                if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    fail("a high surrogate before a low one");
                    return {};
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (!take('\\') || !take('u')) {
                        fail("a low surrogate after a high one");
                        return {};
                    }
                    const char32_t second = hex4();
                    if (broken) {
                        return {};
                    }
                    if (second < 0xDC00 || second > 0xDFFF) {
                        fail("a low surrogate after a high one");
                        return {};
                    }
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (second - 0xDC00);
                }
                appendutf8(out, cp);
                break;
            }
            default:
                // Steps back so the fault points at the letter after the backslash, not past it.
                --at;
                fail("an escape");
                return {};
            }
        }
    }

    std::string_view text;
    std::size_t at = 0;
    bool broken = false;
    std::size_t brokenat = 0;
    std::string expected;
};

void quoted(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Children are indented two spaces more than depth, and the closing bracket lines up with depth: a
// top-level object's members sit two spaces in and its '}' at none. Empty arrays and objects stay
// on one line.
void write(std::string& out, const jsonvalue& value, int depth) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    switch (value.type) {
    case jsonvalue::kind::null:
        out += "null";
        return;
    case jsonvalue::kind::boolean:
        out += value.flag ? "true" : "false";
        return;
    case jsonvalue::kind::number: {
        char buffer[32];
        // to_chars with no format gives the shortest text that reads back to the same double, so
        // 3.0 prints as "3" and a write followed by a read keeps every number.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.number).ptr;
        out.append(buffer, end);
        return;
    }
    case jsonvalue::kind::string:
        quoted(out, value.text);
        return;
    case jsonvalue::kind::array:
        if (value.items.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            out += indent;
            write(out, value.items[i], depth + 1);
            out += i + 1 < value.items.size() ? ",\n" : "\n";
        }
        out += closing + "]";
        return;
    case jsonvalue::kind::object:
        if (value.members.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < value.members.size(); ++i) {
            out += indent;
            quoted(out, value.members[i].first);
            out += ": ";
            write(out, value.members[i].second, depth + 1);
            out += i + 1 < value.members.size() ? ",\n" : "\n";
        }
        out += closing + "}";
        return;
    }
}

} // namespace

jsonvalue jsonvalue::of(bool value) {
    jsonvalue v;
    v.type = kind::boolean;
    v.flag = value;
    return v;
}

// The int is stored as a number like any other; nothing records that it was whole.
jsonvalue jsonvalue::of(int value) {
    jsonvalue v;
    v.type = kind::number;
    v.number = value;
    return v;
}

jsonvalue jsonvalue::of(std::string value) {
    jsonvalue v;
    v.type = kind::string;
    v.text = std::move(value);
    return v;
}

jsonvalue jsonvalue::array() {
    jsonvalue v;
    v.type = kind::array;
    return v;
}

jsonvalue jsonvalue::object() {
    jsonvalue v;
    v.type = kind::object;
    return v;
}

// A linear scan in member order: with a repeated name the first one wins, and a missing name gives
// nullptr.
const jsonvalue* jsonvalue::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Appends without looking for a member of the same name, and returns the new value so it can be
// filled in place.
jsonvalue& jsonvalue::add(std::string key, jsonvalue value) {
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

// Offsets count bytes from zero, as in "byte 17: expected ':'".
outcome<jsonvalue> parsejson(std::string_view text) {
    reader r(text);
    jsonvalue value = r.document();
    if (r.failed()) {
        return failure{"byte " + std::to_string(r.faultat()) + ": expected " + r.expectation()};
    }
    return value;
}

// The newline is added once, after the whole tree.
std::string writejson(const jsonvalue& value) {
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}

} // namespace masuwaku
