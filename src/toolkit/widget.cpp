/*
 * Keeps a tree of widgets that own their children, and carries layout, repaint requests, per-frame
 * work, drawing and hit testing through it. A change of size goes up: queue_layout() clears the
 * cached minimums of the widget and its ancestors and asks the tree for a pass. The pass comes
 * back down, since setting a rect lays out that widget's children at once, using minimum_size().
 * Changes of look only mark the widget and tell the tree to check its painting. Rects are relative
 * to the parent, and the tree pointer is null outside a tree, so uses of it are guarded.
 */
#include "toolkit/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

// The shared token exists only so that its lifetime can be watched: weak() hands out weak pointers
// to it, and they expire when the destructor drops this one owner. It never controls the lifetime
// of the widget itself.
Widget::Widget() : self_(std::make_shared<Widget* const>(this)) {}

Widget::~Widget() {
    // Expire weak references first so nothing reaches this widget while its children go.
    self_.reset();
}

// --- Children ---------------------------------------------------------------------------

void Widget::_adopt(std::unique_ptr<Widget> child) {
    Widget& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    if (tree_ != nullptr) ref._attach_to(tree_);
    queue_layout();

    // The callbacks may destroy the new widget, so this reference is tested before each further
    // ancestor is told. They run last, when the child already has its parent, its tree and a
    // queued layout.
    auto added = ref.weak();
    if (on_child_added) on_child_added(ref);
    for (Widget* w = this; w != nullptr && added; w = w->parent_)
        if (w->on_descendant_added) w->on_descendant_added(ref);
}

std::unique_ptr<Widget> Widget::remove_child(Widget& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Widget> owned = std::move(*it);
    children_.erase(it);
    // Detached while parent_ is still set, so the tree hears of each widget with its parent chain
    // intact. The walk reports children before their parents.
    owned->_detach_from_tree();
    owned->parent_ = nullptr;
    queue_layout();
    return owned;
}

void Widget::clear_children() {
    while (!children_.empty()) remove_child(*children_.back());
}

void Widget::free_children() {
    // Outside a tree queue_free() does nothing, so the children have to be removed directly.
    // Inside one they stay in children_ for now, and hiding them makes layout, drawing and hit
    // testing pass them by.
    if (tree_ == nullptr) {
        clear_children();
        return;
    }
    for (auto& c : children_) {
        c->set_visible(false);
        c->queue_free();
    }
}

void Widget::move_child(Widget& child, std::size_t index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    std::unique_ptr<Widget> owned = std::move(*it);
    children_.erase(it);
    // The index counts places after the child has been taken out: in [a, b, c], moving a to 1
    // gives [b, a, c], and 2 or more gives [b, c, a]. Ownership only passes through a local, so
    // the child stays attached to its tree.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    // A new place in the drawing order changes what lies on top.
    child.invalidate_subtree();
    queue_layout();
}

bool Widget::is_ancestor_of(const Widget& other) const {
    for (const Widget* w = other.parent_; w != nullptr; w = w->parent_)
        if (w == this) return true;
    return false;
}

Widget* Widget::find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Widget* w = c->find(name)) return w;
    return nullptr;
}

void Widget::_attach_to(WidgetTree* tree) {
    // Measured off a tree there were no fonts: text widgets are measured again in this one.
    if (tree != tree_) {
        min_cache_unbounded_valid_ = false;
        min_cache_bounded_valid_ = false;
    }
    tree_ = tree;
    for (auto& c : children_) c->_attach_to(tree);
}

void Widget::_detach_from_tree() {
    for (auto& c : children_) c->_detach_from_tree();
    if (tree_ != nullptr) tree_->_widget_detached(*this);
    tree_ = nullptr;
}

// --- Layout -----------------------------------------------------------------------------

void Widget::_invalidate_min_cache() {
    // A parent's minimum is computed from its children's, so a stale entry in any ancestor would
    // hide the change from the next layout pass.
    for (Widget* w = this; w != nullptr; w = w->parent_) {
        w->min_cache_unbounded_valid_ = false;
        w->min_cache_bounded_valid_ = false;
    }
}

void Widget::_invalidate_subtree_min_cache() {
    min_cache_unbounded_valid_ = false;
    min_cache_bounded_valid_ = false;
    for (auto& c : children_) c->_invalidate_subtree_min_cache();
}

void Widget::queue_layout() {
    _invalidate_min_cache();
    if (tree_ != nullptr) tree_->queue_layout();
}

Size Widget::minimum_size(double for_width) {
    const bool unbounded = !std::isfinite(for_width);
    if (unbounded && min_cache_unbounded_valid_) return min_cache_unbounded_;
    // Only one bounded width is remembered: asking for 200, 150 and 200 again measures three
    // times, while an unbounded query in between disturbs nothing. Whatever compute_min_size()
    // reads must therefore call queue_layout() when it changes, or the old size is returned.
    if (!unbounded && min_cache_bounded_valid_ && min_cache_width_ == for_width) return min_cache_bounded_;
    const Size content = compute_min_size(for_width);
    const Size result{std::max(content.w, min_size_.w), std::max(content.h, min_size_.h)};
    if (unbounded) {
        min_cache_unbounded_ = result;
        min_cache_unbounded_valid_ = true;
    } else {
        min_cache_bounded_ = result;
        min_cache_width_ = for_width;
        min_cache_bounded_valid_ = true;
    }
    return result;
}

void Widget::set_min_size(Size size) {
    // An equal value stops here, so repeated calls neither drop the caches up to the root nor
    // request a pass. The setters below do the same, except set_anchor(), which always queues.
    if (size == min_size_) return;
    min_size_ = size;
    queue_layout();
}

void Widget::set_h_sizing(Sizing sizing) {
    if (sizing == h_sizing_) return;
    h_sizing_ = sizing;
    queue_layout();
}

void Widget::set_v_sizing(Sizing sizing) {
    if (sizing == v_sizing_) return;
    v_sizing_ = sizing;
    queue_layout();
}

void Widget::set_h_expand(bool expand) {
    if (expand == h_expand_) return;
    h_expand_ = expand;
    queue_layout();
}

void Widget::set_v_expand(bool expand) {
    if (expand == v_expand_) return;
    v_expand_ = expand;
    queue_layout();
}

void Widget::set_anchor(Anchor anchor, Insets offsets) {
    anchor_ = anchor;
    anchor_offsets_ = offsets;
    queue_layout();
}

void Widget::set_position(Vec2 position) {
    if (position == position_) return;
    position_ = position;
    queue_layout();
}

void Widget::set_size(Size size) {
    if (size == size_) return;
    size_ = size;
    queue_layout();
}

Rect Widget::global_rect() const {
    // Sums the rects from the last layout or move up to the root. Draw transforms are not
    // included.
    Rect r = rect_;
    for (const Widget* w = parent_; w != nullptr; w = w->parent_) {
        r.x += w->rect_.x;
        r.y += w->rect_.y;
    }
    return r;
}

Vec2 Widget::to_local(Vec2 global) const {
    const Rect g = global_rect();
    return {global.x - g.x, global.y - g.y};
}

Size Widget::compute_min_size(double width) {
    Size out;
    for (auto& c : children_) {
        if (!c->visible_) continue;
        if (c->anchor_ == Anchor::full_rect) {
            const Insets& o = c->anchor_offsets_;
            // The child is measured at the width left inside its offsets, which are then added
            // back: with 10 on each side and a width of 100 it is asked for 80. Children with a
            // manual anchor add nothing to the minimum.
            const Size m = c->minimum_size(std::isfinite(width) ? std::max(0.0, width - o.horizontal()) : width);
            out.w = std::max(out.w, m.w + o.horizontal());
            out.h = std::max(out.h, m.h + o.vertical());
        } else if (c->anchor_ == Anchor::center) {
            const Size m = c->minimum_size(kUnbounded);
            out.w = std::max(out.w, m.w);
            // The height is measured at the width the child can really have, since a narrower
            // width may need more height: a natural width of 250 in 100 is measured at 100.
            out.h = std::max(out.h, c->minimum_size(std::isfinite(width) ? std::min(width, m.w) : m.w).h);
        }
    }
    return out;
}

void Widget::layout_children() {
    for (auto& c : children_) {
        if (!c->visible_) continue;
        switch (c->anchor_) {
            case Anchor::full_rect:
                set_child_rect(*c, c->anchor_offsets_.shrink(local_rect()));
                break;
            case Anchor::center: {
                // Only a fill child is narrowed to the parent; other sizings keep their natural
                // width and may overflow. The height is asked for afterwards because it can depend
                // on the final width.
                const double w = c->h_sizing_ == Sizing::fill ? std::min(rect_.w, c->minimum_size().w)
                                                              : c->minimum_size().w;
                const double h = c->minimum_size(w).h;
                set_child_rect(*c, {std::round((rect_.w - w) * 0.5), std::round((rect_.h - h) * 0.5), w, h});
                break;
            }
            case Anchor::manual: {
                // A width of 0 counts as not set, so the child is measured unbounded. The set size
                // is a lower limit: 100 by 10 with a minimum of 120 by 40 becomes 120 by 40.
                const Size m = c->minimum_size(c->size_.w > 0 ? c->size_.w : kUnbounded);
                set_child_rect(*c,
                               {c->position_.x, c->position_.y, std::max(c->size_.w, m.w), std::max(c->size_.h, m.h)});
                break;
            }
        }
    }
}

void Widget::place_child(Widget& child, const Rect& slot) {
    const Size unbounded = child.minimum_size(kUnbounded);
    // The width is settled first because the height is measured from it. A child that does not
    // fill gets its natural width, at most the slot's: 60 in a slot of 200 leaves 140, so center
    // shifts it by 70 and end by 140.
    const double w = child.h_sizing_ == Sizing::fill ? slot.w : std::min(unbounded.w, slot.w);
    double x = slot.x;
    if (child.h_sizing_ == Sizing::center) x += std::round((slot.w - w) * 0.5);
    if (child.h_sizing_ == Sizing::end) x += slot.w - w;
    const double h = child.v_sizing_ == Sizing::fill ? slot.h : std::min(child.minimum_size(w).h, slot.h);
    double y = slot.y;
    if (child.v_sizing_ == Sizing::center) y += std::round((slot.h - h) * 0.5);
    if (child.v_sizing_ == Sizing::end) y += slot.h - h;
    set_child_rect(child, {x, y, w, h});
}

void Widget::set_child_rect(Widget& child, const Rect& rect) { child._apply_rect(rect); }

void Widget::_apply_rect(const Rect& rect) {
    const bool resized = rect.w != rect_.w || rect.h != rect_.h;
    rect_ = rect;
    // Runs even when the rect is unchanged, because a descendant's own needs may have changed. The
    // size change is handed to the tree rather than calling on_resized here, in the middle of
    // layout.
    layout_children();
    if (resized && on_resized && tree_ != nullptr) tree_->_note_resized(*this);
}

// --- Look -------------------------------------------------------------------------------

void Widget::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    queue_layout();
}

bool Widget::is_visible_in_tree() const {
    for (const Widget* w = this; w != nullptr; w = w->parent_)
        if (!w->visible_) return false;
    return true;
}

void Widget::set_opacity(double opacity) {
    // Clamped before the comparison, so setting 1.5 on a widget at 1.0 changes nothing and
    // repaints nothing.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    invalidate_subtree();
}

void Widget::set_clip_children(bool clip) {
    if (clip == clip_children_) return;
    clip_children_ = clip;
    invalidate_subtree();
}

void Widget::set_disabled(bool disabled) { set_state_flag(State::disabled, disabled); }

void Widget::set_state_flag(State flag, bool on) {
    const State before = state_;
    state_ = on ? (state_ | flag) : (state_ & ~flag);
    // The flag is stored in either case; only the repaint depends on repaints_on(), which by
    // default leaves hover out.
    if (state_ != before && repaints_on(flag)) invalidate();
}

void Widget::set_theme(std::shared_ptr<const Theme> theme) {
    theme_ = std::move(theme);
    // Descendants look theme values up through their ancestors, so their cached sizes may be stale
    // too. This clears downwards, and queue_layout() clears upwards. A null theme is allowed and
    // lets the lookup go on to the parent.
    _invalidate_subtree_min_cache();
    invalidate_subtree();
    queue_layout();
}

// --- Repainting -------------------------------------------------------------------------

void Widget::invalidate() {
    // The mark is set even outside a tree, so it is still there when the widget is attached.
    paint_.repaint = true;
    ++look_version_;
    if (tree_ != nullptr) tree_->paint_check_ = true;
}

void Widget::invalidate_subtree() {
    invalidate();
    for (auto& c : children_) c->invalidate_subtree();
}

void Widget::set_animating(bool animating, double fps) {
    // Zero stands for not animating, so a rate of 0 or less passed with true becomes full speed
    // instead of switching the animation off.
    const double rate = animating ? (fps > 0.0 ? fps : kFullFrameRate) : 0.0;
    if (rate == animating_fps_) return;
    animating_fps_ = rate;
    invalidate();
}

void Widget::set_ticking(bool ticking, double fps) {
    ticking_fps_ = ticking ? (fps > 0.0 ? fps : kFullFrameRate) : 0.0;
    if (tree_ != nullptr) tree_->paint_check_ = true;
}

void Widget::wake_in(double seconds) {
    if (tree_ != nullptr) tree_->_request_frame_in(seconds);
}

void Widget::set_paint_margin(Insets margin) {
    if (margin == paint_margin_) return;
    paint_margin_ = margin;
    invalidate();
}

Rect Widget::paint_bounds() const {
    const Insets& m = paint_margin_;
    return {-m.left, -m.top, rect_.w + m.horizontal(), rect_.h + m.vertical()};
}

void Widget::move_child_rect(Widget& child, Vec2 position) {
    if (child.rect_.x == position.x && child.rect_.y == position.y) return;
    // Descendants keep their rects, which are relative to this child, so no layout is needed; the
    // tree only has to look for what moved.
    child.rect_.x = position.x;
    child.rect_.y = position.y;
    if (child.tree_ != nullptr) child.tree_->paint_check_ = true;
}

// --- Frame ------------------------------------------------------------------------------

void Widget::queue_free() {
    if (tree_ != nullptr) tree_->queue_free(*this);
}

void Widget::call_deferred(std::function<void()> fn) {
    if (tree_ == nullptr) return;
    // The weak reference is captured beside the function, so a widget destroyed before the end of
    // the frame is never called back.
    tree_->call_deferred([alive = weak(), fn = std::move(fn)] {
        if (alive) fn();
    });
}

void Widget::add_animation(std::function<AnimationStep(double)> step) { animations_.push_back(std::move(step)); }

void Widget::_run_process(double dt) {
    auto alive = weak();
    process(dt);
    // Each callback may destroy this widget, so no member is touched after one until the reference
    // has been tested.
    if (!alive) return;
    if (on_process) {
        on_process(dt);
        if (!alive) return;
    }
    if (animations_.empty()) return;
    // Steps may add animations or destroy this widget, so run a moved-out copy.
    std::vector<std::function<AnimationStep(double)>> running = std::move(animations_);
    animations_.clear();
    std::vector<std::function<AnimationStep(double)>> kept;
    for (auto& step : running) {
        const AnimationStep result = step(dt);
        if (!alive) return;
        if (result == AnimationStep::running) kept.push_back(std::move(step));
    }
    // Steps added while the others ran follow those still running and get their first call on the
    // next run.
    for (auto& added : animations_) kept.push_back(std::move(added));
    animations_ = std::move(kept);
}

// --- Drawing and hit testing ------------------------------------------------------------

namespace {
constexpr std::size_t kNoCovers = std::numeric_limits<std::size_t>::max();
}  // namespace

void Widget::draw_tree(Canvas& canvas) {
    if (!visible_ || opacity_ <= 0.0) return;
    CanvasScope scope(canvas);
    canvas.translate(rect_.position());
    if (opacity_ < 1.0) canvas.multiply_alpha(opacity_);
    apply_draw_transform(canvas);
    const Rect local = local_rect();
    // Being out of the clip skips only this widget's own drawing. Children may reach beyond the
    // rect, so they are still visited unless clipping confines them to it.
    const bool out = canvas.is_clipped_out(local);
    if (out && clip_children_) return;
    // The recorded cover positions count only if they belong to the tree's current pass; otherwise
    // the widget is drawn as if no cover followed.
    const bool placed = tree_ != nullptr && paint_.covers_pass == tree_->covers_pass_;
    // Beneath a cover that holds the whole repaint nothing needs drawing.
    const bool hidden_beneath = placed && tree_->whole_cover_ != WidgetTree::kNoCover &&
                                tree_->whole_cover_ >= paint_.covers_after_self;
    if (!out && !hidden_beneath) {
        canvas.set_covers_ahead(placed ? paint_.covers_after_self : kNoCovers);
        draw_self(canvas);
    }
    if (clip_children_) canvas.clip_rect(local);
    for (auto& c : children_) c->draw_tree(canvas);
    if (!out) {
        canvas.set_covers_ahead(placed ? paint_.covers_after_children : kNoCovers);
        draw_over_children(canvas);
    }
}

Widget* Widget::hit_test(Vec2 point) {
    if (!visible_) return nullptr;
    const Vec2 local{point.x - rect_.x, point.y - rect_.y};
    const bool inside = local_rect().contains(local);
    if (clip_children_ && !inside) return nullptr;
    // Children are tried from last to first, the reverse of drawing, so the topmost one wins.
    // Without clipping a child can be hit outside this rect, and a widget that ignores the pointer
    // still offers its children.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (Widget* hit = (*it)->hit_test(local)) return hit;
    if (inside && filter_ != PointerFilter::ignore) return this;
    return nullptr;
}

std::optional<Rect> Widget::opaque_core() const {
    if (!opaque_) return std::nullopt;
    return local_rect();
}

void Widget::add_opaque_parts(std::vector<Rect>& parts) const {
    if (const auto core = opaque_core()) parts.push_back(*core);
}

void Widget::draw_self(Canvas&) {}
void Widget::draw_over_children(Canvas&) {}
void Widget::apply_draw_transform(Canvas&) {}
EventResult Widget::pointer_event(const PointerEvent&) { return EventResult::ignored; }
EventResult Widget::wheel_event(const WheelEvent&) { return EventResult::ignored; }
EventResult Widget::key_event(const KeyEvent&) { return EventResult::ignored; }
EventResult Widget::text_event(const TextInputEvent&) { return EventResult::ignored; }
void Widget::process(double) {}
void Widget::focus_changed(bool) {}

}  // namespace velloran::tk
