#pragma once
// Pixels a canvas draws into, and PNG files read and written: how the layers above gfx get
// pictures drawn without knowing what draws them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/canvas.h"

using cairo_surface_t = struct _cairo_surface;
using cairo_t = struct _cairo;

namespace velloran::tk {

class CairoCanvas;

// 32 bits a pixel in native byte order: alpha (or unused), red, green, blue from the top.
enum class PixelFormat : std::uint8_t { argb32, xrgb32 };

// A canvas onto pixels someone else owns (a window's framebuffer), kept between frames so
// what the canvas keeps (pictures, shaped text) lasts, or onto an image of its own.
class PixelTarget {
public:
    PixelTarget();
    ~PixelTarget();
    PixelTarget(const PixelTarget&) = delete;
    PixelTarget& operator=(const PixelTarget&) = delete;

    // Draws into these pixels (`scale` pixels per layout unit) from now on. False, attached
    // to nothing, when the pixels cannot be drawn on.
    bool attach(unsigned char* pixels, int width, int height, int stride, PixelFormat format, double scale);
    // Draws into an image of its own, transparent to begin with.
    bool make_image(int width, int height, double scale);
    // Lets go of the pixels (before their owner frees them).
    void detach();
    bool is_attached() const { return surface_ != nullptr; }
    // The canvas onto the pixels; only while attached.
    Canvas& canvas();
    // Hands what was drawn over to the pixels (before they are shown or read).
    void flush();
    // Writes the image as a PNG; false when it could not be written.
    bool write_png(const std::string& path);

private:
    bool _start(double scale);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<CairoCanvas> canvas_;
};

// A picture as straight (not premultiplied) 0xAARRGGBB pixels, row by row.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Reads a PNG; nothing when the file is missing or not a PNG.
std::optional<ArgbImage> read_png(const std::string& path);

}  // namespace velloran::tk
