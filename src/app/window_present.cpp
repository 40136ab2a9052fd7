/*
 * Brings painted frames to an SDL window by one of two routes: the window's own surface, or a
 * texture drawn by a renderer. Both follow the same cycle: ensure() attaches the painter to memory
 * of the current size, the painter draws there, and present() passes on the painted rectangles. A
 * call to lose() or a failed present() clears valid_, which makes the next ensure() look at the
 * window again. The factory functions return null and fill in the error when their route cannot be
 * used.
 */
#include "app/window_present.h"

#include <array>
#include <cstring>

#include "app/layout_scale.h"

namespace velloran {

namespace {

// Falls back to a fixed text, so the error handed to the caller is not empty when SDL has set
// none.
std::string sdl_reason() {
    const char* error = SDL_GetError();
    return error != nullptr && *error != '\0' ? error : "SDL gave no reason";
}

double scale_for(int w, int h) { return content_scale({static_cast<double>(w), static_cast<double>(h)}); }

// The window's own pixels (SDL_GetWindowSurface): the painter draws straight into them and
// only the painted rectangles are sent to the screen. A framebuffer in a format Cairo cannot
// draw on gets a private image whose painted rectangles are converted into it.
class FramebufferPresenter final : public WindowPresenter {
public:
    explicit FramebufferPresenter(SDL_Window* window) : window_(window) {}
    ~FramebufferPresenter() override { release(); }
    FramebufferPresenter(const FramebufferPresenter&) = delete;
    FramebufferPresenter& operator=(const FramebufferPresenter&) = delete;

    bool ensure(tk::FramePainter& painter) override {
        if (valid_) {
            return true;
        }
        // The painter may still point into the old surface or the staging image, so it lets go
        // before either is dropped.
        painter.detach();
        release();
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr || target->w <= 0 || target->h <= 0) {
            return false;
        }
        const double scale = scale_for(target->w, target->h);
        const Uint32 format = target->format->format;
        bool attached = false;
        // Drawing in place needs a 32-bit layout that the painter knows and pixels that can be
        // reached without locking. SDL's RGB888 is also 32 bits wide, with the top byte unused,
        // hence xrgb32.
        if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(target)) {
            const auto pixel_format = format == SDL_PIXELFORMAT_ARGB8888 ? tk::PixelFormat::argb32
                                                                         : tk::PixelFormat::xrgb32;
            attached = painter.attach(static_cast<unsigned char*>(target->pixels), target->w, target->h, target->pitch,
                                      pixel_format, scale);
        }
        // Reached for another format, for a surface that must be locked, and when attaching to the
        // window's pixels failed.
        if (!attached) {
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (staging_ == nullptr || !painter.attach(static_cast<unsigned char*>(staging_->pixels), staging_->w,
                                                       staging_->h, staging_->pitch, tk::PixelFormat::argb32, scale)) {
                release();
                return false;
            }
            // Without blending the blit copies the pixels as they are; otherwise their alpha would
            // mix them with the previous frame in the window.
            SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
        }
        // Set only once the painter is attached, so a failed ensure() leaves target_ null and
        // pixel_size() asks SDL instead.
        target_ = target;
        valid_ = true;
        return true;
    }
    void lose() override { valid_ = false; }
    SDL_Point pixel_size() const override {
        if (target_ != nullptr) {
            return {target_->w, target_->h};
        }
        SDL_Point size{0, 0};
        SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
        return size;
    }

    bool present(const std::vector<tk::PixelRect>& painted) override {
        rects_.clear();
        for (const tk::PixelRect& r : painted) {
            SDL_Rect rect{r.x, r.y, r.w, r.h};
            if (staging_ != nullptr) {
                // SDL writes the clipped area back into the destination rectangle, so a copy is
                // passed and rect stays as painted for the update below.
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
    std::string_view kind() const override { return "framebuffer"; }

private:
    // Frees the staging image only. The window surface belongs to SDL and must not be freed here,
    // so its pointer is just forgotten.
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
    // Kept between frames so that its storage is reused.
    std::vector<SDL_Rect> rects_;
};

// The frame is painted into memory of our own at the renderer's output size (the drawable's
// real pixels, twice the window's points at scale 2); only the painted rectangles are
// uploaded into the texture, which is then drawn whole, since a renderer's back buffer holds
// nothing after a present.
class RendererPresenter final : public WindowPresenter {
public:
    // Takes ownership of the renderer. ARGB8888 stays the format unless the renderer lists RGB888;
    // both take four bytes a pixel, which the stride relies on.
    RendererPresenter(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
                // Cairo draws faster when it need not keep alpha.
                if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) {
                    format_ = SDL_PIXELFORMAT_RGB888;
                }
            }
        }
    }
    ~RendererPresenter() override {
        // The texture goes first: destroying the renderer also frees its textures and would leave
        // texture_ dangling.
        release();
        SDL_DestroyRenderer(renderer_);
    }
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    bool ensure(tk::FramePainter& painter) override {
        if (valid_) {
            return true;
        }
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
            return false;
        }
        // A missing texture or a new output size rebuilds both texture and pixels. The painter is
        // detached first because assign() may move the memory it draws into.
        if (texture_ == nullptr || w != width_ || h != height_) {
            painter.detach();
            release();
            texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (texture_ == nullptr) {
                return false;
            }
            // The texture replaces what is in the back buffer, so its alpha must play no part.
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            width_ = w;
            height_ = h;
            stride_ = w * 4;
            pixels_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(h), 0);
        } else if (painter.is_attached()) {
            // The same size (a lost device): our pixels still hold the frame, the texture
            // may not.
            valid_ = true;
            // Everything counts as painted again, so the next present() uploads the whole frame
            // into the texture.
            painter.repaint_all();
            return true;
        }
        // Comes after a rebuild, or when the size is unchanged but the painter is no longer
        // attached; in that case the texture and pixels are reused.
        const auto pixel_format = format_ == SDL_PIXELFORMAT_RGB888 ? tk::PixelFormat::xrgb32 : tk::PixelFormat::argb32;
        if (!painter.attach(pixels_.data(), w, h, stride_, pixel_format, scale_for(w, h))) {
            // Dropping the texture makes the next ensure() start from a new one.
            release();
            return false;
        }
        valid_ = true;
        return true;
    }
    void lose() override { valid_ = false; }
    SDL_Point pixel_size() const override {
        if (texture_ != nullptr) {
            return {width_, height_};
        }
        SDL_Point size{0, 0};
        if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0) {
            SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
        }
        return size;
    }

    bool present(const std::vector<tk::PixelRect>& painted) override {
        for (const tk::PixelRect& r : painted) {
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            // Finds the rectangle's first byte in the full frame: at a width of 1080 the stride is
            // 4320, so x 10, y 2 starts at 2 * 4320 + 10 * 4 = 8680. The stride is passed along so
            // SDL can step from row to row of the frame.
            const unsigned char* from = pixels_.data() + static_cast<std::size_t>(r.y) * stride_ +
                                        static_cast<std::size_t>(r.x) * 4;
            if (SDL_UpdateTexture(texture_, &rect, from, stride_) != 0) {
                valid_ = false;
                return false;
            }
        }
        // Null rectangles mean the whole texture over the whole output.
        if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
            valid_ = false;
            return false;
        }
        SDL_RenderPresent(renderer_);
        return true;
    }
    std::string_view kind() const override { return "renderer"; }

private:
    void release() {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;
    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    bool valid_ = false;
};

}  // namespace

// Compares the exact SDL driver name, so "wayland" gives false. For drivers without a framebuffer
// SDL 2 can emulate the window surface through a renderer of its own.
bool driver_has_framebuffer(std::string_view driver) {
    // The drivers of SDL 2 that implement a window framebuffer of their own.
    static constexpr std::array<std::string_view, 6> kWithFramebuffer{"x11",   "windows",   "emscripten",
                                                                      "haiku", "offscreen", "dummy"};
    for (std::string_view known : kWithFramebuffer) {
        if (driver == known) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<WindowPresenter> make_framebuffer_presenter(SDL_Window* window, std::string& error) {
    // Only a probe: the surface stays SDL's, and ensure() asks for it again when the painter is
    // attached.
    if (SDL_GetWindowSurface(window) == nullptr) {
        error = sdl_reason();
        return nullptr;
    }
    return std::make_unique<FramebufferPresenter>(window);
}

#ifndef VELLORAN_WAYLAND
// Stands in when VELLORAN_WAYLAND is not defined, so a caller gets null and a reason, just as when
// another presenter cannot be made.
std::unique_ptr<WindowPresenter> make_wayland_presenter(SDL_Window* /*window*/, std::string& error) {
    error = "this build has no Wayland";
    return nullptr;
}
#endif

std::unique_ptr<WindowPresenter> make_renderer_presenter(SDL_Window* window, std::string& error) {
    // Index -1 takes the first render driver that fits, and flags of 0 demand neither acceleration
    // nor vsync.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        error = sdl_reason();
        return nullptr;
    }
    return std::make_unique<RendererPresenter>(window, renderer);
}

}  // namespace velloran
