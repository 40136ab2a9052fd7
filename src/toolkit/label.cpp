/*
 * Measures, places and draws one text through a kept TextLayout. Setters that affect its size
 * queue a layout pass, in which _prepare() syncs the layout and measures the unbounded text again
 * if needed. compute_min_size() tries wrapped widths on a second layout, which layout_children()
 * swaps in when the final width matches. Drawing uses the shape that pass left behind, so nothing
 * shows before the label has been laid out inside a tree.
 */
#include "toolkit/label.h"

#include <cmath>

#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

Label::Label(std::string text) : text_(std::move(text)) { set_pointer_filter(PointerFilter::ignore); }

Label::~Label() = default;

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    natural_valid_ = false;
    invalidate();
    queue_layout();
}

void Label::set_font_size(double size) {
    // An unset override never equals a number, so setting the inherited size still pins it against
    // theme changes.
    if (font_size_ == size) return;
    font_size_ = size;
    natural_valid_ = false;
    invalidate();
    queue_layout();
}

double Label::_resolved_font_size() const {
    return font_size_ ? *font_size_ : theme_value(&Theme::label_font_size, defaults::kFontSize);
}

double Label::font_size() const { return _resolved_font_size(); }

void Label::set_color(Color color) {
    if (color_ == color) return;
    color_ = color;
    invalidate();
}

Color Label::color() const { return color_ ? *color_ : theme_value(&Theme::label_color, defaults::kTextColor); }

void Label::set_font_weight(FontWeight weight) {
    if (weight == weight_) return;
    weight_ = weight;
    natural_valid_ = false;
    invalidate();
    queue_layout();
}

void Label::set_wrap(TextWrap wrap) {
    if (wrap == wrap_) return;
    // The natural size stays valid because it is measured without a width, where there is nothing
    // to wrap to.
    wrap_ = wrap;
    invalidate();
    queue_layout();
}

void Label::set_overflow(TextOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    natural_valid_ = false;
    invalidate();
    queue_layout();
}

void Label::set_h_align(TextAlign align) {
    if (align == h_align_) return;
    h_align_ = align;
    invalidate();
}

void Label::set_v_align(VAlign align) {
    if (align == v_align_) return;
    v_align_ = align;
    invalidate();
}

Rect Label::_text_box() const {
    if (text_.empty() || !layout_) return {};
    const Size s = layout_->size();
    double x = 0.0;
    // A negative width means unbounded, so horizontal alignment happens here; a bounded layout
    // aligns within its own width and x stays 0. Centring a text 41 wide in 100 gives 29.5,
    // rounded to 30.
    if (layout_->width() < 0) {
        if (h_align_ == TextAlign::center) x = std::round((rect().w - s.w) * 0.5);
        if (h_align_ == TextAlign::right) x = rect().w - s.w;
    }
    double y = 0.0;
    if (v_align_ == VAlign::center) y = std::round((rect().h - s.h) * 0.5);
    if (v_align_ == VAlign::bottom) y = rect().h - s.h;
    return {x, y, s.w, s.h};
}

Rect Label::paint_bounds() const {
    // Glyphs may reach a little past the shaped box (overhangs, accents).
    const Rect text = _text_box();
    return Widget::paint_bounds().united(text.is_empty() ? text : text.grown(std::ceil(_resolved_font_size() * 0.25)));
}

TextLayout* Label::_prepare() {
    if (tree() == nullptr) return nullptr;
    const TextContext* ctx = &tree()->text_context();
    if (!layout_ || layout_context_ != ctx) {
        layout_ = std::make_unique<TextLayout>(*ctx);
        layout_context_ = ctx;
        natural_valid_ = false;
    }
    layout_->set_text(text_);
    const double size = _resolved_font_size();
    // An inherited size can change through the theme without a setter being called, so it is
    // compared here.
    if (size != layout_->font_size()) natural_valid_ = false;
    layout_->set_font_size(size);
    layout_->set_font_weight(weight_);
    layout_->set_overflow(overflow_);
    layout_->set_wrap(wrap_);
    if (!natural_valid_) {
        // Measuring leaves the layout unbounded until layout_children() sets its width. The cached
        // wrap heights belong to the old text or font, so they are dropped too.
        layout_->set_width(-1);
        natural_ = layout_->size();
        natural_line_height_ = layout_->line_height();
        natural_valid_ = true;
        wrap_cache_.fill({});
    }
    return layout_.get();
}

TextLayout& Label::_width_probe() {
    // Callers need a successful _prepare() first, since layout_ and its context are dereferenced
    // here.
    if (!probe_ || probe_->context() != layout_->context()) probe_ = std::make_unique<TextLayout>(*layout_context_);
    probe_->set_text(layout_->text());
    probe_->set_font_size(layout_->font_size());
    probe_->set_font_weight(layout_->font_weight());
    probe_->set_overflow(layout_->overflow());
    probe_->set_wrap(layout_->wrap());
    probe_->set_align(layout_->align());
    return *probe_;
}

Size Label::natural_size() { return _prepare() != nullptr ? natural_ : Size{}; }

Size Label::compute_min_size(double width) {
    TextLayout* layout = _prepare();
    if (layout == nullptr) return {};
    const double line_h = std::ceil(natural_line_height_);
    if (overflow_ == TextOverflow::ellipsis) return {0.0, line_h};
    if (wrap_ == TextWrap::none) return {std::ceil(natural_.w), std::ceil(natural_.h)};
    // Wrapping: no width of its own; height follows the width it is given.
    if (!std::isfinite(width) || width >= natural_.w) return {0.0, std::ceil(natural_.h)};
    // Widths below 1 are measured at 1, because a negative one would mean unbounded. This also
    // keeps unused cache entries, whose width is -1, from matching.
    width = std::max(width, 1.0);
    for (const WrapMeasure& m : wrap_cache_)
        if (m.width == width) return {0.0, m.height};
    TextLayout& probe = _width_probe();
    probe.set_width(width);
    const double h = std::ceil(probe.size().h);
    wrap_cache_[wrap_cache_next_] = {width, h};
    wrap_cache_next_ = (wrap_cache_next_ + 1) % wrap_cache_.size();
    return {0.0, h};
}

void Label::layout_children() {
    TextLayout* layout = _prepare();
    if (layout != nullptr) {
        const bool bounded = overflow_ == TextOverflow::ellipsis || wrap_ == TextWrap::word;
        // A wrapping label wide enough for its text keeps the unbounded shape (no re-shape).
        const bool fits = wrap_ == TextWrap::word && overflow_ != TextOverflow::ellipsis && rect().w >= natural_.w;
        // With a natural width of 120, a wrapping label 200 wide gets -1 and one 80 wide gets 80.
        // An ellipsis label gets its own width even when the text fits.
        const double width = bounded && !fits ? std::max(rect().w, 1.0) : -1.0;
        if (width > 0.0 && width != layout->width() && probe_ != nullptr && probe_->width() == width) {
            // Measured at this very width already: draw that shape.
            _width_probe();
            // The probe was synced with the current text and font just above, as it may have been
            // measured before they changed. The old layout becomes the next probe.
            std::swap(layout_, probe_);
            layout = layout_.get();
        }
        layout->set_width(width);
        layout->set_align(h_align_);
    }
    Widget::layout_children();
}

bool Label::is_ellipsized() {
    TextLayout* layout = _prepare();
    return layout != nullptr && layout->is_ellipsized();
}

int Label::layout_rebuild_count() const { return layout_ ? layout_->rebuild_count() : 0; }

void Label::draw_self(Canvas& canvas) {
    if (text_.empty() || !layout_) return;
    // An unbounded layout has no width to align in, so _text_box() places the block.
    canvas.text_layout(*layout_, _text_box().position(), color());
}

}  // namespace velloran::tk
