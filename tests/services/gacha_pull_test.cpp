// Gacha pulls: prices, pity, the new-friend guarantee, compensation, history and picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "services/gacha_manager.h"

namespace velloran {
namespace {

using testing::EventLog;
using testing::FixtureResources;
using testing::TestGame;

// Rolls that land in each rarity band.
constexpr double kCommon = 0.0;
constexpr double kUncommon = 0.5;
constexpr double kRare = 0.8;
constexpr double kEpic = 0.93;
constexpr double kLegendary = 0.99;

const std::vector<std::string> kAll = {"pipbit", "nibble", "glitchkit", "luma", "sprocket", "volt", "aetheron"};

struct GachaGame {
    explicit GachaGame(std::int64_t gems = 0, std::string_view creatures = testing::kFixtureCreatures)
        : resources(testing::kFixtureItems, creatures), game(TestGame::Options{{}, resources.path(), true}) {
        game.doc()["gems"] = gems;
        testing::settle(game);
    }
    GachaManager& gacha() { return game.services().gacha; }
    Json& doc() { return game.doc(); }
    std::int64_t num(const char* key) { return get_int(doc(), key); }
    bool owns(const std::string& id) { return game.services().creatures.is_owned(id); }
    // Leaves just the given ids locked. With an empty set the whole catalog is owned, so whichever
    // creature a pull picks is a duplicate and the new-friend guarantee has nobody to offer.
    void own_all_but(const std::set<std::string>& missing) {
        for (const std::string& id : kAll) {
            if (missing.count(id) == 0) {
                game.services().creatures.create_owned(id, false);
            }
        }
    }
    // Takes the roll as an argument, so random.reals is left for the weighted pick of a newcomer
    // and for handing out tokens. Unlike try_pulls it charges nothing and notes no pull event.
    PullResult pull(double roll) { return gacha().resolve_pull(roll); }

    // Must be declared before game: members are built in this order, and game's options read
    // resources.path().
    FixtureResources resources;
    TestGame game;
};

// A count of 1 or less buys one pull, and the larger counts tried here buy five, so 2 and 10 both
// cost 320, not a multiple of 70.
TEST(GachaPulls, CountChoosesASingleOrAFivePull) {
    struct Case {
        std::int64_t count, cost;
        std::size_t pulls;
    };
    const Case cases[] = {{-2, 70, 1}, {0, 70, 1}, {1, 70, 1}, {2, 320, 5}, {5, 320, 5}, {10, 320, 5}};
    for (const Case& c : cases) {
        GachaGame g(400);
        // Makes each pull a duplicate, so gems come back and the balance check has to count them:
        // five commons would give 400 - 320 + 5 * 4 = 100.
        g.own_all_but({});
        EventLog log(g.game.services());
        const ActionResult result = g.gacha().try_pulls(c.count);
        ASSERT_TRUE(result.ok) << c.count;
        EXPECT_EQ(result.cost, c.cost) << c.count;
        ASSERT_EQ(result.results.size(), c.pulls) << c.count;
        std::int64_t gems_back = 0;
        for (const PullResult& pull : result.results) {
            gems_back += pull.gems;
        }
        EXPECT_EQ(g.num("gems"), 400 - c.cost + gems_back) << c.count;
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "pull:1"), static_cast<long>(c.pulls));
    }
}

TEST(GachaPulls, ExactlyTheCostSucceedsAndLeavesNothing) {
    GachaGame g(70);
    const ActionResult result = g.gacha().try_pulls(1);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.results.size(), 1u);
    EXPECT_FALSE(result.results[0].duplicate);  // nobody owned yet: nothing comes back
    EXPECT_EQ(g.num("gems"), 0);
}

TEST(GachaPulls, TooFewGemsIsRefusedAndChangesNothing) {
    struct Case {
        std::int64_t gems, count;
        const char* message;
    };
    const Case cases[] = {{69, 1, "Need 70 gems. You have 69."},
                          {0, 0, "Need 70 gems. You have 0."},
                          {319, 5, "Need 320 gems. You have 319."}};
    for (const Case& c : cases) {
        GachaGame g(c.gems);
        const Json before = g.doc();
        EventLog log(g.game.services());
        const ActionResult result = g.gacha().try_pulls(c.count);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.results.empty());
        EXPECT_EQ(g.doc(), before);
        EXPECT_TRUE(testing::played_sounds(g.game).empty());
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(log.state_changes, 0);
        EXPECT_FALSE(g.game.services().save.is_dirty());
        EXPECT_FALSE(std::filesystem::exists(g.game.save_path()));
    }
}

TEST(GachaPulls, EachPullNotesItsOwnEventsThenPullAndTheSoundComesOnceAtTheEnd) {
    GachaGame g(320);
    g.own_all_but({"glitchkit"});
    // Five rolls: a new uncommon, then the same uncommon again, then three commons.
    g.game.random.reals = {kUncommon, kUncommon, kCommon, kCommon, kCommon};
    // One integer per pick: 0 takes the first uncommon, glitchkit, and the first common, pipbit.
    // Once glitchkit has joined, everybody is owned and the duplicates' tokens become dust, so no
    // real is spent on handing them out and the five reals stay the five rolls.
    g.game.random.integers = {0, 0, 0, 0, 0};
    EventLog log(g.game.services());
    std::size_t sounds_at_last_event = 99;
    // Each event overwrites the count of sounds played so far. A final count of 0, with one gacha
    // sound at the end, proves that the sound follows the whole batch. The handle must stay in
    // scope to keep the handler connected.
    auto watch = g.game.services().game.note_applied.connect(
        [&](const std::string&, const std::int64_t&) { sounds_at_last_event = g.game.audio.plays.size(); });

    const ActionResult result = g.gacha().try_pulls(5);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.results.size(), 5u);
    EXPECT_EQ(result.results[0].id, "glitchkit");
    EXPECT_FALSE(result.results[0].duplicate);
    // New in the first pull, so a duplicate when drawn again in the same five-pull.
    EXPECT_EQ(result.results[1].id, "glitchkit");
    EXPECT_TRUE(result.results[1].duplicate);
    EXPECT_EQ(result.results[1].coins, 55);
    const std::vector<std::string> expected = {"collect:1", "pull:1",              // new
                                               "coins:55",  "gems:6",   "pull:1",  // uncommon duplicate
                                               "coins:35",  "gems:4",   "pull:1", "coins:35", "gems:4",  // commons
                                               "pull:1",    "coins:35", "gems:4", "pull:1"};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(sounds_at_last_event, 0u);
    EXPECT_EQ(testing::played_sounds(g.game), std::vector<std::string>{"gacha"});
    EXPECT_EQ(g.num("dupe_streak"), 4);
    EXPECT_TRUE(std::filesystem::exists(g.game.save_path()));  // pulls save at once
}

// pity_epic holds the pulls since the last Epic or better. The current pull counts too: from 11 it
// is the twelfth and is forced, from 10 it is the eleventh and is not. An Epic resets this counter
// alone, while a Legendary resets both.
TEST(GachaPity, EpicPityTable) {
    struct Case {
        std::int64_t pity_epic;
        double roll;
        const char* rarity;
        const char* forced;
        std::int64_t epic_after, legend_after;
    };
    // pity_legend starts at 3 in every case.
    const Case cases[] = {
        {10, kCommon, "common", "", 11, 4},      {11, kCommon, "epic", "Epic pity", 0, 4},
        {11, kRare, "epic", "Epic pity", 0, 4},  {11, kEpic, "epic", "", 0, 4},
        {11, kLegendary, "legendary", "", 0, 0}, {40, kUncommon, "epic", "Epic pity", 0, 4},
    };
    for (const Case& c : cases) {
        GachaGame g;
        g.own_all_but({});
        g.doc()["pity_epic"] = c.pity_epic;
        g.doc()["pity_legend"] = 3;
        const PullResult result = g.pull(c.roll);
        EXPECT_EQ(result.rarity, c.rarity) << c.pity_epic << " " << c.roll;
        // A roll that is Epic or better by itself keeps forced empty even when pity was due, as
        // the rows with 11 and kEpic or kLegendary show. The row with 40 shows that the limit is a
        // minimum, not an exact match.
        EXPECT_EQ(result.forced, c.forced) << c.pity_epic << " " << c.roll;
        EXPECT_EQ(g.num("pity_epic"), c.epic_after) << c.pity_epic << " " << c.roll;
        EXPECT_EQ(g.num("pity_legend"), c.legend_after) << c.pity_epic << " " << c.roll;
        if (std::string(c.forced) == "Epic pity") {
            EXPECT_EQ(result.id, "volt");
        }
    }
}

// This pull reaches both limits, 11 + 1 = 12 and 29 + 1 = 30. Legendary is chosen, and since it
// also counts as Epic or better, no Epic is owed afterwards.
TEST(GachaPity, LegendaryPityComesFirstAndResetsBoth) {
    GachaGame g;
    g.own_all_but({});
    g.doc()["pity_epic"] = 11;
    g.doc()["pity_legend"] = 29;
    const PullResult result = g.pull(kCommon);
    EXPECT_EQ(result.rarity, "legendary");
    EXPECT_EQ(result.forced, "Legendary pity");
    EXPECT_EQ(result.id, "aetheron");
    EXPECT_EQ(g.num("pity_epic"), 0);
    EXPECT_EQ(g.num("pity_legend"), 0);
}

TEST(GachaPity, ThirtyPullsWithoutLuckBringEpicsAtTwelveAndTwentyFourAndALegendaryAtThirty) {
    GachaGame g;
    g.own_all_but({});
    for (int i = 1; i <= 30; ++i) {
        const PullResult result = g.pull(kCommon);
        // A forced Epic restarts the Epic count but not the Legendary one, which runs on to 30.
        // That pull is just the sixth since the Epic at 24, so the two limits do not meet.
        const char* forced = i == 30 ? "Legendary pity" : (i == 12 || i == 24) ? "Epic pity" : "";
        EXPECT_EQ(result.forced, forced) << "pull " << i;
        EXPECT_TRUE(result.duplicate) << "pull " << i;
    }
    EXPECT_EQ(g.num("pity_epic"), 0);
    EXPECT_EQ(g.num("pity_legend"), 0);
    // With everybody owned the streak simply keeps counting.
    EXPECT_EQ(g.num("dupe_streak"), 30);
}

// Adding 1 to the largest int64 would overflow, which is undefined for signed numbers. The streak
// and the stat stay at the top instead, and a pity_legend that large still counts as due.
TEST(GachaPity, CountersAtTheTopOfTheRangeDoNotWrapAround) {
    constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
    GachaGame g;
    g.own_all_but({});
    g.doc()["pity_legend"] = kTop;
    g.doc()["dupe_streak"] = kTop;
    g.doc()["stats"]["duplicates"] = kTop;
    const PullResult result = g.pull(kCommon);
    EXPECT_EQ(result.forced, "Legendary pity");
    EXPECT_EQ(g.num("pity_legend"), 0);
    EXPECT_EQ(g.num("dupe_streak"), kTop);
    EXPECT_EQ(g.doc()["stats"]["duplicates"], kTop);
}

TEST(GachaGuarantee, SixDuplicatesInARowThenTheSeventhBringsSomebodyNew) {
    GachaGame g;
    g.own_all_but({"aetheron"});
    for (int i = 1; i <= 6; ++i) {
        const PullResult result = g.pull(kCommon);
        EXPECT_TRUE(result.duplicate);
        EXPECT_EQ(result.forced, "");
        EXPECT_EQ(g.num("dupe_streak"), i);
    }
    g.game.random.reals = {0.3};
    EventLog log(g.game.services());
    const PullResult result = g.pull(kCommon);
    EXPECT_EQ(result.id, "aetheron");
    EXPECT_EQ(result.name, "Aetheron");
    EXPECT_EQ(result.rarity, "legendary");
    EXPECT_EQ(result.forced, "New friend guarantee");
    EXPECT_FALSE(result.duplicate);
    // A newcomer earns no duplicate compensation. Dust for tokens saved for it is reported apart,
    // in token_bonus_dust, which this sum leaves out.
    EXPECT_EQ(result.coins + result.gems + result.dust + result.tokens, 0);
    EXPECT_EQ(g.num("dupe_streak"), 0);
    EXPECT_TRUE(g.owns("aetheron"));
    // The rarity as it now stands decides the resets.
    EXPECT_EQ(g.num("pity_epic"), 0);
    EXPECT_EQ(g.num("pity_legend"), 0);
    EXPECT_EQ(log.events, std::vector<std::string>{"collect:1"});
}

TEST(GachaGuarantee, TheNewcomerIsPickedByRarityWeightInCatalogOrder) {
    // Still locked, in catalog order: luma (uncommon, 5.0) then sprocket (rare, 3.0).
    struct Case {
        double cursor;
        const char* id;
        const char* rarity;
    };
    // The weights add up to 8, so luma covers cursors below 5 / 8 = 0.625: 0.6 * 8 = 4.8 is luma,
    // 0.7 * 8 = 5.6 is sprocket.
    const Case cases[] = {{0.0, "luma", "uncommon"}, {0.6, "luma", "uncommon"}, {0.7, "sprocket", "rare"}};
    for (const Case& c : cases) {
        GachaGame g;
        g.own_all_but({"luma", "sprocket"});
        g.doc()["dupe_streak"] = 6;
        g.game.random.reals = {c.cursor};
        // Volt is owned, so this Epic roll would be the seventh duplicate. The result then takes
        // the rarity of the newcomer, not the rolled one.
        const PullResult result = g.pull(kEpic);
        EXPECT_EQ(result.id, c.id) << c.cursor;
        EXPECT_EQ(result.rarity, c.rarity) << c.cursor;
        EXPECT_EQ(result.forced, "New friend guarantee");
    }
}

TEST(GachaGuarantee, APullThatIsNewByItselfAlsoEndsTheStreak) {
    GachaGame g;
    g.own_all_but({"glitchkit"});
    g.doc()["dupe_streak"] = 3;
    g.game.random.integers = {0};
    const PullResult result = g.pull(kUncommon);
    EXPECT_EQ(result.id, "glitchkit");
    EXPECT_EQ(result.forced, "");
    EXPECT_EQ(g.num("dupe_streak"), 0);
}

// Two rules act on the first pull: pity turns it into Aetheron, already owned, and the seventh
// duplicate in a row then turns that into nibble. The counters follow the final Common, so they
// rise to 30 and 5 and the Legendary is still owed.
TEST(GachaGuarantee, ReplacingAForcedLegendaryWithACommonLeavesLegendaryPityArmed) {
    GachaGame g;
    g.own_all_but({"nibble"});
    g.doc()["pity_legend"] = 29;
    g.doc()["pity_epic"] = 4;
    g.doc()["dupe_streak"] = 6;
    const PullResult first = g.pull(kCommon);
    EXPECT_EQ(first.id, "nibble");
    EXPECT_EQ(first.rarity, "common");
    EXPECT_EQ(first.forced, "New friend guarantee");
    EXPECT_EQ(g.num("pity_legend"), 30);
    EXPECT_EQ(g.num("pity_epic"), 5);

    // Nibble cleared the streak, so the guarantee doesn't step in again. pity_legend goes from 30
    // to 31, past the limit, and the duplicate Aetheron is kept.
    const PullResult second = g.pull(kCommon);
    EXPECT_EQ(second.id, "aetheron");
    EXPECT_EQ(second.forced, "Legendary pity");
    EXPECT_TRUE(second.duplicate);
    EXPECT_EQ(second.coins, 220);
    EXPECT_EQ(g.num("pity_legend"), 0);
    EXPECT_EQ(g.num("pity_epic"), 0);
}

TEST(GachaCompensation, ADuplicateGivesBackByRarityInOrder) {
    struct Case {
        double roll;
        const char* id;
        std::int64_t coins, gems, dust, tokens;
    };
    const Case cases[] = {
        {kCommon, "pipbit", 35, 4, 10, 2}, {kUncommon, "glitchkit", 55, 6, 16, 2},   {kRare, "sprocket", 90, 8, 24, 3},
        {kEpic, "volt", 140, 12, 36, 3},   {kLegendary, "aetheron", 220, 18, 55, 4},
    };
    for (const Case& c : cases) {
        GachaGame g;
        g.own_all_but({});
        g.doc()["coins"] = 5;
        // A token already held for the drawn creature. It must still be 1 at the end, which shows
        // that new tokens are not stored under an owned id.
        g.doc()["tokens"] = Json{{c.id, 1}};
        g.doc()["stats"]["duplicates"] = 2;
        g.game.random.integers = {0};
        EventLog log(g.game.services());
        const PullResult result = g.pull(c.roll);
        EXPECT_EQ(result.id, c.id);
        EXPECT_TRUE(result.duplicate);
        EXPECT_EQ(result.coins, c.coins) << c.id;
        EXPECT_EQ(result.gems, c.gems) << c.id;
        EXPECT_EQ(result.dust, c.dust) << c.id;
        EXPECT_EQ(result.tokens, c.tokens) << c.id;
        EXPECT_EQ(result.token_bonus_dust, 0);
        EXPECT_EQ(g.num("coins"), 5 + c.coins);
        EXPECT_EQ(g.num("gems"), c.gems);
        // With every Zeradod owned, each token becomes 8 Spark Dust.
        EXPECT_EQ(g.game.services().economy.dust(), c.dust + 8 * c.tokens);
        EXPECT_EQ(result.token_text, std::to_string(8 * c.tokens) + " Spark Dust");
        EXPECT_EQ(g.game.services().economy.token_count(c.id), 1);
        EXPECT_EQ(g.doc()["stats"]["duplicates"], 3);
        EXPECT_EQ(log.events,
                  (std::vector<std::string>{"coins:" + std::to_string(c.coins), "gems:" + std::to_string(c.gems)}));
    }
}

TEST(GachaCompensation, DuplicateGemsAreNotBoostedOnAWeekend) {
    GachaGame g(70);
    g.game.clock.date = {2027, 1, 16, 6};  // a Saturday
    g.own_all_but({});
    g.game.random.reals = {kCommon};
    const ActionResult result = g.gacha().try_pulls(1);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.results.at(0).gems, 4);
    EXPECT_EQ(g.num("gems"), 4);
    EXPECT_EQ(g.doc()["stats"]["gems_earned"], 4);
}

// Tokens held for the newcomer convert at 1 dust each, not the 8 a duplicate's token gives when
// everybody is owned: 3 + 5 = 8. Its entry leaves the token map, and Volt's tokens are untouched.
TEST(GachaNewFriend, TokensSavedForANewcomerTurnIntoSparkDust) {
    GachaGame g;
    g.own_all_but({"sprocket"});
    g.doc()["active_creature_id"] = "pipbit";
    g.doc()["tokens"] = Json{{"sprocket", 5}, {"volt", 2}};
    g.game.services().economy.add_dust(3);
    const PullResult result = g.pull(kRare);
    EXPECT_EQ(result.id, "sprocket");
    EXPECT_FALSE(result.duplicate);
    EXPECT_EQ(result.token_bonus_dust, 5);
    EXPECT_EQ(result.dust, 0);
    EXPECT_EQ(g.game.services().economy.dust(), 8);
    EXPECT_EQ(g.doc()["tokens"], (Json{{"volt", 2}}));
    EXPECT_TRUE(g.owns("sprocket"));
    EXPECT_EQ(g.doc()["active_creature_id"], "pipbit");  // joins without taking the habitat
}

TEST(GachaHistory, KeepsTheLastTwentyFourOldestFirst) {
    GachaGame g;
    g.own_all_but({});
    g.doc()["gacha_history"] = "broken";
    const double start = g.game.clock.now;
    std::vector<PullResult> results;
    for (int i = 0; i < 25; ++i) {
        g.game.clock.advance(10.0);
        // The last pull differs from the rest so the newest entry can be told apart. It is the
        // 25th, short of Legendary pity, so forced is empty.
        results.push_back(g.pull(i == 24 ? kLegendary : kCommon));
    }
    const Json& history = g.doc()["gacha_history"];
    ASSERT_EQ(history.size(), 24u);
    // The clock moves 10 before each pull, so the first of the 25 was at start + 10. That entry
    // was dropped, and the second, at start + 20, is now the oldest.
    EXPECT_EQ(history.front()["at"], start + 20.0);
    const Json last = history.back();
    EXPECT_EQ(
        last,
        (Json{
            {"id", "aetheron"}, {"rarity", "legendary"}, {"duplicate", true}, {"forced", ""}, {"at", start + 250.0}}));
    EXPECT_EQ(history[0]["id"], results[1].id);
}

TEST(GachaPicks, ByRarityThenAnybodyThenPipbit) {
    GachaGame g;
    // The drawn integer is reduced to the size of the list it indexes. An unknown rarity has no
    // candidates, so the pick widens to the whole catalog.
    g.game.random.integers = {3, 9};
    EXPECT_EQ(g.gacha()._pick_from_rarity("common"), "nibble");     // 3 % 2
    EXPECT_EQ(g.gacha()._pick_from_rarity("mythic"), "glitchkit");  // 9 % 7 over the whole catalog

    GachaGame empty(0, R"({"creatures": []})");
    EXPECT_EQ(empty.gacha()._pick_from_rarity("rare"), "pipbit");
    // Without a catalog entry the id stands in for the name, and the rolled rarity is kept.
    const PullResult result = empty.pull(kRare);
    EXPECT_EQ(result.id, "pipbit");
    EXPECT_EQ(result.name, "pipbit");
    EXPECT_EQ(result.rarity, "rare");
}

TEST(GachaPicks, UnownedWeightsTable) {
    // pipbit 8.0, volt 1.6, aetheron 0.8: a total of 10.4.
    struct Case {
        double cursor;
        const char* id;
    };
    // Times 10.4, the cursors walk the weights in list order: pipbit ends at 8, volt at 9.6. So
    // 0.78 gives 8.112, volt, and 0.95 gives 9.88, aetheron.
    const Case cases[] = {{0.0, "pipbit"}, {0.5, "pipbit"},    {0.78, "volt"},
                          {0.9, "volt"},   {0.95, "aetheron"}, {0.999, "aetheron"}};
    for (const Case& c : cases) {
        GachaGame g;
        g.game.random.reals = {c.cursor};
        EXPECT_EQ(g.gacha()._pick_unowned_weighted({"pipbit", "volt", "aetheron"}), c.id) << c.cursor;
    }
}

// Haptics that remember every request.
class RecordingHaptics final : public Haptics {
public:
    std::vector<int> requests;
    void vibrate(int milliseconds) override { requests.push_back(milliseconds); }
};

TEST(GachaHaptics, ALegendaryPullVibratesForEightyMillisecondsExceptInTestMode) {
    struct Case {
        std::vector<std::string> args;
        double roll;
        std::vector<int> expected;
    };
    const Case cases[] = {{{}, kLegendary, {80}}, {{}, kEpic, {}}, {{"--test"}, kLegendary, {}}};
    for (const Case& c : cases) {
        // Built by hand rather than through GachaGame so the test can pass its own haptics.
        // Services comes last because it uses the devices above, and locals are destroyed in
        // reverse order.
        FixtureResources resources;
        testing::TempDir user;
        testing::FakeClock clock;
        testing::ScriptedRandom random;
        testing::CapturedLog log;
        testing::RecordingAudioDevice audio;
        RecordingHaptics haptics;
        DeferredCalls deferred;
        PlatformContext platform{clock, random, log, audio, haptics, deferred, AppPaths{resources.path(), user.path()},
                                 c.args};
        Services services(platform);
        deferred.run();
        services.gacha.resolve_pull(c.roll);
        EXPECT_EQ(haptics.requests, c.expected) << c.roll;
    }
}

}  // namespace
}  // namespace velloran
