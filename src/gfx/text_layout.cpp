#include "gfx/text_layout.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace velloran::tk {

TextContext::TextContext() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    context_ = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

TextContext::~TextContext() { g_object_unref(context_); }

TextLayout::TextLayout(const TextContext& context) : layout_(pango_layout_new(context.pango())) {}

TextLayout::~TextLayout() { g_object_unref(layout_); }

PangoContext* TextLayout::context() const { return pango_layout_get_context(layout_); }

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

void TextLayout::set_font_family(std::string_view family) {
    if (family == family_) return;
    family_.assign(family);
    dirty_ = true;
}

void TextLayout::set_width(double width) {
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

void TextLayout::sync() {
    if (!dirty_) return;
    dirty_ = false;
    size_valid_ = false;
    ++rebuild_count_;

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family_.c_str());
    pango_font_description_set_absolute_size(font, font_size_ * PANGO_SCALE);
    pango_font_description_set_weight(font, weight_ == FontWeight::bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);

    // Long words are cut between characters, never with an inserted hyphen.
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_text(layout_, text_.data(), static_cast<int>(text_.size()));
    pango_layout_set_width(layout_, width_ < 0 ? -1 : static_cast<int>(std::floor(width_ * PANGO_SCALE)));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    const bool one_line = overflow_ == TextOverflow::ellipsis;
    pango_layout_set_single_paragraph_mode(layout_, one_line ? TRUE : FALSE);
    pango_layout_set_ellipsize(layout_, one_line ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    if (one_line) pango_layout_set_height(layout_, -1);
    pango_layout_set_alignment(layout_, align_ == TextAlign::center  ? PANGO_ALIGN_CENTER
                                        : align_ == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
}

PangoLayout* TextLayout::pango() {
    sync();
    return layout_;
}

Size TextLayout::size() {
    sync();
    if (!size_valid_) {
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        size_ = {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
        size_valid_ = true;
    }
    return size_;
}

double TextLayout::line_height() {
    sync();
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
    if (line == nullptr) return size().h;
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

bool TextLayout::is_ellipsized() {
    sync();
    return pango_layout_is_ellipsized(layout_) != FALSE;
}

double TextLayout::index_to_x(std::size_t index) {
    sync();
    PangoRectangle pos;
    pango_layout_index_to_pos(layout_, static_cast<int>(index), &pos);
    return static_cast<double>(pos.x) / PANGO_SCALE;
}

std::size_t TextLayout::x_to_index(double x) {
    sync();
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout_, static_cast<int>(x * PANGO_SCALE), 0, &index, &trailing);
    const char* base = text_.c_str();
    const char* p = base + index;
    for (; trailing > 0 && *p != '\0'; --trailing) p = g_utf8_next_char(p);
    return static_cast<std::size_t>(p - base);
}

}  // namespace velloran::tk
