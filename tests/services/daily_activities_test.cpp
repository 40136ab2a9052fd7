// Mini-game and exploration rewards and their daily counters.
#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;
using Event = std::pair<std::string, std::int64_t>;

// With all three progression lists empty, a test's coins, gems and events can come only from the
// activity it runs.
Json no_progression() { return progression_data(Json::array(), Json::array(), Json::array()); }

// The expected rewards fit a line in score / max_score: coins 16 + 48r, gems 8 + 16r, xp 8 + 12r.
// A perfect 12 of 12 gives 64, 24 and 20, and a zero score still pays 16, 8 and 8. The ratio stops
// at 1.5, so 60 of 40 and 99 of 40 both give 88, 32 and 26. With 8 plays already counted only the
// gems shrink, to about 0.4 of their value: 24 becomes 10 and 8 becomes 3.
TEST(Minigame, RewardTable) {
    struct Case {
        const char* kind;
        std::int64_t score, max_score, plays_before;
        LocalDate date;
        std::int64_t coins, gems, xp, granted_gems;
    };
    const LocalDate friday{2027, 1, 15, 5};
    const LocalDate saturday{2027, 1, 16, 6};
    const Case cases[] = {
        {"sort", 12, 12, 0, friday, 64, 24, 20, 24},   {"rush", 40, 40, 8, friday, 64, 10, 20, 10},
        {"sort", 0, 12, 0, friday, 16, 8, 8, 8},       {"sort", 0, 12, 8, friday, 16, 3, 8, 3},
        {"rush", 60, 40, 0, friday, 88, 32, 26, 32},   {"rush", 99, 40, 3, friday, 88, 32, 26, 32},
        {"sort", 12, 12, 0, saturday, 64, 24, 20, 29},
    };
    for (const auto& c : cases) {
        ProgressionGame p(no_progression());
        p.game.clock.date = c.date;
        // The stored date has to be the game's current day, or plays_before would be dropped as an
        // old count. That is why the clock is set first.
        p.doc()["minigames"] = Json{{"date", p.flow().today_string()}, {"count", c.plays_before}};
        const ActionResult result = p.flow().register_minigame(c.kind, c.score, c.max_score);
        EXPECT_TRUE(result.ok);
        // The reward record keeps the gems before the Saturday bonus, while the message and the
        // balance show what was credited: 24 against 29 in the last case.
        EXPECT_EQ(result.reward, (Json{{"coins", c.coins}, {"gems", c.gems}, {"xp", c.xp}})) << c.score;
        EXPECT_EQ(result.message, std::to_string(c.coins) + " coins, " + std::to_string(c.granted_gems) + " gems");
        EXPECT_EQ(result.plays_today, c.plays_before + 1);
        EXPECT_FALSE(result.evolved);  // nobody is active
        EXPECT_EQ(p.doc()["coins"], c.coins);
        EXPECT_EQ(p.doc()["gems"], c.granted_gems);
        EXPECT_EQ(p.doc()["minigames"]["count"], c.plays_before + 1);
        // Player XP is a flat 12 a play, whatever the score, the kind or the number of plays
        // before.
        EXPECT_EQ(p.doc()["player_xp"], 12);
    }
}

TEST(Minigame, FirstPlayOfANewDayStartsTheCountAgain) {
    ProgressionGame p(no_progression());
    p.doc()["minigames"] = Json{{"date", "2027-01-14"}, {"count", 11}};
    // The old count must be dropped before the gems are worked out: with 11 plays still counted, a
    // perfect score would pay the reduced 10 instead of 24.
    const ActionResult result = p.flow().register_minigame("sort", 12, 12);
    EXPECT_EQ(result.plays_today, 1);
    EXPECT_EQ(result.reward["gems"], 24);
    EXPECT_EQ(p.doc()["minigames"], (Json{{"date", "2027-01-15"}, {"count", 1}}));
}

// Both cases score half of their maximum, so coins are 16 + 24 = 40 and gems 8 + 8 = 16. Only
// "rush" adds an event with its raw score, placed between the currencies and the closing
// "minigame" event.
TEST(Minigame, EventsInOrderAndOneSound) {
    struct Case {
        const char* kind;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"rush", {{"coins", 40}, {"gems", 16}, {"rush_score", 20}, {"minigame", 1}}},
        {"sort", {{"coins", 40}, {"gems", 16}, {"minigame", 1}}},
    };
    for (const auto& c : cases) {
        ProgressionGame p(no_progression());
        p.record_events();
        p.flow().register_minigame(c.kind, c.kind == std::string("rush") ? 20 : 6,
                                   c.kind == std::string("rush") ? 40 : 12);
        EXPECT_EQ(p.events, c.events) << c.kind;
        EXPECT_EQ(p.doc()["stats"]["minigames"], 1);
        EXPECT_EQ(p.sounds(), std::vector<std::string>{"reward"});
        EXPECT_TRUE(p.game.services().save.is_dirty());
        EXPECT_FALSE(std::filesystem::exists(p.game.save_path()));  // written by the autosave, not at once
    }
}

TEST(Minigame, GrowthXpGoesToTheActiveZeradod) {
    ProgressionGame p(no_progression());
    p.game.services().creatures.create_owned("pipbit", true);
    const ActionResult result = p.flow().register_minigame("sort", 12, 12);
    EXPECT_FALSE(result.evolved);
    // The creature receives the same 20 xp that the reward names for a perfect score.
    EXPECT_EQ(p.doc()["creatures"]["pipbit"]["stage_xp"], 20.0);
}

TEST(Minigame, AStageRiseIsReported) {
    ProgressionGame p(no_progression());
    // 95 stage XP plus the 20 of a perfect score makes 115, enough to reach stage 1 in a single
    // play.
    p.game.services().creatures.create_owned("pipbit", true)["stage_xp"] = 95.0;
    const ActionResult result = p.flow().register_minigame("sort", 12, 12);
    EXPECT_TRUE(result.evolved);
    EXPECT_EQ(p.doc()["creatures"]["pipbit"]["stage"], 1);
}

TEST(Explore, FourADayThenQuietUntilTomorrow) {
    ProgressionGame p(no_progression());
    GameManager& flow = p.flow();
    // The count is read before each exploration, so the loop sees 4, 3, 2 and 1 left and ends with
    // the day used up.
    for (std::int64_t left = 4; left > 0; --left) {
        EXPECT_EQ(flow.explores_left(), left);
        EXPECT_TRUE(flow.finish_explore(Json{{"coins", 5}}).ok);
    }
    EXPECT_EQ(flow.explores_left(), 0);
    p.game.audio.plays.clear();

    // A full copy of the document, so the comparison below catches a change to any field, not just
    // to the counter or the coins. The sounds were cleared just before for the same reason.
    const Json before = p.doc();
    const ActionResult refused = flow.finish_explore(Json{{"coins", 5}});
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "The night desk is quiet until tomorrow.");
    EXPECT_EQ(p.doc(), before);
    EXPECT_TRUE(p.sounds().empty());

    p.set_date(2027, 1, 16, 6);
    EXPECT_EQ(flow.explores_left(), 4);
    // The stored record has moved to the new day with a count of 0 although no exploration was
    // finished on it.
    EXPECT_EQ(p.doc()["explore"], (Json{{"date", "2027-01-16"}, {"count", 0}}));
}

TEST(Explore, StoredCountsOutsideTheRange) {
    struct Case {
        Json count;
        std::int64_t left;
    };
    // What is left is 4 minus the stored count, kept within 0 to 4: 9 gives 0 and -3 gives 4, not
    // 7. Text counts as 0, and 2.7 is cut to 2, leaving 2, where rounding would leave 1.
    const Case cases[] = {{3, 1}, {9, 0}, {"two", 4}, {2.7, 2}, {-3, 4}};
    for (const auto& c : cases) {
        ProgressionGame p(no_progression());
        p.doc()["explore"] = Json{{"date", "2027-01-15"}, {"count", c.count}};
        EXPECT_EQ(p.flow().explores_left(), c.left) << c.count.dump();
    }
}

TEST(Explore, FinishGrantsTheLootAndCounts) {
    ProgressionGame p(no_progression());
    p.record_events();
    const ActionResult result = p.flow().finish_explore(Json{{"coins", 12}, {"dust", 4}, {"items", {{"berry", 1}}}});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "12 coins, 4 Spark Dust, Byte Berry x1");
    EXPECT_EQ(p.doc()["explore"], (Json{{"date", "2027-01-15"}, {"count", 1}}));
    EXPECT_EQ(p.doc()["stats"]["explorations"], 1);
    EXPECT_EQ(p.doc()["player_xp"], 10);
    // Dust and items appear in the message but raise no event of their own; only the coins and the
    // exploration itself do.
    EXPECT_EQ(p.events, (std::vector<Event>{{"coins", 12}, {"explore", 1}}));
    EXPECT_EQ(p.sounds(), std::vector<std::string>{"reward"});
    EXPECT_FALSE(std::filesystem::exists(p.game.save_path()));

    // Empty loot is still a finished exploration: it gets its own message and uses up one of the
    // day's four.
    const ActionResult empty = p.flow().finish_explore(Json::object());
    EXPECT_EQ(empty.message, "A quiet win.");
    EXPECT_EQ(p.doc()["explore"]["count"], 2);
}

TEST(Explore, ActiveZeradodGrowsSixXp) {
    ProgressionGame p(no_progression());
    p.game.services().creatures.create_owned("pipbit", true);
    // The loot is empty, so the 6 growth XP comes from finishing and not from what was found.
    p.flow().finish_explore(Json::object());
    EXPECT_EQ(p.doc()["creatures"]["pipbit"]["stage_xp"], 6.0);
}

TEST(DailyCounters, StartupRollsAStaleDateAndKeepsToday) {
    ProgressionGame p(no_progression());
    p.doc()["minigames"] = Json{{"date", "2027-01-14"}, {"count", 5}};
    p.doc()["explore"] = Json{{"date", "2027-01-15"}, {"count", 2}};
    // The counters above exist only in memory until this save. Without it the restart would not
    // find them in the file, and neither the reset nor the kept count would be tested.
    p.game.services().save.save_now();
    p.start();
    EXPECT_EQ(p.doc()["minigames"], (Json{{"date", "2027-01-15"}, {"count", 0}}));
    EXPECT_EQ(p.doc()["explore"], (Json{{"date", "2027-01-15"}, {"count", 2}}));
}

}  // namespace
}  // namespace velloran
