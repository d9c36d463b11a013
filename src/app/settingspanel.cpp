#include "settingspanel.h"

namespace masuwaku {

settingspanel::settingspanel(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
}

sheetsettings settingspanel::readsettings() const { return {}; }

} // namespace masuwaku
