#pragma once

#include <optional>
#include <vector>

#include "gfx/color.h"
#include "gfx/geometry.h"

namespace velloran::tk {

class Canvas;

// How a box behind content looks: fill, rounded corners, border and the inset for content.
struct StyleBox {
    Color fill = {0, 0, 0, 0};
    double corner_radius = 0.0;
    double border_width = 0.0;
    Color border_color = {0, 0, 0, 0};
    Insets content_margin;

    // A plain filled box, optionally rounded.
    static constexpr StyleBox filled(Color color, double radius = 0.0, Insets margin = {}) {
        return {color, radius, 0.0, {0, 0, 0, 0}, margin};
    }
    friend bool operator==(const StyleBox&, const StyleBox&) = default;
};

void draw_style_box(Canvas& canvas, const StyleBox& style, const Rect& rect);
// The part of `rect` such a box covers with opaque pixels: inside its rounded corners, when
// its fill is opaque.
std::optional<Rect> style_box_core(const StyleBox& style, const Rect& rect);
// All a box of that style paints opaque, as rectangles: a rounded box is opaque in a cross,
// all but its corners.
void add_style_box_parts(const StyleBox& style, const Rect& rect, std::vector<Rect>& parts);

// Per-state looks of a button; missing states fall back to normal.
struct ButtonStyles {
    StyleBox normal;
    std::optional<StyleBox> hover;
    std::optional<StyleBox> pressed;
    std::optional<StyleBox> disabled;
    friend bool operator==(const ButtonStyles&, const ButtonStyles&) = default;
};

// App-wide defaults set on any widget and inherited by everything below it unless a
// nearer theme or the widget itself overrides the value.
struct Theme {
    std::optional<double> label_font_size;
    std::optional<Color> label_color;
    std::optional<double> button_font_size;
    std::optional<Color> button_text_color;
    std::optional<Color> button_disabled_text_color;
    std::optional<ButtonStyles> button_styles;
    std::optional<double> field_font_size;
    std::optional<Color> field_text_color;
    std::optional<Color> field_placeholder_color;
    std::optional<Color> field_caret_color;
    std::optional<Color> field_background;
    std::optional<double> field_corner_radius;
    std::optional<Insets> field_content_margin;
    std::optional<StyleBox> panel_style;
};

// Values used when no theme on the way to the root sets a property.
namespace defaults {
inline constexpr double kFontSize = 16.0;
inline constexpr Color kTextColor = Color::hex(0xf2f2f2);
inline constexpr Color kDisabledTextColor = Color::hex(0x8a8a8a);
inline constexpr Color kPlaceholderColor = Color::hex(0x9a9a9a);
inline constexpr Color kCaretColor = Color::hex(0xffffff);
inline constexpr Color kFieldBackground = Color::hex(0x2a2d34);
inline constexpr double kFieldCornerRadius = 6.0;
inline constexpr Insets kFieldContentMargin = Insets::symmetric(10, 8);
inline constexpr StyleBox kPanelStyle = {Color::hex(0x1f2228), 8.0, 0.0, {0, 0, 0, 0}, {}};
ButtonStyles button_styles();
}  // namespace defaults

}  // namespace velloran::tk
