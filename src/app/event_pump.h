#pragma once
// A frame's share of SDL's event queue. At most a fixed number of events is taken a frame,
// so no flood of input can keep the loop from drawing or from closing; a quit request (or
// the system ending the app) anywhere in the queue is taken before everything else.

#include <SDL.h>

namespace velloran {

inline constexpr int kEventsPerFrame = 256;

// Calls `handle` for each event taken and returns how many were taken.
template <class Handler>
int take_frame_events(Handler&& handle, int budget = kEventsPerFrame) {
    SDL_PumpEvents();
    int taken = 0;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_APP_TERMINATING) == 1) {
        handle(event);
        ++taken;
    }
    while (taken < budget && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        handle(event);
        ++taken;
    }
    return taken;
}

}  // namespace velloran
