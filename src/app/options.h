#pragma once
// The command line of the game.

#include <optional>
#include <string>
#include <vector>

namespace velloran {

struct Options {
    bool headless = false;
    bool test = false;
    std::string data_dir;  // replaces the per-user directory when set
    long frames = 60;      // frames of a headless run
    double frame_seconds = 1.0 / 60.0;
    std::string render_screen;  // --render: draw this screen to `out` without a window
    std::string out;
    int width = 1080;  // --size of the rendered picture, in pixels
    int height = 1920;
    std::string ui_map;                  // where to keep the UI map (from VELLORAN_UI_MAP)
    std::vector<std::string> user_args;  // everything after the program name, as given
};

struct ParsedOptions {
    std::optional<Options> options;  // nothing when the command line is wrong
    std::string error;               // why, for the player
    bool show_help = false;
    bool show_version = false;
};

ParsedOptions parse_options(const std::vector<std::string>& args);

// The usage text printed by --help and after a wrong command line.
std::string usage_text();
// What --version prints: the program's name and the version it was built as.
std::string version_text();

}  // namespace velloran
