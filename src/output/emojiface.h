#pragma once
// Emoji and characters no installed face has. Qt's PDF writer cannot embed a colour emoji face
// (its glyphs are pictures, not outlines), so an emoji is drawn as its picture, fitted to its em
// box; a character no face has is drawn as 〓 and named to the user, never as a box of nothing.

#include "document/sheetset.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace masuwaku {

// What stands in a cell for a character no installed face has.
inline constexpr char16_t replacementmark = u'〓';

// The emoji of a cell, drawn whole (skin tone, joined figures, flag) from the first emoji face
// that has all of it, on a clear ground; a null picture when no installed face has one of its
// characters.
QImage emojipicture(const QString& text);

// Whether the installed faces draw every character of a cell's text: the Mincho's faces and
// what Qt falls back to for an ordinary text, the emoji faces for an emoji.
bool inkable(std::string_view text);

// The texts of the cells that no installed face can draw, each once, in order.
std::vector<std::string> missingcharacters(const std::vector<placedgroup>& groups);
std::vector<std::string> missingcharacters(const sheetset& set);

// What the windows say of them, empty for none:
//   「🫨」を表せる書体がないため〓で印刷します
QString missingwarning(const std::vector<std::string>& missing);

} // namespace masuwaku
