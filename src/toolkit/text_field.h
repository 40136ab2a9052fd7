#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/text_layout.h"
#include "toolkit/widget.h"

namespace velloran::tk {

// One line of editable text. Takes focus when pressed; typed text arrives as committed
// UTF-8 from the platform (so IME input works), plus a few editing keys.
class TextField : public Widget {
public:
    TextField();
    ~TextField() override;

    // Replaces the text (cut to max length) and puts the caret at the end; no on_text_changed.
    void set_text(std::string_view text);
    const std::string& text() const { return text_; }
    void set_placeholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    // In code points; 0 means no limit.
    void set_max_length(std::size_t max_chars);
    std::size_t max_length() const { return max_length_; }
    // Caret as a byte offset into text(), always on a code point boundary.
    std::size_t caret() const { return caret_; }
    void set_caret(std::size_t byte_offset);

    void set_font_size(double size);
    double font_size() const;
    void set_text_color(Color color) {
        text_color_ = color;
        invalidate();
    }
    Color text_color() const;
    void set_placeholder_color(Color color) {
        placeholder_color_ = color;
        invalidate();
    }
    Color placeholder_color() const;
    void set_caret_color(Color color) {
        caret_color_ = color;
        invalidate();
    }
    Color caret_color() const;
    // Overrides the theme's field background look.
    void set_background_style(const StyleBox& style);
    StyleBox background_style() const;

    // Inserts committed text at the caret, keeping within max length.
    void insert_text(std::string_view text);
    bool has_focus() const { return has_state(State::focused); }
    void grab_focus();
    void release_focus();

    std::function<void(const std::string& text)> on_text_changed;
    std::function<void(const std::string& text)> on_submitted;
    // Asked for each typed character (its UTF-8 bytes): a non-empty answer keeps it out of
    // the text, and is the reason given to on_refused (once per insertion, the first reason).
    std::function<std::string(std::string_view character)> refuse_character;
    std::function<void(const std::string& reason)> on_refused;

    std::string_view kind() const override { return "TextField"; }
    WidgetInfo describe() const override { return {"TextField", text_}; }
    bool accepts_text_input() const override { return true; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;
    void draw_self(Canvas& canvas) override;
    EventResult pointer_event(const PointerEvent& event) override;
    EventResult key_event(const KeyEvent& event) override;
    EventResult text_event(const TextInputEvent& event) override;
    void process(double dt) override;
    void focus_changed(bool focused) override;

private:
    TextLayout* _prepare();
    // Inserts text already checked, cut to the room max length leaves.
    void _insert_kept(std::string clean);
    void _changed();
    void _keep_caret_visible();

    std::string text_;
    std::string placeholder_;
    std::size_t max_length_ = 0;
    std::size_t caret_ = 0;
    std::optional<double> font_size_;
    std::optional<Color> text_color_;
    std::optional<Color> placeholder_color_;
    std::optional<Color> caret_color_;
    std::optional<StyleBox> background_;

    std::unique_ptr<TextLayout> layout_;
    const TextContext* layout_context_ = nullptr;
    double scroll_x_ = 0.0;
    double blink_ = 0.0;
};

}  // namespace velloran::tk
