/*
 * Edits a single line of UTF-8 text with a caret, a blinking cursor and sideways scrolling. Typed
 * text passes through insert_text(), which cleans, filters and trims it before _changed() tells
 * the listener; erasing keys reach _changed() directly. caret_ is a byte offset kept on a code
 * point boundary, and the editing code relies on that. Measuring, drawing and hit testing share
 * one text layout, which _prepare() brings up to date before each use.
 */
#include "toolkit/text_field.h"

#include <cmath>

#include "gfx/canvas.h"
#include "toolkit/utf8.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

namespace {
constexpr double kCaretWidth = 2.0;
// In the unit of the dt given to process(); the caret shows during the first half.
constexpr double kBlinkPeriod = 1.0;
}  // namespace

TextField::TextField() { set_pointer_filter(PointerFilter::stop); }

TextField::~TextField() = default;

// Replaces the text and puts the caret at its end without calling on_text_changed. A max_length_
// of 0 means no limit, and the limit counts characters as utf8::length() does, not bytes.
void TextField::set_text(std::string_view text) {
    const std::string clean = utf8::sanitize_single_line(text);
    text_ = max_length_ > 0 ? std::string(utf8::prefix(clean, max_length_)) : clean;
    caret_ = text_.size();
    invalidate();
}

void TextField::set_placeholder(std::string text) {
    if (text == placeholder_) return;
    placeholder_ = std::move(text);
    invalidate();
}

void TextField::set_max_length(std::size_t max_chars) {
    max_length_ = max_chars;
    if (max_length_ > 0 && utf8::length(text_) > max_length_) {
        text_ = std::string(utf8::prefix(text_, max_length_));
        // The caret either lies before the cut or moves to the new end, a boundary in both cases.
        caret_ = std::min(caret_, text_.size());
        invalidate();
    }
}

void TextField::set_caret(std::size_t byte_offset) {
    byte_offset = std::min(byte_offset, text_.size());
    // Snap back onto a code point boundary.
    std::size_t boundary = 0;
    // Walks from the start and stops before passing the offset. In "aé", 3 bytes long, offset 2
    // falls inside the second character: the walk reaches 1, sees 3 as the next boundary and stays
    // at 1.
    while (boundary < text_.size()) {
        const std::size_t n = utf8::next(text_, boundary);
        if (n > byte_offset) break;
        boundary = n;
    }
    caret_ = boundary;
    blink_ = 0.0;
    invalidate();
}

void TextField::set_font_size(double size) {
    font_size_ = size;
    invalidate();
    queue_layout();
}

double TextField::font_size() const {
    // The field's own value wins, then the theme, then the default; the colours below resolve in
    // the same order.
    return font_size_ ? *font_size_ : theme_value(&Theme::field_font_size, defaults::kFontSize);
}

Color TextField::text_color() const {
    return text_color_ ? *text_color_ : theme_value(&Theme::field_text_color, defaults::kTextColor);
}

Color TextField::placeholder_color() const {
    return placeholder_color_ ? *placeholder_color_
                              : theme_value(&Theme::field_placeholder_color, defaults::kPlaceholderColor);
}

Color TextField::caret_color() const {
    return caret_color_ ? *caret_color_ : theme_value(&Theme::field_caret_color, defaults::kCaretColor);
}

void TextField::set_background_style(const StyleBox& style) {
    background_ = style;
    invalidate();
    queue_layout();
}

StyleBox TextField::background_style() const {
    // A style set on the field replaces the themed one as a whole; its parts are not mixed with
    // theme values.
    if (background_) return *background_;
    StyleBox s;
    s.fill = theme_value(&Theme::field_background, defaults::kFieldBackground);
    s.corner_radius = theme_value(&Theme::field_corner_radius, defaults::kFieldCornerRadius);
    s.content_margin = theme_value(&Theme::field_content_margin, defaults::kFieldContentMargin);
    return s;
}

// Returns the field's layout with current font size and text, or null outside a tree, where there
// is no text context. The field keeps ownership. An empty field's layout holds the placeholder, so
// callers check text_ before turning caret offsets into positions or back.
TextLayout* TextField::_prepare() {
    if (tree() == nullptr) return nullptr;
    const TextContext* ctx = &tree()->text_context();
    // A layout is tied to the context it was made with, so a different context needs a new one.
    if (!layout_ || layout_context_ != ctx) {
        layout_ = std::make_unique<TextLayout>(*ctx);
        layout_context_ = ctx;
    }
    layout_->set_font_size(font_size());
    layout_->set_text(text_.empty() ? placeholder_ : text_);
    return layout_.get();
}

Size TextField::compute_min_size(double) {
    const Insets m = background_style().content_margin;
    TextLayout* layout = _prepare();
    // Outside a tree the line height is estimated: font size 16 gives 20.
    const double line_h = layout != nullptr ? std::ceil(layout->line_height()) : std::ceil(font_size() * 1.25);
    return {m.horizontal() + kCaretWidth, m.vertical() + line_h};
}

void TextField::layout_children() {
    _keep_caret_visible();
    Widget::layout_children();
}

// Changes scroll_x_ only as far as needed to bring the caret into view, from the left or the
// right.
void TextField::_keep_caret_visible() {
    TextLayout* layout = _prepare();
    if (layout == nullptr) return;
    const Rect inner = background_style().content_margin.shrink(local_rect());
    if (text_.empty()) {
        scroll_x_ = 0.0;
        return;
    }
    const double caret_x = layout->index_to_x(caret_);
    // Room is set aside for the caret itself, so it is not clipped at the end of the text. An
    // inner width of 100 leaves 98; a caret at 150 with no scroll then sets scroll_x_ to 52.
    const double visible = std::max(0.0, inner.w - kCaretWidth);
    if (caret_x - scroll_x_ > visible) scroll_x_ = caret_x - visible;
    if (caret_x - scroll_x_ < 0.0) scroll_x_ = caret_x;
    // Do not leave empty space on the right once text was deleted.
    scroll_x_ = std::clamp(scroll_x_, 0.0, std::max(0.0, layout->size().w - visible));
}

void TextField::draw_self(Canvas& canvas) {
    const StyleBox style = background_style();
    draw_style_box(canvas, style, local_rect());
    TextLayout* layout = _prepare();
    if (layout == nullptr) return;
    // Key presses move the caret with a repaint but no layout request, so the scroll is brought up
    // to date here as well.
    _keep_caret_visible();
    const Rect inner = style.content_margin.shrink(local_rect());
    const double line_h = layout->line_height();
    const double y = inner.y + std::round((inner.h - line_h) * 0.5);
    CanvasScope scope(canvas);
    // Cuts scrolled text off at the side margins, while vertically the whole height of the field
    // stays open.
    canvas.clip_rect({inner.x, 0.0, inner.w, rect().h});
    if (!text_.empty() || !placeholder_.empty())
        canvas.text_layout(*layout, {inner.x - scroll_x_, y}, text_.empty() ? placeholder_color() : text_color());
    if (has_focus() && blink_ < kBlinkPeriod * 0.5) {
        // With no text the layout measures the placeholder, so the caret is placed at the start
        // instead.
        const double x = text_.empty() ? 0.0 : layout->index_to_x(caret_);
        canvas.fill_rect({inner.x + x - scroll_x_, y, kCaretWidth, line_h}, caret_color());
    }
}

void TextField::grab_focus() {
    if (tree() != nullptr && !is_disabled()) tree()->set_focus(this);
}

void TextField::release_focus() {
    // Checks the holder first, so the focus of another widget is not taken away.
    if (tree() != nullptr && tree()->focus() == this) tree()->set_focus(nullptr);
}

void TextField::focus_changed(bool) {
    // Restarts the cycle so that the caret is visible as soon as focus arrives.
    blink_ = 0.0;
    invalidate();
}

void TextField::process(double dt) {
    if (!has_focus()) return;
    const auto caret_shown = [this] { return blink_ < kBlinkPeriod * 0.5; };
    const bool before = caret_shown();
    // Wraps within one period: 0.9 plus 0.3 becomes 0.2, which turns a hidden caret on and
    // repaints. Steps that stay within the same half repaint nothing.
    blink_ = std::fmod(blink_ + dt, kBlinkPeriod);
    if (caret_shown() != before) invalidate();
    // The next time the caret turns on or off.
    const double half = kBlinkPeriod * 0.5;
    // Asks to be woken at the next switch instead of every frame: at 0.2 that is in 0.3, when the
    // caret turns off, and at 0.7 also in 0.3, when it turns on.
    wake_in(blink_ < half ? half - blink_ : kBlinkPeriod - blink_);
}

void TextField::_changed() {
    blink_ = 0.0;
    invalidate();
    if (on_text_changed) {
        // The listener may replace on_text_changed or edit the field while it runs, so both the
        // function and the text are copied first.
        auto callback = on_text_changed;
        const std::string copy = text_;
        callback(copy);
    }
}

void TextField::insert_text(std::string_view text) {
    std::string clean = utf8::sanitize_single_line(text);
    std::string reason;
    if (refuse_character) {
        // Each character is judged alone; an empty answer accepts it. The refused ones are
        // dropped, the rest still go in, and only the first reason is kept: with a digits-only
        // check, "1a2b" inserts "12" and reports the reason given for "a".
        const auto check = refuse_character;
        std::string kept;
        for (std::size_t i = 0; i < clean.size();) {
            const std::size_t end = utf8::next(clean, i);
            const std::string_view character(clean.data() + i, end - i);
            if (std::string why = check(character); why.empty()) {
                kept.append(character);
            } else if (reason.empty()) {
                reason = std::move(why);
            }
            i = end;
        }
        clean = std::move(kept);
    }
    _insert_kept(std::move(clean));
    // Told after the kept part went in, so a listener that clears its hint on every change
    // does not clear this one.
    if (!reason.empty() && on_refused) {
        const auto callback = on_refused;
        callback(reason);
    }
}

void TextField::_insert_kept(std::string clean) {
    if (max_length_ > 0) {
        const std::size_t have = utf8::length(text_);
        // Testing first avoids unsigned wrap-around when the text already fills the limit. With a
        // limit of 5 and 3 characters present, a paste of 4 keeps its first 2.
        const std::size_t room = have >= max_length_ ? 0 : max_length_ - have;
        clean = std::string(utf8::prefix(clean, room));
    }
    // Nothing left to insert means no change, so on_text_changed is not called.
    if (clean.empty()) return;
    text_.insert(caret_, clean);
    caret_ += clean.size();
    _changed();
}

EventResult TextField::pointer_event(const PointerEvent& event) {
    // Moves and releases are handled too, without effect. A disabled field likewise takes the
    // press but gets neither focus nor caret.
    if (event.action != PointerAction::down) return EventResult::handled;
    if (is_disabled()) return EventResult::handled;
    invalidate();
    grab_focus();
    if (TextLayout* layout = _prepare(); layout != nullptr && !text_.empty()) {
        const Rect inner = background_style().content_margin.shrink(local_rect());
        // Undoes the drawing offset: a press at local x 40 with the inner edge at 10 and scroll_x_
        // at 52 looks up x 82 in the layout.
        set_caret(layout->x_to_index(to_local(event.position).x - inner.x + scroll_x_));
    }
    return EventResult::handled;
}

EventResult TextField::key_event(const KeyEvent& event) {
    // Every key moves the caret or the text (or restarts the blink).
    invalidate();
    switch (event.key) {
        case Key::backspace:
            if (caret_ > 0) {
                // Erases back to the previous boundary, so a two-byte character goes as a whole.
                const std::size_t from = utf8::prev(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                _changed();
            }
            return EventResult::handled;
        case Key::delete_forward:
            if (caret_ < text_.size()) {
                // The caret offset stays, since the text after it moves up to it.
                text_.erase(caret_, utf8::next(text_, caret_) - caret_);
                _changed();
            }
            return EventResult::handled;
        case Key::left:
            caret_ = utf8::prev(text_, caret_);
            blink_ = 0.0;
            return EventResult::handled;
        case Key::right:
            caret_ = utf8::next(text_, caret_);
            blink_ = 0.0;
            return EventResult::handled;
        case Key::home:
            caret_ = 0;
            blink_ = 0.0;
            return EventResult::handled;
        case Key::end:
            caret_ = text_.size();
            blink_ = 0.0;
            return EventResult::handled;
        case Key::enter:
            if (on_submitted) {
                // Copied for the same reason as in _changed(): the listener may clear the field or
                // replace the callback.
                auto callback = on_submitted;
                const std::string copy = text_;
                callback(copy);
            }
            return EventResult::handled;
        case Key::escape:
            // Back closes the keyboard first; the next back goes to the app.
            release_focus();
            return EventResult::handled;
    }
    return EventResult::ignored;
}

EventResult TextField::text_event(const TextInputEvent& event) {
    insert_text(event.text);
    return EventResult::handled;
}

}  // namespace velloran::tk
