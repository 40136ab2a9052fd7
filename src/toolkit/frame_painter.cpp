/*
 * Paints a widget tree into attached pixels, widening the damage to the whole tree on the first
 * paint after attach() or repaint_all().
 */
#include "toolkit/frame_painter.h"

#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

FramePainter::FramePainter() = default;

FramePainter::~FramePainter() = default;

bool FramePainter::attach(unsigned char* pixels, int width, int height, int stride, PixelFormat format, double scale) {
    // Detaching first means a failed attach leaves no target and a size of zero.
    detach();
    if (!target_.attach(pixels, width, height, stride, format, scale)) return false;
    width_ = width;
    height_ = height;
    scale_ = scale;
    fresh_ = true;
    return true;
}

void FramePainter::detach() {
    target_.detach();
    width_ = 0;
    height_ = 0;
}

std::vector<PixelRect> FramePainter::paint(WidgetTree& tree, Color background) {
    // Returning before `fresh_` is read keeps the pending full repaint.
    if (!target_.is_attached()) return {};
    if (fresh_) {
        tree.invalidate_all();
        fresh_ = false;
    }
    std::vector<PixelRect> rects = tree.paint_changes(target_.canvas(), {width_, height_, scale_, background});
    if (!rects.empty()) target_.flush();
    return rects;
}

}  // namespace velloran::tk
