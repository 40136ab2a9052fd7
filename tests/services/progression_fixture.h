#pragma once
// A small shipped-data folder for the progression tests: a known creature and item catalog,
// progression and exploration data given per test, and every sound, so that what the
// progression rules play can be heard.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_game.h"
#include "test_resources.h"

namespace velloran::testing {

// Catalog order and rarities: one of each rarity but uncommon.
inline const char* const kProgressionCreatures = R"({
  "creatures": [
    {"id": "pipbit", "name": "Pipbit", "rarity": "common"},
    {"id": "luma", "name": "Luma", "rarity": "rare"},
    {"id": "volt", "name": "Volt", "rarity": "epic"},
    {"id": "aetheron", "name": "Aetheron", "rarity": "legendary"}
  ]
})";

inline const char* const kProgressionItems = R"({
  "consumables": [
    {"id": "kibble", "kind": "food", "name": "Bit Kibble", "cost": 10},
    {"id": "berry", "kind": "food", "name": "Byte Berry", "cost": 15},
    {"id": "medicine", "kind": "medicine", "name": "Mini Potion", "cost": 30},
    {"id": "crumb", "kind": "food"}
  ],
  "decor": [
    {"id": "pixel_poster", "kind": "decor", "name": "Pixel Poster", "cost": 80},
    {"id": "desk_lamp", "kind": "decor", "name": "Desk Lamp", "cost": 100}
  ],
  "themes": [
    {"id": "desk_night", "kind": "theme", "name": "Night Desk", "cost": 0}
  ]
})";

// The folder: data/ with the four files (null JSON leaves a file out) and assets/audio/.
class ProgressionResources : public TestResources {
public:
    explicit ProgressionResources(const Json& progression, const Json& exploration = Json{{"events", Json::array()}})
        : TestResources(Data::none) {
        if (!progression.is_null()) {
            write("progression.json", progression.dump());
        }
        if (!exploration.is_null()) {
            write("exploration.json", exploration.dump());
        }
        write("creatures.json", kProgressionCreatures);
        write("items.json", kProgressionItems);
    }
};

// A game on those files. The clock can be set before `start`; by default it is a Friday.
struct ProgressionGame {
    explicit ProgressionGame(const Json& progression, const Json& exploration = Json{{"events", Json::array()}},
                             bool start_now = true)
        : files(progression, exploration), game(TestGame::Options{{}, files.path(), false}) {
        if (start_now) {
            start();
        }
    }

    Services& start() {
        Services& services = game.start();
        game.audio.plays.clear();
        return services;
    }
    GameManager& flow() { return game.services().game; }
    Json& doc() { return game.doc(); }
    void set_date(int year, int month, int day, int weekday) { game.clock.date = LocalDate{year, month, day, weekday}; }

    // The names of the sounds played since the start, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& played : game.audio.plays) {
            names.push_back(std::filesystem::path(game.audio.sound_name(played.sound)).stem().string());
        }
        return names;
    }

    // Every event the pump applies, with its amount.
    void record_events() {
        events_listener = flow().note_applied.connect(
            [this](const std::string& name, const std::int64_t& amount) { events.emplace_back(name, amount); });
    }

    ProgressionResources files;
    TestGame game;
    std::vector<std::pair<std::string, std::int64_t>> events;
    Connection events_listener;
};

// Seven days of gifts: day N pays N coins.
inline Json seven_coin_days() {
    Json days = Json::array();
    for (int day = 1; day <= 7; ++day) {
        days.push_back(Json{{"coins", day}});
    }
    return days;
}

// A progression file holding only the given lists (missing ones are left out).
inline Json progression_data(Json daily, Json challenges, Json achievements) {
    return Json{
        {"daily", std::move(daily)}, {"challenges", std::move(challenges)}, {"achievements", std::move(achievements)}};
}

// The banner lines of the moments announced while nobody listened, oldest first.
inline std::vector<std::string> moment_texts(const GameManager& flow) {
    std::vector<std::string> texts;
    for (const Moment& moment : flow.moment_queue()) {
        texts.push_back(moment.text());
    }
    return texts;
}

}  // namespace velloran::testing
