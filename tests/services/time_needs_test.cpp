// One simulated step of one creature: decay, sleep, health, sickness and sleep growth.

#include <gtest/gtest.h>

#include "creature_test_world.h"

namespace velloran {
namespace {

using testing::CreatureWorld;

// Checks how needs, health, sickness and growth move as time passes for a creature. Tests set up a
// record, then either call apply_elapsed() directly, its last argument telling time away from live
// time, or move last_timestamp back and go through apply_offline(), which adds the absence rules
// on top. Expected values are gathered in this struct and compared by expect_needs(), or worked
// out in place from the per-minute rates. Tests of health and sickness use a species without
// decay, so that the needs they set are the ones the step judges.
struct Needs {
    double hunger, happiness, energy, cleanliness, health, stage_xp;
};

void expect_needs(const Json& instance, const Needs& n, double tolerance = 1e-6) {
    EXPECT_NEAR(instance["hunger"].get<double>(), n.hunger, tolerance);
    EXPECT_NEAR(instance["happiness"].get<double>(), n.happiness, tolerance);
    EXPECT_NEAR(instance["energy"].get<double>(), n.energy, tolerance);
    EXPECT_NEAR(instance["cleanliness"].get<double>(), n.cleanliness, tolerance);
    EXPECT_NEAR(instance["health"].get<double>(), n.health, 0.005);  // the table rounds health
    EXPECT_NEAR(instance["stage_xp"].get<double>(), n.stage_xp, tolerance);
}

TEST(NeedsTable, OneHourRunningOrAwayFromTheBlankValues) {
    struct Case {
        const char* name;
        bool asleep;
        double away;  // 0: running, 3600 one-second live steps
        Needs after;
    };
    // The rows combine a few factors. Awake and running, hunger loses 1.5 a minute, so 90 in an
    // hour, and stops at 0. Sleep multiplies that by 0.45 (68 - 40.5 = 27.5) and time away by 0.4
    // (68 - 36 = 32); with both, the loss is 16.2. Sleep growth is 5.76 either way, as it is not
    // slowed by being away.
    const Case cases[] = {
        {"running, awake", false, 0.0, {0.0, 42.0, 10.0, 59.0, 99.74, 0.0}},
        {"running, asleep", true, 0.0, {27.5, 69.3, 100.0, 73.85, 100.0, 5.76}},
        {"away 1 h, awake", false, 3600.0, {32.0, 75.2, 49.6, 78.8, 100.0, 0.0}},
        {"away 1 h, asleep", true, 3600.0, {51.8, 86.12, 100.0, 84.74, 100.0, 5.76}},
        {"away 12 h, awake", false, 43200.0, {24.0, 32.0, 24.0, 24.0, 42.0, 0.0}},
        {"away 30 h, awake", false, 30 * 3600.0, {24.0, 32.0, 24.0, 24.0, 42.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatureWorld w;
        Json& plain = w.adopt("plain");
        plain["sleeping"] = c.asleep;
        if (c.away == 0.0) {
            for (int i = 0; i < 3600; ++i) {
                w.creatures().apply_elapsed(plain, 1.0, false);
            }
        } else {
            // This path also brings the bonus of 8 happiness for an hour or more, added after the
            // floor: in the 12 hour row happiness stops at 24 and ends at 32. The 30 hour row is
            // identical because the simulated time is capped at 12 hours.
            w.doc()["last_timestamp"] = w.game.clock.now - c.away;
            w.services().time.apply_offline();
        }
        expect_needs(plain, c.after);
        EXPECT_EQ(plain["sleeping"], c.asleep);
        EXPECT_EQ(plain["sick"], false);
    }
}

TEST(NeedsTable, LeftRunningUntendedItEndsAsleepAndSickAtHealthEight) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    bool sick_before_sleep = false;
    for (int i = 0; i < 8 * 3600; ++i) {
        w.creatures().apply_elapsed(plain, 1.0, false);
        // The final state has it both asleep and sick, which says nothing about the order, so the
        // loop watches for a moment when it is sick but still awake.
        if (!plain["sleeping"].get<bool>() && plain["sick"].get<bool>()) {
            sick_before_sleep = true;
        }
    }
    EXPECT_TRUE(sick_before_sleep);  // sick below 36 before collapsing below 16
    EXPECT_EQ(plain["sleeping"], true);
    EXPECT_EQ(plain["sick"], true);
    EXPECT_DOUBLE_EQ(plain["health"].get<double>(), 8.0);
    EXPECT_DOUBLE_EQ(plain["hunger"].get<double>(), 0.0);
}

TEST(NeedsStep, NothingHappensForAnEmptyRecordOrNoTime) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    const Json before = plain;
    // Zero and negative time must leave the record untouched, whether live or away, so a bad
    // interval cannot give needs back.
    w.creatures().apply_elapsed(plain, 0.0, false);
    w.creatures().apply_elapsed(plain, -5.0, true);
    EXPECT_EQ(plain, before);
    Json empty = Json::object();
    w.creatures().apply_elapsed(empty, 60.0, false);
    // An empty record stays empty: no default fields are written into it.
    EXPECT_TRUE(empty.empty());
}

TEST(NeedsStep, MissingNeedsCountAsZeroAndMissingHealthAsFull) {
    CreatureWorld w;
    // One second is enough to see the defaults: absent needs are written as 0, health drops from
    // an assumed 100 to 99.99, and stage is filled in as 0.
    Json bare{{"id", "plain"}};
    w.creatures().apply_elapsed(bare, 1.0, false);
    EXPECT_EQ(bare["hunger"], 0.0);
    EXPECT_EQ(bare["happiness"], 0.0);
    // All needs at 0: health drains from 100 by 0.01.
    EXPECT_DOUBLE_EQ(bare["health"].get<double>(), 100.0 - 0.6 / 60.0);
    EXPECT_EQ(bare["stage"], 0);
}

TEST(NeedsStep, AClosedGameLiftsLowNeedsAndHealthToTheOfflineFloors) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    plain["hunger"] = 10.0;
    plain["health"] = 30.0;
    plain["sick"] = true;
    // 45 s is the shortest absence that counts, so even one small step lifts hunger from 10 and
    // health from 30 to their floors.
    w.doc()["last_timestamp"] = w.game.clock.now - 45.0;
    w.services().time.apply_offline();
    EXPECT_GE(plain["hunger"].get<double>(), 24.0);
    EXPECT_GE(plain["health"].get<double>(), 42.0);
    EXPECT_EQ(plain["sick"], true);  // 42 is neither below 36 nor above 70
}

TEST(NeedsStep, HealthBelowSixteenPutsItToSleepAndKeepsItThere) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    for (const char* need : {"hunger", "happiness", "energy", "cleanliness"}) {
        plain[need] = 0.0;
    }
    // Needs at 0 drain 0.6 in a minute, taking health to 15.9. That is below 16, so it falls
    // asleep, and the same step then adds 0.5 for sleeping. It ends asleep at 16.4, above the line
    // that put it to sleep.
    plain["health"] = 16.5;
    w.creatures().apply_elapsed(plain, 60.0, false);
    EXPECT_EQ(plain["sleeping"], true);
    EXPECT_EQ(plain["sick"], true);
    EXPECT_DOUBLE_EQ(plain["health"].get<double>(), 16.5 - 0.6 + 0.5);

    // Woken, it would curl up again at the next step: the player is told what helps instead.
    plain["health"] = 12.0;
    EXPECT_TRUE(w.creatures().too_weak_to_wake());
    const ActionResult woken = w.creatures().toggle_sleep();
    EXPECT_FALSE(woken.ok);
    EXPECT_EQ(woken.message, "Too weak to wake: a Mini Potion will help");
    EXPECT_EQ(plain["sleeping"], true);

    // Once mended past the line, waking works as ever.
    plain["health"] = 16.0;
    EXPECT_FALSE(w.creatures().too_weak_to_wake());
    ASSERT_TRUE(w.creatures().toggle_sleep().ok);
    EXPECT_EQ(plain["sleeping"], false);
}

// A species whose needs never decay, so a step sees exactly the needs it is given.
Json still_catalog() {
    return Json::parse(R"({"creatures": [{"id": "still",
        "rates": {"hunger": 0, "happiness_decay": 0, "energy": 0, "clean": 0}}]})");
}

// Gives the four needs the same value, so their average is that value too. The returned reference
// points into the world's document and must not outlive it.
Json& still_with_needs(CreatureWorld& w, double needs, double health, bool sick) {
    Json& still = w.adopt("still");
    for (const char* need : {"hunger", "happiness", "energy", "cleanliness"}) {
        still[need] = needs;
    }
    still["health"] = health;
    still["sick"] = sick;
    return still;
}

TEST(NeedsStep, SicknessComesBelowThirtySixAndGoesWhenHealthyAndCaredFor) {
    struct Case {
        double health;
        double needs;
        bool sick_before;
        bool sick_after;
    };
    // Between the two limits the earlier state is kept, so health of 50 leaves a sick creature
    // sick and a well one well. Recovery needs both conditions: health of 80 with needs at 50 is
    // not enough, nor is health of exactly 70 with needs at 55.
    const Case cases[] = {
        {35.0, 40.0, false, true}, {50.0, 40.0, true, true}, {50.0, 40.0, false, false},
        {80.0, 55.0, true, false}, {80.0, 50.0, true, true}, {70.0, 55.0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " " + std::to_string(c.needs));
        CreatureWorld w(still_catalog());
        Json& still = still_with_needs(w, c.needs, c.health, c.sick_before);
        w.creatures().apply_elapsed(still, 1.0, false);
        // Exact equality works because these needs, 40 to 55, lie in the band where health does
        // not move.
        EXPECT_EQ(still["health"], c.health);
        EXPECT_EQ(still["sick"], c.sick_after);
    }
}

TEST(NeedsStep, AverageNeedsFromTwentyEightToSixtyTwoLeaveHealthAlone) {
    struct Case {
        double needs;
        double health_after;
    };
    // Both ends of the band belong to it. Just outside, a minute costs 0.6 (50 to 49.4) or
    // restores 1.2 (50 to 51.2), so healing is twice as fast as draining.
    const Case cases[] = {{28.0, 50.0}, {62.0, 50.0}, {27.9, 50.0 - 0.6}, {62.1, 50.0 + 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needs);
        CreatureWorld w(still_catalog());
        Json& still = still_with_needs(w, c.needs, 50.0, false);
        w.creatures().apply_elapsed(still, 60.0, false);
        EXPECT_NEAR(still["health"].get<double>(), c.health_after, 1e-9);
    }
}

TEST(NeedsStep, ADecorLoverWithThreePlacedDecorLosesJoySlowerAndGrowsFaster) {
    struct Case {
        int decor;
        double joy_factor;
        double xp_factor;
    };
    // Two pieces do nothing and five do no more than three, so the effect is a switch at three and
    // does not build up.
    for (const Case c : {Case{3, 0.82, 1.06}, Case{2, 1.0, 1.0}, Case{5, 0.82, 1.06}}) {
        SCOPED_TRACE(c.decor);
        CreatureWorld w;
        Json& pip = w.adopt("pipbit");  // loves_decor, xp rate 2
        Json decor = Json::array();
        for (int i = 0; i < c.decor; ++i) {
            decor.push_back("piece" + std::to_string(i));
        }
        w.doc()["placed_decor"] = decor;
        // The waking step comes first because sleep would slow the loss of joy as well. With three
        // pieces, happiness falls by 0.574 to 83.426. The second step, asleep, then earns 0.192
        // times 1.06, about 0.2035; the waking minute added no growth.
        w.creatures().apply_elapsed(pip, 60.0, false);
        EXPECT_NEAR(pip["happiness"].get<double>(), 84.0 - 0.7 * c.joy_factor, 1e-9);
        pip["sleeping"] = true;
        w.creatures().apply_elapsed(pip, 60.0, false);
        EXPECT_NEAR(pip["stage_xp"].get<double>(), 0.0016 * 60.0 * 2.0 * c.xp_factor, 1e-9);
    }
}

TEST(NeedsStep, ASleeperRecoversEnergyAtTheFullRateWhileAway) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    plain["sleeping"] = true;
    plain["energy"] = 30.0;
    w.creatures().apply_elapsed(plain, 60.0, true);
    // Energy gains 8 in the minute, while hunger is slowed by both sleep and absence and loses
    // just 0.27.
    EXPECT_DOUBLE_EQ(plain["energy"].get<double>(), 38.0);
    EXPECT_NEAR(plain["hunger"].get<double>(), 68.0 - 1.5 * 0.45 * 0.4, 1e-9);
}

}  // namespace
}  // namespace velloran
