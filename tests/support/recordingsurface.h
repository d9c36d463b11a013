/*
 * Records each drawsurface call as an op in ops, in call order, and answers questions about the
 * recording. The setters only store their argument. lines() and texts() replay the list, carrying
 * pen, font, colour and position forward to each draw as a device would, so a test sees what every
 * line or text was drawn with. readings() and groups() pick out the boxes of one kind. The
 * enumerators' order matters to opshape in sheetchecks.h, which turns a kind into a letter by its
 * position.
 */
#pragma once
// A surface that keeps every operation, for assertions about what a sheet draws.

#include "sheets/drawsurface.h"

#include <string>
#include <vector>

namespace masuwaku::testing {

enum class opkind {
    setcolor,
    setpen,
    setfontname,
    setfontsize,
    setfontbold,
    moveto,
    drawtext,
    drawline,
    drawgroup,
    drawruby
};

// One recorded call. Only the fields its kind uses are set, and add() starts each op from op{}, so
// the other fields keep their defaults. That lets the defaulted == compare whole ops: two
// moveto(3, 4) records are equal.
struct op {
    opkind kind = opkind::setcolor;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // moveto uses x1, y1
    int value = 0;                        // colour, pen width, bold
    penstyle style = penstyle::solid;
    float size = 0;
    std::string text; // drawtext, setfontname
    groupbox group;   // drawgroup
    rubybox ruby;     // drawruby
    bool operator==(const op&) const = default;
};

// A line with the pen it was drawn with.
struct recordedline {
    float x1, y1, x2, y2;
    int color;
    int width;
    penstyle style;
    std::size_t index; // position in the operation list
};

// A text with the state it was drawn in.
struct recordedtext {
    std::string text;
    float x, y;
    std::string font;
    float size;
    bool bold;
    int color;
    std::size_t index;
};

class recordingsurface final : public drawsurface {
public:
    void setcolor(int index) override { add(opkind::setcolor).value = index; }
    void setpen(int width, penstyle style) override {
        op& o = add(opkind::setpen);
        o.value = width;
        o.style = style;
    }
    void setfontname(std::string_view name) override { add(opkind::setfontname).text = name; }
    void setfontsize(float points) override { add(opkind::setfontsize).size = points; }
    void setfontbold(bool bold) override { add(opkind::setfontbold).value = bold ? 1 : 0; }
    void moveto(float x, float y) override {
        op& o = add(opkind::moveto);
        o.x1 = x;
        o.y1 = y;
    }
    void drawtext(std::string_view text) override { add(opkind::drawtext).text = text; }
    void drawline(float x1, float y1, float x2, float y2, int color) override {
        op& o = add(opkind::drawline);
        o.x1 = x1;
        o.y1 = y1;
        o.x2 = x2;
        o.y2 = y2;
        o.value = color;
    }
    void drawgroup(const groupbox& group) override { add(opkind::drawgroup).group = group; }
    void drawruby(const rubybox& ruby) override { add(opkind::drawruby).ruby = ruby; }

    // The readings drawn, in order.
    std::vector<rubybox> readings() const {
        std::vector<rubybox> out;
        for (const op& o : ops) {
            if (o.kind == opkind::drawruby) {
                out.push_back(o.ruby);
            }
        }
        return out;
    }

    // The groups drawn, in order.
    std::vector<groupbox> groups() const {
        std::vector<groupbox> out;
        for (const op& o : ops) {
            if (o.kind == opkind::drawgroup) {
                out.push_back(o.group);
            }
        }
        return out;
    }

    // Replays the operations with the surface state a real device would hold.
    std::vector<recordedline> lines() const {
        std::vector<recordedline> out;
        // Before any setpen the pen is width 1, solid, so a line drawn first reports those.
        // setcolor is not replayed here because drawline carries its own colour.
        int width = 1;
        penstyle style = penstyle::solid;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const op& o = ops[i];
            if (o.kind == opkind::setpen) {
                width = o.value;
                style = o.style;
            } else if (o.kind == opkind::drawline) {
                out.push_back({o.x1, o.y1, o.x2, o.y2, o.value, width, style, i});
            }
        }
        return out;
    }

    // Replays colour, font name, size, bold and position into each drawtext. The state before the
    // first setter is startfont (fontgothic unless given), size 9, not bold, colour 0, at (0, 0).
    // For example, setfontsize(12), moveto(5, 7), drawtext("a") yields "a" at (5, 7) in startfont
    // at 12 pt.
    std::vector<recordedtext> texts(std::string startfont = std::string(fontgothic)) const {
        std::vector<recordedtext> out;
        std::string font = startfont;
        float size = 9;
        bool bold = false;
        int color = 0;
        float x = 0, y = 0;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const op& o = ops[i];
            switch (o.kind) {
            case opkind::setcolor:
                color = o.value;
                break;
            case opkind::setfontname:
                font = o.text;
                break;
            case opkind::setfontsize:
                size = o.size;
                break;
            case opkind::setfontbold:
                bold = o.value != 0;
                break;
            case opkind::moveto:
                x = o.x1;
                y = o.y1;
                break;
            case opkind::drawtext:
                out.push_back({o.text, x, y, font, size, bold, color, i});
                break;
            default:
                break;
            }
        }
        return out;
    }

    std::vector<op> ops;

private:
    // Appends a default op of the given kind and returns it for the caller to fill. push_back may
    // move the vector's elements, so the reference is good only until the next add, and each
    // override fills it at once.
    op& add(opkind kind) {
        ops.push_back(op{});
        ops.back().kind = kind;
        return ops.back();
    }
};

} // namespace masuwaku::testing
