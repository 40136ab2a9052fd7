#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/coverage.h"
#include "toolkit/geometry.h"
#include "toolkit/pixel_blend.h"
#include "toolkit/text_layout.h"
#include "toolkit/text_pictures.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace velloran::tk {

enum class PathClosure : std::uint8_t { open, closed };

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

    void push();
    void pop();
    void translate(Vec2 offset);
    void scale_about(Vec2 scale, Vec2 pivot);
    void rotate_about(double radians, Vec2 pivot);
    void clip_rect(const Rect& rect);
    void multiply_alpha(double alpha);

    const Affine& transform() const { return state_.back().transform; }
    double alpha() const { return state_.back().alpha; }
    // Clip in the canvas's starting coordinates, if any clip is active.
    const std::optional<Rect>& clip_bounds() const { return state_.back().clip; }
    // True while the clip is exactly clip_bounds(): every clip so far was set unturned.
    bool clip_is_box() const { return state_.back().clip_is_box; }
    // True when a local rectangle cannot show anything under the current clip.
    bool is_clipped_out(const Rect& local) const;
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
    };
    void add_transform(const Affine& local);
    std::vector<State> state_;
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

// Draws onto a cairo context with antialiasing; caches shaped text between frames, and
// keeps bordered boxes drawn more than once at the same size and look (button backgrounds)
// as pictures, so later frames copy them instead of rasterising them again. Circles, boxes
// without a border, strokes, polygons and see-through rectangles, the bulk of a frame, are
// worked out here as pixel coverage; on an image whose clip is whole pixels, they and text
// pictures are laid onto its pixels directly. Drawing wholly beneath a later cover (see
// Canvas::set_covers) is left out.
class CairoCanvas final : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr);
    ~CairoCanvas() override;

    void clear(Color color) override;
    void fill_rect(const Rect& rect, Color color) override;
    void fill_circle(Vec2 center, double radius, Color color) override;
    void fill_polygon(std::span<const Vec2> points, Color color) override;
    void line(Vec2 from, Vec2 to, double width, Color color) override;
    void text_layout(TextLayout& layout, Vec2 position, Color color) override;

    cairo_t* cairo() const { return cr_; }
    std::size_t cached_text_count() const { return text_cache_.size(); }
    std::size_t cached_box_count() const { return box_cache_.size(); }
    std::size_t shared_text_picture_count() const { return text_pictures_.shared_count(); }
    // Whether shapes go straight onto the target's pixels under the present clip.
    bool draws_to_pixels();
    // Clips to the path built on the context by hand (until the next pop): the way to clip
    // the context directly, so the canvas knows its clip changed.
    void clip_to_path();

protected:
    void do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure) override;
    void do_rounded_rect(const Rect& rect, double radius, Color fill, double border_width, Color border) override;
    void do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                 FontWeight weight) override;
    Size do_measure_text(std::string_view text, double size, FontWeight weight) override;
    void apply_push() override;
    void apply_pop() override;
    void apply_transform(const Affine& local) override;
    void apply_clip(const Rect& local) override;
    void covers_changed() override;

private:
    // Everything that decides a box's pixels, in 1/256 of a device pixel (Cairo's own
    // precision) and fine colour steps.
    struct BoxKey {
        std::int64_t v[14];
        friend bool operator==(const BoxKey&, const BoxKey&) = default;
    };
    struct BoxKeyHash {
        std::size_t operator()(const BoxKey& k) const;
    };
    struct CachedBox {
        cairo_surface_t* surface = nullptr;  // null until the box is seen a second time
        std::size_t bytes = 0;
    };

    TextLayout& cached_text(std::string_view text, double size, FontWeight weight);
    void set_color(Color color);
    void box_path_and_paint(cairo_t* cr, const Rect& r, double radius, Color fill, double border_width,
                            Color border) const;
    bool draw_cached_box(const Rect& r, double radius, Color fill, double border_width, Color border);
    void drop_box_cache();

    // The target's pixels and the clip as whole-pixel boxes, when both allow drawing
    // straight into them; null otherwise. Worked out again after the clip changes.
    struct Direct {
        PixelImage image;
        // The whole pixels the clip lets through.
        std::vector<PixelRect> clip;
        PixelRect clip_extent;
        // False when the clip also shades part pixels around `clip`, which only Cairo
        // draws: a shape then goes straight onto the pixels only when it lies inside `clip`.
        bool exact = true;

        // Whether a shape within `box` may go straight onto the pixels.
        bool takes(const PixelRect& box) const {
            return exact || box.intersected(clip_extent) == box.intersected(image.bounds());
        }
    };
    const Direct* direct();
    // The device pixels drawing can reach: the clip's extent where it is known.
    PixelRect reachable_pixels();
    // The covers ahead in device pixels, each shrunk to the whole pixels it holds.
    std::span<const PixelRect> holes_ahead() const {
        return std::span(device_covers_).subspan(std::min(first_cover_ahead(), device_covers_.size()));
    }
    // Whether a later cover paints every pixel of `box`.
    bool hidden(const PixelRect& box) const;
    // The parts of a device rectangle no later cover paints.
    std::vector<Rect> outside_holes(const Rect& device) const;
    // The context's transform, device pixels per unit.
    Affine device_transform() const;
    // The transform's scale when it keeps circles round (a turn and an even scale, no mirror).
    static std::optional<double> even_scale(const Affine& m);
    // Fills a disc or a box without a border (device pixels) as coverage: straight onto the
    // pixels where allowed, else through a mask of at most `max_mask_pixels`; false, having
    // drawn nothing, when that mask would be bigger.
    bool fill_rounded_box(const RoundedBox& shape, Color color, long long max_mask_pixels);
    // Lays the colour onto the target as far as `mask_` covers it.
    void paint_mask(Color color);
    // Lays a colour (already faded) straight onto the pixels of `box` as far as a mask
    // covers them, when the target and clip allow and that beats Pixman; false otherwise.
    bool lay_mask_on_pixels(const PixelRect& box, const std::uint8_t* mask, int stride, Color faded);
    // Lays a picture of the layout's text onto the target, made or reused; false when the
    // text must be drawn glyph by glyph instead.
    bool draw_text_picture(TextLayout& layout, Vec2 position, Color color);

    cairo_t* cr_;
    // The context's transform when the canvas began (device pixels per starting unit).
    Affine base_;
    TextContext text_context_;
    std::unordered_map<std::string, std::unique_ptr<TextLayout>> text_cache_;
    TextPictures text_pictures_;
    std::unordered_map<BoxKey, CachedBox, BoxKeyHash> box_cache_;
    std::size_t box_cache_bytes_ = 0;
    bool vector_target_ = false;
    std::optional<PixelImage> image_;
    Direct direct_;
    bool direct_known_ = false;
    bool direct_usable_ = false;
    CoverageMask mask_;
    std::vector<Vec2> device_points_;
    std::vector<PixelRect> device_covers_;
};

// The points Canvas::arc strokes through, first at start_angle, last at end_angle.
std::vector<Vec2> arc_points(Vec2 center, double radius, double start_angle, double end_angle, int points);

}  // namespace velloran::tk
