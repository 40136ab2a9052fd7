#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/geometry.h"
#include "gfx/text/font_set.h"
#include "gfx/text/layout.h"

namespace velloran::tk {

enum class TextAlign : std::uint8_t { left, center, right };
enum class TextWrap : std::uint8_t { none, word };
enum class TextOverflow : std::uint8_t { visible, ellipsis };
enum class FontWeight : std::uint8_t { regular, bold };

// The faces text is shaped with (the game's fonts unless others are given). Glyphs are
// unhinted so measured sizes do not depend on the pixel scale the tree is later drawn at.
class TextContext {
public:
    TextContext();
    explicit TextContext(std::shared_ptr<const gfx::text::FontSet> fonts);
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    const gfx::text::FontSet& fonts() const { return *fonts_; }

private:
    std::shared_ptr<const gfx::text::FontSet> fonts_;
};

// One cached shaped text. Property changes are recorded and the text shaped again lazily,
// so a layout whose inputs did not change is never re-shaped.
class TextLayout {
public:
    explicit TextLayout(const TextContext& context);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    void set_text(std::string_view text);
    const std::string& text() const { return text_; }
    void set_font_size(double size);
    double font_size() const { return font_size_; }
    void set_font_weight(FontWeight weight);
    FontWeight font_weight() const { return weight_; }
    // The families the text is set in, in fallback order.
    const std::string& font_family() const { return context_->fonts().description(); }
    // Negative width means unbounded (no wrapping, no ellipsis).
    void set_width(double width);
    double width() const { return width_; }
    void set_wrap(TextWrap wrap);
    TextWrap wrap() const { return wrap_; }
    void set_overflow(TextOverflow overflow);
    TextOverflow overflow() const { return overflow_; }
    void set_align(TextAlign align);
    TextAlign align() const { return align_; }

    // Logical size of the shaped text in layout units.
    Size size();
    // Height of one line at the current font.
    double line_height();
    bool is_ellipsized();
    // Distance from the top to the first line's baseline.
    double baseline();
    // Horizontal offset of the byte index `index` (caret position).
    double index_to_x(std::size_t index);
    // Byte index of the grapheme boundary nearest to x.
    std::size_t x_to_index(double x);

    // Shapes pending changes and returns the lines ready to show.
    const gfx::text::Layout& shaped();
    const TextContext* context() const { return context_; }

    // How many times the text was shaped.
    int rebuild_count() const { return rebuild_count_; }
    // Room for a drawing backend to keep what it rendered of this text from one frame to the
    // next; the backend reads and replaces it (rebuild_count() tells it the text changed).
    std::shared_ptr<void>& backend_picture() { return backend_picture_; }

private:
    void _sync();

    const TextContext* context_;
    gfx::text::Layout layout_;
    std::string text_;
    double font_size_ = 16.0;
    double width_ = -1.0;
    FontWeight weight_ = FontWeight::regular;
    TextWrap wrap_ = TextWrap::none;
    TextOverflow overflow_ = TextOverflow::visible;
    TextAlign align_ = TextAlign::left;
    bool dirty_ = true;
    int rebuild_count_ = 0;
    std::shared_ptr<void> backend_picture_;
};

}  // namespace velloran::tk
