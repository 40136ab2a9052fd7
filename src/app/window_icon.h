#pragma once
// The app icon the build painted, for the window's title bar and task switcher.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Window;

namespace velloran {

// The icon file the window shows, under the resource directory.
std::filesystem::path window_icon_path(const std::filesystem::path& resource_dir);

// An image as straight (not premultiplied) 0xAARRGGBB pixels, row by row.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Reads a PNG; nothing when the file is missing or not a PNG.
std::optional<IconImage> load_icon_image(const std::filesystem::path& png);

// Gives the window the app icon. Without the file the window keeps the desktop's default
// icon and a line on stderr says why; nothing else changes.
void set_window_icon(SDL_Window* window, const std::filesystem::path& resource_dir);

}  // namespace velloran
