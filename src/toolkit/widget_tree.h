#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "gfx/color.h"
#include "toolkit/damage.h"
#include "toolkit/events.h"
#include "gfx/text_layout.h"
#include "toolkit/widget.h"

namespace velloran::tk {

class Canvas;
class ScrollArea;

// Where and how paint_changes() paints: the target's size in pixels, the pixels per layout
// unit the canvas is scaled by, and what lies behind the root.
struct PaintTarget {
    int width = 0;
    int height = 0;
    double scale = 1.0;
    Color background = Color::hex(0x000000);
};

// Owns the root widget and runs the frame: process callbacks, deferred calls, deletions,
// layout (only when something changed), then drawing. Routes input to widgets.
//
// Drawing comes in two kinds. draw() paints the whole tree (pictures, benchmarks).
// paint_changes() paints only the damage since its last call (see Widget's "Repainting")
// into a picture that keeps what it showed, and says which pixels it changed, so a window
// presents just those. frame_interval() tells a frame loop how soon anything needs a frame.
class WidgetTree {
public:
    WidgetTree();
    ~WidgetTree();
    WidgetTree(const WidgetTree&) = delete;
    WidgetTree& operator=(const WidgetTree&) = delete;

    Widget& root() { return *root_; }
    // Replaces the root (the old one is destroyed at once).
    Widget& set_root(std::unique_ptr<Widget> root);

    // The root fills this size, in layout units.
    void set_viewport_size(Size size);
    Size viewport_size() const { return viewport_; }

    // process callbacks -> deferred calls -> deletions -> layout if dirty.
    void process_frame(double dt);
    // Paints the whole tree; leaves the damage alone.
    void draw(Canvas& canvas);
    // Paints the damaged region (background first, clipped to whole pixels) and returns the
    // pixel rectangles painted; nothing damaged paints nothing. `canvas` must be scaled by
    // target.scale and keep the pixels of earlier frames.
    std::vector<PixelRect> paint_changes(Canvas& canvas, const PaintTarget& target);
    // Everything is painted again by the next paint_changes (a new or lost picture).
    void invalidate_all();
    // Rectangles (tree units) that widgets cover with opaque pixels, in drawing order: what
    // is drawn before one of them and lies beneath it need not be drawn. Only widgets placed
    // without turn or fade count, each cut to the clips it is drawn under. Drawing hands them
    // to the canvas and tells it, widget by widget, which come later.
    std::vector<Rect> opaque_covers();
    // Finds what moved or changed since the last paint and adds it to the damage (done by
    // paint_changes; public so tests can look at the damage without painting).
    void collect_damage();
    const DamageRegion& damage() const { return damage_; }
    // Seconds until the tree needs its next frame: 0 while a change waits, else the interval
    // of the fastest animation or the nearest wake_in(); infinity when nothing moves.
    double frame_interval() const;
    // Whether the last paint_changes found anything changed besides animating widgets
    // (something moved, appeared, went or changed look).
    bool changed_in_last_paint() const { return changed_; }
    // Tints every painted area with a changing colour, to show what repaints.
    void set_paint_tint(bool tint) { paint_tint_ = tint; }
    // Pixel rectangles painted by paint_changes so far (for tests and traces).
    long long painted_pixel_count() const { return painted_pixels_; }
    // Pixels per layout unit of the latest paint_changes; 0 before the first. A widget can
    // tell from it whether a change is big enough to be seen.
    double pixel_scale() const { return pixel_scale_; }
    // A scrolling view moved its content; `from` is the offset it had before. The next
    // paint_changes moves the painted pixels of its content along, when the move is whole
    // pixels and the canvas keeps its pixels, and paints only what that leaves: the strip
    // that comes into view, whatever shows through the content, what changed, and what is
    // drawn over the view. Otherwise the whole view is painted again.
    void note_scrolled(ScrollArea& area, double from);
    // Pixels paint_changes moved so far (for tests and traces).
    long long moved_pixel_count() const { return moved_pixels_; }
    // Whether the window shows the game to a player at it (has the keyboard focus); true
    // unless the frame loop says otherwise. A change asks for a frame.
    void set_window_focused(bool focused);
    bool window_focused() const { return window_focused_; }

    // process_frame then draw.
    void frame(double dt, Canvas& canvas);
    // Lays out now if anything asked for it.
    void layout_if_needed();
    bool is_layout_dirty() const { return layout_dirty_; }
    void queue_layout() { layout_dirty_ = true; }
    // How many layout passes ran (for tests and profiling).
    int layout_pass_count() const { return layout_passes_; }

    void call_deferred(std::function<void()> fn);
    void queue_free(Widget& widget);

    // Returns whether a widget consumed the event.
    bool handle_event(const InputEvent& event);
    Widget* hit_test(Vec2 position);

    // Moves the current press to `widget`; whoever held it gets a cancel.
    void capture_pointer(Widget& widget);
    Widget* pointer_capture() const;
    bool is_pointer_down() const { return pointer_down_; }
    Widget* hovered() const;

    void set_focus(Widget* widget);
    Widget* focus() const;
    // True while a focused widget wants text (the app starts/stops platform text input on this).
    bool wants_text_input() const;

    const TextContext& text_context() const { return text_context_; }

private:
    friend class Widget;

    bool _handle_pointer(const PointerEvent& event);
    bool _dispatch_pointer(Widget* start, const PointerEvent& event);
    template <class Event, class Handler>
    bool _bubble(Widget* start, const Event& event, Handler handler);
    void _set_hover(Widget* widget);
    void _widget_detached(Widget& widget);
    bool _owns(const Widget* widget) const { return widget != nullptr && widget->tree() == this; }
    void _note_resized(Widget& widget);
    void _request_frame_in(double seconds);
    void _track_damage(Widget& widget, Canvas& probe);
    // The last of the covers (tree units) whose whole pixels hold `area` (a repaint in
    // pixels at `scale`), or kNoCover.
    static std::size_t _last_cover_holding(std::span<const Rect> covers, const PixelRect& area, double scale);
    void _forget_painted(Widget& widget);
    // Works out whether the scroll noted for `area` can move pixels in this paint and, if so,
    // moves them and adds what must still be painted to the damage.
    bool _move_scrolled(ScrollArea& area, double from, Canvas& canvas, const PaintTarget& target);
    // The opaque parts (tree units, cut to the clips) of `w` and all inside it, drawn unfaded and unturned.
    static void _collect_opaque_parts(Widget& w, Canvas& probe, std::vector<Rect>& parts);
    // Every noted scroll paints its view again.
    void _repaint_scrolled();
    // Walks the tree in drawing order for opaque_covers, noting each widget's place among them.
    void _collect_covers(Widget& widget, Canvas& probe, bool plain, std::vector<Rect>& covers);

    TextContext text_context_;
    std::unique_ptr<Widget> root_;
    Size viewport_;
    bool layout_dirty_ = true;
    int layout_passes_ = 0;

    std::vector<std::function<void()>> deferred_;
    std::vector<WeakRef<Widget>> to_free_;
    std::vector<WeakRef<Widget>> resized_;
    std::vector<WeakRef<Widget>> process_list_;
    // Kept between frames, as process_list_ is, so a frame's walk allocates nothing.
    std::vector<Widget*> process_stack_;

    DamageRegion damage_;
    // Something may have changed look or place since the last damage check.
    bool paint_check_ = true;
    // Something other than an animating widget changed in the last paint.
    bool changed_ = false;
    double fastest_fps_ = 0.0;
    double clock_ = 0.0;
    double wake_at_ = std::numeric_limits<double>::infinity();
    // While a repaint lies wholly inside one of the covers: what is drawn before that
    // cover's widget is left out, the background too.
    static constexpr std::size_t kNoCover = std::numeric_limits<std::size_t>::max();
    std::size_t whole_cover_ = kNoCover;
    // Counts opaque_covers() walks: a widget's place among the covers holds for one walk.
    std::uint64_t covers_pass_ = 0;
    bool paint_tint_ = false;
    unsigned tint_index_ = 0;
    long long painted_pixels_ = 0;
    long long moved_pixels_ = 0;
    struct ScrollMove {
        WeakRef<ScrollArea> area;
        double from = 0.0;
    };
    // Scrolls since the last paint, each with the offset it had then.
    std::vector<ScrollMove> scrolls_;
    // The scroll whose pixels this paint moved: its content moved by `shift` (tree units),
    // and pixels were moved within `view`. Drawing after it over the view was moved too.
    struct PixelMove {
        const Widget* area = nullptr;
        Vec2 shift;
        Rect view;
        PixelRect moved;
    };
    PixelMove move_;
    // Animating drawings in the moved content left for their next frame (during collect_damage).
    struct Waiting {
        Widget* widget = nullptr;
        // Where it would be painted now.
        Rect now;
    };
    std::vector<Waiting> waiting_;
    // Where the damage walk is relative to move_.area: 0 before, 1 inside, 2 after.
    int move_phase_ = 0;
    double pixel_scale_ = 0.0;
    bool window_focused_ = true;

    WeakRef<Widget> capture_;
    WeakRef<Widget> hover_;
    WeakRef<Widget> focus_;
    bool pointer_down_ = false;
    int pointer_id_ = 0;
    PointerKind pointer_kind_ = PointerKind::mouse;
    Vec2 last_pointer_;
};

}  // namespace velloran::tk
