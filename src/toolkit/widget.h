#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/events.h"
#include "gfx/geometry.h"
#include "toolkit/style.h"

namespace velloran::tk {

class Canvas;
class Widget;
class WidgetTree;

// Width passed to minimum_size() when the width a widget will get is not known yet.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Frames a second of anything that animates at full speed.
inline constexpr double kFullFrameRate = 60.0;

// stop: handle the pointer and keep it from the parent; pass: handle it, then the parent
// sees it too; ignore: this widget is never hit (its children still can be).
enum class PointerFilter : std::uint8_t { stop, pass, ignore };

// How a widget sits in the slot its container gives it along one axis.
enum class Sizing : std::uint8_t { fill, start, center, end };

// How a plain Widget places a child: by its own position/size, stretched over the
// parent's whole rect (minus offsets), or centred at its minimum size.
enum class Anchor : std::uint8_t { manual, full_rect, center };

enum class State : std::uint8_t { none = 0, hover = 1, pressed = 2, disabled = 4, focused = 8 };
constexpr State operator|(State a, State b) {
    return static_cast<State>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr State operator&(State a, State b) {
    return static_cast<State>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr State operator~(State a) { return static_cast<State>(~static_cast<std::uint8_t>(a) & 0x0f); }
constexpr bool has_flag(State set, State flag) { return (set & flag) != State::none; }

enum class AnimationStep : std::uint8_t { running, finished };

// A non-owning reference that turns null once its widget is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::weak_ptr<Widget* const> token, T* ptr) : token_(std::move(token)), ptr_(ptr) {}
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

private:
    std::weak_ptr<Widget* const> token_;
    T* ptr_ = nullptr;
};

// What the tree's painting keeps of a widget between frames. Only WidgetTree (and the
// widget's own drawing walk, which reads its place among the covers) uses it.
struct PaintRecord {
    // Where it was last painted (tree units): what a change or its removal must repaint.
    Rect painted;
    // Its rect in tree units, before the clips it is drawn under: whether it moved along
    // with a scroll.
    Rect placed;
    // It asked to be painted again (invalidate).
    bool repaint = false;
    // The tree's clock when it was last painted for a change of its own.
    double painted_at = -1.0;
    // Where its drawing falls among the tree's opaque covers (drawing pass `covers_pass`):
    // the first cover drawn after its own drawing, and after its children.
    std::uint64_t covers_pass = 0;
    std::size_t covers_after_self = 0;
    std::size_t covers_after_children = 0;
};

// What a widget says about itself for UI maps and debugging.
struct WidgetInfo {
    std::string kind;
    std::string text;
};

// Base of every node in the retained tree: owns its children, takes part in layout,
// hit testing and drawing. A plain Widget places children by their anchor.
class Widget {
public:
    Widget();
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // --- Children -------------------------------------------------------------------
    template <class T, class... Args>
    T& add(Args&&... args) {
        return add_child(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Adopts the child and hands it back as its own type.
    template <class T>
    T& add_child(std::unique_ptr<T> child) {
        T& ref = *child;
        _adopt(std::unique_ptr<Widget>(std::move(child)));
        return ref;
    }
    // Detaches and hands back ownership; drops hover, capture and focus held inside it.
    std::unique_ptr<Widget> remove_child(Widget& child);
    void clear_children();
    // Hides every child now and frees it at the end of the frame, so a child whose callback
    // is running survives until it returns (outside a tree they go at once).
    void free_children();
    void move_child(Widget& child, std::size_t index);
    std::size_t child_count() const { return children_.size(); }
    Widget& child(std::size_t index) const { return *children_.at(index); }
    Widget* parent() const { return parent_; }
    template <class T>
    T* parent_as() const {
        return dynamic_cast<T*>(parent_);
    }
    template <class T>
    bool parent_is() const {
        return parent_as<T>() != nullptr;
    }
    // The nearest ancestor of type T.
    template <class T>
    T* ancestor_of_type() const {
        for (Widget* w = parent_; w != nullptr; w = w->parent_)
            if (auto* t = dynamic_cast<T*>(w)) return t;
        return nullptr;
    }
    bool is_ancestor_of(const Widget& other) const;
    WidgetTree* tree() const { return tree_; }
    // Depth-first search of this subtree by name.
    Widget* find(std::string_view name);

    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    // --- Layout ---------------------------------------------------------------------
    void set_min_size(Size size);
    Size min_size() const { return min_size_; }
    // The size this widget needs when given `for_width` (content min combined with min_size()).
    Size minimum_size(double for_width = kUnbounded);
    void set_h_sizing(Sizing sizing);
    Sizing h_sizing() const { return h_sizing_; }
    void set_v_sizing(Sizing sizing);
    Sizing v_sizing() const { return v_sizing_; }
    void set_h_expand(bool expand);
    bool is_h_expand() const { return h_expand_; }
    void set_v_expand(bool expand);
    bool is_v_expand() const { return v_expand_; }
    void set_anchor(Anchor anchor, Insets offsets = {});
    Anchor anchor() const { return anchor_; }
    const Insets& anchor_offsets() const { return anchor_offsets_; }
    // Used by Anchor::manual placement.
    void set_position(Vec2 position);
    Vec2 position() const { return position_; }
    void set_size(Size size);
    Size size() const { return size_; }

    // Rect relative to the parent, as of the last layout pass.
    const Rect& rect() const { return rect_; }
    Rect global_rect() const;
    Vec2 to_local(Vec2 global) const;
    void queue_layout();

    // --- Look and behaviour ---------------------------------------------------------
    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    bool is_visible_in_tree() const;
    void set_opacity(double opacity);
    double opacity() const { return opacity_; }
    void set_clip_children(bool clip);
    bool is_clipping_children() const { return clip_children_; }
    void set_pointer_filter(PointerFilter filter) { filter_ = filter; }
    PointerFilter pointer_filter() const { return filter_; }
    void set_disabled(bool disabled);
    bool is_disabled() const { return has_state(State::disabled); }
    State state() const { return state_; }
    bool has_state(State flag) const { return has_flag(state_, flag); }

    void set_theme(std::shared_ptr<const Theme> theme);
    const std::shared_ptr<const Theme>& theme() const { return theme_; }
    // Nearest value set by a theme on this widget or an ancestor, else the fallback.
    template <class T>
    T theme_value(std::optional<T> Theme::*member, const T& fallback) const {
        for (const Widget* w = this; w != nullptr; w = w->parent_)
            if (w->theme_ && ((*w->theme_).*member).has_value()) return *((*w->theme_).*member);
        return fallback;
    }

    // --- Repainting -----------------------------------------------------------------
    // A frame paints only what changed. What moves is found by itself: a widget whose place
    // or size changes (layout, scrolling, a new draw transform), that shows, hides, enters or
    // leaves the tree has its old and its new area painted again. The setters of the
    // toolkit's widgets (text, colours, styles, state, value, opacity, ...) invalidate too.
    // Only a widget that draws by its own code needs to say when its picture changes:
    //   invalidate()            paints it again at the next frame (once);
    //   set_animating(true)     paints it again every frame until set_animating(false);
    //                           `fps` is the rate it needs when nothing else moves (the
    //                           loop may sleep in between).
    // A widget with running add_animation() steps is painted every frame while they run,
    // and an on_process callback keeps frames coming at full speed while it is set. After a
    // frame in which anything changed the next one comes at full speed too, so a widget
    // that moves itself every frame keeps moving smoothly.
    //   set_ticking(true)       keeps frames coming (at `fps`) without repainting anything:
    //                           for per-frame logic in process() that must not sleep, such
    //                           as a game's clock.
    // A widget repaints its paint_bounds(): a small drawing that moves inside a big widget
    // (particles over a screen) repaints less with a tighter override, or with
    // DrawingWidget::set_measured_bounds().
    void invalidate();
    // Invalidates this widget and everything below it (for changes that reach the children,
    // like opacity or a theme).
    void invalidate_subtree();
    void set_animating(bool animating, double fps = kFullFrameRate);
    bool is_animating() const { return animating_fps_ > 0.0; }
    double animating_fps() const { return animating_fps_; }
    void set_ticking(bool ticking, double fps = kFullFrameRate);
    bool is_ticking() const { return ticking_fps_ > 0.0; }
    double ticking_fps() const { return ticking_fps_; }
    // Asks for a frame after `seconds` even if nothing moves (a timer that will change
    // something then, like a fade that starts later).
    void wake_in(double seconds);
    // The widget's own drawing covers its whole rect with opaque pixels (and it is drawn
    // neither scaled nor turned): a repaint that falls inside it skips what lies beneath.
    void set_opaque(bool opaque) { opaque_ = opaque; }
    bool is_opaque() const { return opaque_; }
    // The part of its rect the widget's own drawing always covers with opaque pixels when it
    // is drawn unturned and at full opacity, in its own coordinates: what is drawn before it
    // need not be painted beneath it. The whole rect when set_opaque, else none unless the
    // widget knows better (a box of an opaque colour: all but its rounded corners).
    virtual std::optional<Rect> opaque_core() const;
    // Every part of its rect it always paints opaque, in its own coordinates, as for
    // opaque_core(): what a scroll may move without what lies beneath. The core alone
    // unless the widget knows better (a rounded box: all but its corners).
    virtual void add_opaque_parts(std::vector<Rect>& parts) const;
    // Room around the rect that the drawing may cover (a figure that overflows its box).
    void set_paint_margin(Insets margin);
    const Insets& paint_margin() const { return paint_margin_; }
    // Where this widget draws, in its own coordinates: its rect grown by the paint margin.
    virtual Rect paint_bounds() const;
    // Where it was last painted, in tree coordinates (empty when it was not painted).
    const Rect& painted_bounds() const { return paint_.painted; }
    // Grows with every invalidate(), so a widget can tell its cached pictures are stale.
    std::uint32_t look_version() const { return look_version_; }

    // --- Frame ----------------------------------------------------------------------
    // Deleted at the end of the current frame (no-op when not in a tree).
    void queue_free();
    // Runs at the end of the current frame, only if this widget still exists then
    // (dropped when not in a tree).
    void call_deferred(std::function<void()> fn);
    // Called every frame with dt until it returns finished.
    void add_animation(std::function<AnimationStep(double dt)> step);
    std::size_t animation_count() const { return animations_.size(); }
    WeakRef<Widget> weak() { return {self_, this}; }
    template <class T>
    WeakRef<T> weak_as() {
        return {self_, static_cast<T*>(this)};
    }

    // --- Callbacks ------------------------------------------------------------------
    std::function<void(double dt)> on_process;
    std::function<void(Widget& child)> on_child_added;
    // Fires on every ancestor of an added widget, so a widget can watch its whole subtree.
    std::function<void(Widget& added)> on_descendant_added;
    // After a layout pass changed this widget's size.
    std::function<void(Widget& self)> on_resized;

    // --- Describing -----------------------------------------------------------------
    virtual std::string_view kind() const { return "Widget"; }
    virtual WidgetInfo describe() const { return {std::string(kind()), {}}; }
    // True for widgets that scroll by dragging (so a UI kit can route drags to them).
    virtual bool takes_drags() const { return false; }
    virtual bool accepts_text_input() const { return false; }

    // Draws this widget and its subtree; `canvas` is in the parent's coordinates.
    void draw_tree(Canvas& canvas);
    // Topmost widget under a point given in the parent's coordinates.
    Widget* hit_test(Vec2 point_in_parent);

protected:
    friend class WidgetTree;

    // Content minimum size when the widget will be `width` wide (kUnbounded when unknown).
    // The width part must not depend on `width`.
    virtual Size compute_min_size(double width);
    // Places children inside rect(); called after this widget's rect is set.
    virtual void layout_children();
    virtual void draw_self(Canvas& canvas);
    // Drawn after the children (scroll bars, overlays).
    virtual void draw_over_children(Canvas& canvas);
    // Extra transform for this widget's drawing and its children, in local coordinates.
    virtual void apply_draw_transform(Canvas& canvas);
    virtual EventResult pointer_event(const PointerEvent& event);
    virtual EventResult wheel_event(const WheelEvent& event);
    virtual EventResult key_event(const KeyEvent& event);
    virtual EventResult text_event(const TextInputEvent& event);
    virtual void process(double dt);
    virtual void focus_changed(bool focused);

    void set_state_flag(State flag, bool on);
    // Whether a change of this state flag changes the look (hover only does for the widgets
    // that say so: a box under the mouse must not repaint a whole screen).
    virtual bool repaints_on(State flag) const { return flag != State::hover; }
    // Puts a child in `slot` (local coordinates) honouring the child's sizing flags.
    void place_child(Widget& child, const Rect& slot);
    // Sets a child's rect directly and lays out its subtree.
    void set_child_rect(Widget& child, const Rect& rect);
    // Moves a child without laying its subtree out again (scrolling).
    static void move_child_rect(Widget& child, Vec2 position);
    const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
    Rect local_rect() const { return {0, 0, rect_.w, rect_.h}; }

private:
    void _adopt(std::unique_ptr<Widget> child);
    void _attach_to(WidgetTree* tree);
    void _detach_from_tree();
    void _apply_rect(const Rect& rect);
    void _run_process(double dt);
    void _invalidate_min_cache();
    void _invalidate_subtree_min_cache();

    std::shared_ptr<Widget* const> self_;
    Widget* parent_ = nullptr;
    WidgetTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    std::string name_;

    Size min_size_;
    Sizing h_sizing_ = Sizing::fill;
    Sizing v_sizing_ = Sizing::fill;
    bool h_expand_ = false;
    bool v_expand_ = false;
    Anchor anchor_ = Anchor::manual;
    Insets anchor_offsets_;
    Vec2 position_;
    Size size_;
    Rect rect_;

    // Two-entry cache of minimum_size(): the unbounded query and the last bounded one.
    bool min_cache_unbounded_valid_ = false;
    Size min_cache_unbounded_;
    bool min_cache_bounded_valid_ = false;
    double min_cache_width_ = 0.0;
    Size min_cache_bounded_;

    bool visible_ = true;
    double opacity_ = 1.0;
    bool clip_children_ = false;
    PointerFilter filter_ = PointerFilter::pass;
    State state_ = State::none;
    std::shared_ptr<const Theme> theme_;

    Insets paint_margin_;
    bool opaque_ = false;
    PaintRecord paint_;
    std::uint32_t look_version_ = 0;
    double animating_fps_ = 0.0;
    double ticking_fps_ = 0.0;
    std::vector<std::function<AnimationStep(double)>> animations_;
};

}  // namespace velloran::tk
