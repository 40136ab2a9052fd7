// Care after the wall clock went back: a cooldown never waits longer than its own rest,
// whether the clock went back while the game was closed or while it ran.
#include <gtest/gtest.h>

#include "creature_test_world.h"

namespace velloran {
namespace {

using testing::CreatureWorld;

constexpr double kHoursBack = 66.0 * 3600.0;

struct CareAction {
    const char* key;
    double rest;
    ActionResult (*run)(CreatureManager&);
};

const CareAction kCareActions[] = {
    {"cd_feed", CreatureManager::kFeedCooldown, [](CreatureManager& c) { return c.feed("kibble"); }},
    {"cd_pet", CreatureManager::kPetCooldown, [](CreatureManager& c) { return c.pet(); }},
    {"cd_play", CreatureManager::kPlayCooldown, [](CreatureManager& c) { return c.play_with(); }},
    {"cd_bath", CreatureManager::kBathCooldown, [](CreatureManager& c) { return c.bathe(); }},
    {"cd_med", CreatureManager::kMedicineCooldown, [](CreatureManager& c) { return c.give_medicine(); }},
};

// Every care action ran just now, with what each one needs to be allowed again.
void care_for_everything(CreatureWorld& w) {
    w.services().economy.add_item("kibble", 5);
    w.services().economy.add_item("medicine", 5);
    Json& pip = *w.creatures().active_instance();
    pip["hunger"] = 20.0;
    pip["sick"] = true;
    for (const CareAction& action : kCareActions) {
        ASSERT_TRUE(action.run(w.creatures()).ok) << action.key;
    }
}

void expect_cooldowns_within_their_rest(CreatureWorld& w) {
    const Json& pip = *w.creatures().active_instance();
    for (const CareAction& action : kCareActions) {
        EXPECT_LE(get_num(pip, action.key), w.game.clock.now + action.rest) << action.key;
    }
}

// After the longest rest every action runs again.
void expect_care_open_after_the_rest(CreatureWorld& w) {
    Json& pip = *w.creatures().active_instance();
    w.game.clock.advance(CreatureManager::kPetCooldown);
    pip["hunger"] = 20.0;
    pip["sick"] = true;
    pip["sleeping"] = false;
    for (const CareAction& action : kCareActions) {
        EXPECT_TRUE(action.run(w.creatures()).ok) << action.key;
    }
}

TEST(CareAfterClockSetBack, ASaveFromLaterWaitsNoLongerThanEachRest) {
    CreatureWorld w;
    w.adopt();
    care_for_everything(w);
    ASSERT_TRUE(w.services().save.save_now());
    w.game.clock.now -= kHoursBack;
    w.game.start();
    EXPECT_TRUE(get_bool(w.doc(), "clock_warning"));
    expect_cooldowns_within_their_rest(w);
    expect_care_open_after_the_rest(w);
}

TEST(CareAfterClockSetBack, AClockSetBackWhileRunningIsNoticedByTheLiveTick) {
    CreatureWorld w;
    w.adopt();
    care_for_everything(w);
    w.game.frame(1.0);
    w.game.clock.now -= kHoursBack;
    w.game.frame(1.0);
    expect_cooldowns_within_their_rest(w);
    expect_care_open_after_the_rest(w);
}

TEST(CareAfterClockSetBack, AnEndStoredFarAheadDoesNotRefuseLongerThanTheRest) {
    // However the end got there, the action waits at most its own rest from now.
    CreatureWorld w;
    Json& pip = w.adopt();
    pip["cd_pet"] = w.game.clock.now + kHoursBack;
    EXPECT_FALSE(w.creatures().pet().ok);
    w.game.clock.advance(CreatureManager::kPetCooldown);
    EXPECT_TRUE(w.creatures().pet().ok);
}

TEST(CareAfterClockSetBack, AClockRunningForwardKeepsTheRestsAsTheyWere) {
    CreatureWorld w;
    w.adopt();
    ASSERT_TRUE(w.creatures().pet().ok);
    const double end = get_num(*w.creatures().active_instance(), "cd_pet");
    w.game.clock.advance(CreatureManager::kPetCooldown / 2.0);
    w.game.frame(1.0);
    EXPECT_EQ(get_num(*w.creatures().active_instance(), "cd_pet"), end);
    EXPECT_FALSE(w.creatures().pet().ok);
    w.game.clock.advance(CreatureManager::kPetCooldown / 2.0);
    EXPECT_TRUE(w.creatures().pet().ok);
}

}  // namespace
}  // namespace velloran

namespace velloran {
namespace {

TEST(GrowthRate, PacesMiniGameAndCrawlGrowthAsItPacesCare) {
    // Pipbit grows at twice the rate; a plain species at the rate of 1.
    struct Case {
        const char* id;
        double rate;
    };
    for (const Case& c : {Case{"plain", 1.0}, Case{"pipbit", 2.0}}) {
        testing::CreatureWorld w;
        Json& creature = w.adopt(c.id);
        const ActionResult played = w.services().game.register_minigame("sort", 12, 12);
        const double after_play = get_num(creature, "stage_xp");
        EXPECT_DOUBLE_EQ(after_play, static_cast<double>(get_int(played.reward, "xp")) * c.rate) << c.id;
        ASSERT_TRUE(w.services().game.finish_explore(Json::object()).ok);
        EXPECT_DOUBLE_EQ(get_num(*w.creatures().get_instance(c.id), "stage_xp"), after_play + 6.0 * c.rate) << c.id;
    }
}

}  // namespace
}  // namespace velloran
