#pragma once
// The sheets and the windows name Windows faces; these map them to installed Japanese faces.

#include <QFont>
#include <QStringList>

#include <string_view>

namespace masuwaku {

// Installed faces to use for a face name, best first; a character the first lacks comes
// from the next that has it.
QStringList facesfor(std::string_view facename);

// Registers the substitutes with Qt, so a widget that asks for "ＭＳ Ｐゴシック" gets kana
// and kanji. Call once after the application object exists.
void installfontsubstitutes();

// A font of the sheet; points are those of the device the font is drawn on.
QFont sheetfont(std::string_view facename, double points, bool bold);

} // namespace masuwaku
