#include "toolkit/drawing_widget.h"

#include "toolkit/canvas.h"

namespace velloran::tk {

void DrawingWidget::set_draw_scale(Vec2 scale) {
    if (scale == scale_) return;
    scale_ = scale;
    invalidate();
}

void DrawingWidget::set_pivot(Vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    invalidate();
}

void DrawingWidget::set_rotation(double radians) {
    if (radians == rotation_) return;
    rotation_ = radians;
    invalidate();
}

void DrawingWidget::draw(Canvas& canvas) {
    if (on_draw) on_draw(canvas, rect().size());
}

void DrawingWidget::apply_draw_transform(Canvas& canvas) {
    if (scale_.x != 1.0 || scale_.y != 1.0) canvas.scale_about(scale_, pivot_);
    if (rotation_ != 0.0) canvas.rotate_about(rotation_, pivot_);
}

}  // namespace velloran::tk
