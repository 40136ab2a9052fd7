// Feeds arbitrary bytes to the save loader as the save file, repairs what it read, saves
// the result and loads that again. Any crash, sanitizer report or broken invariant is a
// finding. (play_fuzz goes on to run the startup and play on the same kind of input.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/files.h"
#include "test_game.h"
#include "utilities/json_parse.h"

namespace {

std::size_t depth_of(const velloran::Json& value) {
    std::size_t deepest = 0;
    std::vector<std::pair<const velloran::Json*, std::size_t>> stack{{&value, 1}};
    while (!stack.empty()) {
        const auto [item, level] = stack.back();
        stack.pop_back();
        if (item->is_structured()) {
            deepest = std::max(deepest, level);
            for (const auto& child : *item) {
                stack.emplace_back(&child, level + 1);
            }
        }
    }
    return deepest;
}

// The game's reader against nlohmann's own on the same bytes: wherever the library reads
// the text, the game reads the same value, unless it nests past the game's limit.
void compare_readers(std::string_view text) {
    using velloran::Json;
    const Json theirs = Json::parse(text.begin(), text.end(), nullptr, false);
    if (theirs.is_discarded() || text.find('\0') != std::string_view::npos) {
        return;
    }
    const auto ours = velloran::parse_json(text);
    require(ours.has_value() || depth_of(theirs) > velloran::kMaxJsonDepth);
    require(!ours.has_value() || *ours == theirs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using velloran::Json;
    using velloran::testing::TestGame;

    // Small inputs only: the long ones are few, and a second reader would double their cost.
    if (size <= 16 * 1024) {
        compare_readers(std::string_view(reinterpret_cast<const char*>(bytes), size));
    }

    // One game for the whole run, so the shipped catalogs are read once.
    static TestGame game;
    velloran::SaveManager& save = game.services().save;
    // Nothing may pile up from input to input: libFuzzer would take it for a leak and scan
    // the whole heap after every run.
    game.log.lines.clear();
    game.services().game.take_toast_queue();
    std::ofstream(game.save_path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    save.load_game();
    game.services().creatures.quiet_sync_all();
    require(game.doc().is_object());
    require(game.doc().size() == 33);

    // Whatever was loaded must save, read back as a JSON object, and load again cleanly
    // to the same document.
    require(save.save_now());
    const auto text = velloran::read_text_file(game.save_path());
    require(text.has_value());
    Json written = Json::parse(*text, nullptr, false);
    require(written.is_object());
    // Creatures the catalog does not know are written back, and held out of the document.
    for (const auto& [id, record] : save.unknown_creatures().items()) {
        require(written["creatures"].contains(id));
        written["creatures"].erase(id);
    }
    require(save.load_game());
    require(save.load_warning().empty());
    require(nlohmann::json(save.data()) == nlohmann::json(written));
    return 0;
}
