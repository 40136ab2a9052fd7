/*
 * Holds the inputs of one text and shapes them only when a result is asked for. Each setter
 * compares the new value with the stored one and marks the layout dirty on a difference; each
 * measuring call goes through _sync first, which builds one request from all the inputs and
 * replaces the shaped layout. Several changes in a row therefore cost a single shaping.
 */
#include "gfx/text_layout.h"

namespace velloran::tk {

TextContext::TextContext() : TextContext(gfx::text::FontSet::game_fonts()) {}

TextContext::TextContext(std::shared_ptr<const gfx::text::FontSet> fonts) : fonts_(std::move(fonts)) {}

// Only the context's address is kept, so the context must outlive the layout.
TextLayout::TextLayout(const TextContext& context) : context_(&context) {}

TextLayout::~TextLayout() = default;

void TextLayout::set_text(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void TextLayout::set_font_size(double size) {
    if (size == font_size_) return;
    font_size_ = size;
    dirty_ = true;
}

void TextLayout::set_font_weight(FontWeight weight) {
    if (weight == weight_) return;
    weight_ = weight;
    dirty_ = true;
}

void TextLayout::set_width(double width) {
    // Every negative width becomes -1, so unbounded has one value: set_width(-20) on a fresh
    // layout compares equal to the default and causes no rebuild.
    if (width < 0) width = -1.0;
    if (width == width_) return;
    width_ = width;
    dirty_ = true;
}

void TextLayout::set_wrap(TextWrap wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    dirty_ = true;
}

void TextLayout::set_overflow(TextOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    dirty_ = true;
}

void TextLayout::set_align(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    dirty_ = true;
}

void TextLayout::_sync() {
    // The flag starts true, so the first query shapes even if no setter was called, and
    // rebuild_count_ goes from 0 to 1.
    if (!dirty_) return;
    dirty_ = false;
    ++rebuild_count_;
    // A bounded layout wraps (long words cut between characters, never hyphenated) unless
    // it ellipsizes; the wrap flag only decides whether the owner gives it a width.
    gfx::text::LayoutRequest request;
    request.text = text_;
    request.size = font_size_;
    request.weight = weight_ == FontWeight::bold ? gfx::text::Weight::bold : gfx::text::Weight::regular;
    request.width = width_;
    request.ellipsis = overflow_ == TextOverflow::ellipsis;
    request.align = align_ == TextAlign::center  ? gfx::text::Align::center
                    : align_ == TextAlign::right ? gfx::text::Align::right
                                                 : gfx::text::Align::left;
    layout_ = gfx::text::Layout(context_->fonts(), request);
}

const gfx::text::Layout& TextLayout::shaped() {
    _sync();
    return layout_;
}

Size TextLayout::size() {
    _sync();
    return {layout_.width(), layout_.height()};
}

double TextLayout::line_height() {
    _sync();
    // Only the first line is measured; a layout without lines gives 0, as front() needs at least
    // one.
    return layout_.lines().empty() ? 0.0 : layout_.lines().front().height();
}

double TextLayout::baseline() {
    _sync();
    return layout_.lines().empty() ? 0.0 : layout_.lines().front().baseline();
}

bool TextLayout::is_ellipsized() {
    _sync();
    return layout_.is_ellipsized();
}

double TextLayout::index_to_x(std::size_t index) {
    _sync();
    return layout_.x_of(index);
}

std::size_t TextLayout::x_to_index(double x) {
    _sync();
    return layout_.index_at(x);
}

}  // namespace velloran::tk
