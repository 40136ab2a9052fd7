#pragma once
// Fingers as the toolkit's one pointer stream. One finger drives the pointer at a time; a
// finger that comes down while another is still down takes over: the earlier finger's press
// ends there as a release where it last was (so its tap counts), and the new one's press
// begins. The earlier finger's later moves and its lift are dropped, so no press is ever
// released twice. Two thumbs tapping in turn (A down, B down, A up, B up) are two taps.

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/events.h"

namespace velloran {

class TouchPointers {
public:
    // The pointer events this finger event stands for, in order (none for a dropped one).
    std::vector<tk::PointerEvent> finger(tk::PointerAction action, std::int64_t finger, tk::Vec2 position);
    // The platform took the touches away: the press in progress is cancelled.
    std::vector<tk::PointerEvent> cancel();
    bool is_down() const { return active_.has_value(); }

private:
    int _next_pointer_id();

    std::optional<std::int64_t> active_;
    int active_id_ = 0;
    int next_id_ = 1;
    tk::Vec2 last_;
};

}  // namespace velloran
