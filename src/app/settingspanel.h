#pragma once
// The tabbed settings panel SSTab1: every setting of a sheet, held as the state of its controls.

#include "render/settings.h"

#include <QTabWidget>

namespace masuwaku {

class settingspanel : public QTabWidget {
    Q_OBJECT
public:
    explicit settingspanel(QWidget* parent = nullptr);

    // The settings record as the controls hold it now.
    sheetsettings readsettings() const;
};

} // namespace masuwaku
