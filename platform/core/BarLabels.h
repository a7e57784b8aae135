#pragma once
// Which bars of a bar graph carry their label: as many as fit side by side
// along the axis, evenly spaced from the first bar.
#include <cstdint>

namespace mivo {

// Every how many bars a label is written: the smallest step of 1, 2, 5, 10,
// 20, 50, ... at which a label of labelPx fits in the room of that many
// bars, each barPx wide. Bars of no width take every bar's label away but
// the first.
int32_t BarLabelStep(int32_t bars, double barPx, double labelPx);

}  // namespace mivo
