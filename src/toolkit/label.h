#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gfx/color.h"
#include "gfx/text_layout.h"
#include "toolkit/widget.h"

namespace velloran::tk {

enum class VAlign : std::uint8_t { top, center, bottom };

// Text shown in one line or wrapped. Keeps one shaped layout that is re-shaped only when the text,
// font, width or flags change. Not hit by the pointer unless its filter is changed.
class Label : public Widget {
public:
    explicit Label(std::string text = {});
    ~Label() override;

    void set_text(std::string text);
    const std::string& text() const { return text_; }
    // Overrides the inherited font size / colour.
    void set_font_size(double size);
    double font_size() const;
    void set_color(Color color);
    Color color() const;
    void set_font_weight(FontWeight weight);
    FontWeight font_weight() const { return weight_; }
    // Word wrap: the minimum height follows the width given; words longer than a line break.
    void set_wrap(TextWrap wrap);
    TextWrap wrap() const { return wrap_; }
    // Ellipsis: one line, cut with "…" when too narrow; the minimum width is then zero.
    void set_overflow(TextOverflow overflow);
    TextOverflow overflow() const { return overflow_; }
    void set_h_align(TextAlign align);
    TextAlign h_align() const { return h_align_; }
    void set_v_align(VAlign align);
    VAlign v_align() const { return v_align_; }

    // The text's size on one unbroken line; zero while the label is not in a tree.
    Size natural_size();
    // Whether the text had to be cut to fit (as of the last layout).
    bool is_ellipsized();
    // Times the cached layout was re-shaped.
    int layout_rebuild_count() const;

    Rect paint_bounds() const override;

    std::string_view kind() const override { return "Label"; }
    WidgetInfo describe() const override { return {"Label", text_}; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;
    void draw_self(Canvas& canvas) override;

private:
    // Null when not in a tree (nothing to shape with yet).
    TextLayout* _prepare();
    double _resolved_font_size() const;
    // Where the shaped text sits in local coordinates (empty before it is shaped).
    Rect _text_box() const;

    std::string text_;
    std::optional<double> font_size_;
    std::optional<Color> color_;
    FontWeight weight_ = FontWeight::regular;
    TextWrap wrap_ = TextWrap::none;
    TextOverflow overflow_ = TextOverflow::visible;
    TextAlign h_align_ = TextAlign::left;
    VAlign v_align_ = VAlign::top;

    std::unique_ptr<TextLayout> layout_;
    const TextContext* layout_context_ = nullptr;
    // A second layout for measuring at widths the label may not end up with, so the one it
    // draws keeps its shape; taken over when it was measured at the width the label gets.
    std::unique_ptr<TextLayout> probe_;
    TextLayout& _width_probe();
    // Unwrapped size, kept so measuring with an unknown width never re-shapes.
    bool natural_valid_ = false;
    Size natural_;
    double natural_line_height_ = 0.0;
    // Heights measured at recent widths, so a layout pass that probes a few widths
    // (a scroll area trying with and without its bar) does not re-shape every time.
    struct WrapMeasure {
        double width = -1.0;
        double height = 0.0;
    };
    std::array<WrapMeasure, 4> wrap_cache_{};
    std::size_t wrap_cache_next_ = 0;
};

}  // namespace velloran::tk
