#pragma once
// The corrections kept for the printers, one each, under the printer's (CUPS) name in the
// program's settings: applied to every job on that printer and to nothing else, never to an
// export and never written into a document.

#include "sheets/correction.h"

#include <QString>

namespace masuwaku {

// The printer's correction; none (the identity) when nothing, or nothing valid, is kept for it.
printcorrection storedcorrection(const QString& printer);
// Keeps a correction for the printer; the identity forgets the printer's.
void storecorrection(const QString& printer, const printcorrection& correction);

} // namespace masuwaku
