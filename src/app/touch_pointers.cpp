/*
 * Reduces several fingers to one press at a time and returns the resulting pointer events for the
 * caller to deliver in order. The finger that holds the press is kept in active_, together with
 * its small id and last position; an empty active_ means nothing is pressed.
 */
#include "app/touch_pointers.h"

namespace velloran {

namespace {

tk::PointerEvent touch_event(tk::PointerAction action, tk::Vec2 position, int id) {
    tk::PointerEvent event;
    event.action = action;
    event.position = position;
    event.kind = tk::PointerKind::touch;
    event.pointer_id = id;
    return event;
}

}  // namespace

int TouchPointers::_next_pointer_id() {
    // SDL's finger ids are 64 bits and come back; each press gets a fresh small id instead.
    const int id = next_id_;
    // Wraps from 1,000,000 back to 1, so 0 is never handed out.
    next_id_ = next_id_ == 1'000'000 ? 1 : next_id_ + 1;
    return id;
}

std::vector<tk::PointerEvent> TouchPointers::finger(tk::PointerAction action, std::int64_t finger, tk::Vec2 position) {
    std::vector<tk::PointerEvent> out;
    switch (action) {
        case tk::PointerAction::down:
            // With A down as id 1, B coming down yields an up for id 1 at A's last position, then
            // a down for id 2.
            if (active_) {
                out.push_back(touch_event(tk::PointerAction::up, last_, active_id_));
            }
            active_ = finger;
            active_id_ = _next_pointer_id();
            last_ = position;
            out.push_back(touch_event(tk::PointerAction::down, position, active_id_));
            break;
        case tk::PointerAction::move:
            // An empty active_ equals no finger, so moves after a cancel are dropped too.
            if (active_ == finger) {
                last_ = position;
                out.push_back(touch_event(tk::PointerAction::move, position, active_id_));
            }
            break;
        case tk::PointerAction::up:
            if (active_ == finger) {
                // Only the finger is forgotten; active_id_ stays set for the event built next.
                active_.reset();
                out.push_back(touch_event(tk::PointerAction::up, position, active_id_));
            }
            break;
        case tk::PointerAction::cancel:
            return cancel();
    }
    return out;
}

std::vector<tk::PointerEvent> TouchPointers::cancel() {
    std::vector<tk::PointerEvent> out;
    if (active_) {
        active_.reset();
        out.push_back(touch_event(tk::PointerAction::cancel, last_, active_id_));
    }
    return out;
}

}  // namespace velloran
