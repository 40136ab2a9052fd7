/*
 * Describes the visible widgets as JSON and keeps a file of it current. A caller asks due()
 * whether this frame needs a map and, if so, calls update(), which builds the text, compares it
 * with the last one and writes only a difference.
 */
#include "app/ui_map.h"

#include <system_error>

#include "platform/files.h"
#include "toolkit/render.h"
#include "utilities/json_rules.h"
#include "utilities/json_writer.h"

namespace velloran {

std::string ui_map_json(tk::Widget& root, const std::string& screen, double units_to_window) {
    Json widgets = Json::array();
    tk::for_each_visible(root, [&](tk::Widget& widget, const tk::Rect& global) {
        const tk::WidgetInfo info = widget.describe();
        // A widget with neither text nor name gives a test nothing to find it by, so it is left
        // out.
        if (info.text.empty() && widget.name().empty()) {
            return;
        }
        Json entry = Json::object();
        entry["kind"] = info.kind;
        entry["text"] = info.text;
        entry["name"] = widget.name();
        entry["x"] = global.x * units_to_window;
        entry["y"] = global.y * units_to_window;
        entry["w"] = global.w * units_to_window;
        entry["h"] = global.h * units_to_window;
        entry["disabled"] = widget.is_disabled();
        widgets.push_back(std::move(entry));
    });
    Json map = Json::object();
    map["screen"] = screen;
    // The window's size in the same coordinates, for tests that place touches by fraction.
    map["window"] = {{"w", root.rect().w * units_to_window}, {"h", root.rect().h * units_to_window}};
    map["widgets"] = std::move(widgets);
    return write_sorted_json(map);
}

bool write_ui_map(const std::filesystem::path& path, const std::string& json) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    // The rename runs only if the write succeeded, so a failed write leaves the old map in place.
    return write_text_file(temporary, json, Durability::buffered) && replace_file(temporary, path);
}

UiMapWriter::UiMapWriter(std::filesystem::path path) : path_(std::move(path)), pause_path_(path_) {
    pause_path_ += ".pause";
}

bool UiMapWriter::due(bool changed, double now_seconds) {
    // Limits the file system lookup to one per interval: a check at 5.0 s puts the next at 6.0 s,
    // so a pause can be noticed up to a second late.
    if (now_seconds >= next_pause_check_) {
        next_pause_check_ = now_seconds + kPauseCheckSeconds;
        std::error_code ec;
        // The error_code overload does not throw; a lookup that fails counts as no pause.
        const bool paused = std::filesystem::exists(pause_path_, ec);
        // The end of a pause asks for one map even if nothing changes in that frame.
        if (paused_ && !paused) stale_ = true;
        paused_ = paused;
    }
    if (paused_) return false;
    const bool wanted = changed || stale_;
    stale_ = false;
    return wanted;
}

bool UiMapWriter::update(tk::Widget& root, const std::string& screen, double units_to_window) {
    std::string map = ui_map_json(root, screen, units_to_window);
    if (map == last_) {
        return false;
    }
    last_ = std::move(map);
    return write_ui_map(path_, last_);
}

}  // namespace velloran
