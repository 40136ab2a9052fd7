#include "platform/sdl/sdl_paths.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include "platform/web_files.h"
#endif

namespace velloran {

namespace {

namespace fs = std::filesystem;

// SDL hands out directories with a trailing separator, which would make parent_path()
// return the directory itself.
fs::path without_trailing_separator(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return fs::path(dir);
}

// Takes ownership of a string SDL allocated, returning it as a path (empty for null).
fs::path take_sdl_path(char* raw) {
    if (raw == nullptr) return {};
    fs::path path = without_trailing_separator(raw);
    SDL_free(raw);
    return path;
}

[[maybe_unused]] bool ensure_directory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    return fs::is_directory(dir, error);
}

fs::path current_dir() {
    std::error_code error;
    fs::path dir = fs::current_path(error);
    return error ? fs::path(".") : dir;
}

}  // namespace

fs::path default_user_dir() {
#ifdef __EMSCRIPTEN__
    // The page fills this directory from IndexedDB and copies it back after each save.
    return web_data_dir();
#else
    // SDL_GetPrefPath creates the directory itself when it succeeds.
    if (fs::path pref = take_sdl_path(SDL_GetPrefPath("Velloran", "velloran")); !pref.empty()) {
        return pref;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        const fs::path fallback = fs::path(home) / ".local" / "share" / "velloran";
        if (ensure_directory(fallback)) return fallback;
    }
    return current_dir();
#endif
}

fs::path executable_dir() {
    if (fs::path base = take_sdl_path(SDL_GetBasePath()); !base.empty()) return base;
    return current_dir();
}

}  // namespace velloran
