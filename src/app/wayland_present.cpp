#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/buffer_turns.h"
#include "app/layout_scale.h"
#include "app/window_present.h"

namespace velloran {

namespace {

// Two buffers are enough where the compositor lets go of the shown one when the next comes
// (most do; wlroots copies shared memory at once and frees it at the commit); a third keeps
// frames flowing while a slow one holds two.
constexpr std::size_t kMostBuffers = 3;
// A buffer that missed more than this many painted rectangles is brought up to date whole.
constexpr std::size_t kMostStaleRects = 16;
// How long a present waits for a buffer the compositor still holds before starting afresh.
constexpr int kReleaseWaitMs = 1000;

// One shared-memory buffer.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    unsigned char* data = nullptr;
    std::size_t bytes = 0;
    // The compositor may still read it: not to be written.
    bool busy = false;

    ShmBuffer() = default;
    ~ShmBuffer() {
        if (buffer != nullptr) {
            wl_buffer_destroy(buffer);
        }
        if (data != nullptr) {
            munmap(data, bytes);
        }
    }
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;
};

void buffer_released(void* data, wl_buffer* /*buffer*/) { static_cast<ShmBuffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener{buffer_released};

void registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t /*version*/) {
    auto** shm = static_cast<wl_shm**>(data);
    if (*shm == nullptr && std::string_view(interface) == wl_shm_interface.name) {
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}
void registry_global_remove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}
const wl_registry_listener kRegistryListener{registry_global, registry_global_remove};

// The frame is painted into memory of our own at the drawable's pixel size and copied into
// shared-memory buffers attached to SDL's own surface; the compositor is told only which
// rectangles changed, so a still screen costs nothing and a moving figure only its box.
// SDL keeps the surface's buffer scale (2 on a scale-2 output, with ALLOW_HIGHDPI) and its
// pixel size agrees with it, so the buffers are made at that size and the scale left alone.
// Our buffers' events come on a queue of our own, so SDL's event handling never sees them.
class WaylandPresenter final : public WindowPresenter {
public:
    WaylandPresenter(SDL_Window* window, wl_display* display, wl_surface* surface)
        : window_(window), display_(display), surface_(surface), turns_(kMostStaleRects) {}
    ~WaylandPresenter() override {
        clear_buffers();
        if (shm_ != nullptr) {
            wl_shm_destroy(shm_);
        }
        if (registry_ != nullptr) {
            wl_registry_destroy(registry_);
        }
        if (wrapper_ != nullptr) {
            wl_proxy_wrapper_destroy(wrapper_);
        }
        if (queue_ != nullptr) {
            wl_event_queue_destroy(queue_);
        }
    }
    WaylandPresenter(const WaylandPresenter&) = delete;
    WaylandPresenter& operator=(const WaylandPresenter&) = delete;

    // Finds the compositor's shared memory; false (with the reason) when it has none.
    bool connect(std::string& error) {
        queue_ = wl_display_create_queue(display_);
        wrapper_ = queue_ != nullptr ? static_cast<wl_display*>(wl_proxy_create_wrapper(display_)) : nullptr;
        if (wrapper_ == nullptr) {
            error = "no Wayland event queue";
            return false;
        }
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
        registry_ = wl_display_get_registry(wrapper_);
        wl_registry_add_listener(registry_, &kRegistryListener, &shm_);
        if (wl_display_roundtrip_queue(display_, queue_) < 0 || shm_ == nullptr) {
            error = "the compositor offers no shared memory";
            return false;
        }
        return true;
    }

    bool ensure(tk::FramePainter& painter) override {
        if (valid_) {
            return true;
        }
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (w <= 0 || h <= 0) {
            return false;
        }
        if (w != width_ || h != height_ || !painter.is_attached()) {
            painter.detach();
            clear_buffers();
            width_ = w;
            height_ = h;
            stride_ = w * 4;
            pixels_.assign(frame_bytes(), 0);
            if (!painter.attach(pixels_.data(), w, h, stride_, tk::PixelFormat::xrgb32,
                                content_scale({static_cast<double>(w), static_cast<double>(h)}))) {
                return false;
            }
        }
        valid_ = true;
        return true;
    }
    void lose() override { valid_ = false; }
    SDL_Point pixel_size() const override {
        if (width_ > 0) {
            return {width_, height_};
        }
        SDL_Point size{0, 0};
        SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
        return size;
    }

    bool present(const std::vector<tk::PixelRect>& painted) override {
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) {
            return lost();
        }
        turns_.painted(painted);
        const std::size_t index = free_buffer();
        if (index == kNoBuffer) {
            return lost();
        }
        ShmBuffer* buffer = buffers_[index].get();
        // What this buffer missed of our frame, while the others were on screen.
        const BufferTurns::Missing missing = turns_.take(index);
        if (missing.whole) {
            std::memcpy(buffer->data, pixels_.data(), frame_bytes());
        } else {
            copy_rects(pixels_.data(), buffer->data, width_, height_, stride_, missing.rects);
        }
        wl_surface_attach(surface_, buffer->buffer, 0, 0);
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
            for (const tk::PixelRect& r : painted) {
                wl_surface_damage_buffer(surface_, r.x, r.y, r.w, r.h);
            }
        } else {
            // An old compositor counts damage in points: all of it, rather than round.
            wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
        }
        wl_surface_commit(surface_);
        buffer->busy = true;
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
            return lost();
        }
        return true;
    }
    std::string_view kind() const override { return "wayland surface"; }

private:
    std::size_t frame_bytes() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_); }

    // Gone wrong on the way: the next frame starts again with new buffers, painted whole.
    bool lost() {
        valid_ = false;
        width_ = 0;
        clear_buffers();
        return false;
    }

    void clear_buffers() {
        buffers_.clear();
        turns_.clear();
    }

    static constexpr std::size_t kNoBuffer = static_cast<std::size_t>(-1);

    std::size_t first_free() const {
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            if (!buffers_[i]->busy) {
                return i;
            }
        }
        return kNoBuffer;
    }

    std::size_t free_buffer() {
        if (const std::size_t index = first_free(); index != kNoBuffer) {
            return index;
        }
        if (buffers_.size() < kMostBuffers) {
            return new_buffer();
        }
        return wait_for_release();
    }

    std::size_t new_buffer() {
        auto buffer = std::make_unique<ShmBuffer>();
        buffer->bytes = frame_bytes();
        const int fd = memfd_create("velloran-frame", MFD_CLOEXEC);
        if (fd < 0) {
            return kNoBuffer;
        }
        if (ftruncate(fd, static_cast<off_t>(buffer->bytes)) != 0) {
            close(fd);
            return kNoBuffer;
        }
        void* data = mmap(nullptr, buffer->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            close(fd);
            return kNoBuffer;
        }
        buffer->data = static_cast<unsigned char*>(data);
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(buffer->bytes));
        buffer->buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride_, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        if (buffer->buffer == nullptr) {
            return kNoBuffer;
        }
        wl_buffer_add_listener(buffer->buffer, &kBufferListener, buffer.get());
        buffers_.push_back(std::move(buffer));
        return turns_.add();
    }

    // Every buffer is still held: read the compositor's events until one is let go.
    std::size_t wait_for_release() {
        const Uint64 until = SDL_GetTicks64() + kReleaseWaitMs;
        for (;;) {
            if (const std::size_t index = first_free(); index != kNoBuffer) {
                return index;
            }
            const Uint64 now = SDL_GetTicks64();
            if (now >= until) {
                return kNoBuffer;
            }
            if (wl_display_prepare_read_queue(display_, queue_) != 0) {
                if (wl_display_dispatch_queue_pending(display_, queue_) < 0) {
                    return kNoBuffer;
                }
                continue;
            }
            wl_display_flush(display_);
            pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(until - now)) <= 0) {
                wl_display_cancel_read(display_);
                continue;
            }
            if (wl_display_read_events(display_) != 0 || wl_display_dispatch_queue_pending(display_, queue_) < 0) {
                return kNoBuffer;
            }
        }
    }

    SDL_Window* window_;
    wl_display* display_;
    wl_surface* surface_;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    // Side by side: buffers_[i] misses what turns_ says of buffer i.
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    BufferTurns turns_;
    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    bool valid_ = false;
};

}  // namespace

std::unique_ptr<WindowPresenter> make_wayland_presenter(SDL_Window* window, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND ||
        info.info.wl.display == nullptr || info.info.wl.surface == nullptr) {
        error = "the window is not on Wayland";
        return nullptr;
    }
    auto presenter = std::make_unique<WaylandPresenter>(window, info.info.wl.display, info.info.wl.surface);
    if (!presenter->connect(error)) {
        return nullptr;
    }
    return presenter;
}

}  // namespace velloran
