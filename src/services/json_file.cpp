#include "services/json_file.h"

#include "platform/files.h"

namespace velloran {

std::optional<Json> read_json_file(const std::filesystem::path& path) {
    const auto text = read_text_file(path);
    if (!text) {
        return std::nullopt;
    }
    Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace velloran
