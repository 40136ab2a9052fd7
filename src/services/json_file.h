#pragma once
// Reading a JSON file as the services do for shipped data.

#include <filesystem>
#include <optional>

#include "utilities/json_rules.h"

namespace velloran {

// The file's whole text parsed as JSON; nothing when it cannot be opened or does not parse.
std::optional<Json> read_json_file(const std::filesystem::path& path);

}  // namespace velloran
