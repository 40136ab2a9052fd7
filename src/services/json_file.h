#pragma once
// Reading a JSON file as the services do for shipped data.

#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "utilities/json_rules.h"

namespace velloran {

// The file's whole text parsed as JSON; nothing when it cannot be read, is no regular
// file, is larger than the save's limit, nests too deep or does not parse. `missing`, when
// given, tells a file that is absent or cannot be opened from one that holds no usable JSON.
std::optional<Json> read_json_file(Files& files, const std::filesystem::path& path, bool* missing = nullptr);

}  // namespace velloran
