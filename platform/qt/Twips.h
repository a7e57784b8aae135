#pragma once
// The windows give positions and sizes in twips; the screen counts pixels.
// One pixel is 15 twips throughout the program.
#include <cmath>
#include <cstdint>

namespace mivo {

inline constexpr int32_t kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline int32_t PixelsToTwips(double pixels) {
    return static_cast<int32_t>(std::lround(pixels * kTwipsPerPixel));
}

}  // namespace mivo
