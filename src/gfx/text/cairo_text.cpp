/*
 * Draws a layout's glyphs line by line, leaving the context's state as it found it.
 */
#include "gfx/text/cairo_text.h"

#include <cairo.h>

#include <vector>

namespace velloran::gfx::text {

void show_layout(cairo_t* cr, const FontSet& fonts, const Layout& layout, double x, double y) {
    if (layout.glyphs().empty()) return;
    cairo_save(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    // The context has taken its own copy of the options by now.
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> run;
    const std::vector<PlacedGlyph>& glyphs = layout.glyphs();
    for (const Line& line : layout.lines()) {
        const std::size_t end = line.first_glyph + line.glyph_count;
        for (std::size_t i = line.first_glyph; i < end;) {
            const std::uint16_t face = glyphs[i].face;
            run.clear();
            // One cairo_show_glyphs call uses one font face, so glyphs are grouped while the face
            // stays the same: faces 0, 0, 1, 0 make three runs. The first glyph always matches, so
            // the outer loop moves on.
            for (; i < end && glyphs[i].face == face; ++i)
                run.push_back({glyphs[i].id, x + line.x + glyphs[i].x, y + line.baseline() + glyphs[i].y});
            cairo_set_font_face(cr, fonts.face(layout.weight(), face).drawer);
            cairo_set_font_size(cr, layout.size());
            cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
        }
    }
    cairo_restore(cr);
}

}  // namespace velloran::gfx::text
