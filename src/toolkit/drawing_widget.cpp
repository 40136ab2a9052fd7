#include "toolkit/drawing_widget.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/bounds_canvas.h"
#include "gfx/canvas.h"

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
    // Inside its whole pixels the picture is exactly what drawing would give. Where an edge
    // falls between pixels, the drawing blends with what lies behind shape by shape, which a
    // picture cannot repeat: those rows and columns are drawn as usual.
    const double inner_l = std::ceil(m.xx * b.x + m.x0);
    const double inner_t = std::ceil(m.yy * b.y + m.y0);
    const double inner_r = std::floor(m.xx * b.right() + m.x0);
    const double inner_b = std::floor(m.yy * b.bottom() + m.y0);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (inner_r > inner_l && inner_b > inner_t) {
        cairo_rectangle(cr, inner_l, inner_t, inner_r - inner_l, inner_b - inner_t);
        cairo_clip(cr);
        cairo_set_source_surface(cr, cache_, left, top);
        cairo_paint_with_alpha(cr, canvas.alpha());
    }
    cairo_restore(cr);
    const double right = left + w;
    const double bottom = top + h;
    const Rect strips[] = {{left, top, static_cast<double>(w), inner_t - top},
                           {left, inner_b, static_cast<double>(w), bottom - inner_b},
                           {left, inner_t, inner_l - left, inner_b - inner_t},
                           {inner_r, inner_t, right - inner_r, inner_b - inner_t}};
    double clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;
    cairo_clip_extents(cr, &clip_x0, &clip_y0, &clip_x1, &clip_y1);
    // The clip's extents come in user units; the strips are device pixels.
    const Rect clip{m.xx * clip_x0 + m.x0, m.yy * clip_y0 + m.y0, m.xx * (clip_x1 - clip_x0), m.yy * (clip_y1 - clip_y0)};
    bool edges = false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (const Rect& strip : strips) {
        if (strip.is_empty() || !strip.overlaps(clip)) continue;
        cairo_rectangle(cr, strip.x, strip.y, strip.w, strip.h);
        edges = true;
    }
    cairo_restore(cr);
    if (edges) {
        CanvasScope scope(canvas);
        // The strips are already the current path: clip to them and draw.
        cairo_canvas->clip_to_path();
        draw(canvas);
    } else {
        cairo_new_path(cr);
    }
    return true;
}

void DrawingWidget::apply_draw_transform(Canvas& canvas) {
    if (scale_.x != 1.0 || scale_.y != 1.0) canvas.scale_about(scale_, pivot_);
    if (rotation_ != 0.0) canvas.rotate_about(rotation_, pivot_);
}

}  // namespace velloran::tk
