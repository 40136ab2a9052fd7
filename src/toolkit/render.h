#pragma once

#include <functional>
#include <string>

#include "gfx/color.h"
#include "gfx/geometry.h"

namespace velloran::tk {

class Widget;
class WidgetTree;

// Lays the tree out for a (width_px / scale) x (height_px / scale) viewport and writes a
// PNG of it, for headless screenshots. Returns false if the file could not be written.
bool render_to_png(WidgetTree& tree, int width_px, int height_px, double scale, const std::string& path,
                   Color background = Color::hex(0x000000));

// Visits every widget whose whole ancestry is visible, parents before children, with its
// rectangle in tree coordinates (the basis for UI maps).
void for_each_visible(Widget& root, const std::function<void(Widget& widget, const Rect& global)>& visit);

}  // namespace velloran::tk
