/*
 * Keeps a stack of transform, alpha and clip for widgets and renders their shapes and text through
 * Cairo and Pango. Pushes, pops, transforms and clips change the stack first and then the Cairo
 * context through a hook, so the two have to move together. Alpha never reaches the context as a
 * setting; it is multiplied into colours as they are drawn. A rounded box is first offered to a
 * cache of pictures, which may decline, and is then drawn as a path. Both caches are emptied whole
 * at their limits, so a reference into one holds only until a later insertion empties it.
 */
#include "toolkit/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velloran::tk {

namespace {

// A bound on cached text shapes: beyond it the cache starts over rather than growing without end.
constexpr std::size_t kMaxCachedTexts = 512;
// Bounds on box pictures: one box at most a large panel, all of them a few screens' worth.
constexpr long long kMaxBoxPixels = 1200 * 700;
constexpr std::size_t kMaxBoxBytes = 48u << 20;
// Boxes seen just once count towards this too, although they hold no pixels yet.
constexpr std::size_t kMaxBoxes = 256;

std::int64_t fixed(double v) { return static_cast<std::int64_t>(std::llround(v * 256.0)); }
std::int64_t shade(double c) { return static_cast<std::int64_t>(std::llround(c * 4096.0)); }

// The radius is held to half the shorter side, so a 100 by 20 box asked for radius 50 gets 10 and
// becomes a pill. A radius of zero or less gives square corners.
void rounded_path(cairo_t* cr, const Rect& r, double radius) {
    radius = std::clamp(radius, 0.0, std::min(r.w, r.h) * 0.5);
    if (radius <= 0.0) {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2.0;
    // Without a new sub-path, Cairo would join any leftover current point to the first arc. The
    // straight sides need no calls of their own, because each arc is joined to the end of the one
    // before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - radius, r.y + radius, radius, -quarter, 0.0);
    cairo_arc(cr, r.right() - radius, r.bottom() - radius, radius, 0.0, quarter);
    cairo_arc(cr, r.x + radius, r.bottom() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

}  // namespace

// Fewer than two points yields an empty list, which also keeps the division by points - 1 away
// from zero. Three points from 0 to pi fall at 0, pi/2 and pi, so both ends are included.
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

// The base state is always present, which lets the other methods use state_.back() without a
// check; pop() refuses to remove it.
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
    // Multiplying on the right makes the newest transform act on a point first, the same order in
    // which cairo_transform composes.
    state_.back().transform = state_.back().transform * local;
    apply_transform(local);
}

void Canvas::translate(Vec2 offset) {
    if (offset.x == 0.0 && offset.y == 0.0) return;
    add_transform(Affine::translation(offset));
}

void Canvas::scale_about(Vec2 scale, Vec2 pivot) {
    // Read from right to left: the pivot moves to the origin, the scale is applied, and the pivot
    // moves back. With pivot (10, 10) and scale 2, the point (12, 10) goes to (2, 0), then (4, 0),
    // then (14, 10).
    add_transform(Affine::translation(pivot) * Affine::scaling(scale) * Affine::translation({-pivot.x, -pivot.y}));
}

void Canvas::rotate_about(double radians, Vec2 pivot) {
    add_transform(Affine::translation(pivot) * Affine::rotation(radians) * Affine::translation({-pivot.x, -pivot.y}));
}

void Canvas::clip_rect(const Rect& rect) {
    State& s = state_.back();
    // Under a rotation this upright box is larger than the real clip, so the stored value is then
    // an outer bound. The backend receives the local rectangle and clips to its turned shape.
    const Rect bounds = s.transform.apply_bounds(rect);
    s.clip = s.clip ? s.clip->intersected(bounds) : bounds;
    apply_clip(rect);
}

// Nested calls multiply, so 0.5 inside 0.5 draws at 0.25, and the clamp stops a child from
// becoming more opaque than its parent.
void Canvas::multiply_alpha(double alpha) { state_.back().alpha *= std::clamp(alpha, 0.0, 1.0); }

// Boxes that merely touch the clip's edge count as outside, since they share no area with it. With
// no clip set, only zero alpha hides the rectangle.
bool Canvas::is_clipped_out(const Rect& local) const {
    const State& s = state_.back();
    if (s.alpha <= 0.0) return true;
    if (!s.clip) return false;
    const Rect r = s.transform.apply_bounds(local);
    return r.right() <= s.clip->x || r.x >= s.clip->right() || r.bottom() <= s.clip->y || r.y >= s.clip->bottom();
}

// Takes its own reference on the context, released in the destructor. The context may arrive
// already scaled or moved, while the stack starts from its own default transform, so base_ records
// what turns stack coordinates into device pixels.
CairoCanvas::CairoCanvas(cairo_t* cr) : cr_(cairo_reference(cr)) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    base_ = Affine{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    // Curves are flattened to within a third of a pixel: no visible difference on a phone's
    // dense screen, and far fewer segments for every circle and rounded corner.
    cairo_set_tolerance(cr_, 0.3);
}

CairoCanvas::~CairoCanvas() {
    drop_box_cache();
    cairo_destroy(cr_);
}

std::size_t CairoCanvas::BoxKeyHash::operator()(const BoxKey& k) const {
    std::size_t h = 1469598103934665603ull;
    // Order matters in this mix, so swapping two values changes the hash. Collisions are harmless
    // because the map still compares all the key's values.
    for (std::int64_t v : k.v) h = (h ^ static_cast<std::size_t>(v)) * 1099511628211ull;
    return h;
}

// Destroys every picture and forgets which boxes were seen once, so each needs two more sightings
// before it is copied again. References and iterators into the cache are invalid afterwards.
void CairoCanvas::drop_box_cache() {
    for (auto& [key, box] : box_cache_)
        if (box.surface != nullptr) cairo_surface_destroy(box.surface);
    box_cache_.clear();
    box_cache_bytes_ = 0;
}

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

// The SOURCE operator replaces pixels instead of blending, so a transparent colour really erases.
// The stack's alpha is not applied, but the context's clip still limits the area.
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
    // The fill rule is context state, so it is set on each call instead of relying on what was
    // left there.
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
    // Round caps reach half the width past each end of an open line.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    if (closure == PathClosure::closed) cairo_close_path(cr_);
    cairo_stroke(cr_);
}

// Expects colours that are already faded, and takes the context as a parameter because it draws
// both onto the target and into a cached picture.
void CairoCanvas::box_path_and_paint(cairo_t* cr, const Rect& r, double radius, Color fill, double border_width,
                                     Color border) const {
    if (fill.a > 0.0) {
        cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
        rounded_path(cr, r, radius);
        cairo_fill(cr);
    }
    if (border_width > 0.0 && border.a > 0.0) {
        const double half = border_width * 0.5;
        cairo_set_source_rgba(cr, border.r, border.g, border.b, border.a);
        cairo_set_line_width(cr, border_width);
        // A stroke straddles its path, so the path is inset by half the border to keep the line
        // inside the box. With width 100 and border 2 the path runs from 1 to 99 and the ink
        // covers 0 to 2 and 98 to 100. Radius 8 becomes 7 on the centre line, leaving the outer
        // edge at 8.
        rounded_path(cr, {r.x + half, r.y + half, r.w - border_width, r.h - border_width}, radius - half);
        cairo_stroke(cr);
    }
}

// Returns true only once the box has been painted; on false nothing was drawn and the caller must
// draw it.
bool CairoCanvas::draw_cached_box(const Rect& r, double radius, Color fill, double border_width, Color border) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Pictures are copied pixel for pixel, so turned, skewed or mirrored boxes are declined.
    if (m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) return false;
    const double x0 = m.xx * r.x + m.x0;
    const double y0 = m.yy * r.y + m.y0;
    // The picture covers whole pixels around the box: a left edge at 10.25 and a width of 20 give
    // left 10, right 31 and w 21.
    const double left = std::floor(x0);
    const double top = std::floor(y0);
    const double w = std::ceil(m.xx * r.right() + m.x0) - left;
    const double h = std::ceil(m.yy * r.bottom() + m.y0) - top;
    if (w <= 0.0 || h <= 0.0 || w * h > static_cast<double>(kMaxBoxPixels)) return false;
    // A clip edge between pixels that runs along the box would shade the box's own edge a
    // second time when a picture is copied through it; drawn in place, Cairo cuts the shape
    // exactly. So such boxes are drawn as usual.
    if (const auto& clip = clip_bounds()) {
        // The clip is kept in the canvas's starting units; the context started with `base_`.
        const Rect c = base_.apply_bounds(*clip);
        // An edge matters only when strictly inside the box and off the pixel grid: for a box from
        // 10 to 31, a clip edge at 20.5 cuts, while 20 and 10 do not.
        const auto cuts = [](double edge, double from, double to) {
            return edge > from && edge < to && std::abs(edge - std::round(edge)) > 1e-6;
        };
        if (cuts(c.x, left, left + w) || cuts(c.right(), left, left + w) || cuts(c.y, top, top + h) ||
            cuts(c.bottom(), top, top + h)) {
            return false;
        }
    }
    // Fading before the key is built gives the same box at another opacity its own picture.
    const Color f = faded(fill);
    // Border channels go into the key two to a word. A channel from 0 to 1 becomes at most 4096,
    // so multiplying by 8192 leaves room for the second: 1 and 0.5 give 4096 * 8192 + 2048 =
    // 33556480.
    const Color b = faded(border);
    // The same box at another whole-pixel place has the same pixels.
    const BoxKey key{{fixed(x0 - left), fixed(y0 - top), fixed(m.xx * r.w), fixed(m.yy * r.h), fixed(m.xx * radius),
                      fixed(m.yy * radius), fixed(m.xx * border_width), fixed(m.yy * border_width), shade(f.r),
                      shade(f.g), shade(f.b), shade(f.a), shade(b.r) * 8192 + shade(b.g),
                      shade(b.b) * 8192 + shade(b.a)}};
    auto it = box_cache_.find(key);
    if (it == box_cache_.end()) {
        // Seen once: drawn as usual. Only a box that comes back is worth a picture.
        if (box_cache_.size() >= kMaxBoxes) drop_box_cache();
        box_cache_.emplace(key, CachedBox{});
        return false;
    }
    CachedBox& box = it->second;
    if (box.surface == nullptr) {
        box.bytes = static_cast<std::size_t>(w * h * 4);
        // Dropping the cache destroys the entry that `box` refers to, so the function must return
        // at once without touching it. The box is then drawn directly and counts as unseen.
        if (box_cache_bytes_ + box.bytes > kMaxBoxBytes) {
            drop_box_cache();
            return false;
        }
        box.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
        cairo_t* cr = cairo_create(box.surface);
        // Antialiasing and tolerance are copied from the target so that the picture matches a box
        // drawn in place.
        cairo_set_antialias(cr, cairo_get_antialias(cr_));
        cairo_set_tolerance(cr, cairo_get_tolerance(cr_));
        // Keeps the scale but shifts device pixel (left, top) to the picture's origin. The
        // fraction of a pixel in the box's position survives, as the key demands.
        cairo_matrix_t local{m.xx, 0.0, 0.0, m.yy, m.x0 - left, m.y0 - top};
        cairo_set_matrix(cr, &local);
        box_path_and_paint(cr, r, radius, f, border_width, b);
        cairo_destroy(cr);
        cairo_surface_flush(box.surface);
        box_cache_bytes_ += box.bytes;
    }
    cairo_save(cr_);
    // From here on coordinates are device pixels; the clip already set on the context still
    // applies.
    cairo_identity_matrix(cr_);
    // Past its corners and border an opaque box is its fill alone: a plain fill there costs
    // far less than copying the picture, with the very same pixels. The picture gives the
    // corners and, between them, the edges as deep as the border and the part of a pixel.
    const double corner_x = std::ceil(std::max(m.xx * radius, m.xx * border_width)) + 1.0;
    // With scale 2, radius 8 and border 1, a corner is ceil(16) + 1 = 17 pixels and an edge strip
    // is min(17, 2 + 2) = 4.
    const double corner_y = std::ceil(std::max(m.yy * radius, m.yy * border_width)) + 1.0;
    const double edge_x = std::min(corner_x, std::ceil(m.xx * border_width) + 2.0);
    const double edge_y = std::min(corner_y, std::ceil(m.yy * border_width) + 2.0);
    const double between_w = w - 2.0 * corner_x;
    const double between_h = h - 2.0 * corner_y;
    // See-through boxes, and those with no room between their corners, copy the whole picture; in
    // the latter the corner pieces could overlap.
    if (f.a >= 1.0 && between_w > 0.0 && between_h > 0.0) {
        const double right = left + w;
        const double bottom = top + h;
        cairo_set_source_surface(cr_, box.surface, left, top);
        // All the pieces have whole-pixel edges, so they meet without seams or double blending.
        for (const double y : {top, bottom - corner_y}) {
            cairo_rectangle(cr_, left, y, corner_x, corner_y);
            cairo_rectangle(cr_, right - corner_x, y, corner_x, corner_y);
        }
        cairo_rectangle(cr_, left + corner_x, top, between_w, edge_y);
        cairo_rectangle(cr_, left + corner_x, bottom - edge_y, between_w, edge_y);
        cairo_rectangle(cr_, left, top + corner_y, edge_x, between_h);
        cairo_rectangle(cr_, right - edge_x, top + corner_y, edge_x, between_h);
        cairo_fill(cr_);
        cairo_set_source_rgba(cr_, f.r, f.g, f.b, 1.0);
        // The plain fill takes the middle column between the top and bottom strips, then the two
        // side areas between edge strip and corner column. Where edge_x equals corner_x the side
        // areas have no width and add nothing.
        cairo_rectangle(cr_, left + corner_x, top + edge_y, between_w, h - 2.0 * edge_y);
        cairo_rectangle(cr_, left + edge_x, top + corner_y, corner_x - edge_x, between_h);
        cairo_rectangle(cr_, right - corner_x, top + corner_y, corner_x - edge_x, between_h);
        cairo_fill(cr_);
    } else {
        cairo_set_source_surface(cr_, box.surface, left, top);
        cairo_paint(cr_);
    }
    cairo_restore(cr_);
    return true;
}

void CairoCanvas::do_rounded_rect(const Rect& r, double radius, Color fill, double border_width, Color border) {
    if (r.w <= 0.0 || r.h <= 0.0) return;
    // Square boxes are plain rectangles: cheaper to fill than to copy.
    if (radius > 0.0 && draw_cached_box(r, radius, fill, border_width, border)) return;
    // Colours are faded here because box_path_and_paint uses them as given, whereas
    // draw_cached_box receives the raw colours and fades them itself.
    box_path_and_paint(cr_, r, radius, faded(fill), border_width, faded(border));
}

// The returned layout belongs to the cache and may be destroyed by a later miss, so use it before
// asking for another.
TextLayout& CairoCanvas::cached_text(std::string_view text, double size, FontWeight weight) {
    std::string key;
    key.reserve(text.size() + 16);
    key.append(text);
    // The separator keeps text and size apart: without it, "a1" at size 2 and "a" at size 12 would
    // both start with "a12.000000".
    key.push_back('\x1f');
    key.append(std::to_string(size));
    key.push_back(weight == FontWeight::bold ? 'b' : 'r');
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) return *it->second;
    // Clearing comes before the insertion, so the layout about to be returned survives.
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
    // Left-aligned text needs no measuring. At x = 100 and width 80, centred text starts at 60 and
    // right-aligned text at 20.
    if (align != TextAlign::left) {
        const double w = layout.size().w;
        x -= align == TextAlign::center ? w * 0.5 : w;
    }
    // The colour is passed unfaded because text_layout applies alpha through set_color; fading
    // here would apply it twice.
    text_layout(layout, {x, position.y}, color);
}

Size CairoCanvas::do_measure_text(std::string_view text, double size, FontWeight weight) {
    // Shares the drawing cache, so measuring a text and then drawing it shapes it once while the
    // entry lasts.
    return cached_text(text, size, weight).size();
}

void CairoCanvas::text_layout(TextLayout& layout, Vec2 position, Color color) {
    PangoLayout* pl = layout.pango();
    set_color(color);
    cairo_move_to(cr_, position.x, position.y);
    pango_cairo_show_layout(cr_, pl);
    // Drops the current point left by the move, so later path building does not start from the
    // text's position.
    cairo_new_path(cr_);
}

}  // namespace velloran::tk
