#pragma once

#include <functional>
#include <memory>

#include "gfx/picture_cache.h"
#include "toolkit/widget.h"

namespace velloran::tk {

// A widget drawn by code: on_draw (or an override of draw) paints in local coordinates.
// Its scale about a pivot (and rotation) applies to its drawing and its children's;
// hit testing keeps using the unscaled rect.
//
// The tree repaints it only when told: call invalidate() after anything on_draw reads has
// changed, or set_animating(true) while it changes every frame (see Widget, "Repainting").
// A drawing that reaches past the rect needs set_paint_margin() to be repainted whole.
class DrawingWidget : public Widget {
public:
    DrawingWidget();
    ~DrawingWidget() override;

    void set_draw_scale(Vec2 scale);
    Vec2 draw_scale() const { return scale_; }
    // Pivot in local coordinates.
    void set_pivot(Vec2 pivot);
    Vec2 pivot() const { return pivot_; }
    void set_rotation(double radians);
    double rotation() const { return rotation_; }

    // Repaints only what the drawing covers, measured by drawing it without pixels each
    // time it is checked, instead of the whole rect: for a small moving drawing in a big box.
    void set_measured_bounds(bool measured);
    bool has_measured_bounds() const { return measured_bounds_ != nullptr; }
    // Keeps the drawing as a picture and shows that until invalidate() or a new size or
    // scale: for costly drawings that rarely change. Only on canvases that keep pictures
    // (Canvas::draw_kept) and are not rotated; elsewhere it draws as usual.
    void set_cached(bool cached);
    bool is_cached() const { return cached_; }
    // Times the cached picture was drawn (for tests).
    int cache_builds() const { return cache_builds_; }

    std::function<void(Canvas& canvas, Size size)> on_draw;

    Rect paint_bounds() const override;
    std::string_view kind() const override { return "DrawingWidget"; }

protected:
    virtual void draw(Canvas& canvas);
    void draw_self(Canvas& canvas) override;
    void apply_draw_transform(Canvas& canvas) override;

private:
    bool _draw_from_cache(Canvas& canvas);

    Vec2 scale_{1.0, 1.0};
    Vec2 pivot_;
    double rotation_ = 0.0;
    std::unique_ptr<class BoundsCanvas> measured_bounds_;

    bool cached_ = false;
    // The canvas keeps the picture, under this owner and the look.
    PictureOwner picture_owner_;
    int cache_builds_ = 0;
};

}  // namespace velloran::tk
