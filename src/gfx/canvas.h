#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/picture_cache.h"
#include "gfx/text_layout.h"

namespace velloran::tk {

enum class PathClosure : std::uint8_t { open, closed };

// What decides the pixels of a shared picture besides the device scale and where it falls
// within a pixel: a tag of the drawing's own first, then whatever it depends on.
using SharedLook = std::array<std::int64_t, 9>;

// Everything a widget may draw with. The transform/alpha/clip stack lives here so
// every backend (Cairo, the recorder used by tests) tracks it the same way.
class Canvas {
public:
    Canvas();
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    virtual void clear(Color color) = 0;
    virtual void fill_rect(const Rect& rect, Color color) = 0;
    virtual void fill_circle(Vec2 center, double radius, Color color) = 0;
    // Nonzero winding, so concave and self-touching outlines fill as drawn.
    virtual void fill_polygon(std::span<const Vec2> points, Color color) = 0;
    virtual void line(Vec2 from, Vec2 to, double width, Color color) = 0;
    void polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure = PathClosure::open) {
        do_polyline(points, width, color, closure);
    }
    // An arc stroked as a polyline of `points` points from start to end angle (radians,
    // 0 along +x, growing clockwise on screen).
    virtual void arc(Vec2 center, double radius, double start_angle, double end_angle, int points, double width,
                     Color color);
    // A filled rounded rectangle; the border, if any, is drawn inside the rectangle.
    void rounded_rect(const Rect& rect, double radius, Color fill, double border_width = 0.0, Color border = {}) {
        do_rounded_rect(rect, radius, fill, border_width, border);
    }
    // Text with its top edge at position.y; position.x is the left, centre or right edge per align.
    void text(std::string_view text, Vec2 position, double size, Color color, TextAlign align = TextAlign::left,
              FontWeight weight = FontWeight::regular) {
        do_text(text, position, size, color, align, weight);
    }
    Size measure_text(std::string_view text, double size, FontWeight weight = FontWeight::regular) {
        return do_measure_text(text, size, weight);
    }
    // Shows a layout a widget already shaped, top-left at position.
    virtual void text_layout(TextLayout& layout, Vec2 position, Color color) = 0;
    // Draws what `paint` draws (all of it within `bounds`, local units) from a picture the
    // canvas keeps for `owner` while `look` and the device scale and pixel fraction stay
    // the same; `opaque` when the drawing paints every pixel of `bounds`. Canvases without
    // pictures, or a turned transform, draw it directly. True when a picture was made.
    virtual bool draw_kept(const PictureOwner& owner, std::uint64_t look, const Rect& bounds, bool opaque,
                           const std::function<void(Canvas&)>& paint) {
        (void)owner, (void)look, (void)bounds, (void)opaque;
        paint(*this);
        return false;
    }

    // Moves the target's pixels inside `area` (device pixels) by `dx`, `dy`; what would land
    // outside `area` is dropped and what is left behind keeps its old pixels. Ignores the
    // clip and the transform. False, changing nothing, when the canvas keeps no pixels.
    virtual bool move_pixels(const PixelRect& area, int dx, int dy) {
        (void)area, (void)dx, (void)dy;
        return false;
    }

    // Whether draw_shared keeps pictures here; where it does not, drawing whole is the
    // cheaper way.
    virtual bool keeps_pictures() const { return false; }
    // Draws what `paint` draws from a picture the canvas keeps under `look`, shared by every
    // drawing of the same look at the same device scale and fraction of a pixel, and laid
    // wherever the drawing now stands in whole pixels. `paint` must draw the same whenever
    // the look is the same, and nothing that depends on what lies beneath (no clear).
    // Canvases without pictures, a turned or mirrored transform and a faded alpha draw it
    // directly. True when a picture was made.
    virtual bool draw_shared(const SharedLook& look, const std::function<void(Canvas&)>& paint) {
        (void)look;
        paint(*this);
        return false;
    }

    void push();
    void pop();
    void translate(Vec2 offset);
    void scale_about(Vec2 scale, Vec2 pivot);
    void rotate_about(double radians, Vec2 pivot);
    void clip_rect(const Rect& rect);
    // Clips to the union of unturned rectangles (local units): many small repaints in one
    // pass. A backend that cannot clip to many boxes clips to the box around them all.
    void clip_rects(std::span<const Rect> rects);
    // Whether clip_rects clips to the rectangles themselves rather than the box around them.
    virtual bool clips_to_many_rects() const { return false; }
    void multiply_alpha(double alpha);

    const Affine& transform() const { return state_.back().transform; }
    double alpha() const { return state_.back().alpha; }
    // Clip in the canvas's starting coordinates, if any clip is active.
    const std::optional<Rect>& clip_bounds() const { return state_.back().clip; }
    // True while the clip is exactly clip_bounds(): every clip so far was set unturned.
    bool clip_is_box() const { return state_.back().clip_is_box; }
    // True when a local rectangle cannot show anything under the current clip.
    bool is_clipped_out(const Rect& local) const;
    // At most how much the clip lets through, in the canvas's starting units: the boxes of
    // clip_rects where it set many, else clip_bounds() (none without a clip).
    std::optional<double> clip_area() const;
    int depth() const { return static_cast<int>(state_.size()) - 1; }

    // Boxes (in the canvas's starting units) that opaque widgets drawn later paint whole, in
    // the order they are drawn: the tree sets them before drawing and, before each widget
    // draws, says which of them come after it. Drawing that lies entirely beneath one of
    // those may be left out; a backend need not.
    void set_covers(std::vector<Rect> covers);
    // The covers from `first` on are drawn after what comes next (an index past the end
    // leaves none).
    void set_covers_ahead(std::size_t first);
    std::span<const Rect> covers_ahead() const;

protected:
    // Backends implement these; the public wrappers above hold the default arguments.
    virtual void do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure) = 0;
    virtual void do_rounded_rect(const Rect& rect, double radius, Color fill, double border_width, Color border) = 0;
    virtual void do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                         FontWeight weight) = 0;
    virtual Size do_measure_text(std::string_view text, double size, FontWeight weight) = 0;

    virtual void apply_push() {}
    virtual void apply_pop() {}
    virtual void apply_transform(const Affine& local) { (void)local; }
    virtual void apply_clip(const Rect& local) { (void)local; }
    virtual void apply_clip_rects(std::span<const Rect> local, const Rect& around) {
        (void)local;
        apply_clip(around);
    }
    // The covers were set anew (set_covers).
    virtual void covers_changed() {}
    const std::vector<Rect>& covers() const { return covers_; }
    std::size_t first_cover_ahead() const { return first_cover_ahead_; }

    Color faded(Color c) const { return c.with_alpha(c.a * alpha()); }
    // The backend was clipped in a way the stack cannot follow: clip_bounds() is no longer
    // the clip itself, only a bound on it.
    void forget_clip_bounds() { state_.back().clip_is_box = false; }

private:
    struct State {
        Affine transform;
        double alpha = 1.0;
        std::optional<Rect> clip;
        bool clip_is_box = true;
        // The boxes of the last clip_rects, [parts_begin, parts_end) of clip_parts_ (starting
        // units): within clip they are all that shows.
        std::size_t parts_begin = 0;
        std::size_t parts_end = 0;
    };
    void _add_transform(const Affine& local);
    std::vector<State> state_;
    std::vector<Rect> clip_parts_;
    std::vector<Rect> covers_;
    std::size_t first_cover_ahead_ = 0;
};

// Keeps push/pop balanced across early returns.
class CanvasScope {
public:
    explicit CanvasScope(Canvas& canvas) : canvas_(canvas) { canvas_.push(); }
    ~CanvasScope() { canvas_.pop(); }
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

private:
    Canvas& canvas_;
};

// The points Canvas::arc strokes through, first at start_angle, last at end_angle.
std::vector<Vec2> arc_points(Vec2 center, double radius, double start_angle, double end_angle, int points);

}  // namespace velloran::tk
