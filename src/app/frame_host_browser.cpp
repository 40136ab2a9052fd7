// In the browser the page owns the loop: frames come from its animation frames, one when
// something moves, and none while nothing does. Between them a timer stands in for the
// desktop's sleep (the live tick and the autosave still come due), and any input SDL takes
// in wakes the next frame at once. A hidden page gets no animation frames: the timer then
// runs the frame itself, which draws nothing.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "app/frame_host.h"

namespace velloran {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct BrowserHost {
    SDL_Window* window = nullptr;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<FrameLoop> loop;
    bool frame_asked = false;
    long timer = 0;
    double last_frame_ms = 0.0;
    bool ended = false;
    std::string map;  // the last UI map handed to the page
};

void schedule(BrowserHost& host);

EM_BOOL on_animation_frame(double, void* data) {
    auto& host = *static_cast<BrowserHost*>(data);
    host.frame_asked = false;
    if (host.ended) return EM_FALSE;
    host.last_frame_ms = emscripten_get_now();
    if (!host.loop->frame()) {
        host.ended = true;
        host.loop->finish();
        return EM_FALSE;
    }
    schedule(host);
    return EM_FALSE;
}

void ask_frame(BrowserHost& host) {
    if (host.timer != 0) {
        emscripten_clear_timeout(host.timer);
        host.timer = 0;
    }
    if (host.frame_asked || host.ended) return;
    host.frame_asked = true;
    emscripten_request_animation_frame(on_animation_frame, &host);
}

void on_timer(void* data) {
    auto& host = *static_cast<BrowserHost*>(data);
    host.timer = 0;
    if (host.ended) return;
    if (host.loop->drawing()) {
        ask_frame(host);
    } else {
        // Hidden: no animation frame would come; the game's time goes on without drawing.
        on_animation_frame(emscripten_get_now(), data);
    }
}

void schedule(BrowserHost& host) {
    const double wait = host.loop->next_frame_in();
    if (wait <= kFrameSeconds * 1.5 && host.loop->drawing()) {
        ask_frame(host);
        return;
    }
    const double due_ms = host.last_frame_ms + wait * 1000.0 - kFrameSeconds * 1000.0;
    const double ms = std::max(0.0, due_ms - emscripten_get_now());
    if (host.timer != 0) emscripten_clear_timeout(host.timer);
    host.timer = emscripten_set_timeout(on_timer, ms, &host);
}

// Every event SDL takes in passes here first: input wakes a sleeping game. A hidden game
// (which may be coming back on screen) takes it in a frame of the timer's, as no animation
// frame would come while the page is hidden.
int on_event(void* data, SDL_Event*) {
    auto& host = *static_cast<BrowserHost*>(data);
    if (host.ended || host.frame_asked) return 0;
    if (host.loop->drawing()) {
        ask_frame(host);
    } else {
        if (host.timer != 0) emscripten_clear_timeout(host.timer);
        host.timer = emscripten_set_timeout(on_timer, 0.0, &host);
    }
    return 0;
}

double device_pixel_ratio() {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0.0 ? ratio : 1.0;
}

// The canvas's size in CSS pixels, times the screen's pixel ratio: the frame's real pixels.
SDL_Point canvas_pixels() {
    double w = 0.0;
    double h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const double ratio = device_pixel_ratio();
    return {std::max(1, static_cast<int>(std::lround(w * ratio))),
            std::max(1, static_cast<int>(std::lround(h * ratio)))};
}

}  // namespace

bool frames_come_from_host() { return true; }

// The window is the canvas at its full pixel size: SDL's framebuffer is as large as the
// window, so a window of CSS pixels would be drawn blurred on a HiDPI phone. The page sizes
// the canvas and tells the game when that changes.
Uint32 host_window_flags(Uint32) { return 0; }
SDL_Point host_window_size(SDL_Point) { return canvas_pixels(); }

void hand_frames_to_host(std::unique_ptr<FrameLoop> loop, std::unique_ptr<AudioDevice> audio, SDL_Window* window) {
    // Kept for the page's life: the page holds it and hands it back on each call.
    auto* host = new BrowserHost;
    host->window = window;
    host->audio = std::move(audio);
    host->loop = std::move(loop);
    SDL_AddEventWatch(on_event, host);
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    EM_ASM({ Module["velloranGame"] = $0; }, host);
#pragma clang diagnostic pop
    ask_frame(*host);
    // main() returns; the runtime stays for the page's callbacks.
    emscripten_exit_with_live_runtime();
}

}  // namespace velloran

extern "C" {

// The page's calls into the game.

// The canvas changed size (a turned phone, a resized window, a new pixel ratio).
EMSCRIPTEN_KEEPALIVE void velloran_canvas_resized(void* game) {
    using namespace velloran;
    auto& host = *static_cast<BrowserHost*>(game);
    const SDL_Point pixels = canvas_pixels();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(host.window, &w, &h);
    if (w != pixels.x || h != pixels.y) SDL_SetWindowSize(host.window, pixels.x, pixels.y);
    ask_frame(host);
}

// The browser's back: 1 when the game went back, 0 when it was home and the page may leave.
EMSCRIPTEN_KEEPALIVE int velloran_back(void* game) {
    using namespace velloran;
    auto& host = *static_cast<BrowserHost*>(game);
    if (host.ended) return 0;
    const int handled = host.loop->back_action() ? 1 : 0;
    ask_frame(host);
    return handled;
}

// What is on screen, as JSON with rectangles in CSS pixels of the canvas.
EMSCRIPTEN_KEEPALIVE const char* velloran_ui_map(void* game) {
    using namespace velloran;
    auto& host = *static_cast<BrowserHost*>(game);
    if (host.ended) return "{}";
    host.map = host.loop->ui_map(device_pixel_ratio());
    return host.map.c_str();
}

}  // extern "C"
