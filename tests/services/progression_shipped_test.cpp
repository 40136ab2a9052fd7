// The shipped progression and exploration data: complete, well-formed, and naming only
// events, items and modes the game knows.
#include <gtest/gtest.h>

#include <set>

#include "test_game.h"
#include "utilities/balance.h"

namespace velloran {
namespace {

// Event names that the challenge and achievement tests accept. A new event in the data has to be
// added here too, or count() gives 0 for it and its record fails.
const std::set<std::string> kEvents = {"feed",   "pet",      "play",       "bath",    "sleep", "medicine",
                                       "evolve", "adult",    "collect",    "coins",   "gems",  "purchase",
                                       "pull",   "minigame", "rush_score", "explore", "daily"};

// GoogleTest builds a new fixture for each test, so every test reads the data through its own
// freshly started game.
class ShippedData : public ::testing::Test {
protected:
    testing::TestGame game;
    GameManager& flow() { return game.services().game; }
    const EconomyManager& economy() { return game.services().economy; }

    // Every item a reward names is in the catalog.
    void expect_known_items(const Json& reward) {
        // These checks are EXPECT, not ASSERT, so one run names every bad item of the reward
        // instead of stopping at the first.
        for (const auto& [id, quantity] : field(reward, "items").items()) {
            // The catalog's answer for an id it doesn't have is taken to be an empty entry, so
            // emptiness is the test for a misspelled id.
            EXPECT_FALSE(economy().get_entry(id).empty()) << id;
            EXPECT_GT(trunc_int(quantity), 0) << id;
        }
    }
};

TEST_F(ShippedData, SevenDayGiftCycle) {
    const Json& daily = flow().daily_rewards();
    // This must stay an ASSERT: daily[6] is read below, and indexing a const array past its end is
    // undefined.
    ASSERT_EQ(daily.size(), 7u);
    std::int64_t gems = 0;
    std::int64_t previous_coins = 0;
    for (const Json& reward : daily) {
        ASSERT_TRUE(reward.is_object());
        // Every day pays a little more than the one before.
        EXPECT_GT(get_int(reward, "coins"), previous_coins);
        // The first day is compared with 0, so it must pay at least one coin. Two equal days in a
        // row fail, since the rise is strict.
        previous_coins = get_int(reward, "coins");
        gems += get_int(reward, "gems");
        expect_known_items(reward);
    }
    // The mini-games are the main gem source: the week's gifts stay under one pull. The
    // seventh gift brings tokens instead, a step toward a chosen token unlock.
    EXPECT_LT(gems, Balance::GACHA_COST);
    EXPECT_GE(get_int(daily[6], "tokens"), 2);
}

TEST_F(ShippedData, TheGiftCycleAndTheHarderChallengesPayGems) {
    // The gacha's hint sends a player short of gems to the activities, the gift and the
    // challenge: each of them pays some.
    std::int64_t gift_gems = 0;
    for (const Json& reward : flow().daily_rewards()) {
        gift_gems += get_int(reward, "gems");
    }
    // Together with the seven-day test this keeps the week's gems from 14 up to, but not
    // including, the cost of one pull.
    EXPECT_GE(gift_gems, 14);
    std::int64_t paying = 0;
    for (const Json& challenge : flow().challenge_list()) {
        // Adds one for each challenge that pays gems, whatever the amount, so a single generous
        // challenge can't stand in for five.
        paying += get_int(challenge, "gems") > 0 ? 1 : 0;
    }
    EXPECT_GE(paying, 5);
}

TEST_F(ShippedData, EverySpeciesGrowsOnPastAdult) {
    CreatureManager& creatures = game.services().creatures;
    for (const std::string& id : creatures.ids()) {
        const std::vector<std::int64_t> thresholds = creatures.stage_xps(creatures.get_def(id));
        // With four thresholds the loop below compares index 3 with 2; with five it also compares
        // 4 with 3. A shorter list would skip the loop and pass unchecked, hence the ASSERT.
        ASSERT_GE(thresholds.size(), 4u) << id;
        EXPECT_LE(thresholds.size(), 5u) << id;
        for (std::size_t stage = 3; stage < thresholds.size(); ++stage) {
            EXPECT_GT(thresholds[stage], thresholds[stage - 1]) << id;
        }
    }
}

TEST_F(ShippedData, ChallengesAreUniqueAndCountRealEvents) {
    const Json& challenges = flow().challenge_list();
    ASSERT_GE(challenges.size(), 12u);
    std::set<std::string> ids;
    std::set<std::string> events;
    for (const Json& challenge : challenges) {
        ASSERT_TRUE(challenge.is_object());
        const std::string id = get_text(challenge, "id");
        EXPECT_FALSE(id.empty());
        // insert().second is false when the id is already in the set, so the message names the
        // repeated id.
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_EQ(kEvents.count(get_text(challenge, "event")), 1u) << id;
        events.insert(get_text(challenge, "event"));
        // The default of 1 lets a record leave its goal out, while a stored 0 or negative goal
        // still fails.
        EXPECT_GE(get_int(challenge, "goal", 1), 1) << id;
        EXPECT_FALSE(get_text(challenge, "desc").empty()) << id;
        EXPECT_GT(get_int(challenge, "coins") + get_int(challenge, "gems"), 0) << id;
    }
    // Several challenges may share an event, so the set counts distinct ones: twelve challenges
    // over nine events would fail here.
    EXPECT_GE(events.size(), 10u);
}

TEST_F(ShippedData, AchievementsUseBothModes) {
    const Json& achievements = flow().achievement_defs();
    ASSERT_GE(achievements.size(), 20u);
    std::set<std::string> ids;
    std::set<std::string> modes;
    for (const Json& achievement : achievements) {
        ASSERT_TRUE(achievement.is_object());
        const std::string id = get_text(achievement, "id");
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_EQ(kEvents.count(get_text(achievement, "event")), 1u) << id;
        modes.insert(get_text(achievement, "mode"));
        EXPECT_FALSE(get_text(achievement, "name").empty()) << id;
        EXPECT_FALSE(get_text(achievement, "desc").empty()) << id;
        EXPECT_GE(get_int(achievement, "goal", 1), 1) << id;
    }
    // Comparing whole sets demands that both modes are in use and that no third one, such as a
    // misspelling, appears.
    EXPECT_EQ(modes, (std::set<std::string>{"add", "max"}));
}

TEST_F(ShippedData, CrawlStopsHaveTwoOrThreeChoices) {
    const Json& events = flow().exploration_events();
    ASSERT_GE(events.size(), 12u);
    for (const Json& event : events) {
        ASSERT_TRUE(event.is_object());
        EXPECT_FALSE(get_text(event, "text").empty());
        const Json& choices = field(event, "choices");
        // size() of an object counts its members, so a lone choice written without its array could
        // pass the count below. The type is checked first.
        ASSERT_TRUE(choices.is_array());
        EXPECT_GE(choices.size(), 2u) << get_text(event, "text");
        EXPECT_LE(choices.size(), 3u) << get_text(event, "text");
        for (const Json& choice : choices) {
            EXPECT_FALSE(get_text(choice, "label").empty());
            EXPECT_FALSE(get_text(choice, "note").empty());
            expect_known_items(choice);
        }
    }
}

}  // namespace
}  // namespace velloran
