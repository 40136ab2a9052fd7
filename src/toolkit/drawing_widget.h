#pragma once

#include <functional>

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
    DrawingWidget() = default;

    void set_draw_scale(Vec2 scale);
    Vec2 draw_scale() const { return scale_; }
    // Pivot in local coordinates.
    void set_pivot(Vec2 pivot);
    Vec2 pivot() const { return pivot_; }
    void set_rotation(double radians);
    double rotation() const { return rotation_; }

    std::function<void(Canvas& canvas, Size size)> on_draw;

    std::string_view kind() const override { return "DrawingWidget"; }

protected:
    virtual void draw(Canvas& canvas);
    void draw_self(Canvas& canvas) override { draw(canvas); }
    void apply_draw_transform(Canvas& canvas) override;

private:
    Vec2 scale_{1.0, 1.0};
    Vec2 pivot_;
    double rotation_ = 0.0;
};

}  // namespace velloran::tk
