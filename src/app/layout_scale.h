#pragma once
// Layout units: screens are laid out on a 720 x 1280 portrait base; taller windows get more
// units of height. A window wider than a content column's worth of units (900) is shown at
// a larger scale, up to the point where it keeps 720 units of height, and its content sits
// in a centred column at most 900 units wide with the star field around it; phones in
// portrait are never that wide, so they keep the base rule.

#include <algorithm>

#include "gfx/geometry.h"

namespace velloran {

inline constexpr double kBaseWidth = 720.0;
inline constexpr double kBaseHeight = 1280.0;
// The widest the content column grows.
inline constexpr double kColumnMaxWidth = 900.0;
// The least height, in units, a wide window keeps.
inline constexpr double kWideMinHeight = 720.0;

// The smallest text the screens set is 15 units (meter captions, small notes): no window
// shows it under 10 pixels. A short window shows fewer units of height instead, and its
// pages scroll.
inline constexpr double kSmallestText = 15.0;
inline constexpr double kMinScale = 10.0 / kSmallestText;
// The smallest window: a full 720-unit column at that scale, and as tall as a landscape
// window's least 720 units would need at it.
inline constexpr int kMinWindowWidth = 480;
inline constexpr int kMinWindowHeight = 480;

// Pixels per layout unit for a drawable of that size.
inline double content_scale(tk::Size pixels) {
    const double portrait = std::min(pixels.w / kBaseWidth, pixels.h / kBaseHeight);
    if (!(portrait > 0.0)) return 1.0;
    // A window narrower than a column at the least scale (only below the smallest window)
    // keeps the portrait rule, so the column still fits across it.
    const double least = std::min(kMinScale, pixels.w / kBaseWidth);
    if (pixels.w / portrait <= kColumnMaxWidth) return std::max(portrait, least);
    // Wide: as large as a full column and the least height allow. This meets the portrait
    // scale where the window is exactly one column wide, so resizing never jumps.
    return std::max(std::min(pixels.w / kColumnMaxWidth, pixels.h / kWideMinHeight), least);
}

inline tk::Size visible_units(tk::Size pixels) {
    const double scale = content_scale(pixels);
    return {pixels.w / scale, pixels.h / scale};
}

// The width of the content column in a visible area of that many units.
inline double column_width(tk::Size units) { return std::min(units.w, kColumnMaxWidth); }

}  // namespace velloran
