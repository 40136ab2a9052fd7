// Feeds arbitrary bytes to the save loader as the save file, repairs what it read, saves
// the result and loads that again. Any crash, sanitizer report or broken invariant is a
// finding. (play_fuzz goes on to run the startup and play on the same kind of input.)

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_check.h"
#include "platform/files.h"
#include "test_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using velloran::Json;
    using velloran::testing::TestGame;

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
    const Json written = Json::parse(*text, nullptr, false);
    require(written.is_object());
    require(save.load_game());
    require(save.load_warning().empty());
    require(nlohmann::json(save.data()) == nlohmann::json(written));
    return 0;
}
