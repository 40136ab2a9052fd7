// Feeds arbitrary bytes to the save loader as the save file, runs the startup and the
// first frames on whatever it made of them, then saves and loads the result again.
// Any crash, sanitizer report or broken invariant is a finding. (play_fuzz goes on to
// play an hour and a day away on the same kind of input.)

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "platform/files.h"
#include "test_game.h"

namespace {

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using velloran::Json;
    using velloran::testing::TestGame;

    TestGame game(TestGame::Options{{}, {}, false});
    std::ofstream(game.save_path(), std::ios::binary).write(reinterpret_cast<const char*>(bytes),
                                                             static_cast<std::streamsize>(size));
    game.start();
    for (int i = 0; i < 3; ++i) {
        game.frame(1.0);
    }
    require(game.doc().is_object());

    // Whatever was loaded must save, read back as a JSON object, and load again cleanly.
    require(game.services().save.save_now());
    const auto text = velloran::read_text_file(game.save_path());
    require(text.has_value());
    const Json reread = Json::parse(*text, nullptr, false);
    require(reread.is_object());
    game.start();
    require(game.services().save.load_warning().empty());
    require(game.doc().size() == 33);
    return 0;
}
