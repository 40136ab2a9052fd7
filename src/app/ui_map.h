#pragma once
// A map of what is on screen for window tests: every visible widget with its kind, text
// and rectangle in window coordinates, written as JSON.

#include <filesystem>
#include <string>

#include "toolkit/widget.h"

namespace velloran {

// `units_to_window` turns layout units into window coordinates (points, not pixels).
std::string ui_map_json(tk::Widget& root, const std::string& screen, double units_to_window);
// Writes through a temporary file and a rename, so a reader never sees half a map.
bool write_ui_map(const std::filesystem::path& path, const std::string& json);

// Keeps the map file in step with the screen: the map is built each frame it is asked for
// and written only when it differs from the last one, so a scroll or a widget that moves
// itself is seen without waiting for a layout pass.
//
// While a file named like the map with ".pause" added exists, nothing is built: a tool that
// has found its buttons measures what players pay, without the map.
class UiMapWriter {
public:
    // How often the pause file is looked for.
    static constexpr double kPauseCheckSeconds = 1.0;

    explicit UiMapWriter(std::filesystem::path path);
    // Whether a frame should build the map (`now_seconds` a steady time): one in which
    // something changed, or the first after a pause ended, unless a pause holds.
    bool due(bool changed, double now_seconds);
    // True when the map changed and was written.
    bool update(tk::Widget& root, const std::string& screen, double units_to_window);

private:
    std::filesystem::path path_;
    std::filesystem::path pause_path_;
    std::string last_;
    bool paused_ = false;
    bool stale_ = false;  // a change went unmapped during a pause
    double next_pause_check_ = 0.0;
};

}  // namespace velloran
