#pragma once
// The icons and the help page, compiled into the program.

#include <QIcon>
#include <QString>

namespace masuwaku {

// Registers the compiled-in resources; safe to call more than once.
void loadresources();

// An icon of ours by its file name under :/icons, e.g. "masuwaku.svg".
QIcon ownicon(const QString& name);

// The program's own icon.
QIcon programicon();

} // namespace masuwaku
