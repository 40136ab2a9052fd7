#include "app/window_icon.h"

#include <cairo.h>

#include <SDL.h>

#include <cstdio>

namespace velloran {

namespace {

// The largest size a title bar or task switcher shows without scaling up.
constexpr int kWindowIconSize = 128;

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

std::filesystem::path window_icon_path(const std::filesystem::path& resource_dir) {
    return resource_dir / "assets" / "icons" / ("velloran-" + std::to_string(kWindowIconSize) + ".png");
}

std::optional<IconImage> load_icon_image(const std::filesystem::path& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo always hands back a 32-bit image; an opaque PNG comes as RGB24 with junk alpha.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    IconImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.argb.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            image.argb.push_back(opaque ? (row[x] | 0xff000000u) : unpremultiply(row[x]));
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

void set_window_icon(SDL_Window* window, const std::filesystem::path& resource_dir) {
    const std::filesystem::path path = window_icon_path(resource_dir);
    auto image = load_icon_image(path);
    if (!image) {
        std::fprintf(stderr, "velloran: no window icon: %s could not be read\n", path.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->argb.data(), image->width, image->height, 32,
                                                              image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace velloran
