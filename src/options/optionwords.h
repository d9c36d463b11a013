#pragma once
// The words and ranges of the sheet's options, held once: the command line and the browser read
// their values with them, the windows set their scroll bars and spin boxes from them.

#include "base/settings.h"
#include "sheetoptions.h"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace masuwaku {

struct numberrange {
    int low = 0;
    int high = 0;
    constexpr bool holds(int value) const { return value >= low && value <= high; }
};

// One print job or one PDF file holds at most this many sheets.
inline constexpr int maxsheets = 1000;

inline constexpr numberrange cellsiderange{mincellside, maxcellside}; // mm
inline constexpr numberrange linewidthrange{1, 10};                   // device pixels
inline constexpr numberrange shiftrange{-20, 20};                     // mm
inline constexpr numberrange sheetsrange{1, maxsheets};               // at least, a set
// The first page number: the windows' spin box holds three digits.
inline constexpr numberrange firstnumberrange{1, 999};
inline constexpr numberrange copiesrange{1, 999};
inline constexpr numberrange recordrange{1, 100}; // a record of the title and school-name lists
inline constexpr numberrange dpirange{72, 1200};
inline constexpr numberrange rostercolumnrange{1, 1000}; // a roster's name column
// The centre column's cells: the title's, then the school name's.
inline constexpr numberrange titlecellsrange{
    0, std::tuple_size_v<decltype(sheetsettings::middletext)>};
inline constexpr numberrange schoolcellsrange{
    0, std::tuple_size_v<decltype(sheetsettings::lowertext)>};

template <typename T> struct optionword {
    std::string_view word;
    T value;
};

inline constexpr optionword<layoutkind> layoutwords[] = {{"fixed", layoutkind::fixed},
                                                         {"landscape", layoutkind::landscape},
                                                         {"a4", layoutkind::a4portrait},
                                                         {"b5", layoutkind::b5portrait}};
inline constexpr optionword<std::int16_t> formatwords[] = {{"400", fixedformats[0]},
                                                           {"240", fixedformats[1]},
                                                           {"182", fixedformats[2]},
                                                           {"100", fixedformats[3]}};
inline constexpr optionword<std::int16_t> bindwords[] = {
    {"standard", bindingoffsets[0]}, {"left", bindingoffsets[1]}, {"right", bindingoffsets[2]}};
inline constexpr optionword<penstyle> stylewords[] = {{"dotted", penstyle::dotted},
                                                      {"solid", penstyle::solid}};
// In the order of the panel's colour options.
inline constexpr optionword<std::int16_t> colourwords[] = {
    {rulecolours[0].word, rulecolours[0].palette}, {rulecolours[1].word, rulecolours[1].palette},
    {rulecolours[2].word, rulecolours[2].palette}, {rulecolours[3].word, rulecolours[3].palette},
    {rulecolours[4].word, rulecolours[4].palette}, {rulecolours[5].word, rulecolours[5].palette},
    {rulecolours[6].word, rulecolours[6].palette}, {rulecolours[7].word, rulecolours[7].palette}};
static_assert(std::size(colourwords) == rulecolours.size());
inline constexpr optionword<writingdirection> directionwords[] = {
    {"vertical", writingdirection::vertical}, {"horizontal", writingdirection::horizontal}};
// The stars: bit 1 where the title begins, bit 2 where the body begins.
inline constexpr optionword<int> markwords[] = {
    {"none", 0}, {"title", 1}, {"body", 2}, {"title,body", 3}, {"body,title", 3}};
inline constexpr optionword<typeface> facewords[] = {
    {"mincho", typeface::mincho}, {"kyokasho", typeface::kyokasho}, {"ud", typeface::ud}};
inline constexpr optionword<practicesheet> practicewords[] = {{"none", {false, false}},
                                                              {"trace", {true, false}},
                                                              {"copy", {false, true}},
                                                              {"trace,copy", {true, true}}};

// The value a word stands for; nullptr when it is none of them.
template <typename T, std::size_t n>
constexpr const T* wordvalue(const optionword<T> (&words)[n], std::string_view word) {
    for (const optionword<T>& w : words) {
        if (w.word == word) {
            return &w.value;
        }
    }
    return nullptr;
}

// The word a value is written as; the first word when none stands for it.
template <typename T, std::size_t n>
constexpr std::string_view wordof(const optionword<T> (&words)[n], const T& value) {
    for (const optionword<T>& w : words) {
        if (w.value == value) {
            return w.word;
        }
    }
    return words[0].word;
}

} // namespace masuwaku
