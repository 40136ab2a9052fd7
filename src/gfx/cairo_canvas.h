#pragma once
// The reference backend: the Canvas drawn with Cairo, handing the shapes it can to the
// raster code (gfx/raster/) unless RasterPath::cairo switches that off.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/raster/coverage.h"
#include "gfx/raster/pixel_blend.h"
#include "gfx/raster/raster_path.h"
#include "gfx/raster/text_pictures.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace velloran::tk {

// Draws onto a cairo context with antialiasing; caches shaped text between frames, and
// keeps bordered boxes drawn more than once at the same size and look (button backgrounds)
// as pictures, so later frames copy them instead of rasterising them again. Circles, boxes
// without a border, strokes, polygons and see-through rectangles, the bulk of a frame, are
// worked out here as pixel coverage; on an image whose clip is whole pixels, they and text
// pictures are laid onto its pixels directly. Drawing wholly beneath a later cover (see
// Canvas::set_covers) is left out. With RasterPath::cairo all of it is left to Cairo.
class CairoCanvas final : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr, RasterPath path = raster_path_from_environment());
    ~CairoCanvas() override;

    void clear(Color color) override;
    void fill_rect(const Rect& rect, Color color) override;
    void fill_circle(Vec2 center, double radius, Color color) override;
    void fill_polygon(std::span<const Vec2> points, Color color) override;
    void line(Vec2 from, Vec2 to, double width, Color color) override;
    void text_layout(TextLayout& layout, Vec2 position, Color color) override;
    bool draw_kept(const PictureOwner& owner, std::uint64_t look, const Rect& bounds, bool opaque,
                   const std::function<void(Canvas&)>& paint) override;
    bool move_pixels(const PixelRect& area, int dx, int dy) override;
    bool keeps_pictures() const override { return !by_cairo_; }
    bool clips_to_many_rects() const override { return true; }
    bool draw_shared(const SharedLook& look, const std::function<void(Canvas&)>& paint) override;

    cairo_t* cairo() const { return cr_; }
    std::size_t cached_text_count() const { return text_cache_.size(); }
    // Boxes kept as pictures or seen once, waiting to come back.
    std::size_t cached_box_count() const { return boxes_.size() + boxes_seen_once_.size(); }
    std::size_t shared_text_picture_count() const { return text_pictures_.shared_count(); }
    // Pictures kept by draw_shared, and the bytes of their pixels.
    std::size_t shared_picture_count() const { return shared_.size(); }
    std::size_t shared_picture_bytes() const { return shared_.bytes(); }
    // Rounded boxes and discs whose edges are kept, worked out once.
    std::size_t kept_edge_count() const { return edges_.size(); }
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
    void apply_clip_rects(std::span<const Rect> local, const Rect& around) override;
    void covers_changed() override;

private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* surface) const;
    };
    // A kept box or drawing; a drawing's owner, once gone, makes it stale.
    struct KeptPicture {
        std::unique_ptr<cairo_surface_t, SurfaceRelease> surface;
        std::weak_ptr<const void> owner;
    };

    TextLayout& _cached_text(std::string_view text, double size, FontWeight weight);
    void _set_color(Color color);
    void _box_path_and_paint(cairo_t* cr, const Rect& r, double radius, Color fill, double border_width,
                             Color border) const;
    bool _draw_cached_box(const Rect& r, double radius, Color fill, double border_width, Color border);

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
    const Direct* _direct();
    // The device pixels drawing can reach: the clip's extent where it is known.
    PixelRect _reachable_pixels();
    // The covers ahead in device pixels, each shrunk to the whole pixels it holds.
    std::span<const PixelRect> _holes_ahead() const {
        return std::span(device_covers_).subspan(std::min(first_cover_ahead(), device_covers_.size()));
    }
    // Whether a later cover paints every pixel of `box`.
    bool _hidden(const PixelRect& box) const;
    // The parts of a device rectangle no later cover paints.
    std::vector<Rect> _outside_holes(const Rect& device) const;
    // The context's transform, device pixels per unit.
    Affine _device_transform() const;
    // The transform's scale when it keeps circles round (a turn and an even scale, no mirror).
    static std::optional<double> _even_scale(const Affine& m);
    // Fills a disc or a box without a border (device pixels) as coverage: straight onto the
    // pixels where allowed, else through a mask of at most `max_mask_pixels`; false, having
    // drawn nothing, when that mask would be bigger.
    bool _fill_rounded_box(const RoundedBox& shape, Color color, long long max_mask_pixels);
    // The shape's edges (its reach is `reach`) kept from before, or kept now that it has come
    // back; null the first time.
    const RoundedEdges* _kept_edges(const RoundedBox& shape, const PixelRect& reach);
    // Lays the colour onto the target as far as `mask_` covers it.
    void _paint_mask(Color color);
    // Lays a colour (already faded) straight onto the pixels of `box` as far as a mask
    // covers them, when the target and clip allow and that beats Pixman; false otherwise.
    bool _lay_mask_on_pixels(const PixelRect& box, const std::uint8_t* mask, int stride, Color faded);
    // Lays a picture of the layout's text onto the target, made or reused; false when the
    // text must be drawn glyph by glyph instead.
    bool _draw_text_picture(TextLayout& layout, Vec2 position, Color color);

    cairo_t* cr_;
    // The context's transform when the canvas began (device pixels per starting unit).
    Affine base_;
    TextContext text_context_;
    std::unordered_map<std::string, std::unique_ptr<TextLayout>> text_cache_;
    TextPictures text_pictures_;
    // A box gets a picture only when it comes back: until then its key waits among the
    // boxes seen once.
    PictureCache<PictureKey, KeptPicture, PictureKeyHash> boxes_;
    std::unordered_set<PictureKey, PictureKeyHash> boxes_seen_once_;
    PictureCache<PictureKey, KeptPicture, PictureKeyHash> drawings_;
    // A shared picture and where the drawing's origin falls in it, in its pixels; an empty
    // drawing keeps no pixels.
    struct SharedPicture {
        std::unique_ptr<cairo_surface_t, SurfaceRelease> surface;
        double origin_x = 0.0;
        double origin_y = 0.0;
        int width = 0;
        int height = 0;
        // Where it is clear and where opaque, for laying it straight onto the pixels.
        PictureRows rows;
    };
    PictureCache<PictureKey, SharedPicture, PictureKeyHash> shared_;
    // A box's edges are kept once it comes back, like a box's picture.
    PictureCache<PictureKey, RoundedEdges, PictureKeyHash> edges_;
    std::unordered_set<PictureKey, PictureKeyHash> edges_seen_once_;
    RasterPath path_;
    // Every shape goes to Cairo: a target made of shapes (an SVG), or the raster path
    // switched off. No pixels are then written here.
    bool by_cairo_ = false;
    std::optional<PixelImage> image_;
    Direct direct_;
    bool direct_known_ = false;
    // Clips set so far, and how many there were at each push still open: a pop that undoes
    // no clip leaves the pixels drawing may reach as they were.
    std::uint64_t clips_ = 0;
    std::vector<std::uint64_t> clips_at_push_;
    bool direct_usable_ = false;
    CoverageMask mask_;
    std::vector<Vec2> device_points_;
    std::vector<PixelRect> device_covers_;
};

}  // namespace velloran::tk
