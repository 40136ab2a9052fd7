#pragma once
// A small shipped-data folder for economy and gacha tests: a known item catalog, a known
// creature catalog with every rarity, and the two sounds these services play.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "test_game.h"
#include "test_resources.h"

namespace velloran::testing {

// Levels: 2 from 50 xp, 3 from 146, 5 from 422.
inline constexpr std::string_view kFixtureItems = R"({
  "consumables": [
    {"id": "kibble", "kind": "food", "name": "Bit Kibble", "cost": 10, "effects": {"hunger": 20}},
    {"id": "medicine", "kind": "medicine", "name": "Mini Potion", "cost": 30},
    {"id": "golden_chip", "kind": "food", "name": "Golden Chip", "cost": 50, "level": 3},
    {"id": "crumb", "kind": "food"},
    {"id": "gizmo", "kind": "gadget", "name": "Gizmo", "cost": 40},
    {"id": "soap", "kind": "soap", "name": "Star Soap", "cost": 15}
  ],
  "toys": [
    {"id": "clicker", "kind": "toy", "name": "Click Cube", "cost": 60}
  ],
  "decor": [
    {"id": "pixel_poster", "kind": "decor", "name": "Pixel Poster", "cost": 80},
    {"id": "desk_lamp", "kind": "decor", "name": "Desk Lamp", "cost": 100}
  ],
  "themes": [
    {"id": "desk_night", "kind": "theme", "name": "Night Desk", "cost": 0},
    {"id": "code_garden", "kind": "theme", "name": "Code Garden", "cost": 200},
    {"id": "star_server", "kind": "theme", "name": "Star Server", "cost": 500, "level": 5}
  ],
  "accessories": [
    {"id": "bow", "kind": "accessory", "name": "Ribbon Bow", "cost": 120},
    {"id": "scarf", "kind": "accessory", "name": "Cozy Scarf", "cost": 150},
    {"id": "plain_pin", "kind": "accessory"}
  ]
})";

// Catalog order and rarities: two commons, two uncommons (one without a name), one of
// each rarer rarity.
inline constexpr std::string_view kFixtureCreatures = R"({
  "creatures": [
    {"id": "pipbit", "name": "Pipbit", "rarity": "common"},
    {"id": "nibble", "name": "Nibble", "rarity": "common"},
    {"id": "glitchkit", "name": "Glitchkit", "rarity": "uncommon"},
    {"id": "luma", "rarity": "uncommon"},
    {"id": "sprocket", "name": "Sprocket", "rarity": "rare"},
    {"id": "volt", "name": "Volt", "rarity": "epic"},
    {"id": "aetheron", "name": "Aetheron", "rarity": "legendary"}
  ]
})";

// A resource folder holding the given data files (an empty text leaves a file out).
class FixtureResources : public TestResources {
public:
    explicit FixtureResources(std::string_view items = kFixtureItems, std::string_view creatures = kFixtureCreatures)
        : TestResources(Data::none, {"reward", "gacha", "error"}) {
        if (!items.empty()) {
            write("items.json", items);
        }
        if (!creatures.empty()) {
            write("creatures.json", creatures);
        }
    }
};

// The names of the sounds played so far, in order.
inline std::vector<std::string> played_sounds(const TestGame& game) {
    std::vector<std::string> names;
    for (const auto& play : game.audio.plays) {
        names.push_back(game.audio.sound_name(play.sound));
    }
    return names;
}

// Writes and then removes the save file, so that the document is clean and a later
// urgent save shows as a new file.
inline void settle(TestGame& game) {
    game.services().save.save_now();
    std::filesystem::remove(game.save_path());
}

// Follows the event pump and the announcements of a game: each applied event as
// "name:amount", and how many times the state was announced.
class EventLog {
public:
    explicit EventLog(Services& services)
        : applied_(services.game.note_applied.connect([this](const std::string& name, const std::int64_t& amount) {
              events.push_back(name + ":" + std::to_string(amount));
          })),
          changed_(services.game.state_changed.connect([this] { ++state_changes; })) {}

    std::vector<std::string> events;
    int state_changes = 0;

private:
    Connection applied_;
    Connection changed_;
};

}  // namespace velloran::testing
