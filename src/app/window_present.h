#pragma once
// How a painted frame reaches the screen: straight into the window's own framebuffer where
// the video driver has one (X11); on Wayland in shared-memory buffers of our own on the
// window's surface; else through a renderer's streaming texture at the drawable's real
// pixel size (later the phones' and macOS's drivers). The last two draw at the drawable's
// pixels, twice the window's points on a scale-2 screen.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/damage.h"
#include "toolkit/frame_painter.h"

namespace velloran {

class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;
    // Gives the painter pixels at the drawable's size, fetched again after lose(); false
    // when there are none to draw on.
    virtual bool ensure(tk::FramePainter& painter) = 0;
    // After a resize or a lost device: the pixels must be fetched again.
    virtual void lose() = 0;
    // The drawable in pixels (0 x 0 until known).
    virtual SDL_Point pixel_size() const = 0;
    // Sends the painted rectangles to the screen; false when the target was lost on the way.
    virtual bool present(const std::vector<tk::PixelRect>& painted) = 0;
    virtual std::string_view kind() const = 0;
};

// Whether SDL's driver of that name draws windows from memory of its own, with no renderer.
bool driver_has_framebuffer(std::string_view driver);

// The window's framebuffer; null (with SDL's reason in `error`) when it has none.
std::unique_ptr<WindowPresenter> make_framebuffer_presenter(SDL_Window* window, std::string& error);
// A renderer and a streaming texture; null (with SDL's reason in `error`) when none opens.
std::unique_ptr<WindowPresenter> make_renderer_presenter(SDL_Window* window, std::string& error);

// The window's Wayland surface, shown from shared-memory buffers of our own with only the
// painted rectangles damaged; null (with the reason in `error`) when the window is not on
// Wayland or the build has no Wayland.
std::unique_ptr<WindowPresenter> make_wayland_presenter(SDL_Window* window, std::string& error);

}  // namespace velloran
