/*
 * Ties a cairo image surface, its context and a canvas to the caller's pixels or to an image of
 * its own. Both attach and make_image drop the earlier target first, then share _start for the
 * context and canvas; when they return false, nothing stays attached. canvas() needs one of them
 * to have succeeded. Separately, read_png turns a file into straight-alpha pixels.
 */
#include "gfx/pixel_target.h"

#include <cairo.h>

#include "gfx/cairo_canvas.h"

namespace velloran::tk {

namespace {

// Divides each channel by alpha, adding a / 2 to round to nearest: alpha 128 and channel 64 give
// (16320 + 64) / 128 = 128. Alpha 0 returns early because it cannot be divided by.
std::uint32_t unpremultiply(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 0) return 0;
    if (a == 255) return pixel;
    const auto channel = [&](int shift) {
        const std::uint32_t c = (pixel >> shift) & 0xffu;
        return ((c * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

PixelTarget::PixelTarget() = default;

PixelTarget::~PixelTarget() { detach(); }

bool PixelTarget::attach(unsigned char* pixels, int width, int height, int stride, PixelFormat format, double scale) {
    detach();
    const cairo_format_t cairo_format = format == PixelFormat::argb32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    if (pixels == nullptr || width <= 0 || height <= 0 || scale <= 0.0 ||
        stride < cairo_format_stride_for_width(cairo_format, width) || stride % 4 != 0) {
        return false;
    }
    surface_ = cairo_image_surface_create_for_data(pixels, cairo_format, width, height, stride);
    return _start(scale);
}

bool PixelTarget::make_image(int width, int height, double scale) {
    detach();
    if (width <= 0 || height <= 0 || scale <= 0.0) return false;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    return _start(scale);
}

// Cairo reports a failed creation through the surface's status, not a null pointer, so the error
// surface still has to be released.
bool PixelTarget::_start(double scale) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        detach();
        return false;
    }
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
    canvas_ = std::make_unique<CairoCanvas>(cr_);
    return true;
}

// Users go before what they use: the canvas draws through the context, which holds a reference to
// the surface. Finishing the surface ends cairo's access to the pixels even if another reference
// remains.
void PixelTarget::detach() {
    canvas_.reset();
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    cr_ = nullptr;
    surface_ = nullptr;
}

Canvas& PixelTarget::canvas() { return *canvas_; }

void PixelTarget::flush() {
    if (surface_ != nullptr) cairo_surface_flush(surface_);
}

bool PixelTarget::write_png(const std::string& path) {
    if (surface_ == nullptr) return false;
    flush();
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<ArgbImage> read_png(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo always hands back a 32-bit image; an opaque PNG comes as RGB24 with junk alpha.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    ArgbImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.argb.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by the stride in bytes, which may exceed width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x)
            image.argb.push_back(opaque ? (row[x] | 0xff000000u) : unpremultiply(row[x]));
    }
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace velloran::tk
