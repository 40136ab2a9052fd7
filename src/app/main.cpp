// Velloran: starts the game in a window, or headless for tests and tools.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless_run.h"
#include "app/options.h"
#include "app/render_run.h"
#include "app/window_run.h"
#include "platform/files.h"
#include "platform/sdl/sdl_paths.h"

namespace {

// The per-user directory, created when missing; empty when it cannot be made.
std::filesystem::path prepare_user_dir(const velloran::Options& options) {
    std::filesystem::path dir = options.data_dir.empty() ? velloran::default_user_dir()
                                                         : std::filesystem::path(options.data_dir);
    // Both calls report through `ec` instead of throwing. Creating a directory that already exists
    // returns false without being an error, so the test below decides.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        return {};
    }
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    // Read before anything else, so the start time handed to the window run also covers parsing
    // and directory setup.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = velloran::parse_options(args);
    // Help and version come before the error check: `--help --bogus` has no options but its flag
    // is set, so it prints the help and returns 0.
    if (parsed.show_help) {
        std::fputs(velloran::usage_text().c_str(), stdout);
        return 0;
    }
    if (parsed.show_version) {
        std::fputs(velloran::version_text().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "velloran: %s\n%s", parsed.error.c_str(), velloran::usage_text().c_str());
        return 2;
    }
    velloran::Options options = *parsed.options;
    // When set, even to an empty string, the variable replaces the parsed value.
    if (const char* map = std::getenv("VELLORAN_UI_MAP"); map != nullptr) {
        options.ui_map = map;
    }

    const std::filesystem::path user_dir = prepare_user_dir(options);
    if (user_dir.empty()) {
        std::fprintf(stderr, "velloran: cannot use the data directory \"%s\"\n", options.data_dir.c_str());
        return 1;
    }
    const velloran::AppPaths paths{velloran::find_resource_dir(velloran::executable_dir()), user_dir};

    // Tested before headless, so a command line with both `--render` and `--headless` draws the
    // picture.
    if (!options.render_screen.empty()) {
        return velloran::run_render(options, paths);
    }
    if (options.headless) {
        return velloran::run_headless(options, paths);
    }
    // The run's own result becomes the exit code, next to 1 for an unusable directory and 2 for
    // bad arguments.
    return velloran::run_window(options, paths, started);
}
