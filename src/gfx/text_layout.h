#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/geometry.h"

using PangoContext = struct _PangoContext;
using PangoLayout = struct _PangoLayout;

namespace velloran::tk {

inline constexpr std::string_view kDefaultFontFamily = "Comfortaa, DejaVu Sans";

enum class TextAlign : std::uint8_t { left, center, right };
enum class TextWrap : std::uint8_t { none, word };
enum class TextOverflow : std::uint8_t { visible, ellipsis };
enum class FontWeight : std::uint8_t { regular, bold };

// Owns the Pango context that text is shaped with. Hinting is off so measured sizes
// do not depend on the pixel scale the tree is later drawn at.
class TextContext {
public:
    TextContext();
    ~TextContext();
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    PangoContext* pango() const { return context_; }

private:
    PangoContext* context_ = nullptr;
};

// One cached PangoLayout. Property changes are recorded and pushed to Pango lazily,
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
    void set_font_family(std::string_view family);
    const std::string& font_family() const { return family_; }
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
    // Horizontal offset of the byte index `index` (caret position).
    double index_to_x(std::size_t index);
    // Byte index of the grapheme boundary nearest to x.
    std::size_t x_to_index(double x);

    // Pushes pending changes and returns the layout ready to show.
    PangoLayout* pango();
    PangoContext* context() const;

    // How many times inputs were pushed to Pango (each push re-shapes the text).
    int rebuild_count() const { return rebuild_count_; }
    // Room for a drawing backend to keep what it rendered of this text from one frame to the
    // next; the backend reads and replaces it (rebuild_count() tells it the text changed).
    std::shared_ptr<void>& backend_picture() { return backend_picture_; }

private:
    void sync();

    PangoLayout* layout_ = nullptr;
    std::string text_;
    std::string family_{kDefaultFontFamily};
    double font_size_ = 16.0;
    double width_ = -1.0;
    FontWeight weight_ = FontWeight::regular;
    TextWrap wrap_ = TextWrap::none;
    TextOverflow overflow_ = TextOverflow::visible;
    TextAlign align_ = TextAlign::left;
    bool dirty_ = true;
    bool size_valid_ = false;
    Size size_;
    int rebuild_count_ = 0;
    std::shared_ptr<void> backend_picture_;
};

}  // namespace velloran::tk
