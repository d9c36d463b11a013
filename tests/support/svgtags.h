#pragma once
// The tags of an SVG the sheets' writer made, read by hand rather than by std::regex, whose
// matcher recurses once a character and runs out of stack on a path of a few thousand.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace masuwaku::testing {

struct svgtag {
    std::string name;
    bool closing = false; // </g>
    bool empty = false;   // <path .../>
    std::map<std::string, std::string> attrs;
    std::string text; // what a <text> holds, as written
};

inline std::vector<svgtag> svgtags(const std::string& svg) {
    std::vector<svgtag> out;
    std::size_t at = 0;
    while ((at = svg.find('<', at)) != std::string::npos) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos) {
            break;
        }
        std::string tag = svg.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
            continue;
        }
        svgtag t;
        t.closing = tag[0] == '/';
        t.empty = tag.back() == '/';
        std::size_t p = t.closing ? 1 : 0;
        const std::size_t name = tag.find_first_of(" /", p);
        t.name = tag.substr(p, name == std::string::npos ? std::string::npos : name - p);
        p = name;
        while (p != std::string::npos) {
            const std::size_t eq = tag.find("=\"", p);
            if (eq == std::string::npos) {
                break;
            }
            const std::size_t start = tag.find_first_not_of(' ', p);
            const std::size_t close = tag.find('"', eq + 2);
            if (close == std::string::npos) {
                break;
            }
            t.attrs[tag.substr(start, eq - start)] = tag.substr(eq + 2, close - eq - 2);
            p = close + 1;
        }
        if (t.name == "text" && !t.closing && !t.empty) {
            const std::size_t stop = svg.find('<', at);
            t.text = svg.substr(at, stop - at);
        }
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace masuwaku::testing
