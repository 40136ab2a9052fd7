#pragma once
// A short fixed text drawn with its baseline at a given point (the canvas places text by
// its top edge, but the figure's "z" and the neon sign are laid out by their baselines).

#include <memory>
#include <string>

#include "gfx/canvas.h"
#include "gfx/text_layout.h"

namespace velloran::tk {

// Shapes its text once, on first use, in the default font.
class BaselineText {
public:
    BaselineText(std::string text, double font_size);
    ~BaselineText();
    BaselineText(const BaselineText&) = delete;
    BaselineText& operator=(const BaselineText&) = delete;

    // Left-aligned, the first line's baseline starting at `baseline_start`.
    void draw(Canvas& canvas, Vec2 baseline_start, Color color);
    // Distance from the top of the shaped text to its baseline.
    double baseline();

private:
    void _shape();

    std::string text_;
    double font_size_;
    std::unique_ptr<TextContext> context_;
    std::unique_ptr<TextLayout> layout_;
    double baseline_ = 0.0;
};

}  // namespace velloran::tk
