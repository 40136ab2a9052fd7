#pragma once
// What the shell needs to know of the window and the app's life; the SDL window and the
// headless renderer each provide one.

#include "gfx/geometry.h"

namespace velloran {

class AppDisplay {
public:
    virtual ~AppDisplay() = default;
    // The window's drawable size in pixels.
    virtual tk::Size window_pixels() const = 0;
    // The visible area in layout units.
    virtual tk::Size visible_units() const = 0;
    // The part of the window clear of notches and rounded corners, in pixels.
    virtual tk::Rect safe_rect_pixels() const = 0;
    // Ends the frame loop after the current frame.
    virtual void quit() = 0;
};

}  // namespace velloran
