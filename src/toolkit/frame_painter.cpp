#include "toolkit/frame_painter.h"

#include <cairo.h>

#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

FramePainter::FramePainter() = default;

FramePainter::~FramePainter() { detach(); }

bool FramePainter::attach(unsigned char* pixels, int width, int height, int stride, PixelFormat format, double scale) {
    detach();
    const cairo_format_t cairo_format = format == PixelFormat::argb32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    if (pixels == nullptr || width <= 0 || height <= 0 || scale <= 0.0 ||
        stride < cairo_format_stride_for_width(cairo_format, width) || stride % 4 != 0) {
        return false;
    }
    surface_ = cairo_image_surface_create_for_data(pixels, cairo_format, width, height, stride);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        detach();
        return false;
    }
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
    canvas_ = std::make_unique<CairoCanvas>(cr_);
    width_ = width;
    height_ = height;
    scale_ = scale;
    fresh_ = true;
    return true;
}

void FramePainter::detach() {
    canvas_.reset();
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    cr_ = nullptr;
    surface_ = nullptr;
    width_ = 0;
    height_ = 0;
}

std::vector<PixelRect> FramePainter::paint(WidgetTree& tree, Color background) {
    if (surface_ == nullptr) return {};
    if (fresh_) {
        tree.invalidate_all();
        fresh_ = false;
    }
    std::vector<PixelRect> rects = tree.paint_changes(*canvas_, {width_, height_, scale_, background});
    if (!rects.empty()) cairo_surface_flush(surface_);
    return rects;
}

}  // namespace velloran::tk
