#pragma once
// Layout units: screens are laid out on a 720 x 1280 portrait base; taller or wider
// windows get more units in the other direction.

#include <algorithm>

#include "toolkit/geometry.h"

namespace velloran {

inline constexpr double kBaseWidth = 720.0;
inline constexpr double kBaseHeight = 1280.0;

// Pixels per layout unit for a drawable of that size.
inline double content_scale(tk::Size pixels) {
    const double scale = std::min(pixels.w / kBaseWidth, pixels.h / kBaseHeight);
    return scale > 0.0 ? scale : 1.0;
}

inline tk::Size visible_units(tk::Size pixels) {
    const double scale = content_scale(pixels);
    return {pixels.w / scale, pixels.h / scale};
}

}  // namespace velloran
