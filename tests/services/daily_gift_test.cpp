// The daily gift: streak cases, the walk through the reward cycle, refusals, and the
// date arithmetic under it.
#include <gtest/gtest.h>

#include <fstream>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;

// Seven days: day N pays N coins, day 7 adds 10 gems.
Json seven_days() {
    Json days = testing::seven_coin_days();
    // Index 6 is day 7. No case in StreakCases lands on that day, so its message check can expect
    // coins alone.
    days[6]["gems"] = 10;
    return days;
}

// The other two progression lists stay empty, so the gift is the only source of the coins and
// events that the tests count.
ProgressionGame gift_game(Json daily = seven_days()) {
    return ProgressionGame(progression_data(std::move(daily), Json::array(), Json::array()));
}

// A claim made the day after the last one adds 1 to the stored streak; any other gap sets it to 1.
// The day is (streak - 1) % 7 + 1, so a stored 7 becomes streak 8 and day 1, and a stored 8
// becomes 9 and day 2. The streak itself keeps growing past the seven days.
TEST(DailyGift, StreakCases) {
    struct Case {
        const char* last_claim;
        std::int64_t stored_streak;
        std::int64_t streak;  // today is 2027-01-15
        std::int64_t day;
    };
    const Case cases[] = {
        {"", 0, 1, 1},                                  // the first claim ever
        {"2027-01-14", 3, 4, 4},                        // yesterday
        {"2027-01-13", 3, 1, 1},                        // two days ago
        {"2027-01-14", 7, 8, 1},                        // the cycle starts over
        {"2027-01-14", 8, 9, 2}, {"someday", 5, 1, 1},  // malformed texts count as long ago
        {"2027-01", 5, 1, 1},    {"2027-01-xx", 5, 1, 1},
        {"2026-13-14", 5, 1, 1}, {"2027-1-14", 2, 3, 3},  // unpadded, but still yesterday
    };
    for (const auto& c : cases) {
        ProgressionGame p = gift_game();
        // The stored cycle_index is 0 in every case, yet the claim must write day - 1. A stored
        // streak of 3 gives index 3, which shows that the index follows from the streak and not
        // from its old value.
        p.doc()["daily"] = Json{{"streak", c.stored_streak}, {"last_claim", c.last_claim}, {"cycle_index", 0}};
        const ActionResult result = p.flow().claim_daily();
        ASSERT_TRUE(result.ok) << c.last_claim;
        EXPECT_EQ(result.day, c.day) << c.last_claim;
        // Day 1's gift is one coin, and says so in the singular.
        EXPECT_EQ(result.message, "Day " + std::to_string(c.day) + " \u2014 " + std::to_string(c.day) +
                                      (c.day == 1 ? " coin" : " coins"));
        EXPECT_EQ(p.doc()["daily"],
                  (Json{{"streak", c.streak}, {"last_claim", "2027-01-15"}, {"cycle_index", c.day - 1}}))
            << c.last_claim;
        // Day N pays N coins into an empty purse, so the balance equals the day number.
        EXPECT_EQ(p.doc()["coins"], c.day);
    }
}

TEST(DailyGift, StreaksCrossMonthAndYearEnds) {
    struct Case {
        LocalDate today;
        const char* yesterday;
    };
    // 2028 is a leap year, so the day before March 1 is February 29.
    const Case cases[] = {
        {{2027, 2, 1, 1}, "2027-01-31"}, {{2027, 1, 1, 5}, "2026-12-31"}, {{2028, 3, 1, 3}, "2028-02-29"}};
    for (const auto& c : cases) {
        // The final false holds back the start until the date is set. One case lies before the
        // fixture's usual 2027-01-15, and a game already started on that day could take the
        // earlier date for a clock set back.
        ProgressionGame p(progression_data(seven_days(), Json::array(), Json::array()), Json{{"events", Json::array()}},
                          false);
        p.game.clock.date = c.today;
        p.start();
        p.doc()["daily"] = Json{{"streak", 2}, {"last_claim", c.yesterday}, {"cycle_index", 1}};
        EXPECT_EQ(p.flow().claim_daily().day, 3) << c.yesterday;
    }
}

TEST(DailyGift, OncePerDayThenAgainTomorrow) {
    ProgressionGame p = gift_game();
    GameManager& flow = p.flow();
    EXPECT_TRUE(flow.has_unclaimed_daily());
    ASSERT_TRUE(flow.claim_daily().ok);
    EXPECT_FALSE(flow.has_unclaimed_daily());
    // The first claim played its own sound; clearing it leaves only what the refused claim might
    // play.
    p.game.audio.plays.clear();

    const Json before = p.doc();
    const ActionResult again = flow.claim_daily();
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, "Already claimed today. See you tomorrow.");
    // A refusal reports day 0, which no granted gift uses, since days run from 1.
    EXPECT_EQ(again.day, 0);
    EXPECT_EQ(p.doc(), before);
    EXPECT_TRUE(p.sounds().empty());

    p.set_date(2027, 1, 16, 6);
    EXPECT_TRUE(flow.has_unclaimed_daily());
    const ActionResult tomorrow = flow.claim_daily();
    EXPECT_TRUE(tomorrow.ok);
    // The first claim left a streak of 1, so the next day's claim is day 2.
    EXPECT_EQ(tomorrow.day, 2);
}

TEST(DailyGift, MissingRewardsRefuseAndTheGiftStaysWaiting) {
    struct Case {
        Json progression;
    };
    // Two ways to have no gifts: a catalog whose daily list is empty, and a null catalog. Both
    // must be refused alike.
    const Case cases[] = {{progression_data(Json::array(), Json::array(), Json::array())}, {Json()}};
    for (const auto& c : cases) {
        ProgressionGame p(c.progression);
        p.doc()["daily"] = Json{{"streak", 4}, {"last_claim", "2027-01-14"}, {"cycle_index", 3}};
        const Json before = p.doc();
        const ActionResult result = p.flow().claim_daily();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "Daily rewards are missing.");
        // The refusal must leave the streak of 4 and yesterday's last_claim as they were. If the
        // day were marked as claimed here, the player would lose both the gift and the chance to
        // claim it later that day.
        EXPECT_EQ(p.doc(), before);
        EXPECT_TRUE(p.flow().has_unclaimed_daily());
        EXPECT_FALSE(std::filesystem::exists(p.game.save_path()));
    }
}

TEST(DailyGift, ClaimCountsPlaysAndSavesAtOnce) {
    ProgressionGame p = gift_game();
    p.record_events();
    p.flow().claim_daily();
    using Event = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(p.events, (std::vector<Event>{{"coins", 1}, {"daily", 1}}));
    EXPECT_EQ(p.doc()["stats"]["dailies_claimed"], 1);
    EXPECT_EQ(p.sounds(), std::vector<std::string>{"reward"});
    // The file is read without an explicit save, so it can hold today's date only if the claim
    // wrote it.
    std::ifstream in(p.game.save_path());
    const Json saved = Json::parse(in, nullptr, false);
    EXPECT_EQ(saved["daily"]["last_claim"], "2027-01-15");
}

TEST(DailyGift, RewardsThatAreNotRecordsGrantNothing) {
    // The single gift is a text instead of a record. The claim still succeeds and counts as day 1,
    // with the wording used for an empty reward.
    ProgressionGame p = gift_game(Json::array({"oops"}));
    const ActionResult result = p.flow().claim_daily();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Day 1 \u2014 A quiet win.");
}

TEST(DailyGift, AnyStoredStreakLandsInsideTheCycle) {
    struct Case {
        Json stored;
        std::int64_t day;
    };
    // The streak goes up by 1 before the day is taken. -10 becomes -9, and wrapping -10 into 0 to
    // 6 gives 4, so day 5; the plain C++ remainder would be -3 and fall outside the list. Text
    // counts as 0 and gives day 1. 13.7 is cut to 13, becomes 14 and gives day 7. 1e300 does not
    // fit in 64 bits and must still give a valid day.
    const Case cases[] = {{-10, 5}, {"three", 1}, {1e300, 7}, {13.7, 7}};
    for (const auto& c : cases) {
        ProgressionGame p = gift_game();
        p.doc()["daily"] = Json{{"streak", c.stored}, {"last_claim", "2027-01-14"}, {"cycle_index", 0}};
        const ActionResult result = p.flow().claim_daily();
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.day, c.day) << c.stored.dump();
    }
}

TEST(DateUnix, NoonOfTheDateWithoutShift) {
    ProgressionGame p = gift_game();
    const GameManager& flow = p.flow();
    // 43200 seconds is twelve hours, so the result is noon UTC of the date, whatever the local
    // time zone.
    EXPECT_EQ(flow.date_unix("1970-01-01"), 43200);
    EXPECT_EQ(flow.date_unix("2027-01-15"), static_cast<std::int64_t>(Clock::date_noon_to_unix(2027, 1, 15)));
    // 2027 is not a leap year, so March 1 follows February 28 by exactly one day.
    EXPECT_EQ(flow.date_unix("2027-03-01") - flow.date_unix("2027-02-28"), 86400);
    // Text with too few or too many parts, without numbers, or with a month or day out of range
    // gives 0. No real date can give 0, because noon is always 43200 seconds past a multiple of
    // 86400.
    for (const char* text : {"", "2027", "2027-01", "2027-01-15-01", "a-b-c", "2027-00-10", "2027-01-32"}) {
        EXPECT_EQ(flow.date_unix(text), 0) << text;
    }
}

}  // namespace
}  // namespace velloran
