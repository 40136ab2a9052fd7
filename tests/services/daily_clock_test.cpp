// Days count once whatever the clock does: a clock set back, or a time zone hopped back and
// forth, reopens neither the daily gift nor the challenge nor the day's activity limits.
#include <gtest/gtest.h>

#include <vector>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;

constexpr double kDay = 86400.0;

Json one_easy_challenge() {
    return Json::array({Json{{"id", "hello"}, {"event", "daily"}, {"goal", 1}, {"coins", 5}}});
}

ProgressionGame day_game() {
    return ProgressionGame(progression_data(testing::seven_coin_days(), one_easy_challenge(), Json::array()));
}

// Moves the fake clock by whole days, its calendar date with it (Friday 2027-01-15 is day 0).
void move_days(ProgressionGame& p, int days) {
    static const LocalDate kDates[] = {{2027, 1, 12, 2}, {2027, 1, 13, 3}, {2027, 1, 14, 4},
                                       {2027, 1, 15, 5}, {2027, 1, 16, 6}, {2027, 1, 17, 0}};
    int index = 3;
    for (const LocalDate& date : kDates) {
        if (date.day == p.game.clock.date.day) {
            index = static_cast<int>(&date - kDates);
        }
    }
    p.game.clock.now += days * kDay;
    p.game.clock.date = kDates[index + days];
}

void restart(ProgressionGame& p) {
    ASSERT_TRUE(p.game.services().save.save_now());
    p.start();
}

// Everything the day offers, used up.
void use_up_the_day(ProgressionGame& p) {
    ASSERT_TRUE(p.flow().claim_daily().ok);
    ASSERT_TRUE(p.flow().claim_challenge().ok);
    for (int play = 0; play < 9; ++play) {
        p.flow().register_minigame("sort", 6, 12);
    }
    while (p.flow().explores_left() > 0) {
        ASSERT_TRUE(p.flow().finish_explore(Json::object()).ok);
    }
}

void expect_day_used_up(ProgressionGame& p) {
    EXPECT_FALSE(p.flow().has_unclaimed_daily());
    EXPECT_EQ(p.flow().claim_daily().message, "Already claimed today. See you tomorrow.");
    EXPECT_EQ(p.flow().claim_challenge().message, "Already claimed.");
    EXPECT_EQ(p.flow().explores_left(), 0);
    EXPECT_EQ(p.flow().finish_explore(Json::object()).message, "The night desk is quiet until tomorrow.");
    EXPECT_EQ(p.flow().minigame_plays_today(), 9);
    // The tenth play of the day still earns the reduced gems.
    EXPECT_EQ(get_int(p.flow().register_minigame("sort", 6, 12).reward, "gems"), 6);
}

TEST(DaysAfterClockSetBack, NeitherTheGiftNorTheLimitsReopenWhileRunning) {
    ProgressionGame p = day_game();
    use_up_the_day(p);
    move_days(p, -3);
    expect_day_used_up(p);
}

TEST(DaysAfterClockSetBack, NeitherTheGiftNorTheLimitsReopenAtTheNextStart) {
    ProgressionGame p = day_game();
    use_up_the_day(p);
    restart(p);
    move_days(p, -3);
    restart(p);
    expect_day_used_up(p);
}

TEST(DaysAfterClockSetBack, TheNextDayOpensOnceTheClockPassesTheLatestDaySeen) {
    ProgressionGame p = day_game();
    use_up_the_day(p);
    move_days(p, -3);
    restart(p);
    move_days(p, 3);  // the clock is right again: still the day already used
    EXPECT_FALSE(p.flow().has_unclaimed_daily());
    move_days(p, 1);
    EXPECT_TRUE(p.flow().has_unclaimed_daily());
    const ActionResult gift = p.flow().claim_daily();
    ASSERT_TRUE(gift.ok);
    EXPECT_EQ(gift.day, 2);  // the streak goes on from the day before
    EXPECT_EQ(p.flow().explores_left(), 4);
    EXPECT_EQ(p.flow().minigame_plays_today(), 0);
}

TEST(DaysAfterTimeZoneHops, OneGiftADay) {
    // Hopping across the date line turns the local date back and forth by a day, between
    // starts and while running.
    struct Hop {
        int days;
        bool restart;
    };
    const Hop hops[] = {{1, false}, {-1, false}, {1, true}, {-1, true}, {1, false}, {-1, true}, {2, false}, {-1, true}};
    ProgressionGame p = day_game();
    int gifts = p.flow().claim_daily().ok ? 1 : 0;
    for (const Hop& hop : hops) {
        move_days(p, hop.days);
        if (hop.restart) {
            restart(p);
        }
        gifts += p.flow().claim_daily().ok ? 1 : 0;
    }
    // Days seen: the 15th, the 16th and the 17th.
    EXPECT_EQ(gifts, 3);
    EXPECT_EQ(p.flow().daily_streak(), 3);
}

TEST(DaysAfterClockSetBack, ADayStoredFarBeyondTheClockIsDamageNotADaySeen) {
    ProgressionGame p = day_game();
    p.doc()["challenge"] = Json{{"date", "2099-01-01"}, {"id", "hello"}, {"progress", 0}, {"claimed", true}};
    EXPECT_EQ(p.flow().today_string(), "2027-01-15");
    EXPECT_TRUE(p.flow().claim_daily().ok);
}

}  // namespace
}  // namespace velloran
