#include "app/window_run.h"

#include <cairo.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
#include "toolkit/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The SDL window as the shell sees it. SDL 2.26 reports no safe area, so on the desktop the
// whole window is safe.
class SdlDisplay final : public AppDisplay {
public:
    SdlDisplay(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    tk::Size window_pixels() const override {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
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
    SDL_Renderer* renderer_;
    bool quit_ = false;
};

// The drawing target: a Cairo image the size of the drawable, uploaded to a streaming texture.
class FrameSurface {
public:
    explicit FrameSurface(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FrameSurface() { release(); }
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    bool ensure(int width, int height) {
        if (width == width_ && height == height_ && texture_ != nullptr) {
            return true;
        }
        release();
        // Cairo's ARGB32 is SDL's ARGB8888 on every byte order SDL supports.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        width_ = width;
        height_ = height;
        return texture_ != nullptr && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_t* surface() const { return surface_; }
    void present() {
        cairo_surface_flush(surface_);
        SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface_),
                          cairo_image_surface_get_stride(surface_));
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    void release() {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (surface_ != nullptr) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
        }
    }
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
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

// Runs the game's frame loop until the shell asks to quit.
class WindowApp {
public:
    WindowApp(SDL_Window* window, SDL_Renderer* renderer, const Options& options, const AppPaths& paths,
              std::chrono::steady_clock::time_point started)
        : started_(started),
          trace_(std::getenv("VELLORAN_TRACE_FRAMES") != nullptr),
          display_(window, renderer),
          surface_(renderer),
          audio_(open_audio_device(log_)),
          platform_{clock_, random_, log_, *audio_, haptics_, deferred_, paths, options.user_args},
          ui_map_(options.ui_map.empty() ? nullptr : std::make_unique<UiMapWriter>(options.ui_map)) {
        platform_.desktop_reduces_motion = desktop_prefers_reduced_motion();
    }

    int run() {
        Services services(platform_);
        deferred_.run();
        tk::WidgetTree tree;
        shell_ = &static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(services, display_)));
        tree_ = &tree;

        FrameClock frame_clock;
        bool first_frame = true;
        while (!display_.quit_requested()) {
            const auto now = std::chrono::steady_clock::now();
            const FrameTime time =
                frame_clock.advance(std::chrono::duration<double>(now.time_since_epoch()).count(), clock_.unix_time());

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
            draw(tree);
            if (first_frame) {
                first_frame = false;
                if (trace_) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
                    std::fprintf(stderr, "velloran: first frame presented %.1f ms after the process started\n", ms);
                }
            }
            write_map_if_changed(tree);
            // About 60 frames a second; the picture is drawn on the CPU, so more is waste.
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
            if (spent < kFrameSeconds) {
                SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
            }
        }
        shell_ = nullptr;
        if (trace_ && !present_ms_.empty()) {
            std::sort(present_ms_.begin(), present_ms_.end());
            std::fprintf(stderr, "velloran: upload and present, median of %zu frames: %.2f ms\n", present_ms_.size(),
                         present_ms_[present_ms_.size() / 2]);
        }
        return services.save.last_save_failed() ? kExitSaveFailed : 0;
    }

private:
    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                shell_->close_requested();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                shell_->app_paused();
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
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                shell_->window_resized();
                break;
            default:
                break;
        }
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

    void draw(tk::WidgetTree& tree) {
        const tk::Size pixels = display_.window_pixels();
        const int width = static_cast<int>(pixels.w);
        const int height = static_cast<int>(pixels.h);
        if (width <= 0 || height <= 0 || !surface_.ensure(width, height)) {
            return;
        }
        cairo_t* cr = cairo_create(surface_.surface());
        const double scale = content_scale(pixels);
        cairo_scale(cr, scale, scale);
        {
            tk::CairoCanvas canvas(cr);
            tree.draw(canvas);
        }
        cairo_destroy(cr);
        const auto before = std::chrono::steady_clock::now();
        surface_.present();
        if (trace_) {
            present_ms_.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
    }

    void write_map_if_changed(tk::WidgetTree& tree) {
        if (!ui_map_) {
            return;
        }
        const double units_to_points = content_scale(display_.window_pixels()) * display_.points_per_pixel();
        ui_map_->update(tree.root(), shell_->screen(), units_to_points);
    }

    std::chrono::steady_clock::time_point started_;
    bool trace_;
    std::vector<double> present_ms_;
    SdlDisplay display_;
    FrameSurface surface_;
    SystemClock clock_;
    SeededRandom random_;
    StderrLog log_;
    std::unique_ptr<AudioDevice> audio_;
    SdlHaptics haptics_;
    DeferredCalls deferred_;
    PlatformContext platform_;
    std::unique_ptr<UiMapWriter> ui_map_;
    AppShell* shell_ = nullptr;
    tk::WidgetTree* tree_ = nullptr;
    bool text_input_on_ = false;
};

}  // namespace

int run_window(const Options& options, const AppPaths& paths, std::chrono::steady_clock::time_point started) {
    // Every frame is drawn by Cairo and copied to the window 1:1, so SDL's software renderer
    // does all we need and starts several times faster than a GPU context. The environment
    // can still ask for another (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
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
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (window != nullptr && renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window == nullptr || renderer == nullptr) {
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
    {
        WindowApp app(window, renderer, options, paths, started);
        code = app.run();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace velloran
