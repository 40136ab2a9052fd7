#include "toolkit/widget_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "gfx/canvas.h"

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

void WidgetTree::_request_frame_in(double seconds) { wake_at_ = std::min(wake_at_, clock_ + std::max(0.0, seconds)); }

void WidgetTree::process_frame(double dt) {
    clock_ += dt;
    if (clock_ >= wake_at_) wake_at_ = std::numeric_limits<double>::infinity();
    // Snapshot first: callbacks may add or remove widgets while we walk.
    process_list_.clear();
    std::vector<Widget*> stack{root_.get()};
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
    w.apply_draw_transform(probe);
    Rect now = probe.transform().apply_bounds(w.paint_bounds());
    if (const auto& clip = probe.clip_bounds()) now = now.intersected(*clip);
    if (now.is_empty()) now = {};
    const bool moving = w.animating_fps() > 0.0 || !(w.animation_count() == 0);
    if (w.paint_.repaint || moving || now != w.paint_.painted) {
        damage_.add(w.paint_.painted);
        damage_.add(now);
        changed_ = changed_ || !moving;
    }
    w.paint_.painted = now;
    w.paint_.repaint = false;
    if (w.is_clipping_children()) probe.clip_rect(w.local_rect());
    for (auto& c : w.children()) _track_damage(*c, probe);
}

void WidgetTree::collect_damage() {
    layout_if_needed();
    // Every time: a widget may move by its own draw transform without telling anyone, and
    // walking the tree costs little next to painting anything.
    paint_check_ = false;
    BoundsProbe probe;
    _track_damage(*root_, probe);
}

std::vector<PixelRect> WidgetTree::paint_changes(Canvas& canvas, const PaintTarget& target) {
    changed_ = !damage_.is_empty();
    pixel_scale_ = target.scale;
    collect_damage();
    std::vector<PixelRect> rects = damage_.to_pixels(target.scale, target.width, target.height);
    damage_.clear();
    if (rects.empty() || target.scale <= 0.0) return {};
    ++tint_index_;
    const std::vector<Rect> covers = opaque_covers();
    for (const PixelRect& r : rects) {
        // Whole pixels on the target, so every pixel is painted whole or not at all.
        const Rect area{r.x / target.scale, r.y / target.scale, r.w / target.scale, r.h / target.scale};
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
                return _bubble(hit_test(e.position), e, [](Widget& w, const WheelEvent& ev) { return w.wheel_event(ev); });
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
