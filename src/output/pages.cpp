/*
 * Translates between the sheets' paper codes and Qt page sizes, and gives the margin-free page
 * layout a sheet is printed on.
 */
#include "pages.h"

namespace masuwaku {

QPageSize pagesizefor(int papercode) {
    // Round trip: pagesizefor(12) is JIS B4 and papercodefor of it is 12. pagesizefor(1) is
    // invalid, and papercodefor of that is 0.
    switch (papercode) {
    case 9:
        return QPageSize(QPageSize::A4);
    case 12:
        return QPageSize(QPageSize::JisB4);
    case 13:
        return QPageSize(QPageSize::JisB5);
    default:
        return QPageSize();
    }
}

int papercodefor(const QPageSize& size) {
    switch (size.id()) {
    case QPageSize::A4:
        return 9;
    case QPageSize::JisB4:
        return 12;
    case QPageSize::JisB5:
        return 13;
    default:
        return 0;
    }
}

QPageLayout pagelayoutfor(const paperinfo& paper) {
    return QPageLayout(pagesizefor(paper.papercode),
                       paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace masuwaku
