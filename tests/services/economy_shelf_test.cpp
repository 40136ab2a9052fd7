// How catalog items stand for the player: the rows the shop lists, in order, with locks,
// stock, ownership and what is in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_fixture.h"
#include "services/economy_manager.h"

namespace velloran {
namespace {

using testing::FixtureResources;
using testing::TestGame;

// Checks the rows that shelf() builds by joining the catalog with the player's document: order,
// price, lock, stock, ownership and use. A test edits the document, asks for some kinds and
// inspects the rows; ids() reduces them to their order and row() picks one by id. The row it
// returns is a reference into the vector passed in, so that vector must live as long as the
// reference. Nothing here looks at saving, so the game is not settled first.
struct ShelfGame {
    ShelfGame() : game(TestGame::Options{{}, resources.path(), true}) {}
    std::vector<ItemStanding> shelf(std::vector<std::string_view> kinds) {
        return game.services().economy.shelf(kinds);
    }
    static std::vector<std::string> ids(const std::vector<ItemStanding>& rows) {
        std::vector<std::string> result;
        for (const auto& row : rows) {
            result.push_back(row.id);
        }
        return result;
    }
    const ItemStanding& row(const std::vector<ItemStanding>& rows, const std::string& id) {
        for (const auto& r : rows) {
            if (r.id == id) {
                return r;
            }
        }
        ADD_FAILURE() << id;
        // Lets the test run on after the recorded failure, but front() needs at least one row, so
        // callers must not pass an empty vector.
        return rows.front();
    }

    // Built before the game, which takes its path, and destroyed after it.
    FixtureResources resources;
    TestGame game;
};

// Rows are grouped by the order of the requested kinds, and only inside a kind does the file's
// order hold. A kind nobody asked for, such as the gadget, is left out.
TEST(Shelf, KindsInTheOrderAskedEachInCatalogOrder) {
    ShelfGame s;
    // In the file medicine stands between the foods and soap after a gadget.
    EXPECT_EQ(ShelfGame::ids(s.shelf({"food", "medicine", "soap"})),
              (std::vector<std::string>{"kibble", "golden_chip", "crumb", "medicine", "soap"}));
    EXPECT_EQ(ShelfGame::ids(s.shelf({"soap", "food"})),
              (std::vector<std::string>{"soap", "kibble", "golden_chip", "crumb"}));
    EXPECT_TRUE(s.shelf({}).empty());
}

TEST(Shelf, LocksStockAndDefaults) {
    ShelfGame s;
    s.game.doc()["inventory"] = Json{{"kibble", 5}};
    // Kept in a named variable because the three references below point into it.
    auto rows = s.shelf({"food"});
    const ItemStanding& kibble = s.row(rows, "kibble");
    EXPECT_TRUE(kibble.consumable);
    EXPECT_EQ(kibble.stock, 5);
    EXPECT_EQ(kibble.cost, 10);
    EXPECT_FALSE(kibble.locked);
    const ItemStanding& chip = s.row(rows, "golden_chip");
    EXPECT_TRUE(chip.locked);
    EXPECT_EQ(chip.level, 3);
    // This entry gives neither name, cost nor level, so it shows the fallbacks: its own id, a
    // price of 0 and level 1, which leaves it unlocked from the start.
    const ItemStanding& crumb = s.row(rows, "crumb");
    EXPECT_EQ(crumb.name, "crumb");  // no name: the id
    EXPECT_EQ(crumb.cost, 0);
    EXPECT_EQ(crumb.level, 1);
    EXPECT_EQ(crumb.stock, 0);

    // The lock follows from the xp at the time of the call, so the shelf is asked again instead of
    // reusing the old rows.
    s.game.doc()["player_xp"] = 146;  // level 3
    EXPECT_FALSE(s.row(s.shelf({"food"}), "golden_chip").locked);
}

// Each kind has its own source for "in use": the theme field, the placed_decor list, or the
// accessory on the active creature. An owned toy is never in use.
TEST(Shelf, WhatIsInUse) {
    ShelfGame s;
    Json& doc = s.game.doc();
    s.game.services().creatures.create_owned("pipbit", true);
    doc["owned_themes"] = Json::array({"desk_night", "code_garden"});
    doc["theme"] = "code_garden";
    doc["owned_decor"] = Json::array({"pixel_poster", "desk_lamp"});
    doc["placed_decor"] = Json::array({"desk_lamp"});
    doc["owned_accessories"] = Json::array({"bow", "scarf"});
    doc["creatures"]["pipbit"]["accessory"] = "scarf";
    doc["owned_toys"] = Json::array({"clicker"});

    const auto rows = s.shelf({"toy", "decor", "theme", "accessory"});
    struct Case {
        const char* id;
        bool owned, in_use;
    };
    const Case cases[] = {
        {"clicker", true, false},    {"pixel_poster", true, false}, {"desk_lamp", true, true},
        {"desk_night", true, false}, {"code_garden", true, true},   {"star_server", false, false},
        {"bow", true, false},        {"scarf", true, true},         {"plain_pin", false, false},
    };
    for (const auto& c : cases) {
        const ItemStanding& row = s.row(rows, c.id);
        EXPECT_EQ(row.owned, c.owned) << c.id;
        EXPECT_EQ(row.in_use, c.in_use) << c.id;
        EXPECT_FALSE(row.consumable) << c.id;
    }

    // With nobody active, no accessory is worn.
    doc["active_creature_id"] = "";
    // The scarf is still recorded on pipbit, but only the active creature's accessory counts.
    EXPECT_FALSE(s.row(s.shelf({"accessory"}), "scarf").in_use);
}

}  // namespace
}  // namespace velloran
