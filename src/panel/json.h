#pragma once
// A small JSON reader and writer for the program's own files: strict RFC 8259, UTF-8 only, the
// members of an object kept in the order they came. No Qt, so the command line reads what the
// windows write.

#include "base/outcome.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace masuwaku {

struct jsonvalue {
    enum class kind { null, boolean, number, string, array, object };
    kind type = kind::null;
    bool flag = false;
    double number = 0;
    std::string text;                                       // UTF-8
    std::vector<jsonvalue> items;                           // an array's
    std::vector<std::pair<std::string, jsonvalue>> members; // an object's, in order

    static jsonvalue of(bool value);
    static jsonvalue of(int value);
    static jsonvalue of(std::string value);
    static jsonvalue of(const char* value) { return of(std::string(value)); }
    static jsonvalue array();
    static jsonvalue object();

    // An object's member by its key (the first of that name), or nothing.
    const jsonvalue* find(std::string_view key) const;
    // Adds a member to an object and returns it.
    jsonvalue& add(std::string key, jsonvalue value);

    bool operator==(const jsonvalue&) const = default;
};

// The value of the whole text. The message names the byte offset, counted from 0, and what was
// expected there: "byte 17: expected ',' or '}'".
outcome<jsonvalue> parsejson(std::string_view text);

// The text of a value, two spaces an indent, ending in a newline. Non-ASCII characters are
// written as they are; control characters, '"' and '\' are escaped.
std::string writejson(const jsonvalue& value);

} // namespace masuwaku
