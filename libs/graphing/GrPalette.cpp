#include "GrPalette.h"

#include <array>
#include <cstddef>

namespace graphing {

namespace {
// The classic sixteen colours, then the four pale system tones.
constexpr std::array<uint32_t, 20> kPalette = {
    0x000000,  // BLACK
    0x000080,  // Blue
    0x008000,  // Green
    0x008080,  // Cyan
    0x800000,  // red
    0x800080,  // Magenta
    0x808000,  // Brown
    0xC0C0C0,  // LightGrey
    0x808080,  // Grey
    0x0000FF,  // LightBlue
    0x00FF00,  // LightGreen
    0x00FFFF,  // LightCyan
    0xFF0000,  // lightred
    0xFF00FF,  // LightMagenta
    0xFFFF00,  // YELLOW
    0xFFFFFF,  // white
    0xA6CAF0,  // PaleBlue
    0xC0DCC0,  // palegreen
    0xA0A0A4,  // MedGrey
    0xFFFBF0,  // OffWhite
};
}  // namespace

uint32_t PaletteRGB(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kPalette.size())) return 0x000000;
    return kPalette[static_cast<size_t>(index)];
}

}  // namespace graphing
