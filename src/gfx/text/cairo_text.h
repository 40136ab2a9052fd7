#pragma once
// Glyphs of a laid-out text drawn by Cairo, with the font options all text uses: no
// hinting, so sizes and shapes do not depend on the scale the text is drawn at.

#include "gfx/text/font_set.h"
#include "gfx/text/layout.h"

using cairo_t = struct _cairo;

namespace velloran::gfx::text {

// Fills the glyphs with the context's source, the layout's top-left corner at (x, y) in
// the context's user space.
void show_layout(cairo_t* cr, const FontSet& fonts, const Layout& layout, double x, double y);

}  // namespace velloran::gfx::text
