#pragma once
// The app icon: a baby Pipbit's face on the night desk, drawn with the game's own figure and
// room code so the icon always looks like the game.

#include <cairo.h>

namespace velloran {

class Services;

// The icon's design grid; every size is this drawing scaled.
constexpr double kIconGrid = 512.0;

// Draws the icon into the square (0, 0)-(size, size) of `cr`, on a transparent background.
void draw_app_icon(cairo_t* cr, Services& services, double size);
// The same room and face filling the whole square, the face inside the middle circle of
// 80 % that phones keep when they cut an icon to their own shape (a "maskable" icon).
void draw_full_bleed_icon(cairo_t* cr, Services& services, double size);

}  // namespace velloran
