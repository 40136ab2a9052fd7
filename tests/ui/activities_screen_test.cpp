// The activities page: the weekend line, the gift card and its preview, the challenge
// card, and the three activities with their limits.
#include "ui/activities_screen.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace velloran::ui {
namespace {

using testing::PageGame;

constexpr const char* kWeekend = "Weekend bonus: gem rewards are 20% higher.";

// Weekdays run from 0 for Sunday to 6 for Saturday. The four days are a Friday to Monday run, so
// both edges of the weekend are crossed.
TEST(ActivitiesScreen, WeekendLineOnSaturdayAndSundayOnly) {
    PageGame p;
    struct Case {
        int day, weekday;
        bool shown;
    };
    for (const Case c : {Case{15, 5, false}, Case{16, 6, true}, Case{17, 0, true}, Case{18, 1, false}}) {
        // The date is set before the page is shown, so each round reads the line for its own day.
        p.game.clock.date = LocalDate{2027, 1, c.day, c.weekday};
        p.show("activities");
        EXPECT_EQ(p.shows(kWeekend), c.shown) << c.weekday;
    }
}

TEST(ActivitiesScreen, MiniGameLineCountsTodaysPlays) {
    PageGame p;
    // The count is stored with its date. The fixture's day is 15 January 2027, so these 3 plays
    // belong to today.
    p.doc()["minigames"] = Json{{"date", "2027-01-15"}, {"count", 3}};
    p.show("activities");
    EXPECT_TRUE(
        p.shows("Mini-game gems are richest for the first 8 plays today (3 done). Coins keep coming after that."));
}

TEST(ActivitiesScreen, GiftCardBeforeAndAfterTheClaim) {
    PageGame p;
    // The first gift pays coins alone; the amount is the data's.
    const std::string coins = std::to_string(get_int(p.services().game.daily_rewards()[0], "coins")) + " coins";
    p.show("activities");
    // The star on the navigation button marks a gift waiting to be claimed; it must go once the
    // claim succeeds.
    EXPECT_EQ(p.shell().nav_button("activities").text(), "Play *");
    EXPECT_TRUE(p.shows("Streak 0. Today's gift is ready.", "card:daily_gift"));
    EXPECT_TRUE(p.shows("Includes " + coins, "card:daily_gift"));
    ASSERT_TRUE(p.press("Claim", "card:daily_gift"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Day 1 \u2014 " + coins}));
    EXPECT_EQ(p.count_sound("reward"), 1);
    // Comparing the whole list of texts also proves that the "Includes" line has gone.
    EXPECT_EQ(
        p.texts("card:daily_gift"),
        (std::vector<std::string>{
            "Daily gift", "Claimed today. Streak 1. Come back tomorrow \u2014 missing a day only resets the streak."}));
    // The button is removed after the claim, not merely disabled.
    EXPECT_EQ(p.button("Claim", "card:daily_gift"), nullptr);
    EXPECT_EQ(p.shell().nav_button("activities").text(), "Play");
}

TEST(ActivitiesScreen, ADoubleTapOnClaimShowsOnlyTheSuccess) {
    struct Case {
        const char* button;
        const char* card;
    };
    for (const Case c : {Case{"Claim", "card:daily_gift"}, Case{"Claim reward", "card:challenge"}}) {
        PageGame p;
        const ChallengeStatus today = p.services().game.challenge_status();
        // Makes the challenge claimable for the second case; the gift case is not affected by it.
        p.doc()["challenge"]["progress"] = today.goal;
        p.show("activities");
        tk::Widget* claim = p.button(c.button, c.card);
        ASSERT_NE(claim, nullptr) << c.button;
        // Both taps arrive before the page is refreshed, as a quick double tap does.
        const tk::Vec2 at = p.harness.driver.center_of(*claim);
        p.harness.driver.tap(at);
        p.harness.driver.tap(at);
        p.step(2);
        // The second tap must pass in silence: one toast from the success, and no refusal with its
        // error sound.
        EXPECT_EQ(p.toasts().size(), 1u) << c.button;
        EXPECT_EQ(p.count_sound("error"), 0) << c.button;
    }
}

// A streak of 3 with a claim made yesterday selects index 3, the fourth reward. The stored
// cycle_index of 0 does not steer the choice.
TEST(ActivitiesScreen, TheGiftShowsEachItemItGrantsAsItsPictureAndName) {
    PageGame p;
    // The fourth gift of the cycle: two Byte Berries and a Fizz Soda.
    p.doc()["daily"] = Json{{"streak", 3}, {"last_claim", "2027-01-14"}, {"cycle_index", 0}};
    p.show("activities");
    std::vector<std::string> pictures;
    // Icons are gathered in the order they are visited, so the comparison below checks their order
    // as well as their number.
    tk::for_each_visible(*p.tree.root().find("card:daily_gift"), [&](tk::Widget& widget, const tk::Rect&) {
        if (widget.kind() == "ItemIcon") pictures.push_back(widget.describe().text);
    });
    EXPECT_EQ(pictures, (std::vector<std::string>{"berry", "soda"}));
    EXPECT_TRUE(p.shows("Byte Berry x2", "card:daily_gift"));
    EXPECT_TRUE(p.shows("Fizz Soda x1", "card:daily_gift"));
    ASSERT_TRUE(p.press("Claim", "card:daily_gift"));
    EXPECT_FALSE(p.shows("Byte Berry x2", "card:daily_gift"));
}

TEST(ActivitiesScreen, PreviewFollowsTheStreakAndAMissedDayStartsOver) {
    struct Case {
        const char* last_claim;
        std::string preview;
        std::string toast;
    };
    // Reads the amounts from a throwaway game, since the table of cases is built before any game
    // under test exists.
    const auto coins = [](std::size_t day) {
        PageGame data;
        return std::to_string(get_int(data.services().game.daily_rewards()[day], "coins")) + " coins";
    };
    // In the first case 8 % 7 = 1 picks the reward at index 1, and the toast says Day 2: it counts
    // days within the cycle, not the new streak of 9. In the second the streak is broken, so index
    // 0 and Day 1 apply.
    const Case cases[] = {
        // 8 modulo 7: the second reward (its kibble is not listed).
        {"2027-01-14", "Includes " + coins(1) + ", 2 gems", "Day 2 \u2014 " + coins(1) + ", 2 gems, Bit Kibble x2"},
        // Two days ago: the claim starts the streak over, and the preview says so.
        {"2027-01-13", "Includes " + coins(0), "Day 1 \u2014 " + coins(0)},
    };
    for (const auto& c : cases) {
        PageGame p;
        p.doc()["daily"] = Json{{"streak", 8}, {"last_claim", c.last_claim}, {"cycle_index", 0}};
        p.show("activities");
        // The card goes on showing the stored streak of 8 even when a day was missed; only the
        // preview and the claim reflect the restart.
        EXPECT_TRUE(p.shows("Streak 8. Today's gift is ready.", "card:daily_gift")) << c.last_claim;
        EXPECT_TRUE(p.shows(c.preview, "card:daily_gift")) << c.last_claim;
        ASSERT_TRUE(p.press("Claim", "card:daily_gift"));
        EXPECT_EQ(p.toasts().back(), c.toast);
    }
}

// The parts come out as coins, gems, tokens, dust, whatever order the reward names them in. An
// amount of 1 takes the singular, and dust has no plural. Zero, negative and unlisted entries are
// left out, and if nothing remains the bare "Includes " is returned.
TEST(ActivitiesScreen, PreviewLineParts) {
    const std::pair<Json, std::string> cases[] = {
        {Json{{"items", Json{{"kibble", 2}}}}, "Includes "},
        {Json{{"dust", 5}, {"tokens", 1}, {"gems", 10}, {"coins", 250}},
         "Includes 250 coins, 10 gems, 1 token, 5 dust"},
        {Json{{"dust", 1}, {"tokens", 2}, {"gems", 1}, {"coins", 1}}, "Includes 1 coin, 1 gem, 2 tokens, 1 dust"},
        {Json{{"coins", 0}, {"gems", -3}, {"happiness", 9}}, "Includes "},
    };
    for (const auto& [reward, line] : cases) {
        EXPECT_EQ(ActivitiesScreen::gift_preview_line(reward), line) << reward.dump();
    }
}

TEST(ActivitiesScreen, ChallengeAtItsGoalCanBeClaimedOnce) {
    PageGame p;
    // The goal and the description come from the game's own data, so the test holds whichever
    // challenge the day brings.
    const ChallengeStatus today = p.services().game.challenge_status();
    ASSERT_TRUE(today.defined);
    p.doc()["challenge"]["progress"] = today.goal;
    p.show("activities");
    EXPECT_TRUE(p.shows(today.desc, "card:challenge"));
    EXPECT_TRUE(p.shows(std::to_string(today.goal) + " / " + std::to_string(today.goal), "card:challenge"));
    ASSERT_FALSE(p.button("Claim reward", "card:challenge")->is_disabled());
    ASSERT_TRUE(p.press("Claim reward", "card:challenge"));
    EXPECT_EQ(p.toasts().size(), 1u);
    EXPECT_EQ(p.count_sound("error"), 0);
    // The button stays on the card under a new name and disabled, which is what prevents a second
    // claim.
    ASSERT_NE(p.button("Claimed", "card:challenge"), nullptr);
    EXPECT_TRUE(p.button("Claimed", "card:challenge")->is_disabled());
}

TEST(ActivitiesScreen, WithoutChallengeDataTheCardRests) {
    // The replaced data file has no challenges entry at all, so the card falls back to its resting
    // text and a goal of 1.
    PageGame p(PageGame::with_file("progression.json", R"({"daily": [{"coins": 60}]})"));
    p.show("activities");
    EXPECT_EQ(p.texts("card:challenge"), (std::vector<std::string>{"Daily challenge", "Take a breath.", "0 / 1"}));
    EXPECT_TRUE(p.button("Claim reward", "card:challenge")->is_disabled());
}

TEST(ActivitiesScreen, ARefusedClaimSoundsAnErrorAndTheGiftStaysReady) {
    // Here the reward list is present but empty: the card still says that the gift is ready, shows
    // no preview line, and the refusal comes only on the press.
    PageGame p(PageGame::with_file("progression.json", R"({"daily": [], "challenges": [], "achievements": []})"));
    p.show("activities");
    EXPECT_EQ(p.texts("card:daily_gift"), (std::vector<std::string>{"Daily gift", "Streak 0. Today's gift is ready."}));
    ASSERT_TRUE(p.press("Claim", "card:daily_gift"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Daily rewards are missing."}));
    // The press makes its ordinary sound first, and the refusal adds the error sound after it.
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"ui", "error"}));
    EXPECT_NE(p.button("Claim", "card:daily_gift"), nullptr);
    // Nothing was claimed, so the star must remain.
    EXPECT_EQ(p.shell().nav_button("activities").text(), "Play *");
}

TEST(ActivitiesScreen, ActivitiesLeadToTheirScreensAndTheCrawlRests) {
    struct Card {
        const char* card;
        const char* button;
        const char* screen;
    };
    for (const Card c : {Card{"card:tap", "Play", "tap"}, Card{"card:sort", "Play", "sort"},
                         Card{"card:explore", "Explore", "explore"}}) {
        // A new game for each card, because the press leaves the activities page.
        PageGame p;
        p.show("activities");
        ASSERT_TRUE(p.press(c.button, c.card));
        EXPECT_EQ(p.services().game.screen(), c.screen);
    }

    PageGame p;
    // Three explorations used with one left means a limit of four a day; one more brings the line
    // to 0.
    p.doc()["explore"] = Json{{"date", "2027-01-15"}, {"count", 3}};
    p.show("activities");
    EXPECT_TRUE(p.shows("A short exploration. 1 left today.", "card:explore"));
    ASSERT_TRUE(p.services().game.finish_explore(Json::object()).ok);  // as the crawl would, elsewhere
    // One step is enough for the open page to pick up the change, without being shown again.
    p.step();
    EXPECT_TRUE(p.shows("A short exploration. 0 left today.", "card:explore"));
    ASSERT_NE(p.button("Resting", "card:explore"), nullptr);
    EXPECT_TRUE(p.button("Resting", "card:explore")->is_disabled());
}

}  // namespace
}  // namespace velloran::ui
