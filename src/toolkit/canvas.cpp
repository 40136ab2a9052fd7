#include "toolkit/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>

namespace velloran::tk {

namespace {

// A bound on cached text shapes: beyond it the cache starts over rather than growing without end.
constexpr std::size_t kMaxCachedTexts = 512;

void rounded_path(cairo_t* cr, const Rect& r, double radius) {
    radius = std::clamp(radius, 0.0, std::min(r.w, r.h) * 0.5);
    if (radius <= 0.0) {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - radius, r.y + radius, radius, -quarter, 0.0);
    cairo_arc(cr, r.right() - radius, r.bottom() - radius, radius, 0.0, quarter);
    cairo_arc(cr, r.x + radius, r.bottom() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

}  // namespace

std::vector<Vec2> arc_points(Vec2 center, double radius, double start_angle, double end_angle, int points) {
    std::vector<Vec2> out;
    if (points < 2) return out;
    out.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double t = start_angle + (end_angle - start_angle) * i / (points - 1);
        out.push_back({center.x + radius * std::cos(t), center.y + radius * std::sin(t)});
    }
    return out;
}

Canvas::Canvas() { state_.push_back({}); }

void Canvas::arc(Vec2 center, double radius, double start_angle, double end_angle, int points, double width,
                 Color color) {
    const std::vector<Vec2> pts = arc_points(center, radius, start_angle, end_angle, points);
    if (!pts.empty()) polyline(pts, width, color, PathClosure::open);
}

void Canvas::push() {
    state_.push_back(state_.back());
    apply_push();
}

void Canvas::pop() {
    if (state_.size() <= 1) return;  // Unbalanced pops are ignored rather than corrupting the base state.
    state_.pop_back();
    apply_pop();
}

void Canvas::add_transform(const Affine& local) {
    state_.back().transform = state_.back().transform * local;
    apply_transform(local);
}

void Canvas::translate(Vec2 offset) {
    if (offset.x == 0.0 && offset.y == 0.0) return;
    add_transform(Affine::translation(offset));
}

void Canvas::scale_about(Vec2 scale, Vec2 pivot) {
    add_transform(Affine::translation(pivot) * Affine::scaling(scale) * Affine::translation({-pivot.x, -pivot.y}));
}

void Canvas::rotate_about(double radians, Vec2 pivot) {
    add_transform(Affine::translation(pivot) * Affine::rotation(radians) * Affine::translation({-pivot.x, -pivot.y}));
}

void Canvas::clip_rect(const Rect& rect) {
    State& s = state_.back();
    const Rect bounds = s.transform.apply_bounds(rect);
    s.clip = s.clip ? s.clip->intersected(bounds) : bounds;
    apply_clip(rect);
}

void Canvas::multiply_alpha(double alpha) { state_.back().alpha *= std::clamp(alpha, 0.0, 1.0); }

bool Canvas::is_clipped_out(const Rect& local) const {
    const State& s = state_.back();
    if (s.alpha <= 0.0) return true;
    if (!s.clip) return false;
    const Rect r = s.transform.apply_bounds(local);
    return r.right() <= s.clip->x || r.x >= s.clip->right() || r.bottom() <= s.clip->y || r.y >= s.clip->bottom();
}

CairoCanvas::CairoCanvas(cairo_t* cr) : cr_(cairo_reference(cr)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    // Curves are flattened to within a third of a pixel: no visible difference on a phone's
    // dense screen, and far fewer segments for every circle and rounded corner.
    cairo_set_tolerance(cr_, 0.3);
}

CairoCanvas::~CairoCanvas() { cairo_destroy(cr_); }

void CairoCanvas::set_color(Color c) {
    const Color f = faded(c);
    cairo_set_source_rgba(cr_, f.r, f.g, f.b, f.a);
}

void CairoCanvas::apply_push() { cairo_save(cr_); }
void CairoCanvas::apply_pop() { cairo_restore(cr_); }

void CairoCanvas::apply_transform(const Affine& m) {
    cairo_matrix_t matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    cairo_transform(cr_, &matrix);
}

void CairoCanvas::apply_clip(const Rect& r) {
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
}

void CairoCanvas::clear(Color color) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::fill_rect(const Rect& r, Color color) {
    set_color(color);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_fill(cr_);
}

void CairoCanvas::fill_circle(Vec2 c, double radius, Color color) {
    if (radius <= 0.0) return;
    set_color(color);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, c.x, c.y, radius, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr_);
}

void CairoCanvas::fill_polygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    set_color(color);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

void CairoCanvas::line(Vec2 from, Vec2 to, double width, Color color) {
    const Vec2 pts[] = {from, to};
    polyline(pts, width, color, PathClosure::open);
}

void CairoCanvas::do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure) {
    if (points.size() < 2 || width <= 0.0) return;
    set_color(color);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    if (closure == PathClosure::closed) cairo_close_path(cr_);
    cairo_stroke(cr_);
}

void CairoCanvas::do_rounded_rect(const Rect& r, double radius, Color fill, double border_width, Color border) {
    if (r.w <= 0.0 || r.h <= 0.0) return;
    if (fill.a > 0.0) {
        set_color(fill);
        rounded_path(cr_, r, radius);
        cairo_fill(cr_);
    }
    if (border_width > 0.0 && border.a > 0.0) {
        const double half = border_width * 0.5;
        set_color(border);
        cairo_set_line_width(cr_, border_width);
        rounded_path(cr_, {r.x + half, r.y + half, r.w - border_width, r.h - border_width}, radius - half);
        cairo_stroke(cr_);
    }
}

TextLayout& CairoCanvas::cached_text(std::string_view text, double size, FontWeight weight) {
    std::string key;
    key.reserve(text.size() + 16);
    key.append(text);
    key.push_back('\x1f');
    key.append(std::to_string(size));
    key.push_back(weight == FontWeight::bold ? 'b' : 'r');
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) return *it->second;
    if (text_cache_.size() >= kMaxCachedTexts) text_cache_.clear();
    auto layout = std::make_unique<TextLayout>(text_context_);
    layout->set_text(text);
    layout->set_font_size(size);
    layout->set_font_weight(weight);
    return *text_cache_.emplace(std::move(key), std::move(layout)).first->second;
}

void CairoCanvas::do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                          FontWeight weight) {
    if (text.empty()) return;
    TextLayout& layout = cached_text(text, size, weight);
    double x = position.x;
    if (align != TextAlign::left) {
        const double w = layout.size().w;
        x -= align == TextAlign::center ? w * 0.5 : w;
    }
    text_layout(layout, {x, position.y}, color);
}

Size CairoCanvas::do_measure_text(std::string_view text, double size, FontWeight weight) {
    return cached_text(text, size, weight).size();
}

void CairoCanvas::text_layout(TextLayout& layout, Vec2 position, Color color) {
    PangoLayout* pl = layout.pango();
    set_color(color);
    cairo_move_to(cr_, position.x, position.y);
    pango_cairo_show_layout(cr_, pl);
    cairo_new_path(cr_);
}

}  // namespace velloran::tk
