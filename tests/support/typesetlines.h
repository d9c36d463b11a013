#pragma once
// A typeset composition in words a test compares: line by line, "sheet.line cell:group ...",
// with "^" after a group that hangs below the last cell.

#include "typeset/typeset.h"

#include <string>
#include <vector>

namespace masuwaku::testing {

inline std::vector<std::string> layout(const typesetresult& r) {
    std::vector<std::string> out;
    int sheet = 0;
    int line = 0;
    for (const placedgroup& g : r.groups) {
        if (g.sheet != sheet || g.line != line) {
            sheet = g.sheet;
            line = g.line;
            out.push_back(std::to_string(sheet) + "." + std::to_string(line));
        }
        out.back() += " " + std::to_string(g.cell) + ":" + g.text + (g.hanging ? "^" : "");
    }
    return out;
}

} // namespace masuwaku::testing
