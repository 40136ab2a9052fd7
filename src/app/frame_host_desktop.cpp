// On the desktop the game's loop runs its own frames.
#include "app/frame_host.h"

namespace velloran {

bool frames_come_from_host() { return false; }
Uint32 host_window_flags(Uint32 desktop) { return desktop; }
SDL_Point host_window_size(SDL_Point desktop) { return desktop; }
void hand_frames_to_host(std::unique_ptr<FrameLoop>, std::unique_ptr<AudioDevice>, SDL_Window*) {}

}  // namespace velloran
