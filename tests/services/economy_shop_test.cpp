// Shop purchases and the use actions of owned themes, decor and accessories.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "services/economy_manager.h"

namespace velloran {
namespace {

using testing::EventLog;
using testing::FixtureResources;
using testing::TestGame;

// Drives everything through buy(), which has two paths. An item not yet owned is a purchase: it is
// checked, paid for, granted, announced with the reward sound and one purchase note, and left for
// a later save. An owned theme, decor piece or accessory is used instead: it is set, toggled or
// worn for free, without sound or note, and saved at once. A refusal on either path returns a
// message and changes nothing. ShopGame supplies a settled game with a chosen balance, and the
// tests compare the document, sounds, events and save file afterwards.
constexpr std::int64_t kLevel3Xp = 146;

struct ShopGame {
    // The balance is written before settling, so the game starts with a clean save state and no
    // file, and a later dirty() or saved() speaks for the purchase alone.
    explicit ShopGame(std::int64_t coins = 1000) : game(TestGame::Options{{}, resources.path(), true}) {
        game.doc()["coins"] = coins;
        testing::settle(game);
    }
    ActionResult buy(const std::string& id, std::int64_t quantity = 1) {
        return game.services().economy.buy(id, quantity);
    }
    Json& doc() { return game.doc(); }
    std::int64_t coins() { return get_int(doc(), "coins"); }
    bool saved() const { return std::filesystem::exists(game.save_path()); }
    bool dirty() { return game.services().save.is_dirty(); }
    std::vector<std::string> sounds() const { return testing::played_sounds(game); }
    // Two creatures in the party, the first one active.
    void own_two(const std::string& active = "pipbit", const std::string& other = "nibble") {
        CreatureManager& creatures = game.services().creatures;
        creatures.create_owned(active, true);
        creatures.create_owned(other, false);
        // An ASSERT leaves only this helper, not the calling test, and it compiles only in a
        // function returning void.
        ASSERT_NE(creatures.active_instance(), nullptr);
    }

    // Declared ahead of game, whose initializer already needs the folder's path.
    FixtureResources resources;
    TestGame game;
};

// The clamp comes before the price: asking for 12 pays for 9, so 1000 - 90 = 910 remains, and
// asking for -3 pays for 1, leaving 990. The message names a quantity only above one.
TEST(Shop, QuantityIsClampedToOneThroughNine) {
    struct Case {
        std::int64_t asked, bought;
        const char* message;
    };
    const Case cases[] = {
        {0, 1, "Got Bit Kibble."},    {-3, 1, "Got Bit Kibble."},   {1, 1, "Got Bit Kibble."},
        {5, 5, "Got Bit Kibble x5."}, {9, 9, "Got Bit Kibble x9."}, {12, 9, "Got Bit Kibble x9."},
    };
    for (const Case& c : cases) {
        ShopGame g;
        const ActionResult result = g.buy("kibble", c.asked);
        EXPECT_TRUE(result.ok) << c.asked;
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(g.game.services().economy.count_item("kibble"), c.bought) << c.asked;
        EXPECT_EQ(g.coins(), 1000 - 10 * c.bought) << c.asked;
    }
}

// Two potions at 30 take 60 from 1000. The note still says 1, because it counts purchases and not
// units.
TEST(Shop, APurchaseSpendsGrantsPlaysRewardThenNotesOnePurchase) {
    ShopGame g;
    EventLog log(g.game.services());
    std::size_t sounds_when_noted = 0;
    // Counts the sounds from inside the note; a 1 proves the reward was played before listeners
    // heard of the purchase.
    auto watch = g.game.services().game.note_applied.connect(
        [&](const std::string&, const std::int64_t&) { sounds_when_noted = g.game.audio.plays.size(); });
    const ActionResult result = g.buy("medicine", 2);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Got Mini Potion x2.");
    EXPECT_EQ(g.doc()["inventory"]["medicine"], 2);
    EXPECT_EQ(g.coins(), 940);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"reward"});
    EXPECT_EQ(sounds_when_noted, 1u);
    EXPECT_EQ(log.events, std::vector<std::string>{"purchase:1"});
    EXPECT_EQ(log.state_changes, 1);
    // A new purchase waits for the autosave.
    EXPECT_TRUE(g.dirty());
    EXPECT_FALSE(g.saved());
}

// Permanent items ignore the quantity both in the price and in the message: 1000 - 60 = 940, with
// no "x5" and a single entry in the list.
TEST(Shop, APermanentItemAskedForFiveTimesIsBoughtOnce) {
    ShopGame g;
    const ActionResult result = g.buy("clicker", 5);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Got Click Cube.");
    EXPECT_EQ(g.coins(), 940);
    EXPECT_EQ(g.doc()["owned_toys"], Json::array({"clicker"}));
}

// A missing cost counts as 0, so even an empty purse is enough, and a missing name falls back to
// the id in the message.
TEST(Shop, FreeAndNamelessItemsAreGrantedAtNoCost) {
    ShopGame g(0);
    const ActionResult result = g.buy("crumb", 3);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Got crumb x3.");
    EXPECT_EQ(g.doc()["inventory"]["crumb"], 3);
    EXPECT_EQ(g.coins(), 0);
}

// Three at 10 cost the full 30, so the check must accept a balance equal to the price.
TEST(Shop, ExactlyEnoughCoinsLeavesZero) {
    ShopGame g(30);
    EXPECT_TRUE(g.buy("kibble", 3).ok);
    EXPECT_EQ(g.coins(), 0);
}

TEST(Shop, TheLevelGateOpensAtItsLevel) {
    ShopGame g(1000);
    // One xp short, at 145, the player is still level 2; at 146 the same call goes through, as the
    // level is worked out anew from the document.
    g.doc()["player_xp"] = kLevel3Xp - 1;
    EXPECT_EQ(g.buy("golden_chip").message, "Reach level 3 to unlock this.");
    g.doc()["player_xp"] = kLevel3Xp;
    const ActionResult result = g.buy("golden_chip");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Got Golden Chip.");
}

// Each refusal answers its text and leaves the document, the sounds, the events and the
// save untouched.
TEST(Shop, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::int64_t coins;
        std::function<void(ShopGame&)> setup;
        const char* id;
        std::int64_t quantity;
        const char* message;
    };
    const auto none = [](ShopGame&) {};
    // Several rows fix the order of the checks, seen in which message wins. The level comes before
    // the price (star_server with 0 coins), and the price before the kind (gizmo at 39 and at 40
    // coins). Twelve kibble are clamped to nine first, so 89 coins fall one short of 90.
    // Reordering the checks would change what the player is told.
    const Case cases[] = {
        {"unknown id", 1000, none, "sofa", 1, "That item isn't in the shop."},
        {"locked", 1000, none, "golden_chip", 1, "Reach level 3 to unlock this."},
        {"locked and too dear", 0, none, "star_server", 1, "Reach level 5 to unlock this."},
        {"one coin short", 29, none, "kibble", 3, "Not enough coins."},
        {"nine units too dear", 89, none, "kibble", 12, "Not enough coins."},
        {"strange kind, too dear", 39, none, "gizmo", 1, "Not enough coins."},
        {"strange kind", 40, none, "gizmo", 1, "The shop cannot sell that."},
        {"owned toy", 1000, [](ShopGame& g) { g.doc()["owned_toys"] = Json::array({"clicker"}); }, "clicker", 1,
         "You already own that."},
        {"owned accessory, nobody active", 1000,
         [](ShopGame& g) { g.doc()["owned_accessories"] = Json::array({"bow"}); }, "bow", 1,
         "Choose an active Zeradod first."},
    };
    for (const Case& c : cases) {
        ShopGame g(c.coins);
        c.setup(g);
        // Taken after the setup, as the log is connected after it, so that only what buy() does
        // can show up as a difference.
        const Json before = g.doc();
        EventLog log(g.game.services());
        const ActionResult result = g.buy(c.id, c.quantity);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(g.doc(), before) << c.name;
        EXPECT_TRUE(g.sounds().empty()) << c.name;
        EXPECT_TRUE(log.events.empty()) << c.name;
        EXPECT_EQ(log.state_changes, 0) << c.name;
        // The setups edit the document directly, which does not set the dirty flag, so a true here
        // could only come from the refused purchase.
        EXPECT_FALSE(g.dirty()) << c.name;
        EXPECT_FALSE(g.saved()) << c.name;
    }
}

// A price so large that nine of them pass the integer range is simply too dear.
TEST(Shop, AHugePriceTimesNineIsTooDearRatherThanWrappingAround) {
    // Nine times this price is 18 * 10^18, while a signed 64-bit integer ends near 9.22 * 10^18. A
    // wrapped product would be negative, and 5 coins would seem to cover it.
    FixtureResources resources(R"({"consumables": [
        {"id": "ingot", "kind": "food", "name": "Ingot", "cost": 2000000000000000000}]})");
    TestGame game(TestGame::Options{{}, resources.path(), true});
    game.doc()["coins"] = 5;
    const ActionResult result = game.services().economy.buy("ingot", 9);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Not enough coins.");
    EXPECT_EQ(game.doc()["coins"], 5);
}

// Buying does two things for a theme: it is appended to the owned list, behind the one a new game
// already has, and it becomes the current one. The player pays 200 once.
TEST(Shop, ANewThemeIsOwnedAndAppliedAtOnce) {
    ShopGame g;
    const ActionResult result = g.buy("code_garden");
    EXPECT_EQ(result.message, "Got Code Garden.");
    EXPECT_EQ(g.doc()["owned_themes"], Json::array({"desk_night", "code_garden"}));
    EXPECT_EQ(g.doc()["theme"], "code_garden");
    EXPECT_EQ(g.coins(), 800);
}

// The quantity has no meaning when an owned theme is used. The change is announced once, but it is
// no purchase, so there is no note, no sound and no payment.
TEST(Shop, UsingAnOwnedThemeSetsItAgainForFreeAndSavesAtOnce) {
    ShopGame g;
    // Starts from the other theme, so that setting desk_night is a visible change.
    g.doc()["theme"] = "code_garden";
    g.doc()["owned_themes"] = Json::array({"desk_night", "code_garden"});
    EventLog log(g.game.services());
    const ActionResult result = g.buy("desk_night", 4);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Theme set to Night Desk.");
    EXPECT_EQ(g.doc()["theme"], "desk_night");
    EXPECT_EQ(g.coins(), 1000);
    EXPECT_EQ(g.doc()["owned_themes"], Json::array({"desk_night", "code_garden"}));
    EXPECT_TRUE(g.sounds().empty());
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(log.state_changes, 1);
    EXPECT_TRUE(g.saved());
}

TEST(Shop, DecorIsPlacedOnPurchaseThenStoredAndPlacedAgainAtTheEnd) {
    ShopGame g;
    EXPECT_EQ(g.buy("pixel_poster").message, "Got Pixel Poster.");
    EXPECT_EQ(g.buy("desk_lamp").message, "Got Desk Lamp.");
    EXPECT_EQ(g.doc()["placed_decor"], Json::array({"pixel_poster", "desk_lamp"}));
    EXPECT_EQ(g.coins(), 820);

    struct Step {
        const char* message;
        Json placed;
    };
    // Storing removes the poster from the list and placing appends it, so it comes back behind the
    // lamp instead of in its old first position. The steps build on each other and cannot be
    // reordered.
    const Step steps[] = {
        {"Stored Pixel Poster.", Json::array({"desk_lamp"})},
        {"Placed Pixel Poster.", Json::array({"desk_lamp", "pixel_poster"})},
        {"Stored Pixel Poster.", Json::array({"desk_lamp"})},
    };
    for (const Step& step : steps) {
        // Deleting the file before each step makes saved() prove that this very step wrote it, not
        // an earlier one.
        std::filesystem::remove(g.game.save_path());
        const ActionResult result = g.buy("pixel_poster");
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, step.message);
        EXPECT_EQ(g.doc()["placed_decor"], step.placed);
        EXPECT_EQ(g.doc()["owned_decor"], Json::array({"pixel_poster", "desk_lamp"}));
        EXPECT_EQ(g.coins(), 820);
        EXPECT_TRUE(g.saved());
    }
    // Two sounds for the two purchases; the three uses that follow add none.
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"reward", "reward"}));
}

// Ownership is decided by owned_decor alone, so a lamp that is placed but not owned is still
// bought. The placement step has to notice the existing entry, or the list would hold the lamp
// twice.
TEST(Shop, DecorAlreadyPlacedIsOwnedWithoutBeingPlacedTwice) {
    ShopGame g;
    g.doc()["placed_decor"] = Json::array({"desk_lamp"});
    EXPECT_TRUE(g.buy("desk_lamp").ok);
    EXPECT_EQ(g.doc()["owned_decor"], Json::array({"desk_lamp"}));
    EXPECT_EQ(g.doc()["placed_decor"], Json::array({"desk_lamp"}));
}

// A purchase does not need an active creature, but a use does. The first call pays 120 and only
// records ownership; the second finds the bow owned, takes the use path and is refused.
TEST(Shop, AnAccessoryBoughtWithNobodyActiveIsOnlyOwned) {
    ShopGame g;
    const ActionResult result = g.buy("bow");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Got Ribbon Bow.");
    EXPECT_EQ(g.coins(), 880);
    EXPECT_EQ(g.doc()["owned_accessories"], Json::array({"bow"}));
    EXPECT_EQ(g.buy("bow").message, "Choose an active Zeradod first.");
}

// A creature has room for one accessory, so the scarf overwrites the bow. Only the active creature
// is dressed; the other one's field stays empty.
TEST(Shop, ANewAccessoryIsWornAtOnceReplacingTheOldOne) {
    ShopGame g;
    g.own_two();
    (*g.game.services().creatures.get_instance("pipbit"))["accessory"] = "bow";
    EXPECT_EQ(g.buy("scarf").message, "Got Cozy Scarf.");
    EXPECT_EQ(g.doc()["creatures"]["pipbit"]["accessory"], "scarf");
    EXPECT_EQ(g.doc()["creatures"]["nibble"]["accessory"], "");
}

// Using the accessory already worn takes it off, and using another puts that one on. Only the
// active creature's field is compared and changed, so nibble keeps its bow throughout.
TEST(Shop, TwoCreaturesMayWearOneAccessoryAndTakingItOffLeavesTheOther) {
    ShopGame g;
    g.own_two();
    // Listing both as owned sends each call below down the use path instead of the purchase path.
    g.doc()["owned_accessories"] = Json::array({"bow", "plain_pin"});
    g.doc()["creatures"]["pipbit"]["accessory"] = "bow";
    g.doc()["creatures"]["nibble"]["accessory"] = "bow";
    EventLog log(g.game.services());

    struct Step {
        const char* id;
        const char* message;
        const char* worn;
    };
    // The use messages read the entry's name, which plain_pin does not have.
    const Step steps[] = {
        {"bow", "Took off Ribbon Bow.", ""},
        {"bow", "Equipped Ribbon Bow.", "bow"},
        {"plain_pin", "Equipped .", "plain_pin"},
        {"plain_pin", "Took off .", ""},
    };
    // Each step starts from what the previous one left on pipbit, so the table must run in this
    // order.
    for (const Step& step : steps) {
        std::filesystem::remove(g.game.save_path());
        const ActionResult result = g.buy(step.id);
        EXPECT_TRUE(result.ok) << step.message;
        EXPECT_EQ(result.message, step.message);
        EXPECT_EQ(g.doc()["creatures"]["pipbit"]["accessory"], step.worn) << step.message;
        EXPECT_EQ(g.doc()["creatures"]["nibble"]["accessory"], "bow") << step.message;
        EXPECT_TRUE(g.saved()) << step.message;
    }
    EXPECT_EQ(g.coins(), 1000);
    EXPECT_TRUE(log.events.empty());
    // One announcement for each of the four uses, even though no event is noted.
    EXPECT_EQ(log.state_changes, 4);
    EXPECT_TRUE(g.sounds().empty());
}

}  // namespace
}  // namespace velloran
