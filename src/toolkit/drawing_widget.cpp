#include "toolkit/drawing_widget.h"

#include "toolkit/canvas.h"

namespace velloran::tk {

void DrawingWidget::draw(Canvas& canvas) {
    if (on_draw) on_draw(canvas, rect().size());
}

void DrawingWidget::apply_draw_transform(Canvas& canvas) {
    if (scale_.x != 1.0 || scale_.y != 1.0) canvas.scale_about(scale_, pivot_);
    if (rotation_ != 0.0) canvas.rotate_about(rotation_, pivot_);
}

}  // namespace velloran::tk
