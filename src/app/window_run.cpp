#include "app/window_run.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/frame_clock.h"
#include "app/headless_run.h"
#include "app/layout_scale.h"
#include "app/ui_map.h"
#include "app/window_icon.h"
#include "platform/clock.h"
#include "platform/deferred_calls.h"
#include "platform/error_log.h"
#include "platform/desktop_motion.h"
#include "platform/platform_context.h"
#include "platform/random.h"
#include "platform/sdl/openal_audio_device.h"
#include "platform/sdl/sdl_haptics.h"
#include "services/services.h"
#include "toolkit/frame_painter.h"
#include "toolkit/widget_tree.h"

namespace velloran {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// Frames never come closer than this, whatever moves or arrives.
constexpr double kFrameSeconds = 1.0 / 60.0;
// When nothing moves (a still screen, a hidden window) the loop still wakes this often for
// the live tick and the autosave: as seldom as the live tick can take all its steps in one
// frame, so the simulation keeps exact time with the fewest wakeups. Anything on screen that
// must change sooner asks for it (an animation, wake_in).
constexpr double kLongestSleep = TimeManager::kMaxStepsPerFrame * 1.0;
constexpr double kWaitSlack = 0.001;
// Behind the shell's own background, should anything leave a gap.
constexpr tk::Color kBackground = tk::Color::hex(0x000000);

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The SDL window as the shell sees it. SDL 2.26 reports no safe area, so on the desktop the
// whole window is safe.
class SdlDisplay final : public AppDisplay {
public:
    explicit SdlDisplay(SDL_Window* window) : window_(window) {}
    tk::Size window_pixels() const override {
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        return {static_cast<double>(w), static_cast<double>(h)};
    }
    tk::Size visible_units() const override { return velloran::visible_units(window_pixels()); }
    tk::Rect safe_rect_pixels() const override {
        const tk::Size pixels = window_pixels();
        return {0, 0, pixels.w, pixels.h};
    }
    void quit() override { quit_ = true; }
    bool quit_requested() const { return quit_; }
    // Window points per drawable pixel (below 1 on HiDPI screens).
    double points_per_pixel() const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const tk::Size pixels = window_pixels();
        return pixels.w > 0 ? static_cast<double>(w) / pixels.w : 1.0;
    }

private:
    SDL_Window* window_;
    bool quit_ = false;
};

// The window's own pixels (SDL_GetWindowSurface): the painter draws straight into them and
// only the painted rectangles are sent to the screen. A framebuffer in a format Cairo cannot
// draw on gets a private image whose painted rectangles are converted into it.
class WindowSurface {
public:
    explicit WindowSurface(SDL_Window* window) : window_(window) {}
    ~WindowSurface() { release(); }
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // Fetches the framebuffer again when it was lost (a resize frees it); false without one.
    bool ensure(tk::FramePainter& painter) {
        if (valid_) {
            return true;
        }
        painter.detach();
        release();
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr || target->w <= 0 || target->h <= 0) {
            return false;
        }
        const double scale = content_scale({static_cast<double>(target->w), static_cast<double>(target->h)});
        const Uint32 format = target->format->format;
        bool attached = false;
        if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(target)) {
            const auto pixel_format = format == SDL_PIXELFORMAT_ARGB8888 ? tk::PixelFormat::argb32 : tk::PixelFormat::xrgb32;
            attached = painter.attach(static_cast<unsigned char*>(target->pixels), target->w, target->h, target->pitch,
                                      pixel_format, scale);
        }
        if (!attached) {
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (staging_ == nullptr ||
                !painter.attach(static_cast<unsigned char*>(staging_->pixels), staging_->w, staging_->h,
                                staging_->pitch, tk::PixelFormat::argb32, scale)) {
                release();
                return false;
            }
            SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
        }
        target_ = target;
        valid_ = true;
        return true;
    }
    // After a resize: the framebuffer SDL gave is gone or about to go.
    void lose() { valid_ = false; }
    int width() const { return target_ != nullptr ? target_->w : 0; }
    int height() const { return target_ != nullptr ? target_->h : 0; }

    bool present(const std::vector<tk::PixelRect>& painted) {
        rects_.clear();
        for (const tk::PixelRect& r : painted) {
            SDL_Rect rect{r.x, r.y, r.w, r.h};
            if (staging_ != nullptr) {
                SDL_Rect to = rect;
                SDL_BlitSurface(staging_, &rect, target_, &to);
            }
            rects_.push_back(rect);
        }
        if (SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) != 0) {
            valid_ = false;
            return false;
        }
        return true;
    }

private:
    void release() {
        if (staging_ != nullptr) {
            SDL_FreeSurface(staging_);
            staging_ = nullptr;
        }
        target_ = nullptr;
    }

    SDL_Window* window_;
    SDL_Surface* target_ = nullptr;
    SDL_Surface* staging_ = nullptr;
    bool valid_ = false;
    std::vector<SDL_Rect> rects_;
};

std::optional<tk::Key> translate_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return tk::Key::backspace;
        case SDLK_DELETE: return tk::Key::delete_forward;
        case SDLK_LEFT: return tk::Key::left;
        case SDLK_RIGHT: return tk::Key::right;
        case SDLK_HOME: return tk::Key::home;
        case SDLK_END: return tk::Key::end;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return tk::Key::enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return tk::Key::escape;
        default: return std::nullopt;
    }
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the game's frame loop until the shell asks to quit. A frame is drawn only when
// something changed, and only where it changed; between frames the loop sleeps until input
// arrives, an animation needs its next frame, or the live tick's steps are due.
class WindowApp {
public:
    WindowApp(SDL_Window* window, AudioDevice& audio, const Options& options, const AppPaths& paths,
              Clock::time_point started)
        : started_(started),
          trace_(std::getenv("VELLORAN_TRACE_FRAMES") != nullptr),
          display_(window),
          surface_(window),
          audio_(audio),
          platform_{clock_, random_, log_, audio_, haptics_, deferred_, paths, options.user_args},
          ui_map_(options.ui_map.empty() ? nullptr : std::make_unique<UiMapWriter>(options.ui_map)) {
        platform_.desktop_reduces_motion = desktop_prefers_reduced_motion();
    }

    int run() {
        Services services(platform_);
        deferred_.run();
        tk::WidgetTree tree;
        shell_ = &static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(services, display_)));
        tree_ = &tree;
        // Tints what each frame repaints, to see the damage tracking at work.
        tree.set_paint_tint(std::getenv("VELLORAN_SHOW_REPAINTS") != nullptr);

        FrameClock frame_clock;
        auto last = Clock::now();
        bool first_iteration = true;
        bool first_frame = true;
        while (!display_.quit_requested()) {
            if (!first_iteration) {
                wait_for_next_frame(last, tree);
            }
            first_iteration = false;
            const auto now = Clock::now();
            last = now;
            // The sleep was meant: animations get all of it (a stall past it is clamped).
            const double steady_seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
            const FrameTime time = frame_clock.advance(steady_seconds, clock_.unix_time(), planned_sleep_);

            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                handle(event);
            }
            if (display_.quit_requested()) {
                break;
            }
            if (time.away_seconds > 0.0) {
                settle_time_away(services, time.away_seconds);
            }
            services.process_frame(time.sim_seconds);
            deferred_.run();
            tree.set_viewport_size(display_.visible_units());
            tree.process_frame(time.animation_seconds);
            update_text_input(tree);
            if (shown_) {
                paint(tree);
            }
            if (first_frame && presented_frames_ > 0) {
                first_frame = false;
                if (trace_) {
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
                    std::fprintf(stderr, "velloran: first frame presented %.1f ms after the process started\n", ms);
                }
            }
            write_map_if_changed(tree, steady_seconds);
            audio_.release_when_quiet(steady_seconds);
        }
        shell_ = nullptr;
        if (trace_ && presented_frames_ > 0) {
            const double window_pixels = static_cast<double>(surface_.width()) * surface_.height();
            std::fprintf(stderr,
                         "velloran: paint and present, median of %zu frames: %.2f ms painting, %.2f ms presenting, "
                         "%.1f %% of the window each\n",
                         presented_frames_, median(paint_ms_), median(present_ms_),
                         window_pixels > 0 ? 100.0 * static_cast<double>(tree.painted_pixel_count()) /
                                                 static_cast<double>(presented_frames_) / window_pixels
                                           : 0.0);
        }
        return services.save.last_save_failed() ? kExitSaveFailed : 0;
    }

private:
    // Sleeps until the next frame is due, handling input as it arrives: at the latest when
    // the tree needs a frame (or the live tick is due), at the earliest one frame period
    // after the last frame began.
    void wait_for_next_frame(Clock::time_point frame_start, tk::WidgetTree& tree) {
        planned_sleep_ = shown_ ? std::clamp(tree.frame_interval(), kFrameSeconds, kLongestSleep) : kLongestSleep;
        bool input = false;
        while (!display_.quit_requested()) {
            const double since = seconds_between(frame_start, Clock::now());
            const double until = input ? kFrameSeconds : planned_sleep_;
            // Waits come in whole milliseconds: within one of the mark is on time, or the
            // rounding alone would hold 60 frames a second to 58.
            if (since >= until - kWaitSlack) {
                return;
            }
            SDL_Event event;
            const int ms = std::max(1, static_cast<int>(std::ceil((until - since) * 1000.0)));
            if (SDL_WaitEventTimeout(&event, ms) != 0) {
                handle(event);
                input = true;
            }
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                shell_->close_requested();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                shell_->app_paused();
                set_shown(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                set_shown(true);
                break;
            case SDL_WINDOWEVENT:
                handle_window(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                    pointer(event.type == SDL_MOUSEBUTTONDOWN ? tk::PointerAction::down : tk::PointerAction::up,
                            window_to_units(event.button.x, event.button.y), tk::PointerKind::mouse, 0);
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    pointer(tk::PointerAction::move, window_to_units(event.motion.x, event.motion.y),
                            tk::PointerKind::mouse, 0);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                    int x = 0;
                    int y = 0;
                    SDL_GetMouseState(&x, &y);
                    tree_->handle_event(tk::WheelEvent{window_to_units(x, y), -static_cast<double>(event.wheel.y)});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const tk::Size units = display_.visible_units();
                const tk::PointerAction action = event.type == SDL_FINGERDOWN ? tk::PointerAction::down
                                                 : event.type == SDL_FINGERUP ? tk::PointerAction::up
                                                                              : tk::PointerAction::move;
                pointer(action, {event.tfinger.x * units.w, event.tfinger.y * units.h}, tk::PointerKind::touch,
                        static_cast<int>(event.tfinger.fingerId));
                break;
            }
            case SDL_TEXTINPUT:
                tree_->handle_event(tk::TextInputEvent{event.text.text});
                break;
            case SDL_KEYDOWN:
                if (const auto key = translate_key(event.key.keysym.sym)) {
                    const bool consumed = tree_->handle_event(tk::KeyEvent{*key});
                    if (!consumed && *key == tk::Key::escape) {
                        shell_->handle_back();
                    }
                }
                break;
            default:
                break;
        }
    }

    void handle_window(const SDL_WindowEvent& window) {
        switch (window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                shell_->close_requested();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                shell_->focus_lost();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                shell_->focus_gained();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                shell_->app_paused();
                set_shown(false);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                set_shown(false);
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                set_shown(true);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // The pixels are still ours: show them all again, nothing needs drawing.
                set_shown(true);
                present_all_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                surface_.lose();
                shell_->window_resized();
                break;
            default:
                break;
        }
    }

    // Hidden, minimised or in the background the game draws nothing; back on screen it
    // draws everything once.
    void set_shown(bool shown) {
        if (shown == shown_) {
            return;
        }
        if (shown) {
            painter_.repaint_all();
        }
        shown_ = shown;
        // Nobody hears a game that is away: the output is let go.
        audio_.set_output_paused(!shown);
    }

    void pointer(tk::PointerAction action, tk::Vec2 position, tk::PointerKind kind, int id) {
        tk::PointerEvent event;
        event.action = action;
        event.position = position;
        event.kind = kind;
        event.pointer_id = id;
        tree_->handle_event(event);
    }

    tk::Vec2 window_to_units(int x, int y) const {
        const double scale = content_scale(display_.window_pixels()) * display_.points_per_pixel();
        return {x / scale, y / scale};
    }

    void update_text_input(tk::WidgetTree& tree) {
        const bool wanted = tree.wants_text_input();
        if (wanted != text_input_on_) {
            text_input_on_ = wanted;
            wanted ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }

    void paint(tk::WidgetTree& tree) {
        if (!surface_.ensure(painter_)) {
            return;
        }
        const auto before = Clock::now();
        std::vector<tk::PixelRect> painted = painter_.paint(tree, kBackground);
        if (present_all_) {
            present_all_ = false;
            painted = {{0, 0, surface_.width(), surface_.height()}};
        }
        if (painted.empty()) {
            return;
        }
        const auto drawn = Clock::now();
        if (!surface_.present(painted)) {
            // Lost on the way (a resize): the next frame paints a new one whole.
            return;
        }
        ++presented_frames_;
        if (trace_) {
            const auto now = Clock::now();
            paint_ms_.push_back(std::chrono::duration<double, std::milli>(drawn - before).count());
            present_ms_.push_back(std::chrono::duration<double, std::milli>(now - drawn).count());
            // A running count, so a tool can tell the frame rate over any stretch of the run.
            if (presented_frames_ % 30 == 0) {
                std::fprintf(stderr, "velloran: %zu frames presented by %.3f s\n", presented_frames_,
                             seconds_between(started_, now));
            }
        }
    }

    void write_map_if_changed(tk::WidgetTree& tree, double steady_seconds) {
        // Only a frame in which something moved, came or went can change the map; building
        // it on every frame of the figure's idle motion would cost more than the frame.
        if (!ui_map_ || !ui_map_->due(tree.changed_in_last_paint(), steady_seconds)) {
            return;
        }
        const double units_to_points = content_scale(display_.window_pixels()) * display_.points_per_pixel();
        ui_map_->update(tree.root(), shell_->screen(), units_to_points);
    }

    Clock::time_point started_;
    bool trace_;
    std::vector<double> paint_ms_;
    std::vector<double> present_ms_;
    std::size_t presented_frames_ = 0;
    SdlDisplay display_;
    WindowSurface surface_;
    tk::FramePainter painter_;
    SystemClock clock_;
    SeededRandom random_;
    StderrLog log_;
    AudioDevice& audio_;
    SdlHaptics haptics_;
    DeferredCalls deferred_;
    PlatformContext platform_;
    std::unique_ptr<UiMapWriter> ui_map_;
    AppShell* shell_ = nullptr;
    tk::WidgetTree* tree_ = nullptr;
    bool text_input_on_ = false;
    bool shown_ = true;
    bool present_all_ = false;
    double planned_sleep_ = kFrameSeconds;
};

}  // namespace

int run_window(const Options& options, const AppPaths& paths, std::chrono::steady_clock::time_point started) {
    // The frame is drawn by Cairo straight into the window's own pixels, so SDL needs no
    // renderer: its native framebuffer (shared memory on X11) is the fastest way there and
    // starts without a GPU context. The environment can still ask for another.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const auto no_display = [](const char* why) {
        std::fprintf(stderr,
                     "velloran: no display could be opened (%s).\n"
                     "Run without a window with --headless, or draw a screen to a picture with\n"
                     "--render SCREEN --out FILE.png.\n",
                     why);
        return 3;
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return no_display(SDL_GetError());
    }
    // Without a display SDL falls back to an invisible window that nobody could close;
    // only use one when it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_Quit();
        return no_display("no window system is running");
    }
    SDL_Window* window = SDL_CreateWindow("Velloran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                          kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) {
        std::fprintf(stderr, "velloran: the window could not be created (%s).\n", SDL_GetError());
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
        return 3;
    }
    set_window_icon(window, paths.resource_dir);
    SDL_StopTextInput();
    int code = 0;
    StderrLog audio_log;
    std::unique_ptr<AudioDevice> audio = open_audio_device(audio_log);
    {
        WindowApp app(window, *audio, options, paths, started);
        code = app.run();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    // Last, when the game is saved and the window gone: a sound driver slow to let go holds
    // up nothing (and its close is bounded).
    audio.reset();
    return code;
}

}  // namespace velloran
