#pragma once
// Paper codes of the sheets, as Qt page sizes.

#include "sheets/sheetgeometry.h"

#include <QPageLayout>
#include <QPageSize>

namespace masuwaku {

// 9 A4, 12 JIS B4, 13 JIS B5; any other code gives an invalid size.
QPageSize pagesizefor(int papercode);
// The reverse: 0 for a page size that is none of the three.
int papercodefor(const QPageSize& size);
// The page a sheet's paper is: its size, B4 sheets landscape, no margins (the sheets keep their
// own).
QPageLayout pagelayoutfor(const paperinfo& paper);

} // namespace masuwaku
