#pragma once
// A small world for the creature tests: a shipped-files folder holding a fixture creature
// catalog, a fixture item catalog and every sound file, and a game started on it, with the
// sounds played and the events applied recorded by name.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "services/audio_manager.h"
#include "services/creature_record.h"
#include "test_game.h"
#include "test_resources.h"

namespace velloran::testing {

// Three species: a plain one with every default, one with rates, lines and decor love, and one
// with two extra stages.
inline Json fixture_creatures() {
    return Json::parse(R"({"creatures": [
        {"id": "plain"},
        {"id": "pipbit", "name": "Pipbit", "rarity": "rare", "loves_decor": true,
         "lines": {"feed": ["Nom."], "pet": ["Purr."], "play": ["Wheee!"], "bath": ["Splash."],
                   "sleep": ["Zzz."], "wake": ["Morning!"], "empty": []},
         "rates": {"xp": 2.0, "feed_xp": 1.5, "play_xp": 0.5, "play_happiness": 2.0}},
        {"id": "tall", "name": "Tall", "rarity": "epic",
         "extra_stages": [{"xp": 400, "name": "Grand"}, {"xp": 600, "name": "Elder"}]}
    ]})");
}

inline Json fixture_items() {
    return Json::parse(R"({
        "consumables": [
            {"id": "kibble", "kind": "food", "name": "Bit Kibble", "effects": {"hunger": 24, "happiness": 2, "xp": 4}},
            {"id": "feast", "kind": "food", "effects": {"hunger": 60, "happiness": 5, "energy": 3, "health": 4, "xp": 10}},
            {"id": "plainfood", "kind": "food"},
            {"id": "medicine", "kind": "medicine"},
            {"id": "soap", "kind": "soap"}
        ],
        "toys": [
            {"id": "puzzle", "kind": "toy", "effects": {"happiness": 20, "energy": 5, "xp": 9}},
            {"id": "marble", "kind": "toy"}
        ]
    })");
}

// The two catalogs of a test (a null creatures catalog leaves its file out).
class ShippedFiles : public TestResources {
public:
    explicit ShippedFiles(const Json& creatures = fixture_creatures(), const Json& items = fixture_items())
        : TestResources(Data::none) {
        if (!creatures.is_null()) {
            write("creatures.json", creatures.dump());
        }
        write("items.json", items.dump());
    }
};

class CreatureWorld {
public:
    explicit CreatureWorld(const Json& creatures = fixture_creatures())
        : files(creatures), game(TestGame::Options{{}, files.path(), true}) {
        listen();
    }

    Services& services() { return game.services(); }
    CreatureManager& creatures() { return game.services().creatures; }
    Json& doc() { return game.doc(); }

    // Onboards the player with one owned, active creature and forgets what happened so far.
    Json& adopt(const std::string& creature_id = "pipbit") {
        doc()["onboarded"] = true;
        creatures().create_owned(creature_id, true);
        clear();
        return *creatures().get_instance(creature_id);
    }

    // Restarts the services on the same user directory (closing and opening the game).
    void restart() {
        game.services().save.save_now();
        game.start();
        listen();
    }

    void clear() {
        game.audio.plays.clear();
        events.clear();
        state_changes = 0;
    }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& play : game.audio.plays) {
            names.push_back(game.audio.sound_name(play.sound));
        }
        return names;
    }

    // Whether the save file was written since `forget_file` (an urgent save writes at once).
    void forget_file() { std::filesystem::remove(game.save_path()); }
    bool file_written() const { return std::filesystem::exists(game.save_path()); }

    ShippedFiles files;
    TestGame game;
    std::vector<std::pair<std::string, std::int64_t>> events;
    int state_changes = 0;

private:
    void listen() {
        applied_ = game.services().game.note_applied.connect(
            [this](const std::string& name, std::int64_t amount) { events.emplace_back(name, amount); });
        changed_ = game.services().game.state_changed.connect([this] { ++state_changes; });
    }

    Connection applied_;
    Connection changed_;
};

using Events = std::vector<std::pair<std::string, std::int64_t>>;
using Names = std::vector<std::string>;

}  // namespace velloran::testing
