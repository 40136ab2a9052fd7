/*
 * Keeps a value within a range and paints its share as a fill over a background box. Changes of
 * value or range pass through _show_if_visible(), which compares the live ratio with the last one
 * accepted for drawing and decides whether a repaint is worthwhile. draw_self() paints the
 * accepted ratio, not the live one, and records the canvas scale that the next comparison needs.
 */
#include "toolkit/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

namespace {
constexpr double kDefaultMinHeight = 10.0;
}

ProgressBar::ProgressBar() = default;

void ProgressBar::set_range(double min_value, double max_value) {
    const double before = ratio();
    min_ = min_value;
    // A maximum below the minimum is raised to it, so std::clamp gets ordered bounds: (5, 2)
    // becomes 5..5, whose ratio is 0.
    max_ = std::max(min_value, max_value);
    value_ = std::clamp(value_, min_, max_);
    if (ratio() != before) _show_if_visible();
}

void ProgressBar::set_value(double value) {
    value = std::clamp(value, min_, max_);
    if (value == value_) return;
    value_ = value;
    _show_if_visible();
}

void ProgressBar::_show_if_visible() {
    const double now = ratio();
    if (now == shown_ratio_) return;
    const double pixel_scale = tree() != nullptr ? tree()->pixel_scale() : 0.0;
    // Length of a full bar in device pixels. With 200 units, drawn scale 1 and pixel scale 2 it is
    // 400: a change of 0.002 moves the end 0.8 pixels and waits, 0.003 moves it 1.2 and shows.
    // Without a tree or a first paint it is 0, and the change is taken at once.
    const double span = background_.content_margin.shrink(local_rect()).w * drawn_scale_ * pixel_scale;
    // Empty and full are shown exactly: a bar that looks full is full.
    const bool end = now <= 0.0 || now >= 1.0 || shown_ratio_ <= 0.0 || shown_ratio_ >= 1.0;
    // shown_ratio_ stays put here, so small steps add up against it until they reach a pixel.
    if (span > 0.0 && !end && std::abs(now - shown_ratio_) * span < 1.0) return;
    shown_ratio_ = now;
    invalidate();
}

void ProgressBar::set_background_style(const StyleBox& style) {
    if (style == background_) return;
    background_ = style;
    invalidate();
}

void ProgressBar::set_fill_style(const StyleBox& style) {
    if (style == fill_) return;
    fill_ = style;
    invalidate();
}

void ProgressBar::set_fill_color(Color color) {
    if (color == fill_.fill) return;
    fill_.fill = color;
    invalidate();
}

double ProgressBar::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

void ProgressBar::set_corner_radius(double radius) {
    if (background_.corner_radius == radius && fill_.corner_radius == radius) return;
    background_.corner_radius = radius;
    fill_.corner_radius = radius;
    invalidate();
}

Size ProgressBar::compute_min_size(double) { return {0.0, kDefaultMinHeight}; }

void ProgressBar::draw_self(Canvas& canvas) {
    const Rect area = local_rect();
    draw_style_box(canvas, background_, area);
    const Rect inner = background_.content_margin.shrink(area);
    const Affine& m = canvas.transform();
    // Length of the transformed x axis, which stays right under rotation.
    drawn_scale_ = std::hypot(m.xx, m.yx);
    const double w = inner.w * shown_ratio_;
    if (w <= 0.0) return;
    // A short fill keeps round ends instead of corners bigger than itself.
    StyleBox fill = fill_;
    fill.corner_radius = std::min(fill.corner_radius, w * 0.5);
    draw_style_box(canvas, fill, {inner.x, inner.y, w, inner.h});
}

}  // namespace velloran::tk
