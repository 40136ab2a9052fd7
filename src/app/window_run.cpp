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
#include "app/window_present.h"
#include "app/touch_pointers.h"
#include "app/event_pump.h"
#include "app/frame_host.h"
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

double seconds_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The SDL window as the shell sees it. SDL 2.26 reports no safe area, so on the desktop the
// whole window is safe.
class SdlDisplay final : public AppDisplay {
public:
    SdlDisplay(SDL_Window* window, const WindowPresenter& presenter) : window_(window), presenter_(presenter) {}
    // What the frame is painted at: the renderer's output or the framebuffer, in pixels.
    tk::Size window_pixels() const override {
        const SDL_Point pixels = presenter_.pixel_size();
        return {static_cast<double>(pixels.x), static_cast<double>(pixels.y)};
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
    const WindowPresenter& presenter_;
    bool quit_ = false;
};

std::optional<tk::Key> translate_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return tk::Key::backspace;
        case SDLK_DELETE:
            return tk::Key::delete_forward;
        case SDLK_LEFT:
            return tk::Key::left;
        case SDLK_RIGHT:
            return tk::Key::right;
        case SDLK_HOME:
            return tk::Key::home;
        case SDLK_END:
            return tk::Key::end;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return tk::Key::enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return tk::Key::escape;
        default:
            return std::nullopt;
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
class WindowApp final : public FrameLoop {
public:
    WindowApp(SDL_Window* window, std::unique_ptr<WindowPresenter> presenter, AudioDevice& audio,
              const Options& options, const AppPaths& paths, Clock::time_point started)
        : started_(started),
          trace_(std::getenv("VELLORAN_TRACE_FRAMES") != nullptr),
          presenter_(std::move(presenter)),
          display_(window, *presenter_),
          audio_(audio),
          platform_{clock_, random_, log_, audio_, haptics_, deferred_, paths, options.user_args},
          ui_map_(options.ui_map.empty() ? nullptr : std::make_unique<UiMapWriter>(options.ui_map)) {
        platform_.desktop_reduces_motion = desktop_prefers_reduced_motion();
    }

    // Runs frames until the shell asks to quit, sleeping between them.
    int run() {
        bool first_iteration = true;
        while (!display_.quit_requested()) {
            if (!first_iteration) {
                wait_for_next_frame(last_, *tree_);
            }
            first_iteration = false;
            if (!frame()) {
                break;
            }
        }
        return finish();
    }

    // The game's services and widgets, before the first frame.
    void start() {
        services_ = std::make_unique<Services>(platform_);
        deferred_.run();
        tree_holder_ = std::make_unique<tk::WidgetTree>();
        tk::WidgetTree& tree = *tree_holder_;
        shell_ = &static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(*services_, display_)));
        tree_ = &tree;
        // Tints what each frame repaints, to see the damage tracking at work.
        tree.set_paint_tint(std::getenv("VELLORAN_SHOW_REPAINTS") != nullptr);
        last_ = Clock::now();
    }

    bool frame() override {
        if (display_.quit_requested()) {
            return false;
        }
        Services& services = *services_;
        tk::WidgetTree& tree = *tree_;
        const auto now = Clock::now();
        last_ = now;
        // The sleep was meant: animations get all of it (a stall past it is clamped).
        const double steady_seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
        const FrameTime time = frame_clock_.advance(steady_seconds, clock_.unix_time(), planned_sleep_);

        take_frame_events([this](const SDL_Event& event) { handle(event); });
        if (display_.quit_requested()) {
            return false;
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
        if (first_frame_ && presented_frames_ > 0) {
            first_frame_ = false;
            if (trace_) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
                std::fprintf(stderr, "velloran: first frame presented %.1f ms after the process started\n", ms);
            }
        }
        write_map_if_changed(tree, steady_seconds);
        audio_.release_when_quiet(steady_seconds);
        planned_sleep_ = shown_ ? std::clamp(tree.frame_interval(), kFrameSeconds, kLongestSleep) : kLongestSleep;
        return !display_.quit_requested();
    }

    double next_frame_in() const override { return planned_sleep_; }
    bool drawing() const override { return shown_; }
    bool back_action() override { return tree_->handle_event(tk::KeyEvent{tk::Key::escape}) || shell_->handle_back(); }
    std::string ui_map(double pixels_per_window_unit) override {
        const double units_to_window = content_scale(display_.window_pixels()) / pixels_per_window_unit;
        return ui_map_json(tree_->root(), shell_->screen(), units_to_window);
    }

    int finish() override {
        tk::WidgetTree& tree = *tree_;
        Services& services = *services_;
        shell_ = nullptr;
        if (trace_ && presented_frames_ > 0) {
            const SDL_Point size = presenter_->pixel_size();
            const double window_pixels = static_cast<double>(size.x) * size.y;
            std::fprintf(stderr,
                         "velloran: paint and present through the %s at %dx%d, first frame %.2f ms painting and "
                         "%.2f ms presenting; median of %zu frames: %.2f ms painting, %.2f ms presenting, "
                         "%.1f %% of the window each\n",
                         std::string(presenter_->kind()).c_str(), size.x, size.y, paint_ms_.front(),
                         present_ms_.front(), presented_frames_, median(paint_ms_), median(present_ms_),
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
            const int ms = std::max(1, static_cast<int>(std::ceil((until - since) * 1000.0)));
            if (input) {
                // Input waits in the queue for the frame, which takes its share of it.
                SDL_Delay(static_cast<Uint32>(ms));
            } else if (SDL_WaitEventTimeout(nullptr, ms) != 0) {
                input = true;
            }
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // The system may end the app right after this one: the save comes first.
                shell_->close_requested();
                break;
            case SDL_APP_LOWMEMORY:
                drop_picture_caches();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                presenter_->lose();
                painter_.repaint_all();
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
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_X1 &&
                    event.type == SDL_MOUSEBUTTONUP) {
                    // A mouse's back button.
                    back();
                } else if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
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
                const tk::Vec2 at{event.tfinger.x * units.w, event.tfinger.y * units.h};
                for (const tk::PointerEvent& pointer : touches_.finger(action, event.tfinger.fingerId, at)) {
                    tree_->handle_event(pointer);
                }
                break;
            }
            case SDL_TEXTINPUT:
                tree_->handle_event(tk::TextInputEvent{event.text.text});
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                    // The phone's back key, whatever the keymap calls it.
                    back();
                } else if (const auto key = translate_key(event.key.keysym.sym)) {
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
                tree_->set_window_focused(false);
                shell_->focus_lost();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                tree_->set_window_focused(true);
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
                presenter_->lose();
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

    // The platform's back action: an open field or popup takes it first, as Escape.
    void back() {
        if (!tree_->handle_event(tk::KeyEvent{tk::Key::escape})) {
            shell_->handle_back();
        }
    }

    // Memory is short: the kept pictures live in the painter's canvas, so letting go of it
    // drops them all; they are drawn again when needed.
    void drop_picture_caches() {
        painter_.detach();
        presenter_->lose();
        painter_.repaint_all();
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

    // Platform text input (and a phone's on-screen keyboard) only while a field has focus,
    // told where the field is so the keyboard leaves it in sight.
    void update_text_input(tk::WidgetTree& tree) {
        const bool wanted = tree.wants_text_input();
        if (wanted) {
            const tk::Rect field = tree.focus()->global_rect();
            const double scale = content_scale(display_.window_pixels()) * display_.points_per_pixel();
            SDL_Rect rect{static_cast<int>(std::floor(field.x * scale)), static_cast<int>(std::floor(field.y * scale)),
                          static_cast<int>(std::ceil(field.w * scale)), static_cast<int>(std::ceil(field.h * scale))};
            if (!text_input_on_ || rect.x != text_rect_.x || rect.y != text_rect_.y || rect.w != text_rect_.w ||
                rect.h != text_rect_.h) {
                text_rect_ = rect;
                SDL_SetTextInputRect(&text_rect_);
            }
        }
        if (wanted != text_input_on_) {
            text_input_on_ = wanted;
            wanted ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }

    void paint(tk::WidgetTree& tree) {
        if (!presenter_->ensure(painter_)) {
            return;
        }
        const auto before = Clock::now();
        std::vector<tk::PixelRect> painted = painter_.paint(tree, kBackground);
        if (present_all_) {
            present_all_ = false;
            const SDL_Point size = presenter_->pixel_size();
            painted = {{0, 0, size.x, size.y}};
        }
        if (painted.empty()) {
            return;
        }
        const auto drawn = Clock::now();
        if (!presenter_->present(painted)) {
            // Lost on the way (a resize): the next frame paints a new one whole.
            return;
        }
        ++presented_frames_;
        if (trace_) {
            const auto now = Clock::now();
            paint_ms_.push_back(std::chrono::duration<double, std::milli>(drawn - before).count());
            present_ms_.push_back(std::chrono::duration<double, std::milli>(now - drawn).count());
            const SDL_Point size = presenter_->pixel_size();
            if (painted.size() == 1 && painted[0].w == size.x && painted[0].h == size.y) {
                std::fprintf(stderr, "velloran: whole frame at %dx%d: %.2f ms painting, %.2f ms presenting\n", size.x,
                             size.y, paint_ms_.back(), present_ms_.back());
            }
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
    std::unique_ptr<Services> services_;
    std::unique_ptr<tk::WidgetTree> tree_holder_;
    FrameClock frame_clock_;
    Clock::time_point last_;
    bool first_frame_ = true;
    bool trace_;
    std::vector<double> paint_ms_;
    std::vector<double> present_ms_;
    std::size_t presented_frames_ = 0;
    std::unique_ptr<WindowPresenter> presenter_;
    SdlDisplay display_;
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
    SDL_Rect text_rect_{0, 0, 0, 0};
    TouchPointers touches_;
    bool shown_ = true;
    bool present_all_ = false;
    double planned_sleep_ = kFrameSeconds;
};

}  // namespace

int run_window(const Options& options, const AppPaths& paths, std::chrono::steady_clock::time_point started) {
    // Where the driver has a framebuffer of its own (shared memory on X11), Cairo draws
    // straight into it: the fastest way there, and no GPU context to start. On Wayland our
    // own shared-memory buffers go to the window's surface, the same in the compositor's
    // eyes; a renderer's texture would be uploaded and drawn whole at every frame.
    // Elsewhere a renderer of our own presents the frame; SDL's texture behind the
    // framebuffer would be in window points, half the pixels of a scale-2 screen. The
    // environment can still ask SDL for that texture.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Portrait first; a phone turned on its side still gets a laid-out game.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight");
    // The back button comes as a key, the back action, instead of ending the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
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
    // VELLORAN_PRESENT=framebuffer, =wayland or =renderer picks the way by hand (to compare them).
    const char* asked = std::getenv("VELLORAN_PRESENT");
    const std::string_view way = asked != nullptr && *asked != '\0' ? std::string_view(asked)
                                 : driver_has_framebuffer(driver)   ? std::string_view("framebuffer")
                                 : driver == "wayland"              ? std::string_view("wayland")
                                                                    : std::string_view("renderer");
    Uint32 flags = host_window_flags(SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const SDL_Point opening = host_window_size({kDefaultWidth, kDefaultHeight});
    // A renderer on a window made without OpenGL makes SDL build the window again.
    SDL_Window* window = nullptr;
    if (way == "renderer") {
        window = SDL_CreateWindow("Velloran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.x, opening.y,
                                  flags | SDL_WINDOW_OPENGL);
    }
    if (window == nullptr) {
        window = SDL_CreateWindow("Velloran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.x, opening.y,
                                  flags);
    }
    std::string why;
    std::unique_ptr<WindowPresenter> presenter;
    if (window == nullptr) {
        why = SDL_GetError();
    } else {
        // Smaller, and the captions would fall under 10 pixels.
        SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
        if (way == "framebuffer") {
            presenter = make_framebuffer_presenter(window, why);
        } else if (way == "wayland") {
            presenter = make_wayland_presenter(window, why);
        }
        if (presenter == nullptr) {
            // No framebuffer or surface of our own came: a renderer may still draw.
            std::string second;
            presenter = make_renderer_presenter(window, way == "renderer" ? why : second);
        }
    }
    if (presenter == nullptr) {
        std::fprintf(stderr, "velloran: the window could not be created on the %s video driver (%s).\n",
                     driver.empty() ? "unnamed" : driver.c_str(), why.empty() ? "SDL gave no reason" : why.c_str());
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
    if (frames_come_from_host()) {
        // The host calls the frames from now on; the game lives as long as the page.
        auto app = std::make_unique<WindowApp>(window, std::move(presenter), *audio, options, paths, started);
        app->start();
        hand_frames_to_host(std::move(app), std::move(audio), window);
        return 0;
    }
    {
        WindowApp app(window, std::move(presenter), *audio, options, paths, started);
        app.start();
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
