#include "toolkit/drawing_widget.h"

#include <algorithm>
#include <cmath>

#include "gfx/bounds_canvas.h"
#include "gfx/canvas.h"

namespace velloran::tk {

DrawingWidget::DrawingWidget() = default;

DrawingWidget::~DrawingWidget() = default;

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
    if (cached_ && _draw_from_cache(canvas)) return;
    draw(canvas);
}

bool DrawingWidget::_draw_from_cache(Canvas& canvas) {
    // An opaque drawing that fills its rect (unscaled, nothing past it) is kept without
    // alpha, so showing it again is a plain copy instead of a blend.
    const bool opaque = is_opaque() && paint_margin() == Insets{} && scale_.x == 1.0 && scale_.y == 1.0;
    if (canvas.draw_kept(picture_owner_, look_version(), Widget::paint_bounds(), opaque,
                         [this](Canvas& c) { draw(c); }))
        ++cache_builds_;
    return true;
}

void DrawingWidget::apply_draw_transform(Canvas& canvas) {
    if (scale_.x != 1.0 || scale_.y != 1.0) canvas.scale_about(scale_, pivot_);
    if (rotation_ != 0.0) canvas.rotate_about(rotation_, pivot_);
}

}  // namespace velloran::tk
