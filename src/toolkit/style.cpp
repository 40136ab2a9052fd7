/*
 * Paints style boxes and works out which parts of them are surely opaque, either as one inner
 * rectangle or as a cross of two. Also builds the default looks of a button from one base colour.
 */
#include "toolkit/style.h"

#include <algorithm>

#include "gfx/canvas.h"

namespace velloran::tk {

void draw_style_box(Canvas& canvas, const StyleBox& style, const Rect& rect) {
    if (style.fill.a <= 0.0 && (style.border_width <= 0.0 || style.border_color.a <= 0.0)) return;
    canvas.rounded_rect(rect, style.corner_radius, style.fill, style.border_width, style.border_color);
}

std::optional<Rect> style_box_core(const StyleBox& style, const Rect& rect) {
    if (style.fill.a < 1.0) return std::nullopt;
    const double r = std::max(0.0, style.corner_radius);
    // Inset by the full radius on each side, which clears the corner arcs: 100 x 40 with radius 8
    // leaves 84 x 24.
    const Rect core{rect.x + r, rect.y + r, rect.w - 2.0 * r, rect.h - 2.0 * r};
    if (core.is_empty()) return std::nullopt;
    return core;
}

void add_style_box_parts(const StyleBox& style, const Rect& rect, std::vector<Rect>& parts) {
    if (style.fill.a < 1.0) return;
    // A see-through border shows what lies beneath it.
    const double b = style.border_color.a < 1.0 ? std::max(0.0, style.border_width) : 0.0;
    const Rect box{rect.x + b, rect.y + b, rect.w - 2.0 * b, rect.h - 2.0 * b};
    // The inner edge of a border curves with a radius smaller by the border's width.
    const double r = std::max(0.0, style.corner_radius - b);
    // For 100 x 40 with radius 8 and no border, this is 100 x 24 and the tall part 84 x 40; they
    // overlap in the middle.
    const Rect wide{box.x, box.y + r, box.w, box.h - 2.0 * r};
    const Rect tall{box.x + r, box.y, box.w - 2.0 * r, box.h};
    if (!wide.is_empty()) parts.push_back(wide);
    // With square corners both parts would be the same rectangle, so one is enough.
    if (r > 0.0 && !tall.is_empty()) parts.push_back(tall);
}

ButtonStyles defaults::button_styles() {
    const Color base = Color::hex(0x3a6ea5);
    const Insets margin = Insets::symmetric(14, 10);
    ButtonStyles s;
    s.normal = {base, 8.0, 0.0, {0, 0, 0, 0}, margin};
    s.hover = StyleBox{base.lightened(0.15), 8.0, 0.0, {0, 0, 0, 0}, margin};
    s.pressed = StyleBox{base.darkened(0.2), 8.0, 0.0, {0, 0, 0, 0}, margin};
    s.disabled = StyleBox{Color::hex(0x3c3f46), 8.0, 0.0, {0, 0, 0, 0}, margin};
    return s;
}

}  // namespace velloran::tk
