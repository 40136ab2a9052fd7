/*
 * Finds the area a drawing would cover without painting it. The drawing calls reduce their shape
 * to a local rectangle and pass it to _add(), which takes it through the transform and the clip
 * and unites it into bounds_; a visible clear() sets unbounded_ instead. Both build up until
 * reset(), which leaves the remembered text sizes alone.
 */
#include "gfx/bounds_canvas.h"

#include <algorithm>
#include <cmath>

namespace velloran::tk {

namespace {

// Shaped text may reach a little past its logical box (overhangs, accents).
constexpr double kTextOverhang = 0.25;
// A bound on remembered text sizes.
constexpr std::size_t kMaxTexts = 256;

}  // namespace

BoundsCanvas::BoundsCanvas() = default;
BoundsCanvas::~BoundsCanvas() = default;

void BoundsCanvas::reset() {
    bounds_ = {};
    unbounded_ = false;
}

void BoundsCanvas::_add(const Rect& local, Color color) {
    if (color.a <= 0.0 || alpha() <= 0.0) return;
    Rect r = transform().apply_bounds(local);
    // The clip is applied after the transform, so it must be in the same space as the transformed
    // rectangle.
    if (const auto& clip = clip_bounds()) r = r.intersected(*clip);
    bounds_ = bounds_.united(r);
}

void BoundsCanvas::_add_points(std::span<const Vec2> points, double pad, Color color) {
    if (points.empty()) return;
    // Starting from the first point rather than zero keeps the origin out of the box.
    double l = points[0].x, t = points[0].y, r = l, b = t;
    for (const Vec2& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    _add(Rect{l, t, r - l, b - t}.grown(pad), color);
}

void BoundsCanvas::clear(Color color) {
    if (color.a > 0.0) unbounded_ = true;
}

void BoundsCanvas::fill_rect(const Rect& rect, Color color) { _add(rect, color); }

void BoundsCanvas::fill_circle(Vec2 center, double radius, Color color) {
    if (radius <= 0.0) return;
    _add({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, color);
}

void BoundsCanvas::fill_polygon(std::span<const Vec2> points, Color color) {
    if (points.size() >= 3) _add_points(points, 0.0, color);
}

void BoundsCanvas::line(Vec2 from, Vec2 to, double width, Color color) {
    const Vec2 pts[] = {from, to};
    polyline(pts, width, color);
}

void BoundsCanvas::do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure) {
    // Round caps and joins reach half the width past the points, no further.
    if (points.size() >= 2 && width > 0.0) _add_points(points, width * 0.5, color);
}

void BoundsCanvas::do_rounded_rect(const Rect& rect, double, Color fill, double border_width, Color border) {
    if (rect.w <= 0.0 || rect.h <= 0.0) return;
    // One colour stands for the whole shape: the fill if visible, else the border if it has width,
    // else a transparent one that _add() drops.
    _add(rect, fill.a > 0.0 ? fill : (border_width > 0.0 ? border : Color{0, 0, 0, 0}));
}

void BoundsCanvas::text_layout(TextLayout& layout, Vec2 position, Color color) {
    const Size s = layout.size();
    _add(Rect{position.x, position.y, s.w, s.h}.grown(layout.font_size() * kTextOverhang), color);
}

Size BoundsCanvas::do_measure_text(std::string_view text, double size, FontWeight weight) {
    std::string key(text);
    // The separator keeps text and size apart: without it "a1" at size 2 and "a" at size 12 would
    // share a key.
    key += '\x1f' + std::to_string(size) + (weight == FontWeight::bold ? 'b' : 'r');
    if (auto it = text_sizes_.find(key); it != text_sizes_.end()) return it->second;
    if (!text_context_) text_context_ = std::make_unique<TextContext>();
    TextLayout layout(*text_context_);
    layout.set_text(text);
    layout.set_font_size(size);
    layout.set_font_weight(weight);
    // At 256 entries the whole store is dropped; sizes are returned by value, so none a caller
    // holds is affected.
    if (text_sizes_.size() >= kMaxTexts) text_sizes_.clear();
    return text_sizes_.emplace(std::move(key), layout.size()).first->second;
}

void BoundsCanvas::do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                           FontWeight weight) {
    if (text.empty()) return;
    const Size s = do_measure_text(text, size, weight);
    double x = position.x;
    // position.x is the anchor: at 100 with a width of 40, centred text starts at 80 and
    // right-aligned text at 60.
    if (align == TextAlign::center) x -= s.w * 0.5;
    if (align == TextAlign::right) x -= s.w;
    _add(Rect{x, position.y, s.w, s.h}.grown(size * kTextOverhang), color);
}

}  // namespace velloran::tk
