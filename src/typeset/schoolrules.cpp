/*
 * Converts settings written as KEY=VALUE to and from the fields of schoolrules, through one table
 * of choices. Each table entry pairs a key's value spellings with a getter and a setter that
 * translate between a field and that value's index in the list. parserule finds the key, then the
 * value's index, and only then calls set, so the rules change only on full success. rulevalue
 * indexes the spellings with get, and formatrules joins each key with rulevalue's result.
 */
#include "schoolrules.h"

#include <algorithm>

namespace masuwaku {

// The values of each key in the order of its enum, so that a value's place is its enum value.
const std::vector<rulechoice>& rulechoices() {
    // A function-local static, built on the first call and shared by every caller after. For
    // bang-space, bangspace false gives index 1, which is "no", and set(r, 1) turns it back to
    // false.
    static const std::vector<rulechoice> choices{
        {"heading-cell",
         {"4", "3", "centre"},
         "題名の位置",
         {"4マス目", "3マス目", "中央"},
         "the heading from the fourth or third cell, or centred",
         [](const schoolrules& r) { return static_cast<int>(r.heading); },
         [](schoolrules& r, int i) { r.heading = static_cast<headingplace>(i); }},
        {"bang-space",
         {"yes", "no"},
         "！？の後",
         {"1マスあける", "あけない"},
         "a blank cell after ！ and ？ that end a sentence",
         [](const schoolrules& r) { return r.bangspace ? 0 : 1; },
         [](schoolrules& r, int i) { r.bangspace = i == 0; }},
        {"title-line",
         {"keep", "use"},
         "題名がないとき",
         {"1行目をあける", "名前を1行目に"},
         "a name without a heading on line 2, line 1 left for a title written by hand; or the "
         "name on line 1",
         [](const schoolrules& r) { return static_cast<int>(r.title); },
         [](schoolrules& r, int i) { r.title = static_cast<titleline>(i); }},
        {"line-top",
         {"allow", "avoid"},
         "行頭の小さな字",
         {"許す", "避ける"},
         "avoid: ー, small kana, 々 and ・ never open a line, the character before comes down "
         "with them",
         [](const schoolrules& r) { return static_cast<int>(r.top); },
         [](schoolrules& r, int i) { r.top = static_cast<linetop>(i); }},
        {"digits",
         {"pair", "single"},
         "数字",
         {"2字で1マス", "1字で1マス"},
         "two digits in one cell, or every digit in its own",
         [](const schoolrules& r) { return static_cast<int>(r.digits); },
         [](schoolrules& r, int i) { r.digits = static_cast<digitcells>(i); }},
    };
    return choices;
}

ruleparse parserule(std::string_view keyvalue, schoolrules& rules) {
    const std::size_t eq = keyvalue.find('=');
    if (eq == std::string_view::npos) {
        return {ruleerror::noequals, std::string(keyvalue), {}};
    }
    // The split is at the first '=': "digits=pair=x" reads key "digits" and value "pair=x", which
    // then fails as an unknown value.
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
    // The value's distance from the front is its enum value: "heading-cell=centre" gives 2, which
    // set casts to headingplace::centre.
    choice->set(rules, static_cast<int>(value - choice->values.begin()));
    return read;
}

std::string rulevalue(const schoolrules& rules, std::string_view key) {
    for (const rulechoice& c : rulechoices()) {
        if (c.key == key) {
            // get's index picks the spelling: title keep gives 0, which is "keep".
            return std::string(c.values[static_cast<std::size_t>(c.get(rules))]);
        }
    }
    return {};
}

std::vector<std::string> formatrules(const schoolrules& rules) {
    std::vector<std::string> out;
    for (const rulechoice& c : rulechoices()) {
        // Each key is looked up again by rulevalue, so the output follows the table's order.
        out.push_back(std::string(c.key) + "=" + rulevalue(rules, c.key));
    }
    return out;
}

} // namespace masuwaku
