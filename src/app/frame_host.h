#pragma once
// Who calls the game's frames. On the desktop the game's own loop does, sleeping between
// them; in the browser the page does, from its animation frames, and the game hands its
// loop over once the window is open.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio_device.h"

namespace velloran {

// A running game, one frame at a time.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // Input, time, the game's work and the painting of what changed; false once it quits.
    virtual bool frame() = 0;
    // Seconds from the start of the last frame to when the next one is due.
    virtual double next_frame_in() const = 0;
    // Whether frames are drawn (the window is on screen).
    virtual bool drawing() const = 0;
    // The platform's back action; false when there was nothing to go back from (home).
    virtual bool back_action() = 0;
    // What is on screen, as the UI map's JSON, in units of `pixels_per_window_unit` pixels.
    virtual std::string ui_map(double pixels_per_window_unit) = 0;
    // The end of the game: the last save; returns the exit code.
    virtual int finish() = 0;
};

// Whether the host calls the frames (the browser) instead of the game's own loop.
bool frames_come_from_host();
// The window's flags and opening size as the host wants them.
Uint32 host_window_flags(Uint32 desktop);
SDL_Point host_window_size(SDL_Point desktop);
// Gives the running game to the host, which keeps it (and its sound) for the page's life.
void hand_frames_to_host(std::unique_ptr<FrameLoop> loop, std::unique_ptr<AudioDevice> audio, SDL_Window* window);

}  // namespace velloran
