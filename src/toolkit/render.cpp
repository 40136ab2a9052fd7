/*
 * Renders a widget tree off screen into a PNG, and walks the visible part of a tree while turning
 * parent-relative rectangles into tree coordinates. Rendering sets the viewport first, since
 * layout depends on it, and lays out before drawing.
 */
#include "toolkit/render.h"

#include "gfx/canvas.h"
#include "gfx/pixel_target.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

bool render_to_png(WidgetTree& tree, int width_px, int height_px, double scale, const std::string& path,
                   Color background) {
    if (width_px <= 0 || height_px <= 0 || scale <= 0.0) return false;
    // The viewport is in layout units: 800 pixels at scale 2 give 400 units.
    tree.set_viewport_size({width_px / scale, height_px / scale});
    tree.layout_if_needed();
    PixelTarget image;
    if (!image.make_image(width_px, height_px, scale)) return false;
    image.canvas().clear(background);
    tree.draw(image.canvas());
    return image.write_png(path);
}

namespace {

void visit_visible(Widget& w, Vec2 origin, const std::function<void(Widget&, const Rect&)>& visit) {
    // Returning here skips the whole subtree, not just this widget.
    if (!w.is_visible()) return;
    const Rect global = w.rect().translated(origin);
    visit(w, global);
    for (std::size_t i = 0; i < w.child_count(); ++i) visit_visible(w.child(i), global.position(), visit);
}

}  // namespace

void for_each_visible(Widget& root, const std::function<void(Widget& widget, const Rect& global)>& visit) {
    Vec2 origin;
    // rect() is relative to the parent, so a walk starting mid-tree needs the parent's global
    // position.
    if (Widget* parent = root.parent()) origin = parent->global_rect().position();
    visit_visible(root, origin, visit);
}

}  // namespace velloran::tk
