/*
 * Reads and writes school rules as key=value text. rulechoices lists each key's accepted words,
 * and a word's place in its list is the enum value or bool stored in schoolrules; indexof and
 * setindex translate in the two directions. parserule splits at the first equals sign, checks the
 * key and then the value, and writes the field only when both are known. formatrules emits one
 * key=value per key, in the list's order.
 */
#include "schoolrules.h"

#include <algorithm>

namespace masuwaku {

namespace {

// The index of a choice's value among rulechoices' values for its key.
int indexof(const schoolrules& rules, std::string_view key) {
    if (key == "heading-cell") {
        return static_cast<int>(rules.heading);
    }
    if (key == "bang-space") {
        // Index 0, "yes", stands for true.
        return rules.bangspace ? 0 : 1;
    }
    if (key == "title-line") {
        return static_cast<int>(rules.title);
    }
    if (key == "line-top") {
        return static_cast<int>(rules.top);
    }
    if (key == "digits") {
        return static_cast<int>(rules.digits);
    }
    // -1 for an unknown key; rulevalue calls this only with listed keys.
    return -1;
}

void setindex(schoolrules& rules, std::string_view key, int index) {
    if (key == "heading-cell") {
        rules.heading = static_cast<headingplace>(index);
    } else if (key == "bang-space") {
        rules.bangspace = index == 0;
    } else if (key == "title-line") {
        rules.title = static_cast<titleline>(index);
    } else if (key == "line-top") {
        rules.top = static_cast<linetop>(index);
    } else if (key == "digits") {
        rules.digits = static_cast<digitcells>(index);
    }
}

} // namespace

const std::vector<rulechoice>& rulechoices() {
    // The values of each key in the order of its enum, so that a value's place is its enum value.
    static const std::vector<rulechoice> choices{
        {"heading-cell", {"4", "3", "centre"}}, {"bang-space", {"yes", "no"}},
        {"title-line", {"keep", "use"}},        {"line-top", {"allow", "avoid"}},
        {"digits", {"pair", "single"}},
    };
    return choices;
}

ruleparse parserule(std::string_view keyvalue, schoolrules& rules) {
    const std::size_t eq = keyvalue.find('=');
    if (eq == std::string_view::npos) {
        // Without '=' the whole input comes back as the key, with an empty value, and the rules
        // are untouched.
        return {ruleerror::noequals, std::string(keyvalue), {}};
    }
    // Splitting at the first '=' means "digits=a=b" has the value "a=b", an unknown value.
    // Matching is exact, with no trimming, so "digits = pair" has the unknown key "digits ".
    ruleparse read{ruleerror::none, std::string(keyvalue.substr(0, eq)),
                   std::string(keyvalue.substr(eq + 1))};
    const auto& choices = rulechoices();
    const auto choice = std::find_if(choices.begin(), choices.end(),
                                     [&](const rulechoice& c) { return c.key == read.key; });
    if (choice == choices.end()) {
        read.error = ruleerror::unknownkey;
        return read;
    }
    const auto value = std::find(choice->values.begin(), choice->values.end(), read.value);
    if (value == choice->values.end()) {
        read.error = ruleerror::unknownvalue;
        return read;
    }
    // Example: "heading-cell=centre" finds index 2, stored as headingplace value 2.
    setindex(rules, choice->key, static_cast<int>(value - choice->values.begin()));
    return read;
}

std::string rulevalue(const schoolrules& rules, std::string_view key) {
    for (const rulechoice& c : rulechoices()) {
        if (c.key == key) {
            // Relies on indexof staying within the key's list of values.
            return std::string(c.values[static_cast<std::size_t>(indexof(rules, key))]);
        }
    }
    // An unlisted key gives an empty string.
    return {};
}

std::vector<std::string> formatrules(const schoolrules& rules) {
    std::vector<std::string> out;
    for (const rulechoice& c : rulechoices()) {
        // Each output line parses back through parserule to the same field value.
        out.push_back(std::string(c.key) + "=" + rulevalue(rules, c.key));
    }
    return out;
}

} // namespace masuwaku
