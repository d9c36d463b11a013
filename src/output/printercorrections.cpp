#include "printercorrections.h"

#include <QSettings>
#include <QUrl>

namespace masuwaku {

namespace {

QSettings remembered() {
    return QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku"));
}

// A name as one key: whatever it holds, no separator of the settings' groups.
QString entry(const QString& printer) {
    return QStringLiteral("printers/") + QString::fromLatin1(QUrl::toPercentEncoding(printer)) +
           QStringLiteral("/correction");
}

} // namespace

printcorrection storedcorrection(const QString& printer) {
    if (printer.isEmpty()) {
        return {};
    }
    const std::optional<printcorrection> kept =
        readcorrection(remembered().value(entry(printer)).toString().toStdString());
    // A value edited by hand beyond the range is not used.
    if (!kept || checkcorrection(*kept) != correctionfault::none) {
        return {};
    }
    return *kept;
}

void storecorrection(const QString& printer, const printcorrection& correction) {
    if (printer.isEmpty()) {
        return;
    }
    QSettings settings = remembered();
    if (identity(correction)) {
        settings.remove(entry(printer));
    } else {
        settings.setValue(entry(printer), QString::fromStdString(correctiontext(correction)));
    }
}

} // namespace masuwaku
