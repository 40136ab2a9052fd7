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

}  // namespace velloran
