#pragma once

#include "toolkit/widget.h"

namespace velloran::tk {

// A horizontal bar filled in proportion to value within [min, max]; no text.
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
    double min_ = 0.0;
    double max_ = 1.0;
    double value_ = 0.0;
    StyleBox background_{Color::hex(0x000000, 0.35), 6.0, 0.0, {0, 0, 0, 0}, {}};
    StyleBox fill_{Color::hex(0x5ee6b0), 6.0, 0.0, {0, 0, 0, 0}, {}};
};

}  // namespace velloran::tk
