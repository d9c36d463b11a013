#pragma once
// Every option a teacher gives, held once: its key (the command line's word after "--", the
// document file's member, the page's field), what it takes (words, a range of whole numbers, a
// text of at most so many characters, or nothing), its start value, the layouts that read it,
// its caption in the windows and the page, and its line in --help. The command line's parser
// and --help, the document file, the windows' enabling and ranges and the page's form all read
// it here; adding an option is one row and the code that acts on its value.

#include "base/settings.h"
#include "optionwords.h"
#include "sheetoptions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace masuwaku {

enum class optiontype {
    words,  // one of its words
    number, // a whole number in its range
    text,   // a text (for the centre column: at most range.high characters)
    flag,   // nothing after it
};

enum class optionid {
    // The sheet (the document's "sheet" and "centre").
    layout,
    format,
    cell,
    bind,
    direction,
    style,
    width,
    color,
    shift,
    marks,
    title,
    school,
    // How the composition is written out (the document's "composition").
    face,
    practice,
    // The command line's own: what to do, where the lists and the texts come from, and the
    // sheets of a run. None of them is held in a document; a new one goes here.
    exportfile,
    print,
    printer,
    copies,
    dpi,
    datadir,
    titlerecord,
    schoolrecord,
    text,
    heading,
    classname,
    name,
    roster,
    rostercolumn,
    sheets,
    number,
    nonumber,
    count,
    rule,
    document,
    calibration,
    correction,
};

// Where an option stands: in the document's sheet, its centre column, its composition, or on the
// command line alone; and under which heading --help lists it (actions are told in its opening
// lines).
enum class optionplace { sheet, centre, composition, command, action };

// The layouts that read an option, one bit for each layoutkind.
using layoutset = unsigned;
constexpr layoutset layoutbit(layoutkind kind) {
    return 1U << static_cast<unsigned>(kind);
}
inline constexpr layoutset everylayout =
    layoutbit(layoutkind::fixed) | layoutbit(layoutkind::landscape) |
    layoutbit(layoutkind::a4portrait) | layoutbit(layoutkind::b5portrait);
inline constexpr layoutset b4layouts =
    layoutbit(layoutkind::fixed) | layoutbit(layoutkind::landscape);
inline constexpr layoutset portraitlayouts =
    layoutbit(layoutkind::a4portrait) | layoutbit(layoutkind::b5portrait);
inline constexpr layoutset customlayouts = layoutbit(layoutkind::landscape) | portraitlayouts;

// The words of an option, in the order of its typed values in optionwords.h.
template <typename T, std::size_t n>
constexpr std::array<std::string_view, n> wordlist(const optionword<T> (&words)[n]) {
    std::array<std::string_view, n> out{};
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = words[i].word;
    }
    return out;
}

struct optionentry {
    optionid id;
    std::string_view key; // --key on the command line, the member of the document, the page's key
    optiontype type;
    optionplace place;
    std::span<const std::string_view> words; // words: what it takes
    numberrange range;                       // number: its range; text: 0..most characters
    std::string_view start;                  // the start value, as the command line writes it
    layoutset layouts;                       // the layouts that read it
    std::string_view caption;                // the windows' and the page's (Japanese)
    std::string_view help;                   // --help's line (English)
    std::string_view value = {};             // --help's name of a text's value: FILE, TEXT
    // The words' captions (Japanese), in the order of words; empty when the windows draw them.
    std::span<const std::string_view> wordcaptions = {};

    bool takes(layoutkind layout) const { return (layouts & layoutbit(layout)) != 0; }
    // The place of a word among words; nullopt when it is none of them.
    std::optional<int> wordindex(std::string_view word) const;
    std::string valueform() const; // as --help shows what it takes: a|b|c, 1..10, FILE
};

// Every option, in the order --help lists them.
std::span<const optionentry> optiontable();
const optionentry& optionof(optionid id);
// The option of a key ("cell"); nullptr when there is none.
const optionentry* optionnamed(std::string_view key);

// The layouts of a set as the command line names them, in the order of layoutwords: "fixed",
// "a4 or b5", "landscape, a4 or b5".
std::string layoutnames(layoutset layouts);

// The groups a sheet of the layout enables: the table's layouts, as the sheet kinds answer.
sheetoptions optionsfor(layoutkind layout);

// The whole table as the page reads it: one option a line, fields separated by tabs: key, type,
// place, start, low, high, the layouts' words joined by ",", the words joined by "|", the caption,
// the words' captions joined by "|".
std::string optiontabletext();

} // namespace masuwaku
