// What the activities and profile screens read: the gift preview, today's mini-game count,
// the challenge as it stands, achievements with their progress, counters and the weekend.
#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;
using testing::seven_coin_days;

// The preview and the claim are checked against the same expected coins, so the two can't drift
// apart. The cycle_index is 0 in every case while the coins differ, which shows that the reward
// follows the streak and the last claim's date. A streak of 3 claimed yesterday picks index 3, the
// fourth reward, with 4 coins; a streak of 8 picks index 1, with 2 coins.
TEST(GiftPreview, ShowsWhatTodaysClaimGives) {
    struct Case {
        const char* last_claim;
        std::int64_t streak;
        std::int64_t coins;  // of the previewed reward; today is 2027-01-15
    };
    const Case cases[] = {
        {"", 0, 1},            // a fresh save: the first reward
        {"2027-01-14", 3, 4},  // claimed yesterday: the streak goes on
        {"2027-01-14", 8, 2},  // past the cycle: 8 modulo 7
        {"2027-01-12", 8, 1},  // a missed day: the claim restarts the streak
    };
    for (const auto& c : cases) {
        ProgressionGame p(progression_data(seven_coin_days(), Json::array(), Json::array()));
        p.doc()["daily"] = Json{{"streak", c.streak}, {"last_claim", c.last_claim}, {"cycle_index", 0}};
        // The streak is reported as stored, even in the last case, where the missed day means that
        // the next claim starts over.
        EXPECT_EQ(p.flow().daily_streak(), c.streak);
        const Json preview = p.flow().daily_gift_preview();
        // The whole object is compared, so an extra key in the preview fails as well.
        EXPECT_EQ(preview, (Json{{"coins", c.coins}})) << c.last_claim << " " << c.streak;
        // The preview is the claim's reward.
        const ActionResult claimed = p.flow().claim_daily();
        ASSERT_TRUE(claimed.ok);
        // This is the full balance after the claim, so the case relies on the game starting with
        // no coins.
        EXPECT_EQ(get_int(p.doc(), "coins"), c.coins) << c.last_claim << " " << c.streak;
    }
}

// An empty reward list and a list whose first entry isn't an object both give null, which a caller
// has to check for before reading coins.
TEST(GiftPreview, NothingToShowWithoutARecord) {
    ProgressionGame none(progression_data(Json::array(), Json::array(), Json::array()));
    EXPECT_TRUE(none.flow().daily_gift_preview().is_null());
    ProgressionGame odd(progression_data(Json::array({"not a reward"}), Json::array(), Json::array()));
    EXPECT_TRUE(odd.flow().daily_gift_preview().is_null());
}

TEST(MinigamePlays, OnlyTodaysCount) {
    ProgressionGame p(progression_data(seven_coin_days(), Json::array(), Json::array()));
    p.doc()["minigames"] = Json{{"date", "2027-01-15"}, {"count", 5}};
    EXPECT_EQ(p.flow().minigame_plays_today(), 5);
    // The stored record isn't touched. Its date no longer matches the clock's, and that alone
    // turns the 5 into 0.
    p.set_date(2027, 1, 16, 6);  // midnight passed while the game ran
    EXPECT_EQ(p.flow().minigame_plays_today(), 0);
    // Text where the record should be counts as no plays.
    p.doc()["minigames"] = "broken";
    EXPECT_EQ(p.flow().minigame_plays_today(), 0);
}

TEST(ChallengeStatus, BeforeAtAndAfterTheGoal) {
    ProgressionGame p(progression_data(
        seven_coin_days(),
        Json::array({Json{{"id", "c_pet"}, {"event", "pet"}, {"goal", 2}, {"coins", 5}, {"desc", "Pet twice."}}}),
        Json::array()));
    ChallengeStatus status = p.flow().challenge_status();
    EXPECT_TRUE(status.defined);
    EXPECT_EQ(status.desc, "Pet twice.");
    EXPECT_EQ(status.progress, 0);
    EXPECT_EQ(status.goal, 2);
    EXPECT_FALSE(status.claimable);
    p.flow().note("pet", 1);
    p.flow().note("pet", 1);
    // The status is a value taken at the time of the call, so it has to be fetched again after
    // each change.
    status = p.flow().challenge_status();
    EXPECT_EQ(status.progress, 2);
    EXPECT_TRUE(status.claimable);
    ASSERT_TRUE(p.flow().claim_challenge().ok);
    status = p.flow().challenge_status();
    EXPECT_TRUE(status.claimed);
    EXPECT_FALSE(status.claimable);
}

// Without a challenge the goal is 1, not 0, so progress over goal is still a valid fraction.
TEST(ChallengeStatus, NoChallengeData) {
    ProgressionGame p(progression_data(seven_coin_days(), Json::array(), Json::array()));
    const ChallengeStatus status = p.flow().challenge_status();
    EXPECT_FALSE(status.defined);
    EXPECT_EQ(status.desc, "");
    EXPECT_EQ(status.progress, 0);
    EXPECT_EQ(status.goal, 1);
    EXPECT_FALSE(status.claimable);
}

TEST(AchievementProgress, EveryRecordInOrderWithProgressCappedAtTheGoal) {
    ProgressionGame p(progression_data(
        seven_coin_days(), Json::array(),
        Json::array({Json{{"id", "a"}, {"event", "feed"}, {"goal", 3}, {"name", "Snacker"}, {"desc", "Feed 3."}},
                     Json("not an achievement"), Json{{"id", "b"}},
                     Json{{"id", "c"}, {"goal", 5}, {"name", "Fresh"}}})));
    // Record a is stored past its goal, 7 of 3, and must show 3. Record b has text for its state
    // and must read as not begun, and c has no state at all.
    p.doc()["achievements"] = Json{{"a", Json{{"progress", 7}, {"done", true}}}, {"b", "broken"}};
    const auto list = p.flow().achievement_progress();
    // Four entries go in and three come out: the plain text one is skipped, so b moves up to index
    // 1.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Snacker");
    EXPECT_EQ(list[0].desc, "Feed 3.");
    EXPECT_EQ(list[0].progress, 3);
    EXPECT_EQ(list[0].goal, 3);
    EXPECT_TRUE(list[0].done);
    EXPECT_EQ(list[1].id, "b");
    EXPECT_EQ(list[1].name, "");
    EXPECT_EQ(list[1].goal, 1);
    EXPECT_EQ(list[1].progress, 0);
    EXPECT_FALSE(list[1].done);
    EXPECT_EQ(list[2].progress, 0);  // no stored state
    EXPECT_FALSE(list[2].done);
}

TEST(Counters, StatsAndWeekend) {
    ProgressionGame p(progression_data(seven_coin_days(), Json::array(), Json::array()));
    // A negative counter and a text one both read as 0, the same as the missing "explorations".
    p.doc()["stats"] = Json{{"pulls", 12}, {"duplicates", -3}, {"minigames", "x"}};
    EXPECT_EQ(p.flow().stat("pulls"), 12);
    EXPECT_EQ(p.flow().stat("duplicates"), 0);
    EXPECT_EQ(p.flow().stat("minigames"), 0);
    EXPECT_EQ(p.flow().stat("explorations"), 0);
    struct Case {
        int day, weekday;
        bool weekend;
    };
    // The weekday is passed in beside the date, counted from Sunday as 0. The cases run from
    // Friday to Monday, so both edges of the weekend are crossed.
    for (const Case c : {Case{15, 5, false}, Case{16, 6, true}, Case{17, 0, true}, Case{18, 1, false}}) {
        p.set_date(2027, 1, c.day, c.weekday);
        // The exact factor isn't pinned, just whether it is above 1, so it can be tuned without
        // changing this test.
        EXPECT_EQ(p.flow().weekend_multiplier() > 1.0, c.weekend) << c.weekday;
    }
}

}  // namespace
}  // namespace velloran
