/*
 * Implements a push button with a one-line label. Setters return early when nothing changes;
 * otherwise they ask for a repaint and, where the size may be affected, a new layout. Measuring
 * and layout go through _prepare, which keeps one cached TextLayout in step with text, font and
 * text context, and painting only reads that cache, so no label is drawn before it exists. Pointer
 * events drive the pressed state, and a release over the button runs on_pressed.
 */
#include "toolkit/button.h"

#include <cmath>

#include "gfx/canvas.h"
#include "toolkit/scroll_area.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

Button::Button(std::string text) : text_(std::move(text)) { set_pointer_filter(PointerFilter::stop); }

Button::~Button() = default;

void Button::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
    queue_layout();
}

// An unset size equals no number, so passing the theme's current size still pins it, and later
// theme changes no longer reach this button.
void Button::set_font_size(double size) {
    if (font_size_ == size) return;
    font_size_ = size;
    invalidate();
    queue_layout();
}

double Button::font_size() const {
    return font_size_ ? *font_size_ : theme_value(&Theme::button_font_size, defaults::kFontSize);
}

void Button::set_font_weight(FontWeight weight) {
    if (weight == weight_) return;
    weight_ = weight;
    invalidate();
    queue_layout();
}

// Color does not affect the measured size, so a repaint is enough and no layout is queued.
void Button::set_text_color(Color color) {
    if (text_color_ == color) return;
    text_color_ = color;
    invalidate();
}

Color Button::text_color() const {
    return text_color_ ? *text_color_ : theme_value(&Theme::button_text_color, defaults::kTextColor);
}

void Button::set_disabled_text_color(Color color) {
    if (disabled_text_color_ == color) return;
    disabled_text_color_ = color;
    invalidate();
}

Color Button::disabled_text_color() const {
    return disabled_text_color_ ? *disabled_text_color_
                                : theme_value(&Theme::button_disabled_text_color, defaults::kDisabledTextColor);
}

void Button::set_text_overflow(TextOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    invalidate();
    queue_layout();
}

void Button::set_styles(ButtonStyles styles) {
    if (styles_ == styles) return;
    styles_ = std::move(styles);
    invalidate();
    queue_layout();
}

void Button::clear_styles() {
    if (!styles_) return;
    styles_.reset();
    invalidate();
    queue_layout();
}

ButtonStyles Button::styles() const {
    return styles_ ? *styles_ : theme_value(&Theme::button_styles, defaults::button_styles());
}

// Disabled wins over pressed, and pressed over hover. A state without a style of its own uses the
// normal one, so a hovered button with no hover style looks unchanged.
StyleBox Button::style_for(const ButtonStyles& styles, State state) {
    if (has_flag(state, State::disabled)) return styles.disabled.value_or(styles.normal);
    if (has_flag(state, State::pressed)) return styles.pressed.value_or(styles.normal);
    if (has_flag(state, State::hover)) return styles.hover.value_or(styles.normal);
    return styles.normal;
}

StyleBox Button::current_style() const { return style_for(styles(), state()); }

// Returns null outside a widget tree, because the text context comes from the tree. A different
// context means a new TextLayout, and with it a new measurement.
TextLayout* Button::_prepare() {
    if (tree() == nullptr) return nullptr;
    const TextContext* ctx = &tree()->text_context();
    if (!layout_ || layout_context_ != ctx) {
        layout_ = std::make_unique<TextLayout>(*ctx);
        layout_context_ = ctx;
        natural_valid_ = false;
    }
    const double size = font_size();
    // Compares with what the layout holds instead of relying on the setters, since the font size
    // can also change through the theme.
    if (text_ != layout_->text() || size != layout_->font_size() || weight_ != layout_->font_weight())
        natural_valid_ = false;
    if (!natural_valid_) {
        layout_->set_text(text_);
        layout_->set_font_size(size);
        layout_->set_font_weight(weight_);
        // One line always; the ellipsis only shows when the width is bounded below.
        layout_->set_overflow(TextOverflow::ellipsis);
        // Measures without a width bound, so natural_ is the full width of the label. This also
        // drops a bound set earlier by layout_children, which sets it again when it next runs.
        layout_->set_width(-1);
        natural_ = layout_->size();
        line_height_ = layout_->line_height();
        natural_valid_ = true;
    }
    return layout_.get();
}

// Takes the normal style's margins in every state, so hovering or pressing does not resize the
// button. Only visible overflow reserves room for the text: a label 41.3 wide with 20 of
// horizontal margin asks for 62, while the other modes ask for just the 20.
Size Button::compute_min_size(double) {
    const Insets m = styles().normal.content_margin;
    TextLayout* layout = _prepare();
    if (layout == nullptr) return {m.horizontal(), m.vertical()};
    const double text_w = overflow_ == TextOverflow::visible ? std::ceil(natural_.w) : 0.0;
    return {text_w + m.horizontal(), std::ceil(line_height_) + m.vertical()};
}

void Button::layout_children() {
    if (TextLayout* layout = _prepare()) {
        const Insets m = styles().normal.content_margin;
        // Stays at 1 or more, because a negative width means unbounded to the layout.
        const double avail = std::max(1.0, rect().w - m.horizontal());
        // Only bound the layout when the text does not fit, so ordinary buttons never re-shape.
        layout->set_width(natural_.w > avail ? avail : -1.0);
    }
    Widget::layout_children();
}

bool Button::is_text_ellipsized() { return layout_ && layout_->is_ellipsized(); }

// Centers the label at whole-unit offsets within the style's margins. A label wider than that area
// starts at its left edge instead of spilling out on both sides. The empty result for no text or
// no layout tells callers there is nothing to paint.
Rect Button::_text_box(const StyleBox& style) const {
    if (text_.empty() || !layout_) return {};
    const Rect inner = style.content_margin.shrink(local_rect());
    const Size s = layout_->size();
    const double x = inner.x + std::round((inner.w - s.w) * 0.5);
    const double y = inner.y + std::round((inner.h - s.h) * 0.5);
    return {std::max(x, inner.x), y, s.w, s.h};
}

Rect Button::paint_bounds() const {
    // Text that does not fit (overflow visible) runs past the box.
    const Rect text = _text_box(current_style());
    // Adds a margin around the text, 5 units at font size 18. Empty text is not grown, as that
    // would turn it into a real area.
    return Widget::paint_bounds().united(text.is_empty() ? text : text.grown(std::ceil(font_size() * 0.25)));
}

void Button::draw_self(Canvas& canvas) {
    const StyleBox style = current_style();
    draw_style_box(canvas, style, local_rect());
    const Rect text = _text_box(style);
    if (text.is_empty()) return;
    // A text box that is not empty implies that layout_ is set, so it can be dereferenced here.
    canvas.text_layout(*layout_, text.position(), is_disabled() ? disabled_text_color() : text_color());
}

void Button::_end_press() {
    pressing_ = false;
    inside_ = false;
    set_state_flag(State::pressed, false);
}

EventResult Button::pointer_event(const PointerEvent& event) {
    const bool over = global_rect().contains(event.position);
    switch (event.action) {
        case PointerAction::down:
            // A disabled button still consumes the press but starts none, so the move and release
            // that follow are ignored.
            if (is_disabled()) return EventResult::handled;
            pressing_ = true;
            inside_ = over;
            press_start_ = event.position;
            set_state_flag(State::pressed, true);
            return EventResult::handled;
        case PointerAction::move:
            if (!pressing_) return EventResult::ignored;
            inside_ = over;
            // The press survives leaving the button: the pressed look goes off outside and returns
            // when the pointer comes back.
            set_state_flag(State::pressed, over);
            // Inside a scroll area a press that travels is a drag attempt, not a tap.
            if ((event.position - press_start_).length() > kDragThreshold && ancestor_of_type<ScrollArea>() != nullptr)
                _end_press();
            return EventResult::handled;
        case PointerAction::up: {
            if (!pressing_) return EventResult::ignored;
            // Ends the press before the callback runs, because the button may no longer exist
            // afterwards; no member may be touched after that call. The check below also drops the
            // click if the button was disabled during the press.
            _end_press();
            if (over && !is_disabled() && on_pressed) {
                // Copy: the callback may replace on_pressed or destroy this button.
                auto callback = on_pressed;
                callback();
            }
            return EventResult::handled;
        }
        case PointerAction::cancel:
            _end_press();
            return EventResult::handled;
    }
    return EventResult::ignored;
}

}  // namespace velloran::tk
