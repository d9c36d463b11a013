#include "textlist.h"
#include "wholefile.h"

#include <utility>

#include <iconv.h>

namespace masuwaku {

namespace {

// One direction of conversion between UTF-8 and code page 932. Refuses, never substitutes:
// a character that has no place on the other side makes the whole text fail.
class converter {
public:
    converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~converter() {
        if (usable()) {
            iconv_close(cd);
        }
    }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    std::optional<std::string> operator()(std::string_view in) {
        if (!usable()) {
            return std::nullopt;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Room enough either way: one byte of code page 932 becomes at most 3 bytes of UTF-8.
        std::string out(in.size() * 3 + 4, '\0');
        char* inp = const_cast<char*>(in.data());
        std::size_t inleft = in.size();
        char* outp = out.data();
        std::size_t outleft = out.size();
        if (iconv(cd, &inp, &inleft, &outp, &outleft) != 0 || inleft != 0 ||
            iconv(cd, nullptr, nullptr, &outp, &outleft) != 0) {
            return std::nullopt;
        }
        out.resize(out.size() - outleft);
        return out;
    }

private:
    bool usable() const { return cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd;
};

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

void readlist(textlist& list, std::string_view bytes) {
    list.reccount = 0;
    list.stop = readstop::end;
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
            std::optional<std::string> text = decode(*raw);
            if (!text) {
                list.stop = readstop::badtext;
                return;
            }
            record.at(static_cast<std::size_t>(f)) = std::move(*text);
        }
    }
}

std::optional<std::string> writelist(const textlist& list) {
    if (list.reccount < 0 || list.reccount > maxrecords) {
        return std::nullopt;
    }
    converter encode("CP932", "UTF-8");
    std::string out;
    for (int r = 1; r <= list.reccount; ++r) {
        const std::vector<std::string>& record = list.record(r);
        for (int f = 0; f < list.fields; ++f) {
            const std::optional<std::string> bytes = encode(record.at(static_cast<std::size_t>(f)));
            if (!bytes) {
                return std::nullopt;
            }
            out += f == 0 ? "\"" : ",\"";
            for (const char c : *bytes) {
                if (c == '"') {
                    out += '"';
                }
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

bool loadlist(textlist& list) {
    list.reccount = 0;
    list.stop = readstop::end;
    const filebytes in = readwhole(list.file);
    if (!in.opened) {
        return false;
    }
    readlist(list, in.bytes);
    if (!in.complete && (list.stop == readstop::end || list.stop == readstop::partial)) {
        list.stop = readstop::ioerror;
    }
    return true;
}

bool savelist(const textlist& list) {
    const std::optional<std::string> bytes = writelist(list);
    return bytes && replacewhole(list.file, *bytes);
}

std::string readnotice(const textlist& list) {
    const std::string name = list.file.filename().string();
    const std::string count = std::to_string(list.reccount);
    switch (list.stop) {
    case readstop::end:
    case readstop::partial:
        return {};
    case readstop::toomany:
        return name + "には100件を超えるデータがあります。最初の100件だけを読み込みました。"
                      "保存すると、101件目からのデータはなくなります。";
    case readstop::badtext:
        return name + "の" + count +
               "件目に読めない文字があります（ファイルはShift_JISで保存して下さい）。"
               "その手前までを読み込みました。保存すると、それより後のデータはなくなります。";
    case readstop::ioerror:
        return name + "を最後まで読めませんでした。" + count +
               "件目までを読み込みました。保存すると、それより後のデータはなくなります。";
    }
    return {};
}

} // namespace masuwaku
