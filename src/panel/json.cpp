#include "json.h"

#include "render/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace masuwaku {

namespace {

// Deep enough for any file of ours, shallow enough that a hostile one cannot exhaust the stack.
constexpr int maxdepth = 64;

struct badjson {
    std::size_t at = 0;
    std::string expected;
};

class reader {
public:
    explicit reader(std::string_view text) : text(text) {}

    jsonvalue document() {
        skipspace();
        jsonvalue value = any(0);
        skipspace();
        if (at != text.size()) {
            fail("the end of the text");
        }
        return value;
    }

private:
    [[noreturn]] void fail(std::string expected) const { throw badjson{at, std::move(expected)}; }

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

    void word(std::string_view w) {
        if (text.substr(at, w.size()) != w) {
            fail("a value");
        }
        at += w.size();
    }

    jsonvalue any(int depth) {
        if (depth > maxdepth) {
            fail("at most " + std::to_string(maxdepth) + " levels of nesting");
        }
        if (at >= text.size()) {
            fail("a value");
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
            word("true");
            return jsonvalue::of(true);
        case 'f':
            word("false");
            return jsonvalue::of(false);
        case 'n':
            word("null");
            return value;
        default:
            return number();
        }
    }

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
            }
            std::string key = string();
            skipspace();
            if (!take(':')) {
                fail("':'");
            }
            skipspace();
            value.members.emplace_back(std::move(key), any(depth + 1));
            skipspace();
            if (take('}')) {
                return value;
            }
            if (!take(',')) {
                fail("',' or '}'");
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
            value.items.push_back(any(depth + 1));
            skipspace();
            if (take(']')) {
                return value;
            }
            if (!take(',')) {
                fail("',' or ']'");
            }
        }
    }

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
            at = start;
            fail("a value");
        }
        if (take('.') && digits() == 0) {
            fail("a digit");
        }
        if (take('e') || take('E')) {
            if (!take('+')) {
                take('-');
            }
            if (digits() == 0) {
                fail("a digit");
            }
        }
        double parsed = 0;
        const auto [end, ec] = std::from_chars(text.data() + start, text.data() + at, parsed);
        if (ec != std::errc() || end != text.data() + at || !std::isfinite(parsed)) {
            at = start;
            fail("a number in range");
        }
        jsonvalue value;
        value.type = jsonvalue::kind::number;
        value.number = parsed;
        return value;
    }

    unsigned hex4() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i, ++at) {
            if (at >= text.size()) {
                fail("four hexadecimal digits");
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
            }
        }
        return code;
    }

    // One UTF-8 character copied as it stands.
    void utf8(std::string& out) {
        const utf8point point = decodeutf8(text.substr(at));
        if (point.length == 0) {
            fail("UTF-8 text");
        }
        out.append(text.substr(at, point.length));
        at += point.length;
    }

    std::string string() {
        ++at; // "
        std::string out;
        for (;;) {
            if (at >= text.size()) {
                fail("'\"' at the end of the string");
            }
            const auto c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return out;
            }
            if (c < 0x20) {
                fail("no control character inside a string");
            }
            if (c >= 0x80) {
                utf8(out);
                continue;
            }
            ++at;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at >= text.size()) {
                fail("an escape");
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
                if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    fail("a high surrogate before a low one");
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (!take('\\') || !take('u')) {
                        fail("a low surrogate after a high one");
                    }
                    const char32_t second = hex4();
                    if (second < 0xDC00 || second > 0xDFFF) {
                        fail("a low surrogate after a high one");
                    }
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (second - 0xDC00);
                }
                appendutf8(out, cp);
                break;
            }
            default:
                --at;
                fail("an escape");
            }
        }
    }

    std::string_view text;
    std::size_t at = 0;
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

const jsonvalue* jsonvalue::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

jsonvalue& jsonvalue::add(std::string key, jsonvalue value) {
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

outcome<jsonvalue> parsejson(std::string_view text) {
    try {
        return reader(text).document();
    } catch (const badjson& bad) {
        return failure{"byte " + std::to_string(bad.at) + ": expected " + bad.expected};
    }
}

std::string writejson(const jsonvalue& value) {
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}

} // namespace masuwaku
