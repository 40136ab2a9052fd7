#include "toolkit/drawing_widget.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "toolkit/bounds_canvas.h"
#include "toolkit/canvas.h"

namespace velloran::tk {

DrawingWidget::DrawingWidget() = default;

DrawingWidget::~DrawingWidget() { drop_cache(); }

void DrawingWidget::set_draw_scale(Vec2 scale) {
    if (scale == scale_) return;
    scale_ = scale;
    invalidate();
}

void DrawingWidget::set_pivot(Vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    invalidate();
}

void DrawingWidget::set_rotation(double radians) {
    if (radians == rotation_) return;
    rotation_ = radians;
    invalidate();
}

void DrawingWidget::set_measured_bounds(bool measured) {
    if (measured == has_measured_bounds()) return;
    measured_bounds_ = measured ? std::make_unique<BoundsCanvas>() : nullptr;
    invalidate();
}

void DrawingWidget::set_cached(bool cached) {
    if (cached == cached_) return;
    cached_ = cached;
    if (!cached_) drop_cache();
    invalidate();
}

Rect DrawingWidget::paint_bounds() const {
    if (!measured_bounds_) return Widget::paint_bounds();
    BoundsCanvas& probe = *measured_bounds_;
    probe.reset();
    // Drawing changes nothing but the probe; draw() is not const only because drawings
    // may shape text lazily.
    const_cast<DrawingWidget*>(this)->draw(probe);
    if (probe.is_unbounded()) return Widget::paint_bounds();
    // Antialiased edges end within the pixel the shape ends in; half a unit covers rounding.
    return probe.bounds().is_empty() ? Rect{} : probe.bounds().grown(0.5);
}

void DrawingWidget::draw(Canvas& canvas) {
    if (on_draw) on_draw(canvas, rect().size());
}

void DrawingWidget::draw_self(Canvas& canvas) {
    if (cached_ && draw_from_cache(canvas)) return;
    draw(canvas);
}

void DrawingWidget::drop_cache() {
    if (cache_ != nullptr) cairo_surface_destroy(cache_);
    cache_ = nullptr;
}

bool DrawingWidget::draw_from_cache(Canvas& canvas) {
    auto* cairo_canvas = dynamic_cast<CairoCanvas*>(&canvas);
    if (cairo_canvas == nullptr) return false;
    cairo_t* cr = cairo_canvas->cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) return false;
    // The picture covers the paint bounds in whole device pixels; it is drawn with the same
    // fraction of a pixel as the screen so it lands on the same pixels.
    const Rect b = Widget::paint_bounds();
    const double left = std::floor(m.xx * b.x + m.x0);
    const double top = std::floor(m.yy * b.y + m.y0);
    const int w = static_cast<int>(std::ceil(m.xx * b.right() + m.x0) - left);
    const int h = static_cast<int>(std::ceil(m.yy * b.bottom() + m.y0) - top);
    if (w <= 0 || h <= 0) return true;
    const double key[4] = {m.xx, m.yy, m.x0 - left, m.y0 - top};
    const bool same = cache_ != nullptr && w == cache_w_ && h == cache_h_ && cache_version_ == look_version() &&
                      std::equal(std::begin(key), std::end(key), std::begin(cache_key_));
    if (!same) {
        drop_cache();
        cache_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* image_cr = cairo_create(cache_);
        cairo_matrix_t local{m.xx, 0.0, 0.0, m.yy, key[2], key[3]};
        cairo_set_matrix(image_cr, &local);
        {
            CairoCanvas image(image_cr);
            draw(image);
        }
        cairo_destroy(image_cr);
        cairo_surface_flush(cache_);
        std::copy(std::begin(key), std::end(key), std::begin(cache_key_));
        cache_w_ = w;
        cache_h_ = h;
        cache_version_ = look_version();
        ++cache_builds_;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, cache_, left, top);
    cairo_paint_with_alpha(cr, canvas.alpha());
    cairo_restore(cr);
    return true;
}

void DrawingWidget::apply_draw_transform(Canvas& canvas) {
    if (scale_.x != 1.0 || scale_.y != 1.0) canvas.scale_about(scale_, pivot_);
    if (rotation_ != 0.0) canvas.rotate_about(rotation_, pivot_);
}

}  // namespace velloran::tk
