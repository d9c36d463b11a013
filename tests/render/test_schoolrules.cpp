// The school's choices, read and written as KEY=VALUE.

#include "typeset/schoolrules.h"

#include <gtest/gtest.h>

using namespace masuwaku;

// Each row is one line of text and what parserule must report for it. The key is what comes before
// the first '=' and the value is everything after it, so "title-line=keep=use" gives key
// "title-line" and value "keep=use". Text without '=' reports itself as the key with an empty
// value. Keys are matched as written, so "Digits" is unknown.
TEST(schoolrules, parse) {
    struct row {
        const char* text;
        ruleerror error;
        const char* key;
        const char* value;
    };
    const row rows[] = {
        {"heading-cell=centre", ruleerror::none, "heading-cell", "centre"},
        {"bang-space=no", ruleerror::none, "bang-space", "no"},
        {"heading-cell=5", ruleerror::unknownvalue, "heading-cell", "5"},
        {"digits=", ruleerror::unknownvalue, "digits", ""},
        {"Digits=pair", ruleerror::unknownkey, "Digits", "pair"},
        {"=pair", ruleerror::unknownkey, "", "pair"},
        {"line-top", ruleerror::noequals, "line-top", ""},
        {"title-line=keep=use", ruleerror::unknownvalue, "title-line", "keep=use"},
    };
    for (const row& r : rows) {
        // Turning bang-space off first makes the record differ from the defaults, so a failed
        // parse that reset it to defaults would still show in the comparison below.
        schoolrules rules;
        rules.bangspace = false;
        const schoolrules before = rules;
        const ruleparse read = parserule(r.text, rules);
        EXPECT_EQ(read, (ruleparse{r.error, r.key, r.value})) << r.text;
        if (r.error != ruleerror::none) {
            EXPECT_EQ(rules, before) << r.text;
        } else {
            EXPECT_EQ(rulevalue(rules, r.key), r.value) << r.text;
        }
    }
}

TEST(schoolrules, everyvaluereadsback) {
    const schoolrules defaults;
    EXPECT_EQ(formatrules(defaults),
              (std::vector<std::string>{"heading-cell=4", "bang-space=yes", "title-line=keep",
                                        "line-top=allow", "digits=pair"}));
    for (const rulechoice& choice : rulechoices()) {
        EXPECT_EQ(rulevalue(defaults, choice.key), choice.values.front()) << choice.key;
        for (const std::string_view value : choice.values) {
            schoolrules rules;
            const std::string text = std::string(choice.key) + "=" + std::string(value);
            ASSERT_EQ(parserule(text, rules).error, ruleerror::none) << text;
            EXPECT_EQ(rulevalue(rules, choice.key), value) << text;
            // A value moves the record away from the defaults exactly when it is not the first one
            // listed, which is the default checked above.
            EXPECT_EQ(rules != defaults, value != choice.values.front()) << text;
            schoolrules again;
            // Every line formatrules writes must parse, and parsing them all into a fresh record
            // must rebuild the same record.
            for (const std::string& each : formatrules(rules)) {
                ASSERT_EQ(parserule(each, again).error, ruleerror::none) << each;
            }
            EXPECT_EQ(again, rules) << text;
        }
    }
    // A key that no choice has reads back as an empty string rather than failing.
    EXPECT_EQ(rulevalue(defaults, "no-such-key"), "");
}
