/*
 * Shows a window onto content that may be taller than the area, by placing the children at a
 * negative vertical offset. Layout measures the children and derives bar visibility, content
 * height and the scroll limit; the bar geometry and the input handlers build on those results.
 * Wheel, bar drags and content drags all end in set_scroll(), which rounds and clamps the offset,
 * tells the tree, moves the children and then calls on_scrolled.
 */
#include "toolkit/scroll_area.h"

#include <algorithm>
#include <cmath>

#include "toolkit/button.h"
#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

ScrollArea::ScrollArea() {
    set_clip_children(true);
    set_pointer_filter(PointerFilter::stop);
}

void ScrollArea::set_bar_style(const ScrollBarStyle& style) {
    bar_style_ = style;
    invalidate();
    queue_layout();
}

void ScrollArea::set_scroll(double offset) {
    // On whole device pixels, so a window can move what it has painted instead of painting
    // it again; only the ends of the travel may fall between pixels.
    if (const double scale = tree() != nullptr ? tree()->pixel_scale() : 0.0; scale > 0.0)
        offset = std::round(offset * scale) / scale;
    // Clamping comes after rounding so that a limit between two pixels can still be reached. At
    // scale 1.5, an offset of 10.2 is 15.3 pixels, rounds to 15 and becomes 10.
    offset = std::clamp(offset, 0.0, max_scroll_);
    if (offset == scroll_) return;
    // The content moves under the clip and the grabber moves along the bar: the tree moves
    // the painted pixels where it can, else paints the area again.
    if (tree() != nullptr) {
        // Must run before scroll_ changes: it is handed the offset that the painted pixels still
        // show.
        tree()->note_scrolled(*this, scroll_);
    } else {
        invalidate();
    }
    scroll_ = offset;
    _reposition_content();
    // Called last, so a listener sees the new offset with the children already moved. Setting the
    // same offset again from there returns early.
    if (on_scrolled) on_scrolled(scroll_);
}

void ScrollArea::ensure_visible(const Widget& descendant, double margin) {
    if (!is_ancestor_of(descendant)) return;
    const Rect area = global_rect();
    const Rect r = descendant.global_rect();
    // Offsets relative to the content's top, independent of the current scroll.
    const double top = r.y - area.y + scroll_ - margin;
    // The global rectangles already include the current scroll, so it is added back to get a
    // position within the content.
    const double bottom = r.bottom() - area.y + scroll_ + margin;
    // A descendant that is too tall or starts above the view is aligned by its top, one below the
    // view by its bottom. With an area 100 high, no scroll and no margin, an item at 150..180
    // scrolls to 80.
    if (bottom - top >= area.h || top < scroll_) {
        set_scroll(top);
    } else if (bottom > scroll_ + area.h) {
        set_scroll(bottom - area.h);
    }
}

// Moves the children without measuring them again; their sizes stay as the last layout set them.
void ScrollArea::_reposition_content() {
    for (const auto& c : children())
        if (c->is_visible()) move_child_rect(*c, {0.0, -scroll_});
}

Size ScrollArea::compute_min_size(double) {
    // Any height will do; the width must fit the widest content.
    double w = 0.0;
    for (const auto& c : children())
        if (c->is_visible()) w = std::max(w, c->minimum_size().w);
    return {w, 0.0};
}

void ScrollArea::layout_children() {
    const Rect area = local_rect();
    double content_w = area.w;
    double needed = 0.0;
    // Children share the same origin, so the tallest one sets the height, not their sum. This
    // first pass measures at full width to find out whether a bar is needed.
    for (const auto& c : children())
        if (c->is_visible()) needed = std::max(needed, c->minimum_size(content_w).h);
    bar_visible_ = needed > area.h;
    if (bar_visible_) {
        // The bar takes its width from the content, and narrower content may need more height, so
        // it is measured again. bar_visible_ keeps the answer of the first pass, so the two passes
        // cannot flip back and forth.
        content_w = std::max(0.0, area.w - bar_style_.min_width);
        needed = 0.0;
        for (const auto& c : children())
            if (c->is_visible()) needed = std::max(needed, c->minimum_size(content_w).h);
    }
    // Never less than the area, so children that fill cover all of it and short content gets a
    // scroll limit of 0.
    content_height_ = std::max(needed, area.h);
    max_scroll_ = std::max(0.0, content_height_ - area.h);
    // Content that shrank pulls the offset back here directly, without on_scrolled being called.
    scroll_ = std::clamp(scroll_, 0.0, max_scroll_);
    for (const auto& c : children()) {
        if (!c->is_visible()) continue;
        const double h = c->v_sizing() == Sizing::fill ? content_height_ : c->minimum_size(content_w).h;
        set_child_rect(*c, {0.0, -scroll_, content_w, h});
    }
}

Rect ScrollArea::bar_rect() const {
    if (!bar_visible_) return {};
    return {rect().w - bar_style_.min_width, 0.0, bar_style_.min_width, rect().h};
}

Rect ScrollArea::grabber_rect() const { return grabber_rect_at(scroll_); }

Rect ScrollArea::grabber_rect_at(double scroll) const {
    if (!bar_visible_ || content_height_ <= 0.0) return {};
    const Rect track = bar_style_.grabber_margin.shrink(bar_rect());
    // The grabber takes the visible share of the track. Track and area of 200 with content of 800
    // give 50; content of 4000 would give 10 and is raised to the default minimum of 24. The inner
    // min keeps the lower bound from passing the upper one on a very short track.
    const double len = std::clamp(track.h * rect().h / content_height_,
                                  std::min(bar_style_.min_grabber_length, track.h), track.h);
    const double t = max_scroll_ > 0.0 ? scroll / max_scroll_ : 0.0;
    return {track.x, track.y + (track.h - len) * t, track.w, len};
}

void ScrollArea::draw_over_children(Canvas& canvas) {
    if (!bar_visible_) return;
    draw_style_box(canvas, bar_style_.track, bar_rect());
    const Color c = bar_dragging_ ? bar_style_.grabber_pressed
                    : bar_hover_  ? bar_style_.grabber_hover
                                  : bar_style_.grabber;
    canvas.rounded_rect(grabber_rect(), bar_style_.grabber_radius, c);
}

void ScrollArea::_end_drags() {
    // Checked before the flags are cleared, because the pressed colour has to be painted over.
    if (bar_dragging_) invalidate();
    drag_candidate_ = false;
    dragging_ = false;
    bar_dragging_ = false;
    set_state_flag(State::pressed, false);
}

// A press on a draggable bar captures the pointer at once. A press on content only arms
// drag_candidate_ and is left unhandled; a later move past kDragThreshold turns it into a drag.
// Positions are compared with the press, not with the previous move, so rounding in set_scroll()
// does not build up.
EventResult ScrollArea::pointer_event(const PointerEvent& event) {
    const Vec2 local = to_local(event.position);
    const bool on_bar = bar_interaction_ == BarInteraction::draggable && bar_rect().contains(local);
    switch (event.action) {
        case PointerAction::down:
            // Clears whatever an earlier press left behind if it never got its up or cancel.
            _end_drags();
            drag_start_ = event.position;
            scroll_start_ = scroll_;
            if (on_bar) {
                bar_dragging_ = true;
                invalidate();
                set_state_flag(State::pressed, true);
                const Rect g = grabber_rect();
                // A press on the track off the grabber jumps the grabber there first.
                if (!g.contains(local) && max_scroll_ > 0.0) {
                    const double travel = bar_rect().h - g.h;
                    // Centres the grabber on the press: at y 100 on a bar of 200 with a grabber of
                    // 50, (100 - 25) / 150 gives half of max_scroll_.
                    if (travel > 0.0) set_scroll((local.y - g.h * 0.5) / travel * max_scroll_);
                    // Read again after the jump, or the first move would scroll back to where the
                    // press began.
                    scroll_start_ = scroll_;
                }
                if (tree() != nullptr) tree()->capture_pointer(*this);
                return EventResult::handled;
            }
            drag_candidate_ = drag_scroll_ == DragScroll::enabled;
            return EventResult::ignored;
        case PointerAction::move: {
            const double dy = event.position.y - drag_start_.y;
            if (bar_dragging_) {
                const double travel = bar_rect().h - grabber_rect().h;
                // The grabber's travel stands for the full scroll range: 30 along a travel of 150
                // scrolls a fifth of max_scroll_.
                if (travel > 0.0) set_scroll(scroll_start_ + dy / travel * max_scroll_);
                return EventResult::handled;
            }
            if (dragging_) {
                // Opposite sign to the bar drag, as the content follows the pointer: dragging up
                // scrolls down.
                set_scroll(scroll_start_ - dy);
                return EventResult::handled;
            }
            if (drag_candidate_ && max_scroll_ > 0.0 && (event.position - drag_start_).length() > kDragThreshold) {
                dragging_ = true;
                // Take the press away from whatever descendant it started on.
                auto alive = weak();
                if (tree() != nullptr) tree()->capture_pointer(*this);
                // The weak handle was taken before the capture call; if the area is gone
                // afterwards, no member may be touched.
                if (!alive) return EventResult::handled;
                set_scroll(scroll_start_ - dy);
                return EventResult::handled;
            }
            // Hover changes only while no pointer is down, so a drag passing over the bar does not
            // light it up.
            if (tree() != nullptr && !tree()->is_pointer_down() && bar_hover_ != on_bar) {
                bar_hover_ = on_bar;
                invalidate();
            }
            return EventResult::ignored;
        }
        case PointerAction::up: {
            // Read before _end_drags() clears the flags. A press that never became a drag is
            // reported as ignored.
            const bool was_dragging = is_dragging();
            _end_drags();
            return was_dragging ? EventResult::handled : EventResult::ignored;
        }
        case PointerAction::cancel:
            _end_drags();
            return EventResult::ignored;
    }
    return EventResult::ignored;
}

EventResult ScrollArea::wheel_event(const WheelEvent& event) {
    // With nothing to scroll the wheel is left unhandled; otherwise it is handled even at either
    // end of the travel.
    if (max_scroll_ <= 0.0) return EventResult::ignored;
    set_scroll(scroll_ + event.dy * wheel_step_);
    return EventResult::handled;
}

}  // namespace velloran::tk
