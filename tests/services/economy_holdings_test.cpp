// Inventory, currencies, Spark Dust, tokens and permanent ownership.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "economy_fixture.h"
#include "services/economy_manager.h"

namespace velloran {
namespace {

using testing::EventLog;
using testing::FixtureResources;
using testing::TestGame;

// Exercises the holdings that EconomyManager keeps in the save document: item counts, coins and
// gems, tokens and the lists of permanent ownership. A test usually writes a starting state
// straight into the JSON, calls the manager, and then compares both the manager's answers and the
// raw document. The constructor settles the game, so dirty() and saved() start out false and a
// later true comes from the calls under test. Where silence or order matters, an EventLog is
// connected after the setup to catch notes and announcements.
struct EconomyGame {
    EconomyGame() : game(TestGame::Options{{}, resources.path(), true}) { testing::settle(game); }
    EconomyManager& economy() { return game.services().economy; }
    Json& doc() { return game.doc(); }
    bool saved() const { return std::filesystem::exists(game.save_path()); }
    bool dirty() { return game.services().save.is_dirty(); }

    // Must stay above game: members are built in declaration order and the game's initializer
    // reads resources.path(). The reverse order of destruction also keeps the folder until the
    // game is gone.
    FixtureResources resources;
    TestGame game;
};

// A count that reaches zero or would fall below it is erased, not stored: 3 with -10 ends as no
// entry, not as -7.
TEST(Inventory, AddItemTable) {
    struct Case {
        std::int64_t before;  // -1: absent
        std::int64_t quantity;
        std::int64_t after;  // 0: the id is no longer in the map
    };
    // The row {-1, -4, 0} takes from an id that was never there, which must not create an entry;
    // {4, 0, 4} shows that a zero change keeps the count.
    const Case cases[] = {{-1, 3, 3}, {2, 3, 5}, {5, -2, 3}, {3, -3, 0}, {3, -10, 0}, {-1, -4, 0}, {4, 0, 4}};
    for (const Case& c : cases) {
        EconomyGame g;
        g.doc()["inventory"] = Json::object();
        if (c.before >= 0) {
            g.doc()["inventory"]["berry"] = c.before;
        }
        g.economy().add_item("berry", c.quantity);
        EXPECT_EQ(g.economy().count_item("berry"), c.after) << c.before << " " << c.quantity;
        // Looks at the key as well as the count, because count_item also answers 0 for an absent
        // id and so cannot prove the entry was removed.
        EXPECT_EQ(g.doc()["inventory"].contains("berry"), c.after > 0) << c.before << " " << c.quantity;
    }
}

// Reading a damaged inventory neither fails nor repairs it; the bad value is overwritten by the
// first change that really adds something.
TEST(Inventory, ANonMapInventoryCountsAsEmptyAndIsReplacedOnlyByARealChange) {
    EconomyGame g;
    g.doc()["inventory"] = "broken";
    EXPECT_EQ(g.economy().count_item("kibble"), 0);
    EXPECT_FALSE(g.economy().has_item("kibble"));
    // A zero quantity must return before the map is created, or the stored text would be lost
    // without any gain.
    g.economy().add_item("kibble", 0);
    EXPECT_EQ(g.doc()["inventory"], "broken");
    g.economy().add_item("kibble", 2);
    EXPECT_EQ(g.doc()["inventory"], (Json{{"kibble", 2}}));
}

// Asking for 3 of 2 is refused with both units left in place. The quantity defaults to one, so the
// two successful calls go from 2 to 1 and then to no entry at all.
TEST(Inventory, ConsumeTakesAllOrNothing) {
    EconomyGame g;
    g.doc()["inventory"] = Json{{"soap", 2}};
    EXPECT_FALSE(g.economy().consume("soap", 3));
    EXPECT_EQ(g.economy().count_item("soap"), 2);
    EXPECT_TRUE(g.economy().has_item("soap", 2));
    EXPECT_TRUE(g.economy().consume("soap"));
    EXPECT_EQ(g.economy().count_item("soap"), 1);
    EXPECT_TRUE(g.economy().consume("soap", 1));
    EXPECT_FALSE(g.doc()["inventory"].contains("soap"));
    EXPECT_FALSE(g.economy().consume("soap"));
}

// Dust has no storage of its own, so it follows the item rules: 25 with -40 stops at 0 and the key
// disappears.
TEST(Inventory, SparkDustIsTheInventoryCountUnderItsId) {
    EconomyGame g;
    g.economy().add_dust(25);
    EXPECT_EQ(g.economy().dust(), 25);
    EXPECT_EQ(g.doc()["inventory"]["spark_dust"], 25);
    g.economy().add_dust(-40);
    EXPECT_EQ(g.economy().dust(), 0);
    EXPECT_FALSE(g.doc()["inventory"].contains("spark_dust"));
}

// None of these calls marks the save dirty, writes it or announces a change, so a caller that
// wants the result kept must see to that itself.
TEST(Inventory, HoldingChangesLeaveSavingToTheirCallers) {
    EconomyGame g;
    EventLog log(g.game.services());
    // The order counts: kibble is added before it is consumed and tokens are granted before they
    // are spent. Currencies appear only with zero spends and losses, since a real gain does mark
    // the save dirty.
    const std::function<void(EconomyManager&)> changes[] = {
        [](EconomyManager& e) { e.add_item("kibble", 3); },
        [](EconomyManager& e) { e.consume("kibble"); },
        [](EconomyManager& e) { e.add_dust(5); },
        [](EconomyManager& e) { e.spend_coins(0); },
        [](EconomyManager& e) { e.spend_gems(0); },
        [](EconomyManager& e) { e.grant_tokens("volt", 3); },
        [](EconomyManager& e) { e.spend_tokens("volt", 1); },
        [](EconomyManager& e) { e.add_coins(-5); },
        [](EconomyManager& e) { e.add_gems(-5); },
    };
    for (const auto& change : changes) {
        change(g.economy());
    }
    // Checked once after the whole list, so a single change that marked, saved or announced
    // anything is enough to fail here.
    EXPECT_FALSE(g.dirty());
    EXPECT_FALSE(g.saved());
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(log.state_changes, 0);
}

// Pointers to member functions let one test body run for both currencies. The key is a top-level
// field of the document, while the counter lives inside its stats map.
struct CurrencyCase {
    const char* key;
    const char* counter;
    void (EconomyManager::*add)(std::int64_t);
    bool (EconomyManager::*spend)(std::int64_t);
};
const CurrencyCase kCurrencies[] = {
    {"coins", "coins_earned", &EconomyManager::add_coins, &EconomyManager::spend_coins},
    {"gems", "gems_earned", &EconomyManager::add_gems, &EconomyManager::spend_gems},
};

// With 10 held and 100 earned so far, a gain of 25 must give 35 and 125 and one note carrying the
// gain, not the new balance.
TEST(Currencies, AGainIsCountedThenNotedAndMarksTheSaveDirtyNotUrgent) {
    for (const CurrencyCase& c : kCurrencies) {
        EconomyGame g;
        g.doc()[c.key] = 10;
        g.doc()["stats"][c.counter] = 100;
        std::int64_t counted_when_noted = -1;
        // Reads the counter from inside the note, because a look after the call could not tell
        // which came first. The starting -1 would survive if no note arrived.
        auto watch = g.game.services().game.note_applied.connect([&](const std::string&, const std::int64_t&) {
            counted_when_noted = get_int(g.doc()["stats"], c.counter);
        });
        EventLog log(g.game.services());
        (g.economy().*c.add)(25);
        EXPECT_EQ(g.doc()[c.key], 35) << c.key;
        EXPECT_EQ(g.doc()["stats"][c.counter], 125) << c.key;
        EXPECT_EQ(counted_when_noted, 125) << c.key;
        EXPECT_EQ(log.events, std::vector<std::string>{std::string(c.key) + ":25"});
        EXPECT_EQ(log.state_changes, 1);
        // Dirty without a file on disk means the gain waits for a later save instead of forcing
        // one.
        EXPECT_TRUE(g.dirty());
        EXPECT_FALSE(g.saved());
    }
}

// Taking 50 from 30 leaves 0, not -20, and the earned counter stays at 7 because it adds up gains
// only. A change of zero is just as silent.
TEST(Currencies, ALossIsSilentFlooredAtZeroAndUncounted) {
    for (const CurrencyCase& c : kCurrencies) {
        EconomyGame g;
        g.doc()[c.key] = 30;
        g.doc()["stats"][c.counter] = 7;
        EventLog log(g.game.services());
        (g.economy().*c.add)(-50);
        EXPECT_EQ(g.doc()[c.key], 0) << c.key;
        EXPECT_EQ(g.doc()["stats"][c.counter], 7) << c.key;
        (g.economy().*c.add)(0);
        EXPECT_EQ(g.doc()[c.key], 0) << c.key;
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(log.state_changes, 0);
    }
}

// The gain must not be lost or fail on a damaged stats value: the array gives way to a fresh map
// that holds just the new counter.
TEST(Currencies, AStatsValueThatIsNotAMapIsReplacedBeforeCounting) {
    EconomyGame g;
    g.doc()["stats"] = Json::array();
    g.economy().add_gems(6);
    EXPECT_EQ(g.doc()["stats"], (Json{{"gems_earned", 6}}));
}

// The comparison includes equality: with 70 held, 71 is refused without a partial payment and 70
// succeeds. Spending never touches the earned counter.
TEST(Currencies, SpendingTakesExactlyEnoughAndRefusesOneShort) {
    for (const CurrencyCase& c : kCurrencies) {
        EconomyGame g;
        g.doc()[c.key] = 70;
        g.doc()["stats"][c.counter] = 0;
        EventLog log(g.game.services());
        EXPECT_FALSE((g.economy().*c.spend)(71)) << c.key;
        EXPECT_EQ(g.doc()[c.key], 70);
        EXPECT_TRUE((g.economy().*c.spend)(70)) << c.key;
        EXPECT_EQ(g.doc()[c.key], 0);
        EXPECT_EQ(g.doc()["stats"][c.counter], 0);
        EXPECT_TRUE(log.events.empty());
    }
}

// A hand-edited save can hold counts at the very top of the integer range; gains stop
// there instead of wrapping around to a negative balance.
TEST(Currencies, GainsAtTheTopOfTheRangeStayThere) {
    // Adding even 1 to this value overflows a signed integer, which C++ leaves undefined, so the
    // limit has to be tested before the addition, not after it.
    constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
    EconomyGame g;
    g.doc()["coins"] = kTop;
    g.doc()["gems"] = kTop;
    g.doc()["inventory"] = Json{{"kibble", kTop}};
    g.doc()["tokens"] = Json{{"volt", kTop}};
    g.doc()["stats"]["coins_earned"] = kTop;
    g.economy().add_coins(10);
    g.economy().add_gems(10);
    g.economy().add_item("kibble", 3);
    g.economy().grant_tokens("volt", 2);
    EXPECT_EQ(g.doc()["coins"], kTop);
    EXPECT_EQ(g.doc()["gems"], kTop);
    EXPECT_EQ(g.economy().count_item("kibble"), kTop);
    EXPECT_EQ(g.economy().token_count("volt"), kTop);
    EXPECT_EQ(g.doc()["stats"]["coins_earned"], kTop);
}

// Tokens follow the same pattern as items: a damaged value counts as none, spending is all or
// nothing, and an entry spent down to zero is erased.
TEST(Tokens, GrantCountAndSpend) {
    EconomyGame g;
    g.doc()["tokens"] = "broken";
    EXPECT_EQ(g.economy().token_count("volt"), 0);
    // Grants of zero or less are ignored outright. A negative grant is no way to take tokens; that
    // goes through spend_tokens.
    g.economy().grant_tokens("volt", 0);
    g.economy().grant_tokens("volt", -3);
    EXPECT_EQ(g.doc()["tokens"], "broken");
    // The first real grant replaces the damaged value with a map, and the second adds to it: 5 + 3
    // = 8.
    g.economy().grant_tokens("volt", 5);
    g.economy().grant_tokens("volt", 3);
    EXPECT_EQ(g.doc()["tokens"], (Json{{"volt", 8}}));

    EXPECT_FALSE(g.economy().spend_tokens("volt", 9));
    EXPECT_EQ(g.economy().token_count("volt"), 8);
    EXPECT_TRUE(g.economy().spend_tokens("volt", 3));
    EXPECT_EQ(g.economy().token_count("volt"), 5);
    EXPECT_TRUE(g.economy().spend_tokens("volt", 5));
    EXPECT_FALSE(g.doc()["tokens"].contains("volt"));
    EXPECT_FALSE(g.economy().spend_tokens("luma", 1));
}

// The kind selects which list is searched, so an id found in another kind's list does not count as
// owned.
TEST(Ownership, EachPermanentKindHasItsOwnList) {
    EconomyGame g;
    g.doc()["owned_toys"] = Json::array({"clicker"});
    g.doc()["owned_decor"] = Json::array({"desk_lamp"});
    g.doc()["owned_themes"] = Json::array({"desk_night"});
    g.doc()["owned_accessories"] = Json::array({"bow"});
    struct Case {
        const char* kind;
        const char* id;
        bool owned;
    };
    // The last two rows use ids that are in some list, but with a kind that has no list:
    // consumables and an empty kind are never owned permanently.
    const Case cases[] = {
        {"toy", "clicker", true},      {"toy", "desk_lamp", false},   {"decor", "desk_lamp", true},
        {"decor", "clicker", false},   {"theme", "desk_night", true}, {"accessory", "bow", true},
        {"accessory", "scarf", false}, {"food", "clicker", false},    {"", "bow", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.economy().owns_permanent(c.kind, c.id), c.owned) << c.kind << " " << c.id;
    }
    // A map that has the id as a key is still not a list, and a missing list is treated as empty;
    // both must answer "not owned" without failing.
    g.doc()["owned_toys"] = Json{{"clicker", true}};
    g.doc().erase("owned_decor");
    EXPECT_FALSE(g.economy().owns_permanent("toy", "clicker"));
    EXPECT_FALSE(g.economy().owns_permanent("decor", "desk_lamp"));
}

}  // namespace
}  // namespace velloran
