#pragma once

#include "toolkit/widget.h"

namespace velloran::tk {

// A horizontal bar filled in proportion to value within [min, max]; no text. A new value
// is drawn (and the bar repainted) only when the fill's end moves by a device pixel or more,
// or the bar becomes empty or full, so a slow drift costs a frame per pixel, not per change.
class ProgressBar : public Widget {
public:
    ProgressBar();

    void set_range(double min_value, double max_value);
    double min_value() const { return min_; }
    double max_value() const { return max_; }
    // Clamped into the range.
    void set_value(double value);
    double value() const { return value_; }
    // Filled share of the bar, 0..1.
    double ratio() const;
    // The share the bar draws: the ratio as of the last change that moved the fill's end
    // by a device pixel (the ratio itself until the bar has been painted in a window).
    double shown_ratio() const { return shown_ratio_; }

    void set_background_style(const StyleBox& style);
    const StyleBox& background_style() const { return background_; }
    void set_fill_style(const StyleBox& style);
    const StyleBox& fill_style() const { return fill_; }
    // Recolours the fill from the next drawn frame on.
    void set_fill_color(Color color);
    Color fill_color() const { return fill_.fill; }
    // Sets the corner radius of both the background and the fill.
    void set_corner_radius(double radius);

    std::string_view kind() const override { return "ProgressBar"; }

protected:
    Size compute_min_size(double width) override;
    void draw_self(Canvas& canvas) override;

private:
    // Takes the new ratio as the shown one, repainting, when the change can be seen.
    void _show_if_visible();

    double min_ = 0.0;
    double max_ = 1.0;
    double value_ = 0.0;
    StyleBox background_{Color::hex(0x000000, 0.35), 6.0, 0.0, {0, 0, 0, 0}, {}};
    StyleBox fill_{Color::hex(0x5ee6b0), 6.0, 0.0, {0, 0, 0, 0}, {}};
    double shown_ratio_ = 0.0;
    // Layout units of the tree per unit of the bar as last drawn (its scale); 0 before.
    double drawn_scale_ = 0.0;
};

}  // namespace velloran::tk
