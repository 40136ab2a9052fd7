/*
 * Reads through `Files` with the save's own size limit and parses the text; a file that is
 * irregular, too large or no JSON leaves `missing` false.
 */
#include "services/json_file.h"

#include "services/save_manager.h"
#include "utilities/json_parse.h"

namespace velloran {

std::optional<Json> read_json_file(Files& files, const std::filesystem::path& path, bool* missing) {
    const FileRead read = files.read_file(path, SaveManager::kMaxFileBytes);
    if (missing != nullptr) {
        *missing = read.status == FileRead::Status::missing || read.status == FileRead::Status::failed;
    }
    if (read.status != FileRead::Status::ok) {
        return std::nullopt;
    }
    return parse_json(read.text);
}

}  // namespace velloran
