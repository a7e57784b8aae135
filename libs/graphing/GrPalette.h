#pragma once
// The palette behind GrColor: index to RGB.
#include <cstdint>

#include "GraphEnums.h"

namespace graphing {

// 0xRRGGBB of a palette index; an index outside 0..19 is black.
uint32_t PaletteRGB(int32_t index);

}  // namespace graphing
