#pragma once
// Where schools differ in how a composition is written on the paper: the choices a teacher sets
// once, as one value every front end hands to the typesetting. Each choice has a key and a few
// values as the command line spells them ("heading-cell=centre"); the windows use the same
// spelling to remember them.

#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

enum class headingplace { cell4, cell3, centre }; // heading-cell=4|3|centre
enum class titleline { keep, use };               // title-line: a name without a heading...
enum class linetop { allow, avoid };    // line-top: ー, small kana, 々, ・ at a line top
enum class digitcells { pair, single }; // digits: two digits in one cell, or one each

struct schoolrules {
    headingplace heading = headingplace::cell4;
    bool bangspace = true; // bang-space: a blank cell after ！ and ？ that end a sentence
    titleline title = titleline::keep;
    linetop top = linetop::allow;
    digitcells digits = digitcells::pair;
    bool operator==(const schoolrules&) const = default;
};

// A key and its values, the default first, in the order the program offers them; the windows'
// and the page's caption for it and for each value (Japanese), and --help's line (English).
struct rulechoice {
    std::string_view key;
    std::vector<std::string_view> values;
    std::string_view caption;
    std::vector<std::string_view> valuecaptions;
    std::string_view help;
    // The place of the rules' value among values, and the value set from its place.
    int (*get)(const schoolrules&);
    void (*set)(schoolrules&, int);
};
const std::vector<rulechoice>& rulechoices();

enum class ruleerror {
    none,
    noequals,     // not KEY=VALUE
    unknownkey,   // the key
    unknownvalue, // the value, for the key
};

struct ruleparse {
    ruleerror error = ruleerror::none;
    std::string key;
    std::string value;
    bool operator==(const ruleparse&) const = default;
};

// Sets one choice from "KEY=VALUE"; on an error the rules are left as they were and the result
// names the key and value read.
ruleparse parserule(std::string_view keyvalue, schoolrules& rules);

// The value of one key as parserule reads it; empty for an unknown key.
std::string rulevalue(const schoolrules& rules, std::string_view key);

// Every choice as "KEY=VALUE", in the order of rulechoices: parserule reads each back.
std::vector<std::string> formatrules(const schoolrules& rules);

} // namespace masuwaku
