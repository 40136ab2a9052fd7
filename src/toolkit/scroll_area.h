#pragma once

#include <functional>

#include "toolkit/widget.h"

namespace velloran::tk {

enum class DragScroll : std::uint8_t { enabled, disabled };
enum class BarInteraction : std::uint8_t { draggable, display_only };

// Look of the vertical scroll bar.
struct ScrollBarStyle {
    double min_width = 6.0;
    Color grabber = Color::hex(0xffffff, 0.35);
    Color grabber_hover = Color::hex(0xffffff, 0.5);
    Color grabber_pressed = Color::hex(0xffffff, 0.65);
    double grabber_radius = 3.0;
    Insets grabber_margin;
    double min_grabber_length = 24.0;
    StyleBox track;
};

// Vertical scrolling view over its content (its children, laid out at its width). Scrolls
// with the wheel, with the bar, and by dragging anywhere on content that passes pointer
// input up. Presses on buttons stay with the buttons.
class ScrollArea : public Widget {
public:
    ScrollArea();

    void set_scroll(double offset);
    // Scrolls the least amount that shows all of `descendant` (or its top, if taller than the area).
    void ensure_visible(const Widget& descendant, double margin = 0.0);
    double scroll() const { return scroll_; }
    double max_scroll() const { return max_scroll_; }
    double content_height() const { return content_height_; }
    void set_wheel_step(double step) { wheel_step_ = step; }
    double wheel_step() const { return wheel_step_; }

    void set_drag_scroll(DragScroll drag) { drag_scroll_ = drag; }
    DragScroll drag_scroll() const { return drag_scroll_; }
    void set_bar_interaction(BarInteraction interaction) { bar_interaction_ = interaction; }
    BarInteraction bar_interaction() const { return bar_interaction_; }
    void set_bar_style(const ScrollBarStyle& style);
    const ScrollBarStyle& bar_style() const { return bar_style_; }

    // The bar shows only when the content is taller than the area.
    bool is_bar_visible() const { return bar_visible_; }
    bool is_dragging() const { return dragging_ || bar_dragging_; }
    // Bar and grabber rectangles in local coordinates (empty when the bar is hidden).
    Rect bar_rect() const;
    Rect grabber_rect() const;
    // Where the grabber stands with the content scrolled by `scroll`.
    Rect grabber_rect_at(double scroll) const;

    std::function<void(double offset)> on_scrolled;

    std::string_view kind() const override { return "ScrollArea"; }
    bool takes_drags() const override { return drag_scroll_ == DragScroll::enabled; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;
    void draw_over_children(Canvas& canvas) override;
    EventResult pointer_event(const PointerEvent& event) override;
    EventResult wheel_event(const WheelEvent& event) override;

private:
    void _reposition_content();
    void _end_drags();

    double scroll_ = 0.0;
    double max_scroll_ = 0.0;
    double content_height_ = 0.0;
    double wheel_step_ = 48.0;
    bool bar_visible_ = false;
    DragScroll drag_scroll_ = DragScroll::enabled;
    BarInteraction bar_interaction_ = BarInteraction::draggable;
    ScrollBarStyle bar_style_;

    bool drag_candidate_ = false;
    bool dragging_ = false;
    bool bar_dragging_ = false;
    bool bar_hover_ = false;
    Vec2 drag_start_;
    double scroll_start_ = 0.0;
};

}  // namespace velloran::tk
