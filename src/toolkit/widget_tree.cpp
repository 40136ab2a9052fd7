#include "toolkit/widget_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <type_traits>

#include "gfx/canvas.h"
#include "toolkit/scroll_area.h"

namespace velloran::tk {

namespace {

// Follows transforms and clips the way drawing does, and draws nothing: the damage check
// finds where each widget would paint with it.
class BoundsProbe final : public Canvas {
public:
    void clear(Color) override {}
    void fill_rect(const Rect&, Color) override {}
    void fill_circle(Vec2, double, Color) override {}
    void fill_polygon(std::span<const Vec2>, Color) override {}
    void line(Vec2, Vec2, double, Color) override {}
    void text_layout(TextLayout&, Vec2, Color) override {}

protected:
    void do_polyline(std::span<const Vec2>, double, Color, PathClosure) override {}
    void do_rounded_rect(const Rect&, double, Color, double, Color) override {}
    void do_text(std::string_view, Vec2, double, Color, TextAlign, FontWeight) override {}
    Size do_measure_text(std::string_view, double, FontWeight) override { return {}; }
};

// Rectangles equal but for rounding: places worked out along different sums.
bool nearly_equal(const Rect& a, const Rect& b) {
    constexpr double kSlack = 1e-6;
    return std::abs(a.x - b.x) < kSlack && std::abs(a.y - b.y) < kSlack && std::abs(a.w - b.w) < kSlack &&
           std::abs(a.h - b.h) < kSlack;
}

// The whole pixels a rectangle (tree units) holds, or touches when `outward`, cut to the picture.
PixelRect to_device(const Rect& r, double scale, const PaintTarget& target, bool outward) {
    constexpr double kSlack = 1e-9;
    const double l = outward ? std::floor(r.x * scale + kSlack) : std::ceil(r.x * scale - kSlack);
    const double t = outward ? std::floor(r.y * scale + kSlack) : std::ceil(r.y * scale - kSlack);
    const double rr = outward ? std::ceil(r.right() * scale - kSlack) : std::floor(r.right() * scale + kSlack);
    const double b = outward ? std::ceil(r.bottom() * scale - kSlack) : std::floor(r.bottom() * scale + kSlack);
    const PixelRect p{static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
    if (p.empty()) return {};
    return p.intersected({0, 0, target.width, target.height});
}

Rect to_rect(const PixelRect& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.w), static_cast<double>(p.h)};
}

// Translucent washes for the repaint tint, one per frame in turn.
constexpr std::array<Color, 4> kTints = {Color::hex(0xff3060, 0.28), Color::hex(0x30ff90, 0.28),
                                         Color::hex(0x3080ff, 0.28), Color::hex(0xffe030, 0.28)};

}  // namespace

WidgetTree::WidgetTree() { set_root(std::make_unique<Widget>()); }

WidgetTree::~WidgetTree() = default;

Widget& WidgetTree::set_root(std::unique_ptr<Widget> root) {
    if (root_) root_->_detach_from_tree();
    root_ = std::move(root);
    root_->_attach_to(this);
    layout_dirty_ = true;
    invalidate_all();
    return *root_;
}

void WidgetTree::set_viewport_size(Size size) {
    if (size == viewport_) return;
    viewport_ = size;
    layout_dirty_ = true;
    invalidate_all();
}

void WidgetTree::call_deferred(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void WidgetTree::queue_free(Widget& widget) { to_free_.push_back(widget.weak()); }

void WidgetTree::_note_resized(Widget& widget) { resized_.push_back(widget.weak()); }

void WidgetTree::set_window_focused(bool focused) {
    if (focused == window_focused_) return;
    window_focused_ = focused;
    _request_frame_in(0.0);
}

void WidgetTree::_request_frame_in(double seconds) { wake_at_ = std::min(wake_at_, clock_ + std::max(0.0, seconds)); }

void WidgetTree::process_frame(double dt) {
    clock_ += dt;
    if (clock_ >= wake_at_) wake_at_ = std::numeric_limits<double>::infinity();
    // Snapshot first: callbacks may add or remove widgets while we walk.
    process_list_.clear();
    std::vector<Widget*>& stack = process_stack_;
    stack.assign(1, root_.get());
    while (!stack.empty()) {
        Widget* w = stack.back();
        stack.pop_back();
        process_list_.push_back(w->weak());
        for (auto it = w->children().rbegin(); it != w->children().rend(); ++it) stack.push_back(it->get());
    }
    double fastest = 0.0;
    for (auto& ref : process_list_) {
        if (Widget* w = ref.get(); _owns(w)) w->_run_process(dt);
        // The step may have destroyed it.
        Widget* w = ref.get();
        if (!_owns(w)) continue;
        if (!(w->animation_count() == 0) || w->on_process) fastest = std::max(fastest, kFullFrameRate);
        if ((w->animating_fps() > 0.0 || w->ticking_fps() > 0.0) && w->is_visible_in_tree())
            fastest = std::max({fastest, w->animating_fps(), w->ticking_fps()});
    }
    process_list_.clear();
    fastest_fps_ = fastest;

    // Calls queued while these run wait for the next frame, so a call that re-queues itself cannot spin.
    std::vector<std::function<void()>> calls = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : calls) fn();

    std::vector<WeakRef<Widget>> doomed = std::move(to_free_);
    to_free_.clear();
    for (auto& ref : doomed) {
        Widget* w = ref.get();
        if (!_owns(w)) continue;
        if (w == root_.get()) {
            set_root(std::make_unique<Widget>());
            continue;
        }
        if (Widget* parent = w->parent()) parent->remove_child(*w);
    }

    layout_if_needed();
}

void WidgetTree::layout_if_needed() {
    if (!layout_dirty_) return;
    layout_dirty_ = false;
    paint_check_ = true;
    ++layout_passes_;
    root_->_apply_rect({0, 0, viewport_.w, viewport_.h});
    // Resize hooks run after the pass so they see final rects; changes they make
    // mark the tree dirty for the next frame rather than re-entering layout.
    std::vector<WeakRef<Widget>> resized = std::move(resized_);
    resized_.clear();
    for (auto& ref : resized) {
        Widget* w = ref.get();
        if (_owns(w) && w->on_resized) w->on_resized(*w);
    }
}

void WidgetTree::draw(Canvas& canvas) {
    layout_if_needed();
    canvas.set_covers(opaque_covers());
    root_->draw_tree(canvas);
    canvas.set_covers({});
}

void WidgetTree::invalidate_all() {
    damage_.add_everything();
    paint_check_ = true;
}

void WidgetTree::_forget_painted(Widget& w) {
    if (!w.paint_.painted.is_empty()) damage_.add(w.paint_.painted);
    w.paint_.painted = {};
    w.paint_.placed = {};
    w.paint_.repaint = false;
    for (auto& c : w.children()) _forget_painted(*c);
}

void WidgetTree::_track_damage(Widget& w, Canvas& probe) {
    if (!w.is_visible() || w.opacity() <= 0.0) {
        _forget_painted(w);
        return;
    }
    CanvasScope scope(probe);
    probe.translate(w.rect().position());
    // Where layout put it; a drawing may move itself inside (a figure's bob) as it animates.
    const Rect placed = probe.transform().apply_bounds(w.local_rect());
    w.apply_draw_transform(probe);
    Rect now = probe.transform().apply_bounds(w.paint_bounds());
    if (const auto& clip = probe.clip_bounds()) now = now.intersected(*clip);
    if (now.is_empty()) now = {};
    const bool moving = w.animating_fps() > 0.0 || !(w.animation_count() == 0);
    if (move_phase_ == 1) {
        // Content of the moved view: its old pixels now lie `shift` further on, and what
        // comes into view is painted with the strip.
        const Rect before = w.paint_.painted.is_empty()
                                ? Rect{}
                                : w.paint_.painted.translated(move_.shift).intersected(move_.view);
        const bool rode_along = nearly_equal(placed, w.paint_.placed.translated(move_.shift));
        // A drawing that animates at a rate of its own shows its last picture, moved along,
        // until its next frame is due (how it changed or moved itself meanwhile waits too),
        // unless something is painted over part of it (see paint_changes).
        const bool waits = moving && w.animation_count() == 0 && !before.is_empty() &&
                           clock_ - w.paint_.painted_at < 1.0 / w.animating_fps() - 1e-6;
        if (waits) {
            waiting_.push_back({&w, now});
            now = before;
        } else if (w.paint_.repaint || moving || !rode_along) {
            damage_.add(before);
            damage_.add(now);
            changed_ = changed_ || !moving;
            w.paint_.painted_at = clock_;
        }
    } else {
        if (w.paint_.repaint || moving || now != w.paint_.painted) {
            damage_.add(w.paint_.painted);
            damage_.add(now);
            changed_ = changed_ || !moving;
            w.paint_.painted_at = clock_;
        }
        if (move_phase_ == 2) {
            // Drawn over the view: the move took its pixels along.
            const Rect over = w.paint_.painted.intersected(move_.view);
            if (!over.is_empty()) {
                damage_.add(over);
                damage_.add(over.translated(move_.shift).intersected(move_.view));
            }
        }
    }
    w.paint_.painted = now;
    w.paint_.placed = placed;
    w.paint_.repaint = false;
    if (w.is_clipping_children()) probe.clip_rect(w.local_rect());
    const bool moved_area = &w == move_.area;
    if (moved_area) move_phase_ = 1;
    for (auto& c : w.children()) _track_damage(*c, probe);
    if (moved_area) move_phase_ = 2;
}

void WidgetTree::note_scrolled(ScrollArea& area, double from) {
    paint_check_ = true;
    for (const ScrollMove& m : scrolls_)
        if (m.area.get() == &area) return;
    scrolls_.push_back({area.weak_as<ScrollArea>(), from});
}

void WidgetTree::_repaint_scrolled() {
    for (ScrollMove& m : scrolls_) {
        ScrollArea* area = m.area.get();
        if (_owns(area)) {
            damage_.add(area->paint_.painted);
            changed_ = true;
        }
    }
    scrolls_.clear();
}

bool WidgetTree::_move_scrolled(ScrollArea& area, double from, Canvas& canvas, const PaintTarget& target) {
    if (damage_.is_everything() || area.paint_.repaint || area.paint_.painted.is_empty() || !area.is_visible_in_tree())
        return false;
    // Placed as its drawing is: only a plain shift keeps the content's pixels as they were.
    BoundsProbe probe;
    std::vector<Widget*> chain;
    for (Widget* w = &area; w != nullptr; w = w->parent()) chain.push_back(w);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Widget* w = *it;
        if (w->opacity() < 1.0) return false;
        probe.translate(w->rect().position());
        w->apply_draw_transform(probe);
        if (w != &area && w->is_clipping_children()) probe.clip_rect(w->local_rect());
    }
    const Affine m = probe.transform();
    if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0) return false;
    Rect now = m.apply_bounds(area.paint_bounds());
    if (const auto& clip = probe.clip_bounds()) now = now.intersected(*clip);
    // It moved or changed size itself: all of it is painted anew.
    if (!nearly_equal(now, area.paint_.painted)) return false;
    const double scale = target.scale;
    const double shift = from - area.scroll();
    const double shift_pixels = shift * scale;
    const double dy = std::round(shift_pixels);
    if (dy == 0.0 || std::abs(shift_pixels - dy) > 1e-6) return false;

    // The bar stays where it is and is painted anew; the content part is moved.
    Rect view = now;
    const Rect bar = m.apply_bounds(area.bar_rect());
    if (!bar.is_empty()) view.w = std::max(0.0, std::min(view.right(), bar.x) - view.x);
    const PixelRect inner = to_device(view, scale, target, false);
    const PixelRect moved = inner.intersected({inner.x, inner.y + static_cast<int>(dy), inner.w, inner.h});
    if (moved.empty() || !canvas.move_pixels(inner, 0, static_cast<int>(dy))) return false;

    const auto add_pixels = [&](const Rect& p) { damage_.add({p.x / scale, p.y / scale, p.w / scale, p.h / scale}); };
    // What comes into view, and the part pixels at the edges.
    const Rect moved_rect = to_rect(moved);
    for (const Rect& r : rects_outside(to_rect(to_device(view, scale, target, true)), std::span(&moved_rect, 1)))
        add_pixels(r);
    // What shows through the content (a backdrop that stays put) moved wrongly: only pixels
    // the content covers whole came along right.
    std::vector<Rect> parts;
    probe.clip_rect(area.local_rect());
    for (const auto& c : area.children()) _collect_opaque_parts(*c, probe, parts);
    std::vector<Rect> held;
    for (const Rect& part : parts) {
        const PixelRect p = to_device(part, scale, target, false).intersected(moved);
        if (!p.empty()) held.push_back(to_rect(p));
    }
    std::vector<Rect> open = rects_outside(moved_rect, held);
    // The bands come cut at every edge of every part; pieces that sit one on another with
    // the same sides are one piece.
    std::sort(open.begin(), open.end(), [](const Rect& a, const Rect& b) {
        return a.x != b.x ? a.x < b.x : a.w != b.w ? a.w < b.w : a.y < b.y;
    });
    std::vector<Rect> joined;
    for (const Rect& r : open) {
        if (!joined.empty() && joined.back().x == r.x && joined.back().w == r.w && joined.back().bottom() == r.y) {
            joined.back().h += r.h;
        } else {
            joined.push_back(r);
        }
    }
    for (const Rect& r : joined) add_pixels(r);
    if (!bar.is_empty()) {
        // The track stays put: only the grabber's old and new places change, unless some of
        // the content reaches under the bar and moved there.
        bool under_bar = false;
        const std::function<void(const Widget&)> reaches = [&](const Widget& w) {
            for (const auto& c : w.children()) {
                if (under_bar) return;
                const Rect& painted = c->paint_.painted;
                under_bar = !painted.is_empty() && (!painted.intersected(bar).is_empty() ||
                                                    !painted.translated({0.0, shift}).intersected(bar).is_empty());
                reaches(*c);
            }
        };
        reaches(area);
        if (under_bar) {
            damage_.add(bar.intersected(now));
        } else {
            const Rect was = m.apply_bounds(area.grabber_rect_at(from));
            const Rect is = m.apply_bounds(area.grabber_rect());
            // Rows of the grabber further than its radius from either end look alike
            // wherever it stands: only its ends, old and new, change.
            const double end = area.bar_style().grabber_radius + 1.0 / scale;
            const double top_to = std::max(was.y, is.y) + end;
            const double bottom_from = std::min(was.bottom(), is.bottom()) - end;
            if (was.x == is.x && was.w == is.w && std::abs(was.h - is.h) < 1e-9 && top_to < bottom_from) {
                const double top = std::min(was.y, is.y);
                const double bottom = std::max(was.bottom(), is.bottom());
                damage_.add(Rect{is.x, top, is.w, top_to - top}.intersected(now));
                damage_.add(Rect{is.x, bottom_from, is.w, bottom - bottom_from}.intersected(now));
            } else {
                damage_.add(was.intersected(now));
                damage_.add(is.intersected(now));
            }
        }
    }

    move_ = {&area, {0.0, shift}, view, moved};
    moved_pixels_ += moved.area();
    changed_ = true;
    return true;
}

void WidgetTree::_collect_opaque_parts(Widget& w, Canvas& probe, std::vector<Rect>& parts) {
    if (!w.is_visible() || w.opacity() < 1.0) return;
    CanvasScope scope(probe);
    probe.translate(w.rect().position());
    w.apply_draw_transform(probe);
    const Affine& m = probe.transform();
    // A turned widget turns all inside it.
    if (m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) return;
    const std::size_t first = parts.size();
    w.add_opaque_parts(parts);
    for (std::size_t i = first; i < parts.size(); ++i) {
        parts[i] = m.apply_bounds(parts[i]);
        if (const auto& clip = probe.clip_bounds()) parts[i] = parts[i].intersected(*clip);
    }
    if (w.is_clipping_children()) probe.clip_rect(w.local_rect());
    for (const auto& c : w.children()) _collect_opaque_parts(*c, probe, parts);
}

void WidgetTree::collect_damage() {
    layout_if_needed();
    _repaint_scrolled();
    // Every time: a widget may move by its own draw transform without telling anyone, and
    // walking the tree costs little next to painting anything.
    paint_check_ = false;
    BoundsProbe probe;
    waiting_.clear();
    _track_damage(*root_, probe);
}

std::vector<PixelRect> WidgetTree::paint_changes(Canvas& canvas, const PaintTarget& target) {
    changed_ = !damage_.is_empty();
    pixel_scale_ = target.scale;
    layout_if_needed();
    // One scroll a frame moves pixels; one inside another's content would move twice.
    move_ = {};
    if (target.scale > 0.0 && scrolls_.size() == 1) {
        if (ScrollArea* area = scrolls_.front().area.get(); _owns(area)) {
            if (_move_scrolled(*area, scrolls_.front().from, canvas, target)) scrolls_.clear();
        }
    }
    collect_damage();
    const PixelRect moved = move_.moved;
    move_ = {};
    move_phase_ = 0;
    // The pieces a move leaves are many and thin; merged into few they would paint most of
    // the view again.
    const std::size_t max_rects = moved.empty() ? 8 : 24;
    std::vector<PixelRect> rects = damage_.to_pixels(target.scale, target.width, target.height, max_rects);
    damage_.clear();
    // A drawing left for its next frame is painted now after all where anything else is
    // painted over part of it: half of it old and half new would show a seam.
    for (bool added = !rects.empty(); added;) {
        added = false;
        for (Waiting& wait : waiting_) {
            if (wait.widget == nullptr) continue;
            const PixelRect shown = to_device(wait.widget->paint_.painted, target.scale, target, true);
            const bool touched = std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
                return !r.intersected({shown.x - 1, shown.y - 1, shown.w + 2, shown.h + 2}).empty();
            });
            if (!touched) continue;
            rects.push_back(shown);
            if (const PixelRect fresh = to_device(wait.now, target.scale, target, true); !fresh.empty())
                rects.push_back(fresh);
            wait.widget->paint_.painted = wait.now;
            wait.widget->paint_.painted_at = clock_;
            wait.widget = nullptr;
            added = true;
        }
        if (added) rects = merge_pixel_rects(std::move(rects), max_rects);
    }
    waiting_.clear();
    if (rects.empty() || target.scale <= 0.0) return moved.empty() ? rects : std::vector<PixelRect>{moved};
    ++tint_index_;
    const std::vector<Rect> covers = opaque_covers();
    // Whole pixels on the target, so every pixel is painted whole or not at all.
    const auto area_of = [&](const PixelRect& r) {
        return Rect{r.x / target.scale, r.y / target.scale, r.w / target.scale, r.h / target.scale};
    };
    if (rects.size() > 1 && canvas.clips_to_many_rects()) {
        // One walk of the tree for all of them: a list's moving edges leave many.
        std::vector<Rect> areas;
        areas.reserve(rects.size());
        std::size_t cover = kNoCover;
        bool every_covered = true;
        for (const PixelRect& r : rects) {
            areas.push_back(area_of(r));
            // What lies beneath a cover is left out only where every rectangle is held by
            // one drawn later.
            const std::size_t holding = _last_cover_holding(covers, r, target.scale);
            every_covered = every_covered && holding != kNoCover;
            cover = std::min(cover, holding);
            painted_pixels_ += r.area();
        }
        CanvasScope scope(canvas);
        canvas.clip_rects(areas);
        whole_cover_ = every_covered ? cover : kNoCover;
        if (whole_cover_ == kNoCover) canvas.clear(target.background);
        canvas.set_covers(covers);
        root_->draw_tree(canvas);
        canvas.set_covers({});
        whole_cover_ = kNoCover;
        if (paint_tint_)
            for (const Rect& area : areas) canvas.fill_rect(area, kTints[tint_index_ % kTints.size()]);
    } else {
        for (const PixelRect& r : rects) {
            const Rect area = area_of(r);
            CanvasScope scope(canvas);
            canvas.clip_rect(area);
            whole_cover_ = _last_cover_holding(covers, r, target.scale);
            if (whole_cover_ == kNoCover) canvas.clear(target.background);
            canvas.set_covers(covers);
            root_->draw_tree(canvas);
            canvas.set_covers({});
            whole_cover_ = kNoCover;
            if (paint_tint_) canvas.fill_rect(area, kTints[tint_index_ % kTints.size()]);
            painted_pixels_ += r.area();
        }
    }
    if (!moved.empty()) {
        // The moved pixels are shown too; what was painted inside them goes with them.
        std::erase_if(rects, [&](const PixelRect& r) { return moved.contains(r); });
        rects.push_back(moved);
    }
    return rects;
}

std::vector<Rect> WidgetTree::opaque_covers() {
    layout_if_needed();
    ++covers_pass_;
    std::vector<Rect> covers;
    BoundsProbe probe;
    _collect_covers(*root_, probe, true, covers);
    return covers;
}

void WidgetTree::_collect_covers(Widget& w, Canvas& probe, bool plain, std::vector<Rect>& covers) {
    if (!w.is_visible() || w.opacity() <= 0.0) return;
    CanvasScope scope(probe);
    probe.translate(w.rect().position());
    if (w.opacity() < 1.0) probe.multiply_alpha(w.opacity());
    w.apply_draw_transform(probe);
    const Affine& m = probe.transform();
    // A faded or turned widget fades or turns everything inside it too. Scaled boxes stay
    // boxes.
    plain = plain && m.xy == 0.0 && m.yx == 0.0 && m.xx > 0.0 && m.yy > 0.0 && probe.alpha() >= 1.0;
    if (plain) {
        if (const auto core = w.opaque_core()) {
            Rect r = m.apply_bounds(*core);
            if (const auto& clip = probe.clip_bounds()) r = r.intersected(*clip);
            if (!r.is_empty()) covers.push_back(r);
        }
    }
    w.paint_.covers_pass = covers_pass_;
    w.paint_.covers_after_self = covers.size();
    if (w.is_clipping_children()) probe.clip_rect(w.local_rect());
    for (const auto& c : w.children()) _collect_covers(*c, probe, plain, covers);
    w.paint_.covers_after_children = covers.size();
}

std::size_t WidgetTree::_last_cover_holding(std::span<const Rect> covers, const PixelRect& area, double scale) {
    for (std::size_t i = covers.size(); i-- > 0;) {
        // Only the pixels it covers whole.
        const Rect& b = covers[i];
        const double l = std::ceil(b.x * scale - 1e-9);
        const double t = std::ceil(b.y * scale - 1e-9);
        const double r = std::floor(b.right() * scale + 1e-9);
        const double bt = std::floor(b.bottom() * scale + 1e-9);
        if (area.x >= l && area.y >= t && area.x + area.w <= r && area.y + area.h <= bt) return i;
    }
    return kNoCover;
}

double WidgetTree::frame_interval() const {
    if (!deferred_.empty() || !to_free_.empty() || layout_dirty_ || paint_check_ || !damage_.is_empty()) return 0.0;
    // What changed in the last frame will likely change again in the next.
    if (changed_) return 1.0 / kFullFrameRate;
    const double animation = fastest_fps_ > 0.0 ? 1.0 / fastest_fps_ : std::numeric_limits<double>::infinity();
    return std::min(animation, std::max(0.0, wake_at_ - clock_));
}

void WidgetTree::frame(double dt, Canvas& canvas) {
    process_frame(dt);
    draw(canvas);
}

Widget* WidgetTree::hit_test(Vec2 position) { return root_->hit_test(position); }

Widget* WidgetTree::pointer_capture() const {
    Widget* w = capture_.get();
    return _owns(w) ? w : nullptr;
}

Widget* WidgetTree::hovered() const {
    Widget* w = hover_.get();
    return _owns(w) ? w : nullptr;
}

Widget* WidgetTree::focus() const {
    Widget* w = focus_.get();
    return _owns(w) ? w : nullptr;
}

bool WidgetTree::wants_text_input() const {
    Widget* w = focus();
    return w != nullptr && w->accepts_text_input() && w->is_visible_in_tree() && !w->is_disabled();
}

void WidgetTree::set_focus(Widget* widget) {
    Widget* old = focus();
    if (old == widget) return;
    focus_ = widget != nullptr ? widget->weak() : WeakRef<Widget>{};
    if (old != nullptr) {
        old->set_state_flag(State::focused, false);
        old->focus_changed(false);
    }
    // focus_changed may have moved focus again; only flag the widget that still holds it.
    if (widget != nullptr && focus() == widget) {
        widget->set_state_flag(State::focused, true);
        widget->focus_changed(true);
    }
}

void WidgetTree::_set_hover(Widget* widget) {
    Widget* old = hovered();
    if (old == widget) return;
    if (old != nullptr) old->set_state_flag(State::hover, false);
    hover_ = widget != nullptr ? widget->weak() : WeakRef<Widget>{};
    if (widget != nullptr) widget->set_state_flag(State::hover, true);
}

void WidgetTree::capture_pointer(Widget& widget) {
    if (!pointer_down_ || !_owns(&widget)) return;
    Widget* old = pointer_capture();
    capture_ = widget.weak();
    if (old == nullptr || old == &widget) return;
    // Everyone between the old holder and the new one was following this press.
    const PointerEvent cancel{PointerAction::cancel, last_pointer_, pointer_kind_, pointer_id_};
    std::vector<WeakRef<Widget>> chain;
    for (Widget* w = old; w != nullptr && w != &widget; w = w->parent()) chain.push_back(w->weak());
    for (auto& ref : chain) {
        Widget* w = ref.get();
        if (_owns(w) && w->pointer_filter() != PointerFilter::ignore) w->pointer_event(cancel);
    }
}

void WidgetTree::_widget_detached(Widget& widget) {
    // What it showed must be painted over.
    if (!widget.paint_.painted.is_empty()) damage_.add(widget.paint_.painted);
    widget.paint_.painted = {};
    paint_check_ = true;
    if (hover_.get() == &widget) {
        widget.set_state_flag(State::hover, false);
        hover_.reset();
    }
    if (capture_.get() == &widget) capture_.reset();
    if (focus_.get() == &widget) {
        focus_.reset();
        widget.set_state_flag(State::focused, false);
        widget.focus_changed(false);
    }
    widget.set_state_flag(State::pressed, false);
}

template <class Event, class Handler>
bool WidgetTree::_bubble(Widget* start, const Event& event, Handler handler) {
    if (!_owns(start)) return false;
    // Handlers may delete widgets on the way, so hold weak references to the whole chain.
    std::vector<WeakRef<Widget>> chain;
    for (Widget* w = start; w != nullptr; w = w->parent()) chain.push_back(w->weak());
    for (auto& ref : chain) {
        Widget* w = ref.get();
        if (!_owns(w)) return true;  // the chain was cut under us; the event did something
        const PointerFilter filter = w->pointer_filter();
        if (filter == PointerFilter::ignore) continue;
        if (handler(*w, event) == EventResult::handled) return true;
        if (filter == PointerFilter::stop) return true;
    }
    return false;
}

bool WidgetTree::_dispatch_pointer(Widget* start, const PointerEvent& event) {
    return _bubble(start, event, [](Widget& w, const PointerEvent& e) { return w.pointer_event(e); });
}

bool WidgetTree::_handle_pointer(const PointerEvent& event) {
    layout_if_needed();
    switch (event.action) {
        case PointerAction::down: {
            // One pointer at a time: a second finger is swallowed.
            if (pointer_down_) return true;
            pointer_down_ = true;
            pointer_id_ = event.pointer_id;
            pointer_kind_ = event.kind;
            last_pointer_ = event.position;
            Widget* hit = hit_test(event.position);
            Widget* focused = focus();
            if (focused != nullptr && focused != hit) set_focus(nullptr);
            capture_ = hit != nullptr ? hit->weak() : WeakRef<Widget>{};
            _set_hover(hit);
            return _dispatch_pointer(hit, event);
        }
        case PointerAction::move: {
            if (pointer_down_) {
                if (event.pointer_id != pointer_id_) return false;
                last_pointer_ = event.position;
                Widget* target = pointer_capture();
                // The pressed widget went away: swallow the rest of the press.
                if (target == nullptr) return true;
                return _dispatch_pointer(target, event);
            }
            Widget* hit = hit_test(event.position);
            if (event.kind == PointerKind::mouse) _set_hover(hit);
            return _dispatch_pointer(hit, event);
        }
        case PointerAction::up: {
            if (!pointer_down_ || event.pointer_id != pointer_id_) return false;
            pointer_down_ = false;
            last_pointer_ = event.position;
            Widget* target = pointer_capture();
            capture_.reset();
            const bool consumed = target == nullptr || _dispatch_pointer(target, event);
            _set_hover(event.kind == PointerKind::mouse ? hit_test(event.position) : nullptr);
            return consumed;
        }
        case PointerAction::cancel: {
            if (!pointer_down_) return false;
            pointer_down_ = false;
            Widget* target = pointer_capture();
            capture_.reset();
            _set_hover(nullptr);
            return target != nullptr && _dispatch_pointer(target, event);
        }
    }
    return false;
}

bool WidgetTree::handle_event(const InputEvent& event) {
    return std::visit(
        [this](const auto& e) -> bool {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, PointerEvent>) {
                return _handle_pointer(e);
            } else if constexpr (std::is_same_v<E, WheelEvent>) {
                layout_if_needed();
                return _bubble(hit_test(e.position), e,
                               [](Widget& w, const WheelEvent& ev) { return w.wheel_event(ev); });
            } else if constexpr (std::is_same_v<E, KeyEvent>) {
                Widget* w = focus();
                return w != nullptr && w->key_event(e) == EventResult::handled;
            } else {
                Widget* w = focus();
                return w != nullptr && w->text_event(e) == EventResult::handled;
            }
        },
        event);
}

}  // namespace velloran::tk
