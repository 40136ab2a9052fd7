/*
 * Finds the icon file under the resource directory, decodes it and hands it to SDL; a failure at
 * any step leaves the window's icon as it was.
 */
#include "app/window_icon.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

#include "gfx/pixel_target.h"

namespace velloran {

namespace {

// The largest size a title bar or task switcher shows without scaling up.
constexpr int kWindowIconSize = 128;

}  // namespace

std::filesystem::path window_icon_path(const std::filesystem::path& resource_dir) {
    return resource_dir / "assets" / "icons" / ("velloran-" + std::to_string(kWindowIconSize) + ".png");
}

std::optional<IconImage> load_icon_image(const std::filesystem::path& png) {
    auto read = tk::read_png(png.string());
    // A failed read becomes an empty optional, which set_window_icon turns into the message on
    // stderr.
    if (!read) return std::nullopt;
    return IconImage{read->width, read->height, std::move(read->argb)};
}

void set_window_icon(SDL_Window* window, const std::filesystem::path& resource_dir) {
    const std::filesystem::path path = window_icon_path(resource_dir);
    auto image = load_icon_image(path);
    if (!image) {
        std::fprintf(stderr, "velloran: no window icon: %s could not be read\n", path.c_str());
        return;
    }
    // The surface borrows the pixels instead of copying them, so image must outlive it. A row is
    // width * 4 bytes, one 32-bit value per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->argb.data(), image->width, image->height, 32,
                                                              image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return;
    }
    SDL_SetWindowIcon(window, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
}

}  // namespace velloran
