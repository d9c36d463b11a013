#pragma once
// Scroll bars that a wheel moves by their small step per notch. Qt moves them by the system's
// lines per notch (three), which for a cell side of whole millimetres is a jump of 3 mm.

class QAbstractSlider;

namespace masuwaku {

void stepperwheel(QAbstractSlider* slider);

} // namespace masuwaku
