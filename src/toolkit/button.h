#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/text_layout.h"
#include "toolkit/widget.h"

namespace velloran::tk {

// Distance in layout units a press may travel inside a scroll area before it counts as a drag.
inline constexpr double kDragThreshold = 10.0;

// A pressable box with one line of text. Fires on release inside its bounds; the press
// holds the pointer until release. Never takes keyboard focus.
class Button : public Widget {
public:
    explicit Button(std::string text = {});
    ~Button() override;

    void set_text(std::string text);
    const std::string& text() const { return text_; }
    void set_font_size(double size);
    double font_size() const;
    void set_font_weight(FontWeight weight);
    FontWeight font_weight() const { return weight_; }
    void set_text_color(Color color);
    Color text_color() const;
    void set_disabled_text_color(Color color);
    Color disabled_text_color() const;
    // visible: the button is at least as wide as its text; ellipsis: text is cut to fit.
    void set_text_overflow(TextOverflow overflow);
    TextOverflow text_overflow() const { return overflow_; }

    void set_styles(ButtonStyles styles);
    void clear_styles();
    ButtonStyles styles() const;
    // The style for the current state (disabled, pressed, hover), falling back to normal.
    StyleBox current_style() const;
    static StyleBox style_for(const ButtonStyles& styles, State state);

    // True while a press that started here is held and still over the button.
    bool is_pressed_inside() const { return pressing_ && inside_; }
    bool is_text_ellipsized();

    std::function<void()> on_pressed;

    Rect paint_bounds() const override;

    std::string_view kind() const override { return "Button"; }
    std::optional<Rect> opaque_core() const override { return style_box_core(current_style(), local_rect()); }
    void add_opaque_parts(std::vector<Rect>& parts) const override {
        add_style_box_parts(current_style(), local_rect(), parts);
    }
    WidgetInfo describe() const override { return {"Button", text_}; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;
    void draw_self(Canvas& canvas) override;
    EventResult pointer_event(const PointerEvent& event) override;

private:
    TextLayout* _prepare();
    void _end_press();
    // Where the text sits in local coordinates with that style (empty before it is shaped).
    Rect _text_box(const StyleBox& style) const;
    bool repaints_on(State) const override { return true; }

    std::string text_;
    std::optional<double> font_size_;
    FontWeight weight_ = FontWeight::regular;
    std::optional<Color> text_color_;
    std::optional<Color> disabled_text_color_;
    TextOverflow overflow_ = TextOverflow::visible;
    std::optional<ButtonStyles> styles_;

    std::unique_ptr<TextLayout> layout_;
    const TextContext* layout_context_ = nullptr;
    // Unbounded text size, re-measured only when text or font change.
    bool natural_valid_ = false;
    Size natural_;
    double line_height_ = 0.0;

    bool pressing_ = false;
    bool inside_ = false;
    Vec2 press_start_;
};

}  // namespace velloran::tk
