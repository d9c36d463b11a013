// The SVG file: the contract other tools read.

#include "recordingsurface.h"
#include "sheetchecks.h"
#include "sheets/b4sheet.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "svgtags.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

// One <line> or <text> with its own attributes merged over its enclosing <g>'s. A <path> of rules
// is read as the lines it is made of, one a subpath ("M1 2H3", "M1 2V4" or "M1 2L3 4").
struct element {
    // The tag name; a path of rules is renamed "line", and only a path marked data-measure keeps
    // the name "path".
    std::string name;
    // Attributes of the enclosing groups come first and the element's own override them; where two
    // groups give the same key, the outermost group's value stays, because map insert never
    // overwrites.
    std::map<std::string, std::string> attrs;
    // The tag's text as svgtags returns it, so the sheet test compares it with entity-escaped
    // text.
    std::string content;
};

// Walks the tags in document order with a stack of the open groups' attributes, keeping only svg,
// line, text and path elements, each with its groups' attributes merged in.
std::vector<element> elements(const std::string& svg) {
    // Static, so the pattern is built once; captures 1 and 2 are the start, 3 an H end x, 4 a V
    // end y, and 5 and 6 an L end point.
    static const std::regex subpath(
        R"re(M([-\d.e]+) ([-\d.e]+)(?:H([-\d.e]+)|V([-\d.e]+)|L([-\d.e]+) ([-\d.e]+)))re");
    std::vector<element> out;
    // One entry per open <g>, outermost first; a closing </g> drops the innermost.
    std::vector<std::map<std::string, std::string>> groups;
    for (const svgtag& t : svgtags(svg)) {
        const std::string& name = t.name;
        if (t.closing) {
            if (name == "g") {
                groups.pop_back();
            }
            continue;
        }
        if (name == "g") {
            groups.push_back(t.attrs);
            continue;
        }
        // Every other tag is dropped, so the sheet test sees only the root, lines and texts when
        // it walks them in order.
        if (name != "line" && name != "path" && name != "text" && name != "svg") {
            continue;
        }
        element e{name, {}, t.text};
        // Iterated outermost first with insert, so an inner group cannot replace a key an outer
        // group already set.
        for (const auto& g : groups) {
            e.attrs.insert(g.begin(), g.end());
        }
        for (const auto& [k, v] : t.attrs) {
            e.attrs[k] = v;
        }
        // A measure path is kept whole; every other path must consist of nothing but rule
        // subpaths.
        if (name != "path" || e.attrs.contains("data-measure")) {
            out.push_back(e);
            continue;
        }
        // Nothing but whole subpaths in the path's data.
        const std::string d = e.attrs.at("d");
        // Without d, each line carries only the path's pen attributes plus its own coordinates.
        e.attrs.erase("d");
        e.name = "line";
        // Bytes of d read so far; each match must start exactly here, so a separator or any other
        // command between subpaths fails the expectation.
        std::size_t read = 0;
        for (auto m = std::sregex_iterator(d.begin(), d.end(), subpath);
             m != std::sregex_iterator(); ++m) {
            // Example: "M1 2H3M1 2V4" matches at 0 and at 6, and read goes 6 then 12, which equals
            // the size of d.
            EXPECT_EQ(static_cast<std::size_t>(m->position()), read) << d;
            read = m->position() + m->length();
            element line = e;
            line.attrs["x1"] = (*m)[1];
            line.attrs["y1"] = (*m)[2];
            // H keeps y, V keeps x, and L gives both; "M1 2V4" becomes x1=1 y1=2 x2=1 y2=4.
            line.attrs["x2"] = (*m)[3].matched   ? (*m)[3].str()
                               : (*m)[5].matched ? (*m)[5].str()
                                                 : (*m)[1].str();
            line.attrs["y2"] = (*m)[4].matched   ? (*m)[4].str()
                               : (*m)[6].matched ? (*m)[6].str()
                                                 : (*m)[2].str();
            out.push_back(line);
        }
        // Unmatched bytes after the last subpath fail here.
        EXPECT_EQ(read, d.size()) << d;
    }
    return out;
}

// A missing attribute records a failure and yields -1, so the comparison that follows also fails
// instead of std::stod or at throwing.
double num(const element& e, const std::string& name) {
    EXPECT_TRUE(e.attrs.contains(name)) << e.name << " lacks " << name;
    return e.attrs.contains(name) ? std::stod(e.attrs.at(name)) : -1;
}

} // namespace

TEST(svgsurface, rootandpage) {
    svgsurface surface(364, 257, 600);
    const std::string svg = surface.finish();
    // The page is given in millimetres and the viewBox uses the same numbers, so one user unit is
    // one millimetre whatever the dpi.
    EXPECT_NE(svg.find(R"(width="364mm" height="257mm" viewBox="0 0 364 257")"), std::string::npos);
}

// Every line and text of a sheet appears in drawing order with its pen, colour and font.
TEST(svgsurface, sheetcontract) {
    struct svgcase {
        sheetsettings settings;
        double dpi;
    };
    // Marks on, a middle text made of markup characters to test escaping, and an empty one that
    // must produce no element.
    sheetsettings dotted;
    dotted.marks = true;
    dotted.middletext[0] = "<&>";
    dotted.middletext[1] = "";
    // A solid, 4-pixel, colour-13, shifted sheet at 300 dpi tests pen and colour conversion.
    sheetsettings solid;
    solid.linestyle = penstyle::solid;
    solid.linewidth = 4;
    solid.linecolor = 13;
    solid.shift = 5;
    sheetsettings a4;
    a4.layout = layoutkind::a4portrait;
    a4.cellside = 7;
    // Each sheet is drawn into both surfaces; the recording gives the expected order and values.
    for (const svgcase& c : {svgcase{dotted, 600}, svgcase{solid, 300}, svgcase{a4, 1200}}) {
        svgsurface svg(364, 257, c.dpi);
        recordingsurface recorded;
        drawsheet(c.settings, svg);
        drawsheet(c.settings, recorded);
        const std::vector<element> els = elements(svg.finish());
        ASSERT_FALSE(els.empty());
        // The root comes first; the loop below starts after it.
        EXPECT_EQ(els.front().name, "svg");

        // The recorded operations, repeats and empty texts left out, in order.
        const auto lines = distinctlines(recorded.lines());
        // Empty recorded texts are expected to produce no SVG text element.
        std::vector<recordedtext> texts;
        for (const recordedtext& t : recorded.texts()) {
            if (!t.text.empty()) {
                texts.push_back(t);
            }
        }
        // Cursors into the lines and texts, merged by each recording's call index so the SVG's
        // order is checked across both kinds.
        std::size_t li = 0, ti = 0;
        for (std::size_t i = 1; i < els.size(); ++i) {
            const element& e = els[i];
            // The next expected element is a line when a line remains and it was recorded before
            // the next remaining text.
            const bool linenext =
                li < lines.size() && (ti >= texts.size() || lines[li].index < texts[ti].index);
            if (e.name == "line") {
                ASSERT_TRUE(linenext) << "element " << i;
                const recordedline& l = lines[li++];
                // Both sides are compared as floats, within a few units in the last place.
                EXPECT_FLOAT_EQ(static_cast<float>(num(e, "x1")), l.x1);
                EXPECT_FLOAT_EQ(static_cast<float>(num(e, "y1")), l.y1);
                EXPECT_FLOAT_EQ(static_cast<float>(num(e, "x2")), l.x2);
                EXPECT_FLOAT_EQ(static_cast<float>(num(e, "y2")), l.y2);
                EXPECT_EQ(e.attrs.at("stroke"), hexcolor(l.color));
                // Pen width in device pixels becomes millimetres: 4 pixels at 300 dpi give 4 *
                // 25.4 / 300 ≈ 0.3387.
                EXPECT_NEAR(num(e, "stroke-width"), l.width * 25.4 / c.dpi, 1e-5);
                // A dash array appears exactly for dotted pens.
                EXPECT_EQ(e.attrs.contains("stroke-dasharray"), l.style == penstyle::dotted);
            } else {
                ASSERT_EQ(e.name, "text");
                ASSERT_FALSE(linenext) << "element " << i;
                const recordedtext& t = texts[ti++];
                // Points to millimetres: 12 pt gives 12 * 25.4 / 72 ≈ 4.233.
                const double size = t.size * 25.4 / 72;
                EXPECT_FLOAT_EQ(static_cast<float>(num(e, "x")), t.x);
                // The SVG y is the baseline, the font's ascent in ems times the size below the
                // recorded y.
                EXPECT_NEAR(num(e, "y"), t.y + fontascent(t.font) * size, 1e-4);
                EXPECT_NEAR(num(e, "font-size"), size, 1e-5);
                // Bold is only font-weight="bold"; an absent attribute means regular.
                EXPECT_EQ(e.attrs.contains("font-weight") && e.attrs.at("font-weight") == "bold",
                          t.bold);
                EXPECT_EQ(e.attrs.at("fill"), hexcolor(t.color));
                std::string expected = t.text;
                // & is escaped first so the & of &lt; and &gt; is not escaped again.
                expected = std::regex_replace(expected, std::regex("&"), "&amp;");
                expected = std::regex_replace(expected, std::regex("<"), "&lt;");
                expected = std::regex_replace(expected, std::regex(">"), "&gt;");
                EXPECT_EQ(e.content, expected);
            }
        }
        // Every recorded line and text must have been matched.
        EXPECT_EQ(li, lines.size());
        EXPECT_EQ(ti, texts.size());
    }
}

// A repeat is left out only when pen and colour are the same as well.
TEST(svgsurface, repeatsleftout) {
    // Five drawn lines, one dropped: the second dotted one repeats pen and colour; the solid,
    // colour-12 and width-2 lines each differ in something, giving 4.
    svgsurface surface(100, 100, 600);
    surface.setpen(1, penstyle::dotted);
    surface.drawline(1, 2, 3, 4, 0);
    surface.drawline(1, 2, 3, 4, 0);
    surface.setpen(1, penstyle::solid);
    surface.drawline(1, 2, 3, 4, 0);
    surface.drawline(1, 2, 3, 4, 12);
    surface.setpen(2, penstyle::solid);
    surface.drawline(1, 2, 3, 4, 12);
    const auto els = elements(surface.finish());
    EXPECT_EQ(
        std::count_if(els.begin(), els.end(), [](const element& e) { return e.name == "line"; }),
        4);
}

// Palette indices 0 and 8 through 14 as hex colours.
TEST(svgsurface, palette) {
    EXPECT_EQ(hexcolor(0), "#000000");
    EXPECT_EQ(hexcolor(8), "#808080");
    EXPECT_EQ(hexcolor(9), "#0000ff");
    EXPECT_EQ(hexcolor(10), "#00ff00");
    EXPECT_EQ(hexcolor(11), "#00ffff");
    EXPECT_EQ(hexcolor(12), "#ff0000");
    EXPECT_EQ(hexcolor(13), "#ff00ff");
    EXPECT_EQ(hexcolor(14), "#ffff00");
}

// An emoji is shown as one, from the viewer's emoji face, upright in either direction, its face's
// box (1.245 em wide, 0.928 above the baseline and 0.244 below) as wide as the em box and centred
// on it; the symbols a Mincho draws, and an emoji asked for as text, keep the Mincho.
TEST(svgsurface, emoji) {
    struct emojicase {
        const char* text;
        bool emoji;
    };
    const emojicase cases[] = {
        {"😀", true},
        {"❤\uFE0F", true},
        {"👍\U0001F3FD", true},
        {"🇯🇵", true},
        {"👨\u200D👩\u200D👧", true},
        {"1\uFE0F\u20E3", true},
        {"⭐", true},
        {"❤", false},
        {"😀\uFE0E", false},
        {"☆", false},
        {"♪", false},
        {"○", false},
        {"あ", false},
    };
    // The cell's centre is (25, 35).
    const double side = 10; // the cell at (20, 30)
    // 0.75 of a 10 mm cell is 7.5 mm.
    const double em = 0.75 * side;
    for (const bool horizontal : {false, true}) {
        for (const emojicase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (horizontal ? " in a row" : " in a column"));
            EXPECT_EQ(emojitext(c.text), c.emoji);
            svgsurface surface(100, 100, 300);
            groupbox box{20, 30, static_cast<float>(side), c.text};
            box.horizontal = horizontal;
            surface.drawgroup(box);
            std::vector<element> found = elements(surface.finish());
            std::erase_if(found, [](const element& e) { return e.name != "text"; });
            ASSERT_EQ(found.size(), 1u);
            const element& e = found.front();
            EXPECT_EQ(e.content, c.text);
            // No rotation, in a column as in a row.
            EXPECT_FALSE(e.attrs.contains("transform"));
            // The cell's centre: 20 + 10 / 2.
            EXPECT_NEAR(num(e, "x"), 25, 1e-4);
            const std::string family = e.attrs.at("font-family");
            if (c.emoji) {
                // Sized so the face's 1.2451171875-em box is one em: 7.5 / 1.2451171875 ≈ 6.0235.
                const double size = em / 1.2451171875;
                EXPECT_EQ(family.rfind("'Noto Color Emoji', 'Apple Color Emoji'", 0), 0u) << family;
                // The Mincho face stays in the list after the emoji faces.
                EXPECT_NE(family.find("'ＭＳ 明朝'"), std::string::npos) << family;
                EXPECT_NEAR(num(e, "font-size"), size, 1e-4);
                // The box's top and foot the same distance from the cell's centre.
                const double top = num(e, "y") - 0.927734375 * size;
                const double foot = num(e, "y") + 0.244140625 * size;
                EXPECT_NEAR(top - 35, 35 - foot, 1e-4);
            } else {
                // Text, symbols and emoji asked for as text start with the Mincho at the full em
                // of 7.5.
                EXPECT_EQ(family.rfind("'ＭＳ 明朝'", 0), 0u) << family;
                EXPECT_NEAR(num(e, "font-size"), em, 1e-4);
            }
        }
    }
}
