// Reading the item catalog, and the shipped item data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "services/economy_manager.h"

namespace velloran {
namespace {

using testing::FixtureResources;
using testing::TestGame;

// Keeps the order of the list, so the tests can compare order as well as content. An entry without
// an id gives an empty string, and a numeric id is read as text.
std::vector<std::string> ids_of(const Json& list) {
    std::vector<std::string> ids;
    for (const Json& entry : list) {
        ids.push_back(get_text(entry, "id"));
    }
    return ids;
}

// Counts lines equal to the whole text, not lines that merely contain it.
long log_count(const TestGame& game, const std::string& line) {
    return std::count(game.log.lines.begin(), game.log.lines.end(), line);
}

TEST(ItemCatalog, GroupsAreReadInTheirOwnOrderAndARepeatKeepsItsFirstPlace) {
    // Accessories come first in the file but are read last; "dup" is first met in the
    // consumables, so it keeps that place while the accessory entry replaces its fields.
    FixtureResources resources(R"({
      "accessories": [{"id": "dup", "kind": "accessory", "name": "Later"}],
      "consumables": [
        {"id": "dup", "kind": "food", "name": "Earlier"},
        {"id": "seed", "kind": "food"},
        5, "text", null,
        {"kind": "food", "name": "Anonymous"}
      ],
      "toys": {"id": "not_a_list", "kind": "toy"},
      "decor": "nothing",
      "themes": [{"id": 7, "kind": "accessory"}, {"id": "gown", "kind": "accessory"}]
    })");
    TestGame game(TestGame::Options{{}, resources.path(), true});
    EconomyManager& economy = game.services().economy;

    EXPECT_EQ(log_count(game, "items.json failed to load"), 0);
    EXPECT_EQ(get_text(economy.get_entry("dup"), "name"), "Later");
    EXPECT_EQ(get_text(economy.get_entry("dup"), "kind"), "accessory");
    // An entry is listed by its own kind, not by the group it sits in: "7" and "gown" stand under
    // themes but are accessories. "dup" leads because its place was taken in the consumables, and
    // the numeric id 7 reads as "7".
    EXPECT_EQ(ids_of(economy.entries("accessory")), (std::vector<std::string>{"dup", "7", "gown"}));
    // "dup" has left the food list, since the later entry replaced its kind. The number, the text
    // and the null in the group are passed over, which leaves "seed" and the entry without an id.
    EXPECT_EQ(ids_of(economy.entries("food")), (std::vector<std::string>{"seed", ""}));
    // An entry without an id is filed under the empty id; a list standing in for no group is skipped.
    EXPECT_EQ(get_text(economy.get_entry(""), "name"), "Anonymous");
    // The toys group is a single object where a list is expected, so it is skipped whole, even
    // though the object looks like a valid entry.
    EXPECT_TRUE(economy.get_entry("not_a_list").empty());
    EXPECT_TRUE(economy.entries("toy").empty());
    // An unknown id gives an empty object, not null, so callers can read fields from the result
    // and get their defaults.
    EXPECT_TRUE(economy.get_entry("absent").is_object());
    EXPECT_TRUE(economy.get_entry("absent").empty());
}

TEST(ItemCatalog, AFileThatIsMissingOrNotAnObjectLeavesTheCatalogEmptyWithOneLogLine) {
    // Besides text that does not parse, this holds valid JSON whose top level is a list, a string
    // or a number. Those must count as a failed load too.
    const char* contents[] = {"", "{ not json", "[1, 2, 3]", "\"kibble\"", "42"};
    for (const char* content : contents) {
        FixtureResources resources(content);
        // Each content gets a game of its own, so the expected count of 1 belongs to a single
        // start.
        TestGame game(TestGame::Options{{}, resources.path(), true});
        EconomyManager& economy = game.services().economy;
        EXPECT_EQ(log_count(game, "items.json failed to load"), 1) << content;
        EXPECT_TRUE(economy.entries("food").empty()) << content;
        // With an empty catalog, buying ends in the ordinary refusal for an unknown item.
        const ActionResult result = economy.buy("kibble");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "That item isn't in the shop.");
    }
}

TEST(ItemCatalog, ShippedDataHoldsEveryItemTheGameNamesWithItsKind) {
    // Built without a resource path, so the game reads the shipped catalog and not a fixture.
    TestGame game;
    EconomyManager& economy = game.services().economy;
    EXPECT_EQ(log_count(game, "items.json failed to load"), 0);
    // Item ids grouped by the kind they must have. Renaming an id in the data, or moving it to
    // another kind, fails here.
    const std::vector<std::pair<std::string, std::vector<std::string>>> named = {
        {"food", {"kibble", "soda", "berry", "golden_chip"}},
        {"medicine", {"medicine"}},
        {"soap", {"soap"}},
        {"toy", {"puzzle", "marble", "clicker"}},
        {"decor",
         {"pixel_poster", "desk_lamp", "succulent", "snack_rug", "arcade_mini", "neon_sign", "star_mobile",
          "headset_stand"}},
        {"theme", {"desk_night", "arcade_alley", "code_garden", "star_server"}},
        {"accessory", {"bow", "round_glasses", "scarf", "mini_headset", "pixel_crown"}},
    };
    for (const auto& [kind, ids] : named) {
        for (const std::string& id : ids) {
            // A missing item gives an empty entry, whose kind reads as empty text, so this one
            // check covers both absence and a wrong kind. The id in the failure message tells
            // which item it was.
            EXPECT_EQ(get_text(economy.get_entry(id), "kind"), kind) << id;
        }
    }
    // The texts that name these items elsewhere in the game.
    EXPECT_EQ(get_text(economy.get_entry("kibble"), "name"), "Bit Kibble");
    EXPECT_EQ(get_text(economy.get_entry("medicine"), "name"), "Mini Potion");
    EXPECT_EQ(get_text(economy.get_entry("soap"), "name"), "Star Soap");
}

TEST(ItemCatalog, ShippedEntriesAreCompleteAndTheStartingThingsAreOpenAtLevelOne) {
    TestGame game;
    EconomyManager& economy = game.services().economy;
    for (const char* kind : {"food", "medicine", "soap", "toy", "decor", "theme", "accessory"}) {
        const Json list = economy.entries(kind);
        // Without this check a kind with no entries would pass, because the loop below would have
        // nothing to test.
        ASSERT_FALSE(list.empty()) << kind;
        for (const Json& entry : list) {
            const std::string id = get_text(entry, "id");
            EXPECT_FALSE(get_text(entry, "name").empty()) << id;
            EXPECT_FALSE(get_text(entry, "desc").empty()) << id;
            // The cost must be stored as a whole number; 10.0 would fail even though its value is
            // whole.
            EXPECT_TRUE(field(entry, "cost").is_number_integer()) << id;
            // Zero is a valid price, so the default is -1: an entry without a cost then fails
            // instead of passing as free.
            EXPECT_GE(get_int(entry, "cost", -1), 0) << id;
            // The level may be left out and then counts as 1, but a stored 0 or less fails.
            EXPECT_GE(get_int(entry, "level", 1), 1) << id;
            // Only food and toys must carry an effects object. The kind is a C string, so it is
            // turned into std::string to compare the text and not the pointers.
            if (std::string(kind) == "food" || std::string(kind) == "toy") {
                EXPECT_TRUE(field(entry, "effects").is_object()) << id;
            }
        }
    }
    // What a new player needs, and what the starter kit hands out, costs no level.
    for (const char* id : {"kibble", "berry", "medicine", "soap", "pixel_poster", "desk_lamp", "desk_night"}) {
        // An absent item would read as level 1 here as well; the test before this one checks that
        // these ids exist.
        EXPECT_EQ(get_int(economy.get_entry(id), "level", 1), 1) << id;
    }
    // The starting theme must state a cost of 0; a missing cost would read as -1 and fail.
    EXPECT_EQ(get_int(economy.get_entry("desk_night"), "cost", -1), 0);
}

TEST(ItemCatalog, ShippedShopHasSomethingNewToUnlockEveryFewLevels) {
    TestGame game;
    EconomyManager& economy = game.services().economy;
    std::vector<std::int64_t> levels;
    // The levels of all seven kinds go into one list, so a level without new food can be filled by
    // a toy or a theme.
    for (const char* kind : {"food", "medicine", "soap", "toy", "decor", "theme", "accessory"}) {
        for (const Json& entry : economy.entries(kind)) {
            levels.push_back(get_int(entry, "level", 1));
        }
    }
    std::sort(levels.begin(), levels.end());
    // std::unique drops only neighbouring repeats, so the list has to be sorted first. Levels 3,
    // 1, 3 become 1, 3.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    // Stops the test on an empty list, where front() and back() would be undefined.
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 1);
    EXPECT_GE(levels.back(), 10);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // At most one level in a row may bring nothing new: 1, 3, 5 passes, while a step from 1 to
        // 4 fails with a gap of 3.
        EXPECT_LE(levels[i] - levels[i - 1], 2)
            << "no new item between levels " << levels[i - 1] << " and " << levels[i];
    }
}

TEST(ItemCatalog, EntriesListOnlyTheAskedKindInCatalogOrder) {
    FixtureResources resources;
    TestGame game(TestGame::Options{{}, resources.path(), true});
    EconomyManager& economy = game.services().economy;
    EXPECT_EQ(ids_of(economy.entries("food")), (std::vector<std::string>{"kibble", "golden_chip", "crumb"}));
    EXPECT_EQ(ids_of(economy.entries("theme")), (std::vector<std::string>{"desk_night", "code_garden", "star_server"}));
    // "gadget" is not among the kinds the shipped data is checked for, yet it can be listed: kinds
    // are matched by their text and not against a fixed set.
    EXPECT_EQ(ids_of(economy.entries("gadget")), (std::vector<std::string>{"gizmo"}));
    EXPECT_TRUE(economy.entries("").empty());
}

}  // namespace
}  // namespace velloran
