/*
 * Holds a text and its size until the first draw() or baseline() call, when _shape() builds the
 * layout that later calls reuse.
 */
#include "gfx/baseline_text.h"

namespace velloran::tk {

BaselineText::BaselineText(std::string text, double font_size) : text_(std::move(text)), font_size_(font_size) {}

BaselineText::~BaselineText() = default;

void BaselineText::_shape() {
    if (layout_) return;
    context_ = std::make_unique<TextContext>();
    layout_ = std::make_unique<TextLayout>(*context_);
    layout_->set_text(text_);
    layout_->set_font_size(font_size_);
    baseline_ = layout_->baseline();
}

double BaselineText::baseline() {
    _shape();
    return baseline_;
}

void BaselineText::draw(Canvas& canvas, Vec2 baseline_start, Color color) {
    _shape();
    // With baseline_ at 12, a baseline wanted at y = 50 puts the layout's top at 38.
    canvas.text_layout(*layout_, {baseline_start.x, baseline_start.y - baseline_}, color);
}

}  // namespace velloran::tk
