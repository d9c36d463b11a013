#include "appresources.h"

#include <mutex>

// The resources sit in a static library, where nothing would otherwise pull them in.
static void registerresources() {
    Q_INIT_RESOURCE(masuwaku);
}

namespace masuwaku {

void loadresources() {
    static std::once_flag once;
    std::call_once(once, registerresources);
}

QIcon ownicon(const QString& name) {
    loadresources();
    return QIcon(QStringLiteral(":/icons/") + name);
}

QIcon programicon() {
    return ownicon(QStringLiteral("masuwaku.svg"));
}

} // namespace masuwaku
