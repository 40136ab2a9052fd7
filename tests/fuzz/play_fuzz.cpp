// Feeds arbitrary bytes to the game as its save file, then plays on whatever the loader
// made of them: the startup (with the offline catch-up), a day of the live tick, a day
// away and the catch-up at the next start, and a save that must load again cleanly.
// Any crash, sanitizer report or broken invariant is a finding.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_check.h"
#include "platform/files.h"
#include "test_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using velloran::Json;
    using velloran::testing::TestGame;

    TestGame game(TestGame::Options{{}, {}, false});
    std::ofstream(game.save_path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    game.start();
    require(game.doc().is_object());
    require(game.doc().size() == 33);

    // A day of play: the live tick takes at most three seconds a frame.
    for (int frame = 0; frame < 28800; ++frame) {
        game.clock.advance(3.0);
        game.services().time.process(3.0);
    }
    game.frame(1.0);

    require(game.services().save.save_now());
    const auto text = velloran::read_text_file(game.save_path());
    require(text.has_value());
    require(Json::parse(*text, nullptr, false).is_object());
    game.clock.advance(24.0 * 3600.0);
    game.start();
    require(game.services().save.load_warning().empty());
    require(game.doc().size() == 33);
    for (const auto& [id, creature] : game.doc()["creatures"].items()) {
        for (const char* need : {"hunger", "happiness", "energy", "cleanliness", "health"}) {
            const double value = velloran::get_num(creature, need, -1.0);
            require(value >= 0.0 && value <= 100.0);
        }
    }
    return 0;
}
