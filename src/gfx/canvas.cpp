#include "gfx/canvas.h"
#include "gfx/cairo_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "gfx/bounds_canvas.h"
#include "gfx/double_bits.h"
#include "gfx/text/cairo_text.h"

namespace velloran::tk {

namespace {

// A bound on cached text shapes: beyond it the cache starts over rather than growing without end.
constexpr std::size_t kMaxCachedTexts = 512;
// Bounds on box pictures: one box at most a large panel, all of them a few screens' worth.
constexpr long long kMaxBoxPixels = 1200 * 700;
constexpr std::size_t kMaxBoxBytes = 48u << 20;
constexpr std::size_t kMaxBoxes = 256;
// Kept drawings: a room or the background at a few sizes.
constexpr std::size_t kMaxDrawingBytes = 64u << 20;
constexpr std::size_t kMaxDrawings = 32;
// Shared pictures (figures' still parts): a few screens of figures at a few looks each.
// They go first when memory is short, with the canvas.
constexpr std::size_t kMaxSharedBytes = 16u << 20;
constexpr std::size_t kMaxShared = 160;
// Kept edges of rounded boxes: a few bytes a row each, the boxes of a few screens.
constexpr std::size_t kMaxEdgeBytes = 2u << 20;
constexpr std::size_t kMaxEdges = 256;
// A box's edges are told apart to this fraction of a pixel.
constexpr double kEdgeFractionSteps = 1024.0;
// Where a drawing falls within a pixel is told apart to this fraction of one: a picture
// made a 512th of a pixel away moves no edge by a visible shade.
constexpr double kSharedFractionSteps = 256.0;
// The kinds of picture, the first number of their keys.
constexpr std::int64_t kBoxPicture = 1;
constexpr std::int64_t kDrawingPicture = 2;
constexpr std::int64_t kSharedPicture = 3;
constexpr std::int64_t kRoundedEdges = 4;
// Shapes worked out by coverage: beneath these sizes (device pixels) Cairo's exact area
// coverage looks better, above them a shape is rare enough to leave to Cairo.
constexpr double kMinCoverageRadius = 1.0;
constexpr double kMaxCoverageRadius = 600.0;
constexpr double kMinCoverageHalfWidth = 0.5;
constexpr long long kMaxCoveragePolygonPixels = 1'000'000;

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// The whole pixels inside a rectangle of device pixels (none, at its corner, when it holds
// no whole pixel). Edges a hair from a pixel's edge count as on it.
PixelRect whole_pixels_inside(const Rect& d) {
    const int left = static_cast<int>(std::ceil(d.x - 1e-6));
    const int top = static_cast<int>(std::ceil(d.y - 1e-6));
    const int right = static_cast<int>(std::floor(d.right() + 1e-6));
    const int bottom = static_cast<int>(std::floor(d.bottom() + 1e-6));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Runs `lay` on the part of `box` inside each clip box, with the target told its pixels
// were written: Cairo keeps no copy of them to go stale.
template <typename Lay>
void lay_on_pixels(cairo_t* cr, const PixelImage& image, const std::vector<PixelRect>& clip, const PixelRect& box,
                   Lay lay) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    for (const PixelRect& c : clip) lay(box.intersected(c));
    const PixelRect dirty = box.intersected(image.bounds());
    if (!dirty.empty()) cairo_surface_mark_dirty_rectangle(target, dirty.x, dirty.y, dirty.w, dirty.h);
}

std::int64_t fixed(double v) { return static_cast<std::int64_t>(std::llround(v * 256.0)); }
std::int64_t shade(double c) { return static_cast<std::int64_t>(std::llround(c * 4096.0)); }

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
    // A copied state keeps its parent's boxes, so the last state's are the last kept.
    clip_parts_.resize(state_.back().parts_end);
    apply_pop();
}

void Canvas::_add_transform(const Affine& local) {
    state_.back().transform = state_.back().transform * local;
    apply_transform(local);
}

void Canvas::translate(Vec2 offset) {
    if (offset.x == 0.0 && offset.y == 0.0) return;
    _add_transform(Affine::translation(offset));
}

void Canvas::scale_about(Vec2 scale, Vec2 pivot) {
    _add_transform(Affine::translation(pivot) * Affine::scaling(scale) * Affine::translation({-pivot.x, -pivot.y}));
}

void Canvas::rotate_about(double radians, Vec2 pivot) {
    _add_transform(Affine::translation(pivot) * Affine::rotation(radians) * Affine::translation({-pivot.x, -pivot.y}));
}

void Canvas::clip_rect(const Rect& rect) {
    State& s = state_.back();
    const Rect bounds = s.transform.apply_bounds(rect);
    s.clip = s.clip ? s.clip->intersected(bounds) : bounds;
    if (s.transform.xy != 0.0 || s.transform.yx != 0.0) s.clip_is_box = false;
    apply_clip(rect);
}

void Canvas::clip_rects(std::span<const Rect> rects) {
    if (rects.empty()) {
        clip_rect({});
        return;
    }
    Rect around = rects.front();
    for (const Rect& r : rects) around = around.united(r);
    State& s = state_.back();
    const Rect bounds = s.transform.apply_bounds(around);
    s.clip = s.clip ? s.clip->intersected(bounds) : bounds;
    if (s.transform.xy != 0.0 || s.transform.yx != 0.0) s.clip_is_box = false;
    if (rects.size() > 1) {
        s.clip_is_box = false;
        s.parts_begin = clip_parts_.size();
        for (const Rect& r : rects) clip_parts_.push_back(s.transform.apply_bounds(r));
        s.parts_end = clip_parts_.size();
    }
    apply_clip_rects(rects, around);
}

std::optional<double> Canvas::clip_area() const {
    const State& s = state_.back();
    if (!s.clip) return std::nullopt;
    if (s.parts_begin == s.parts_end) return s.clip->area();
    double area = 0.0;
    for (std::size_t i = s.parts_begin; i < s.parts_end; ++i) area += clip_parts_[i].intersected(*s.clip).area();
    return area;
}

void Canvas::multiply_alpha(double alpha) { state_.back().alpha *= std::clamp(alpha, 0.0, 1.0); }

void Canvas::set_covers(std::vector<Rect> covers) {
    covers_ = std::move(covers);
    first_cover_ahead_ = covers_.size();
    covers_changed();
}

void Canvas::set_covers_ahead(std::size_t first) { first_cover_ahead_ = std::min(first, covers_.size()); }

std::span<const Rect> Canvas::covers_ahead() const { return std::span(covers_).subspan(first_cover_ahead_); }

bool Canvas::is_clipped_out(const Rect& local) const {
    const State& s = state_.back();
    if (s.alpha <= 0.0) return true;
    if (!s.clip) return false;
    const Rect r = s.transform.apply_bounds(local);
    const auto apart = [&](const Rect& c) {
        return r.right() <= c.x || r.x >= c.right() || r.bottom() <= c.y || r.y >= c.bottom();
    };
    if (apart(*s.clip)) return true;
    for (std::size_t i = s.parts_begin; i < s.parts_end; ++i)
        if (!apart(clip_parts_[i])) return false;
    return s.parts_begin != s.parts_end;
}

CairoCanvas::CairoCanvas(cairo_t* cr, RasterPath path)
    : cr_(cairo_reference(cr)),
      boxes_(kMaxBoxBytes, kMaxBoxes),
      drawings_(kMaxDrawingBytes, kMaxDrawings),
      shared_(kMaxSharedBytes, kMaxShared),
      edges_(kMaxEdgeBytes, kMaxEdges),
      path_(path) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    base_ = Affine{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    // Curves are flattened to within a third of a pixel: no visible difference on a phone's
    // dense screen, and far fewer segments for every circle and rounded corner. The
    // reference picture keeps Cairo's own finer flattening, the coverage code's is exact.
    cairo_set_tolerance(cr_, path == RasterPath::cairo ? 0.1 : 0.3);
    cairo_surface_t* target = cairo_get_target(cr_);
    // A picture made of shapes (an SVG icon) keeps them as shapes: coverage is for pixels.
    switch (cairo_surface_get_type(target)) {
        case CAIRO_SURFACE_TYPE_PDF:
        case CAIRO_SURFACE_TYPE_PS:
        case CAIRO_SURFACE_TYPE_SVG:
        case CAIRO_SURFACE_TYPE_RECORDING:
        case CAIRO_SURFACE_TYPE_SCRIPT:
            by_cairo_ = true;
            break;
        default:
            break;
    }
    if (path == RasterPath::cairo) by_cairo_ = true;
    double offset_x = 0.0;
    double offset_y = 0.0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    cairo_surface_get_device_offset(target, &offset_x, &offset_y);
    cairo_surface_get_device_scale(target, &scale_x, &scale_y);
    const bool image = !by_cairo_ && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
    if (image && offset_x == 0.0 && offset_y == 0.0 && scale_x == 1.0 && scale_y == 1.0) {
        const cairo_format_t format = cairo_image_surface_get_format(target);
        if ((format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) &&
            cairo_image_surface_get_data(target) != nullptr) {
            image_ = PixelImage{cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target),
                                cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
        }
    }
}

CairoCanvas::~CairoCanvas() {
    boxes_.clear();
    drawings_.clear();
    shared_.clear();
    cairo_destroy(cr_);
}

void CairoCanvas::SurfaceRelease::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }

void CairoCanvas::_set_color(Color c) {
    const Color f = faded(c);
    cairo_set_source_rgba(cr_, f.r, f.g, f.b, f.a);
}

void CairoCanvas::apply_push() {
    cairo_save(cr_);
    clips_at_push_.push_back(clips_);
}
void CairoCanvas::apply_pop() {
    cairo_restore(cr_);
    // Most widgets push and pop without a clip of their own: the pixels drawing may reach
    // are then what they were, and need not be asked of Cairo again.
    if (clips_at_push_.empty() || clips_at_push_.back() != clips_) direct_known_ = false;
    if (!clips_at_push_.empty()) {
        clips_ = clips_at_push_.back();
        clips_at_push_.pop_back();
    }
}

void CairoCanvas::apply_transform(const Affine& m) {
    cairo_matrix_t matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    cairo_transform(cr_, &matrix);
}

void CairoCanvas::apply_clip(const Rect& r) {
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
    ++clips_;
    direct_known_ = false;
}

void CairoCanvas::apply_clip_rects(std::span<const Rect> local, const Rect&) {
    cairo_new_path(cr_);
    for (const Rect& r : local) cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
    ++clips_;
    direct_known_ = false;
}

void CairoCanvas::covers_changed() {
    device_covers_.clear();
    if (base_.xy != 0.0 || base_.yx != 0.0) return;
    for (const Rect& c : covers()) {
        // Kept even when empty, so the covers ahead line up with the canvas's own.
        device_covers_.push_back(whole_pixels_inside(base_.apply_bounds(c)));
    }
}

bool CairoCanvas::_hidden(const PixelRect& box) const {
    if (box.empty()) return false;
    for (const PixelRect& c : _holes_ahead())
        if (c.contains(box)) return true;
    return false;
}

std::vector<Rect> CairoCanvas::_outside_holes(const Rect& device) const {
    std::vector<Rect> holes;
    for (const PixelRect& c : _holes_ahead()) {
        if (!c.empty())
            holes.push_back({static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.w),
                             static_cast<double>(c.h)});
    }
    return rects_outside(device, holes);
}

bool CairoCanvas::draws_to_pixels() { return _direct() != nullptr; }

void CairoCanvas::clip_to_path() {
    cairo_clip(cr_);
    forget_clip_bounds();
    ++clips_;
    direct_known_ = false;
}

const CairoCanvas::Direct* CairoCanvas::_direct() {
    if (!image_) return nullptr;
    if (!direct_known_) {
        direct_known_ = true;
        direct_usable_ = false;
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
        cairo_restore(cr_);
        // A clip that is not whole pixels shades the pixels along its edges: Cairo does that.
        if (list->status == CAIRO_STATUS_SUCCESS) {
            direct_usable_ = true;
            direct_.image = *image_;
            direct_.clip.clear();
            direct_.clip_extent = {};
            for (int i = 0; i < list->num_rectangles; ++i) {
                const cairo_rectangle_t& r = list->rectangles[i];
                if (!whole(r.x) || !whole(r.y) || !whole(r.width) || !whole(r.height)) {
                    direct_usable_ = false;
                    break;
                }
                const PixelRect box = PixelRect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                                                static_cast<int>(std::lround(r.width)),
                                                static_cast<int>(std::lround(r.height))}
                                          .intersected(image_->bounds());
                if (box.empty()) continue;
                direct_.clip.push_back(box);
                direct_.clip_extent = direct_.clip_extent.empty() ? box : direct_.clip_extent.united(box);
            }
        }
        cairo_rectangle_list_destroy(list);
        direct_.exact = direct_usable_;
        // A clip that cuts through pixels: its whole pixels, as far as this canvas set it.
        if (!direct_usable_ && clip_bounds() && clip_is_box() && base_.xy == 0.0 && base_.yx == 0.0) {
            const PixelRect inside =
                whole_pixels_inside(base_.apply_bounds(*clip_bounds())).intersected(image_->bounds());
            direct_usable_ = true;
            direct_.image = *image_;
            direct_.clip.assign(1, inside);
            direct_.clip_extent = inside;
        }
    }
    return direct_usable_ ? &direct_ : nullptr;
}

PixelRect CairoCanvas::_reachable_pixels() {
    const Direct* d = _direct();
    if (d != nullptr && d->exact) return d->clip_extent;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_restore(cr_);
    // A target without bounds (a recording) has endless extents.
    constexpr double kFar = 1 << 20;
    const int x = static_cast<int>(std::floor(std::clamp(x1, -kFar, kFar)));
    const int y = static_cast<int>(std::floor(std::clamp(y1, -kFar, kFar)));
    return {x, y, static_cast<int>(std::ceil(std::clamp(x2, -kFar, kFar))) - x,
            static_cast<int>(std::ceil(std::clamp(y2, -kFar, kFar))) - y};
}

Affine CairoCanvas::_device_transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

std::optional<double> CairoCanvas::_even_scale(const Affine& m) {
    const double s = std::hypot(m.xx, m.yx);
    if (s <= 0.0 || std::abs(m.xx - m.yy) > 1e-9 * s || std::abs(m.xy + m.yx) > 1e-9 * s) return std::nullopt;
    return s;
}

bool CairoCanvas::_lay_mask_on_pixels(const PixelRect& box, const std::uint8_t* mask, int stride, Color faded) {
    if (!blend_mask_is_fast()) return false;
    const Direct* d = _direct();
    if (d == nullptr || !d->takes(box)) return false;
    const std::uint32_t pixel = premultiplied_pixel(faded);
    lay_on_pixels(cr_, d->image, d->clip, box, [&](const PixelRect& part) {
        if (part.empty()) return;
        const std::uint8_t* first = mask + static_cast<std::ptrdiff_t>(part.y - box.y) * stride + (part.x - box.x);
        blend_mask(d->image, part, first, stride, pixel);
    });
    return true;
}

void CairoCanvas::_paint_mask(Color color) {
    const Color f = faded(color);
    const PixelRect& box = mask_.box();
    if (f.a <= 0.0 || box.empty()) return;
    if (_lay_mask_on_pixels(box, mask_.row(0), mask_.stride(), f)) return;
    // Only raster targets get here, and they are done with the mask when the call returns.
    cairo_surface_t* mask = cairo_image_surface_create_for_data(mask_.cells(), CAIRO_FORMAT_A8, box.w, box.h,
                                                                mask_.stride());
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_rgba(cr_, f.r, f.g, f.b, f.a);
    cairo_mask_surface(cr_, mask, box.x, box.y);
    cairo_restore(cr_);
    cairo_surface_finish(mask);
    cairo_surface_destroy(mask);
}

bool CairoCanvas::move_pixels(const PixelRect& area, int dx, int dy) {
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    if (data == nullptr) return false;
    const int stride = cairo_image_surface_get_stride(target);
    const PixelRect box = area.intersected(
        {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
    // Where the pixels land, inside the box, and where they come from.
    const PixelRect to = box.intersected({box.x + dx, box.y + dy, box.w, box.h});
    if (to.empty() || (dx == 0 && dy == 0)) return true;
    const std::size_t row_bytes = static_cast<std::size_t>(to.w) * 4;
    const auto row = [&](int y, int x) {
        return data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
    };
    // Rows in the order that reads each before it is written over.
    if (dy > 0) {
        for (int y = to.bottom() - 1; y >= to.y; --y) std::memmove(row(y, to.x), row(y - dy, to.x - dx), row_bytes);
    } else {
        for (int y = to.y; y < to.bottom(); ++y) std::memmove(row(y, to.x), row(y - dy, to.x - dx), row_bytes);
    }
    cairo_surface_mark_dirty_rectangle(target, to.x, to.y, to.w, to.h);
    return true;
}

void CairoCanvas::clear(Color color) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::fill_rect(const Rect& r, Color color) {
    const Color f = faded(color);
    if (f.a <= 0.0) return;
    const Affine m = _device_transform();
    if (m.xy == 0.0 && m.yx == 0.0 && m.xx > 0.0 && m.yy > 0.0) {
        const double x0 = m.xx * r.x + m.x0;
        const double y0 = m.yy * r.y + m.y0;
        const double x1 = m.xx * r.right() + m.x0;
        const double y1 = m.yy * r.bottom() + m.y0;
        // What later opaque boxes cover is left out: cut along whole pixels, the pixels left
        // are painted exactly as the whole rectangle would paint them.
        const std::vector<Rect> pieces = _outside_holes({x0, y0, x1 - x0, y1 - y0});
        // A see-through rectangle (a dim layer over the screen) costs Cairo a blend of every
        // pixel; laid on directly, the whole pixels inside it cost a fraction of that. The
        // strips of part pixels along its edges, if any, are left to Cairo.
        const PixelRect box = whole_pixels_inside({x0, y0, x1 - x0, y1 - y0});
        const Direct* d = f.a < 1.0 && !box.empty() ? _direct() : nullptr;
        const double left = box.x;
        const double top = box.y;
        const double right = box.right();
        const double bottom = box.bottom();
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        if (d != nullptr && d->takes(box)) {
            const std::uint32_t pixel = premultiplied_pixel(f);
            const Rect whole_pixels{left, top, right - left, bottom - top};
            for (const Rect& piece : pieces) {
                const Rect inner = piece.intersected(whole_pixels);
                if (inner.is_empty()) continue;
                const PixelRect part{static_cast<int>(std::lround(inner.x)), static_cast<int>(std::lround(inner.y)),
                                     static_cast<int>(std::lround(inner.w)), static_cast<int>(std::lround(inner.h))};
                lay_on_pixels(cr_, d->image, d->clip, part, [&](const PixelRect& p) { blend_box(d->image, p, pixel); });
            }
            const auto strip = [&](double x, double y, double w, double h) {
                if (w > 1e-6 && h > 1e-6) cairo_rectangle(cr_, x, y, w, h);
            };
            strip(x0, y0, x1 - x0, top - y0);
            strip(x0, bottom, x1 - x0, y1 - bottom);
            strip(x0, top, left - x0, bottom - top);
            strip(right, top, x1 - right, bottom - top);
        } else {
            for (const Rect& piece : pieces) cairo_rectangle(cr_, piece.x, piece.y, piece.w, piece.h);
        }
        cairo_set_source_rgba(cr_, f.r, f.g, f.b, f.a);
        cairo_fill(cr_);
        cairo_restore(cr_);
        return;
    }
    _set_color(color);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_fill(cr_);
}

void CairoCanvas::fill_circle(Vec2 c, double radius, Color color) {
    if (radius <= 0.0) return;
    const Affine m = _device_transform();
    if (const auto scale = by_cairo_ ? std::nullopt : _even_scale(m)) {
        const double r = radius * *scale;
        if (r >= kMinCoverageRadius && r <= kMaxCoverageRadius) {
            const Vec2 centre = m.apply(c);
            if (_fill_rounded_box({{centre.x, centre.y, 0.0, 0.0}, r}, color, std::numeric_limits<long long>::max()))
                return;
        }
    }
    _set_color(color);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, c.x, c.y, radius, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr_);
}

const RoundedEdges* CairoCanvas::_kept_edges(const RoundedBox& shape, const PixelRect& reach) {
    const auto step = [](double v) { return static_cast<std::int64_t>(std::llround(v * kEdgeFractionSteps)); };
    // The same box at another whole-pixel place has the same edges.
    const PictureKey key{{kRoundedEdges, step(shape.core.x - reach.x), step(shape.core.y - reach.y), step(shape.core.w),
                          step(shape.core.h), step(shape.radius)}};
    if (const RoundedEdges* edges = edges_.find(key)) return edges;
    // Seen once: worked out in place. Only a box that comes back (a card repainted in parts
    // as a list moves, a button under a moving light) is worth keeping.
    if (edges_seen_once_.insert(key).second) {
        if (edges_seen_once_.size() > kMaxEdges) edges_seen_once_ = {key};
        return nullptr;
    }
    edges_seen_once_.erase(key);
    RoundedEdges edges = RoundedEdges::of(shape);
    const std::size_t bytes = edges.bytes();
    return edges_.insert(key, std::move(edges), bytes);
}

bool CairoCanvas::_fill_rounded_box(const RoundedBox& shape, Color color, long long max_mask_pixels) {
    if (faded(color).a <= 0.0) return true;
    const PixelRect reach = shape.reach();
    if (_hidden(reach)) return true;
    if (const Direct* d = _direct(); d != nullptr && d->takes(reach)) {
        // Straight onto the pixels, row by row: no mask needed.
        const std::uint32_t pixel = premultiplied_pixel(faded(color));
        if (const RoundedEdges* edges = _kept_edges(shape, reach)) {
            lay_on_pixels(cr_, d->image, d->clip, reach, [&](const PixelRect& part) {
                blend_rounded_edges(d->image, part, *edges, reach.x, reach.y, pixel);
            });
            return true;
        }
        lay_on_pixels(cr_, d->image, d->clip, reach,
                      [&](const PixelRect& part) { blend_rounded_box(d->image, part, shape, pixel); });
        return true;
    }
    if (reach.area() > max_mask_pixels) return false;
    mask_.reset(reach.intersected(_reachable_pixels()));
    mask_.add_rounded_box(shape);
    _paint_mask(color);
    return true;
}

void CairoCanvas::fill_polygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    const Affine m = _device_transform();
    if (!by_cairo_) {
        device_points_.clear();
        for (const Vec2& p : points) device_points_.push_back(m.apply(p));
        const PixelRect box = reach_box(device_points_, 0.0);
        if (_hidden(box)) return;
        if (!box.empty() && static_cast<long long>(box.w) * box.h <= kMaxCoveragePolygonPixels &&
            !box.intersected(_reachable_pixels()).empty()) {
            mask_.reset(box);
            mask_.add_polygon(device_points_);
            _paint_mask(color);
            return;
        }
    }
    _set_color(color);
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
    const Affine m = _device_transform();
    if (const auto scale = by_cairo_ ? std::nullopt : _even_scale(m)) {
        const double half = 0.5 * width * *scale;
        if (half >= kMinCoverageHalfWidth && half <= kMaxCoverageRadius) {
            // A stroke with round caps and joins is the union of round-capped segments.
            device_points_.clear();
            for (const Vec2& p : points) device_points_.push_back(m.apply(p));
            const PixelRect reach = reach_box(device_points_, half);
            if (_hidden(reach)) return;
            mask_.reset(reach.intersected(_reachable_pixels()));
            for (std::size_t i = 1; i < device_points_.size(); ++i)
                mask_.add_capsule(device_points_[i - 1], device_points_[i], half);
            if (closure == PathClosure::closed) mask_.add_capsule(device_points_.back(), device_points_.front(), half);
            _paint_mask(color);
            return;
        }
    }
    _set_color(color);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    if (closure == PathClosure::closed) cairo_close_path(cr_);
    cairo_stroke(cr_);
}

void CairoCanvas::_box_path_and_paint(cairo_t* cr, const Rect& r, double radius, Color fill, double border_width,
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
        rounded_path(cr, {r.x + half, r.y + half, r.w - border_width, r.h - border_width}, radius - half);
        cairo_stroke(cr);
    }
}

bool CairoCanvas::_draw_cached_box(const Rect& r, double radius, Color fill, double border_width, Color border) {
    if (by_cairo_) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) return false;
    const double x0 = m.xx * r.x + m.x0;
    const double y0 = m.yy * r.y + m.y0;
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
        const auto cuts = [](double edge, double from, double to) {
            return edge > from && edge < to && std::abs(edge - std::round(edge)) > 1e-6;
        };
        if (cuts(c.x, left, left + w) || cuts(c.right(), left, left + w) || cuts(c.y, top, top + h) ||
            cuts(c.bottom(), top, top + h)) {
            return false;
        }
    }
    const Color f = faded(fill);
    const Color b = faded(border);
    // The same box at another whole-pixel place has the same pixels.
    const PictureKey key{{kBoxPicture, fixed(x0 - left), fixed(y0 - top), fixed(m.xx * r.w), fixed(m.yy * r.h),
                          fixed(m.xx * radius), fixed(m.yy * radius), fixed(m.xx * border_width),
                          fixed(m.yy * border_width), shade(f.r), shade(f.g), shade(f.b), shade(f.a),
                          shade(b.r) * 8192 + shade(b.g), shade(b.b) * 8192 + shade(b.a)}};
    const KeptPicture* box = boxes_.find(key);
    if (box == nullptr) {
        // Seen once: drawn as usual. Only a box that comes back is worth a picture. A box
        // that grows or fades is a new one every frame: when those fill the cache, they go
        // and the pictures stay.
        if (boxes_seen_once_.insert(key).second) {
            if (boxes_seen_once_.size() > kMaxBoxes) boxes_seen_once_ = {key};
            return false;
        }
        boxes_seen_once_.erase(key);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w),
                                                              static_cast<int>(h));
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, cairo_get_antialias(cr_));
        cairo_set_tolerance(cr, cairo_get_tolerance(cr_));
        cairo_matrix_t local{m.xx, 0.0, 0.0, m.yy, m.x0 - left, m.y0 - top};
        cairo_set_matrix(cr, &local);
        _box_path_and_paint(cr, r, radius, f, border_width, b);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        KeptPicture made;
        made.surface.reset(surface);
        box = boxes_.insert(key, std::move(made), static_cast<std::size_t>(w * h * 4));
        if (box == nullptr) return false;
    }
    cairo_surface_t* const picture = box->surface.get();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // Past its corners and border an opaque box is its fill alone: a plain fill there costs
    // far less than copying the picture, with the very same pixels. The picture gives the
    // corners and, between them, the edges as deep as the border and the part of a pixel.
    const double corner_x = std::ceil(std::max(m.xx * radius, m.xx * border_width)) + 1.0;
    const double corner_y = std::ceil(std::max(m.yy * radius, m.yy * border_width)) + 1.0;
    const double edge_x = std::min(corner_x, std::ceil(m.xx * border_width) + 2.0);
    const double edge_y = std::min(corner_y, std::ceil(m.yy * border_width) + 2.0);
    const double between_w = w - 2.0 * corner_x;
    const double between_h = h - 2.0 * corner_y;
    if (f.a >= 1.0 && between_w > 0.0 && between_h > 0.0) {
        const double right = left + w;
        const double bottom = top + h;
        cairo_set_source_surface(cr_, picture, left, top);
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
        cairo_rectangle(cr_, left + corner_x, top + edge_y, between_w, h - 2.0 * edge_y);
        cairo_rectangle(cr_, left + edge_x, top + corner_y, corner_x - edge_x, between_h);
        cairo_rectangle(cr_, right - corner_x, top + corner_y, corner_x - edge_x, between_h);
        cairo_fill(cr_);
    } else {
        cairo_set_source_surface(cr_, picture, left, top);
        cairo_paint(cr_);
    }
    cairo_restore(cr_);
    return true;
}

bool CairoCanvas::draw_kept(const PictureOwner& owner, std::uint64_t look, const Rect& b, bool opaque,
                            const std::function<void(Canvas&)>& paint) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (by_cairo_ || m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) {
        paint(*this);
        return false;
    }
    // The picture covers the bounds in whole device pixels; it is drawn with the same
    // fraction of a pixel as the target so it lands on the same pixels.
    const double left = std::floor(m.xx * b.x + m.x0);
    const double top = std::floor(m.yy * b.y + m.y0);
    const int w = static_cast<int>(std::ceil(m.xx * b.right() + m.x0) - left);
    const int h = static_cast<int>(std::ceil(m.yy * b.bottom() + m.y0) - top);
    if (w <= 0 || h <= 0) return false;
    const auto exact = [](double v) { return static_cast<std::int64_t>(double_bits(v)); };
    const PictureKey key{{kDrawingPicture, owner.id(), static_cast<std::int64_t>(look), exact(m.xx), exact(m.yy),
                          exact(m.x0 - left), exact(m.y0 - top), w, h, opaque}};
    const KeptPicture* kept = drawings_.find(key);
    if (kept != nullptr && kept->owner.expired()) kept = nullptr;  // another owner at the same address
    const bool made = kept == nullptr;
    if (made) {
        // Opaque, so laying it back on is a plain copy rather than a blend.
        cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* image_cr = cairo_create(surface);
        cairo_matrix_t local{m.xx, 0.0, 0.0, m.yy, m.x0 - left, m.y0 - top};
        cairo_set_matrix(image_cr, &local);
        {
            CairoCanvas image(image_cr, path_);
            paint(image);
        }
        cairo_destroy(image_cr);
        cairo_surface_flush(surface);
        KeptPicture picture;
        picture.surface.reset(surface);
        picture.owner = owner.token();
        kept = drawings_.insert(key, std::move(picture), static_cast<std::size_t>(w) * h * 4);
        if (kept == nullptr) {
            paint(*this);
            return true;
        }
    }
    // Inside its whole pixels the picture is exactly what drawing would give. Where an edge
    // falls between pixels, the drawing blends with what lies behind shape by shape, which a
    // picture cannot repeat: those rows and columns are drawn as usual.
    const double inner_l = std::ceil(m.xx * b.x + m.x0);
    const double inner_t = std::ceil(m.yy * b.y + m.y0);
    const double inner_r = std::floor(m.xx * b.right() + m.x0);
    const double inner_b = std::floor(m.yy * b.bottom() + m.y0);
    // An opaque picture on whole pixels, unfaded, goes straight onto them: a copy of its rows,
    // where Pixman's setup for each of a list's many short edge rows costs more than the copy.
    if (opaque && alpha() >= 1.0 && inner_l == left && inner_t == top && inner_r == left + w && inner_b == top + h) {
        if (const Direct* d = _direct(); d != nullptr && d->exact) {
            cairo_surface_t* picture = kept->surface.get();
            const std::uint8_t* pixels = cairo_image_surface_get_data(picture);
            const int stride = cairo_image_surface_get_stride(picture);
            const PixelRect box{static_cast<int>(left), static_cast<int>(top), w, h};
            lay_on_pixels(cr_, d->image, d->clip, box.intersected(d->image.bounds()), [&](const PixelRect& part) {
                if (part.empty()) return;
                copy_opaque(d->image, part,
                            pixels + static_cast<std::ptrdiff_t>(part.y - box.y) * stride + 4 * (part.x - box.x),
                            stride);
            });
            return made;
        }
    }
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    if (inner_r > inner_l && inner_b > inner_t) {
        cairo_rectangle(cr_, inner_l, inner_t, inner_r - inner_l, inner_b - inner_t);
        cairo_clip(cr_);
        cairo_set_source_surface(cr_, kept->surface.get(), left, top);
        cairo_paint_with_alpha(cr_, alpha());
    }
    cairo_restore(cr_);
    const double right = left + w;
    const double bottom = top + h;
    const Rect strips[] = {{left, top, static_cast<double>(w), inner_t - top},
                           {left, inner_b, static_cast<double>(w), bottom - inner_b},
                           {left, inner_t, inner_l - left, inner_b - inner_t},
                           {inner_r, inner_t, right - inner_r, inner_b - inner_t}};
    double clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;
    cairo_clip_extents(cr_, &clip_x0, &clip_y0, &clip_x1, &clip_y1);
    // The clip's extents come in user units; the strips are device pixels.
    const Rect clip{m.xx * clip_x0 + m.x0, m.yy * clip_y0 + m.y0, m.xx * (clip_x1 - clip_x0),
                    m.yy * (clip_y1 - clip_y0)};
    bool edges = false;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    for (const Rect& strip : strips) {
        if (strip.is_empty() || !strip.overlaps(clip)) continue;
        cairo_rectangle(cr_, strip.x, strip.y, strip.w, strip.h);
        edges = true;
    }
    cairo_restore(cr_);
    if (edges) {
        CanvasScope scope(*this);
        // The strips are already the current path: clip to them and draw.
        clip_to_path();
        paint(*this);
    } else {
        cairo_new_path(cr_);
    }
    return made;
}

bool CairoCanvas::draw_shared(const SharedLook& look, const std::function<void(Canvas&)>& paint) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (by_cairo_ || alpha() < 1.0 || m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) {
        paint(*this);
        return false;
    }
    const auto step = [](double v) {
        const double f = v - std::floor(v);
        return static_cast<std::int64_t>(std::lround(f * kSharedFractionSteps)) %
               static_cast<std::int64_t>(kSharedFractionSteps);
    };
    const auto exact = [](double v) { return static_cast<std::int64_t>(double_bits(v)); };
    PictureKey key{};
    key.v[0] = kSharedPicture;
    for (std::size_t i = 0; i < look.size(); ++i) key.v[i + 1] = look[i];
    key.v[10] = exact(m.xx);
    key.v[11] = exact(m.yy);
    key.v[12] = step(m.x0);
    key.v[13] = step(m.y0);
    const SharedPicture* kept = shared_.find(key);
    const bool made = kept == nullptr;
    if (made) {
        // Measured where it falls within a pixel, scaled as it is drawn.
        const double fx = m.x0 - std::floor(m.x0);
        const double fy = m.y0 - std::floor(m.y0);
        BoundsCanvas probe;
        probe.translate({fx, fy});
        probe.scale_about({m.xx, m.yy}, {0.0, 0.0});
        paint(probe);
        SharedPicture picture;
        if (probe.is_unbounded()) {
            paint(*this);
            return false;
        }
        std::size_t bytes = 0;
        if (!probe.bounds().is_empty()) {
            // Antialiasing shades only pixels the shapes touch; one more keeps rounding in.
            const Rect b = probe.bounds();
            const double left = std::floor(b.x) - 1.0;
            const double top = std::floor(b.y) - 1.0;
            picture.width = static_cast<int>(std::ceil(b.right()) + 1.0 - left);
            picture.height = static_cast<int>(std::ceil(b.bottom()) + 1.0 - top);
            picture.origin_x = fx - left;
            picture.origin_y = fy - top;
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
            cairo_t* image_cr = cairo_create(surface);
            cairo_matrix_t local{m.xx, 0.0, 0.0, m.yy, picture.origin_x, picture.origin_y};
            cairo_set_matrix(image_cr, &local);
            {
                CairoCanvas image(image_cr, path_);
                paint(image);
            }
            cairo_destroy(image_cr);
            cairo_surface_flush(surface);
            picture.rows = PictureRows::of({cairo_image_surface_get_data(surface),
                                            cairo_image_surface_get_stride(surface), picture.width, picture.height});
            picture.surface.reset(surface);
            bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4 +
                    picture.rows.rows.size() * sizeof(PictureRows::Row);
        }
        kept = shared_.insert(key, std::move(picture), bytes);
        if (kept == nullptr) {
            paint(*this);
            return true;
        }
    }
    if (kept->surface == nullptr) return made;
    // The origin now stands at the same fraction of a pixel as when the picture was made.
    const double left = std::round(m.x0 - kept->origin_x);
    const double top = std::round(m.y0 - kept->origin_y);
    const PixelRect reach{static_cast<int>(left), static_cast<int>(top), kept->width, kept->height};
    if (_hidden(reach)) return made;
    if (const Direct* d = _direct(); d != nullptr && d->takes(reach)) {
        // Straight onto the pixels: its clear pixels are skipped and its opaque ones copied.
        cairo_surface_t* surface = kept->surface.get();
        const PixelImage picture{cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                                 kept->width, kept->height};
        lay_on_pixels(cr_, d->image, d->clip, reach, [&](const PixelRect& part) {
            blend_picture(d->image, part, picture, kept->rows, reach.x, reach.y);
        });
        return made;
    }
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, kept->surface.get(), left, top);
    cairo_rectangle(cr_, left, top, kept->width, kept->height);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return made;
}

void CairoCanvas::do_rounded_rect(const Rect& r, double radius, Color fill, double border_width, Color border) {
    if (r.w <= 0.0 || r.h <= 0.0) return;
    const Affine m = _device_transform();
    if (m.xy == 0.0 && m.yx == 0.0 && !_holes_ahead().empty()) {
        const Rect d = m.apply_bounds(r);
        const int left = static_cast<int>(std::floor(d.x));
        const int top = static_cast<int>(std::floor(d.y));
        if (_hidden({left, top, static_cast<int>(std::ceil(d.right())) - left,
                     static_cast<int>(std::ceil(d.bottom())) - top}))
            return;
    }
    const bool borderless = border_width <= 0.0 || border.a <= 0.0;
    // Square boxes are plain rectangles: cheaper to fill than to copy.
    if (radius <= 0.0 && borderless) {
        fill_rect(r, fill);
        return;
    }
    // A box without a border is worked out as coverage and laid on row by row like a disc:
    // cheaper than Cairo's path, and than copying a kept picture.
    if (const auto scale = by_cairo_ || !borderless ? std::nullopt : _even_scale(m);
        scale && m.xy == 0.0 && radius * *scale >= kMinCoverageRadius) {
        if (_fill_rounded_box(RoundedBox::of(m.apply_bounds(r), radius * *scale), fill, kMaxCoveragePolygonPixels))
            return;
    }
    if (radius > 0.0 && _draw_cached_box(r, radius, fill, border_width, border)) return;
    _box_path_and_paint(cr_, r, radius, faded(fill), border_width, faded(border));
}

TextLayout& CairoCanvas::_cached_text(std::string_view text, double size, FontWeight weight) {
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
    TextLayout& layout = _cached_text(text, size, weight);
    double x = position.x;
    if (align != TextAlign::left) {
        const double w = layout.size().w;
        x -= align == TextAlign::center ? w * 0.5 : w;
    }
    text_layout(layout, {x, position.y}, color);
}

Size CairoCanvas::do_measure_text(std::string_view text, double size, FontWeight weight) {
    return _cached_text(text, size, weight).size();
}

bool CairoCanvas::_draw_text_picture(TextLayout& layout, Vec2 position, Color color) {
    const Affine m = _device_transform();
    if (by_cairo_ || m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) return false;
    const double x = m.xx * position.x + m.x0;
    const double y = m.yy * position.y + m.y0;
    const TextPicture* picture = text_pictures_.picture_for(layout, m.xx, m.yy, x, y);
    if (picture == nullptr) return false;
    const double left = std::floor(x);
    const double top = std::floor(y);
    const Color f = faded(color);
    if (f.a <= 0.0) return true;
    const std::uint8_t* cells = cairo_image_surface_get_data(picture->mask);
    const int stride = cairo_image_surface_get_stride(picture->mask);
    bool saved = false;
    for (const TextPicture::Line& line : picture->lines) {
        const PixelRect box{static_cast<int>(left) + picture->box.x + line.box.x,
                            static_cast<int>(top) + picture->box.y + line.box.y, line.box.w, line.box.h};
        if (_hidden(box)) continue;
        if (_lay_mask_on_pixels(box, cells + static_cast<std::ptrdiff_t>(line.box.y) * stride + line.box.x, stride, f))
            continue;
        if (!saved) {
            cairo_save(cr_);
            cairo_identity_matrix(cr_);
            cairo_set_source_rgba(cr_, f.r, f.g, f.b, f.a);
            saved = true;
        }
        cairo_mask_surface(cr_, line.mask, box.x, box.y);
    }
    if (saved) cairo_restore(cr_);
    return true;
}

void CairoCanvas::text_layout(TextLayout& layout, Vec2 position, Color color) {
    if (_draw_text_picture(layout, position, color)) return;
    _set_color(color);
    gfx::text::show_layout(cr_, layout.context()->fonts(), layout.shaped(), position.x, position.y);
}

}  // namespace velloran::tk
