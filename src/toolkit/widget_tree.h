#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/events.h"
#include "toolkit/text_layout.h"
#include "toolkit/widget.h"

namespace velloran::tk {

class Canvas;

// Owns the root widget and runs the frame: process callbacks, deferred calls, deletions,
// layout (only when something changed), then drawing. Routes input to widgets.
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
    void draw(Canvas& canvas);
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

    bool handle_pointer(const PointerEvent& event);
    bool dispatch_pointer(Widget* start, const PointerEvent& event);
    template <class Event, class Handler>
    bool bubble(Widget* start, const Event& event, Handler handler);
    void set_hover(Widget* widget);
    void widget_detached(Widget& widget);
    bool owns(const Widget* widget) const { return widget != nullptr && widget->tree_ == this; }
    void note_resized(Widget& widget);

    TextContext text_context_;
    std::unique_ptr<Widget> root_;
    Size viewport_;
    bool layout_dirty_ = true;
    int layout_passes_ = 0;

    std::vector<std::function<void()>> deferred_;
    std::vector<WeakRef<Widget>> to_free_;
    std::vector<WeakRef<Widget>> resized_;
    std::vector<WeakRef<Widget>> process_list_;

    WeakRef<Widget> capture_;
    WeakRef<Widget> hover_;
    WeakRef<Widget> focus_;
    bool pointer_down_ = false;
    int pointer_id_ = 0;
    PointerKind pointer_kind_ = PointerKind::mouse;
    Vec2 last_pointer_;
};

}  // namespace velloran::tk
