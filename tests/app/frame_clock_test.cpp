/*
 * Checks how the time between two frames is shared out and what the game then does with it. Each
 * call to advance takes a steady and a wall clock reading, optionally with a planned sleep, and
 * measures from the call before, so a test makes one call first to set the start. The simulation's
 * share is passed on to game frames, while a long gap is handed to settle_time_away.
 */
#include "app/frame_clock.h"

#include <gtest/gtest.h>

#include "services/services.h"
#include "test_game.h"

namespace velloran {
namespace {

TEST(FrameClock, SimulationGetsTheWholeFrameAnimationAClampedShareAndLongGapsAreTimeAway) {
    struct Case {
        const char* what;
        double steady, unix_time;  // seconds since the previous frame on each clock
        double sim, animation, away;
    };
    // The rows bracket the limit: 60 s still goes to the simulation, 60.5 s is all time away. In
    // the last two the clocks disagree: a wall clock hours ahead means time away, one set back is
    // ignored.
    const Case cases[] = {
        {"a normal frame", 1.0 / 60.0, 1.0 / 60.0, 1.0 / 60.0, 1.0 / 60.0, 0.0},
        {"a 10 s stall", 10.0, 10.0, 10.0, 0.25, 0.0},
        {"a minute exactly", 60.0, 60.0, 60.0, 0.25, 0.0},
        {"just over a minute", 60.5, 60.5, 0.0, 0.25, 60.5},
        {"suspended: the monotonic clock stood still", 0.02, 7200.0, 0.0, 0.02, 7200.0},
        {"the wall clock set back", 0.02, -3600.0, 0.02, 0.02, 0.0},
    };
    for (const auto& c : cases) {
        FrameClock clock;
        const FrameTime first = clock.advance(1000.0, 1'800'000'000.0);
        EXPECT_EQ(first.sim_seconds + first.animation_seconds + first.away_seconds, 0.0);
        const FrameTime t = clock.advance(1000.0 + c.steady, 1'800'000'000.0 + c.unix_time);
        // Doubles near 1.8e9 lie about 2.4e-7 apart, so a wall clock gap of 1/60 s is not exact
        // and needs this tolerance.
        EXPECT_NEAR(t.sim_seconds, c.sim, 1e-6) << c.what;
        EXPECT_NEAR(t.animation_seconds, c.animation, 1e-6) << c.what;
        EXPECT_NEAR(t.away_seconds, c.away, 1e-6) << c.what;
    }
}

TEST(FrameClock, ASleepTheLoopMeantReachesTheAnimationWhole) {
    // A loop that sleeps a second when nothing moves: a toast's countdown must not slow down.
    FrameClock clock;
    clock.advance(1000.0, 1'800'000'000.0);
    EXPECT_NEAR(clock.advance(1001.0, 1'800'000'001.0, 1.0).animation_seconds, 1.0, 1e-9);
    // Past the planned sleep only the usual quarter second counts.
    EXPECT_NEAR(clock.advance(1011.0, 1'800'000'011.0, 1.0).animation_seconds, 1.25, 1e-9);
}

TEST(FrameClock, ALongStallReachesTheSimulationWhole) {
    testing::TestGame game;
    game.services().game.choose_starter("pipbit");
    FrameClock clock;
    clock.advance(0.0, game.clock.now);
    const double hunger = game.doc()["creatures"]["pipbit"]["hunger"].get<double>();
    game.frame(clock.advance(10.0, game.clock.now + 10.0).sim_seconds);
    // The ten seconds are not worked off in a single frame, so three more short ones drain the
    // rest; their own 0.05 s is too little for another step.
    for (int i = 0; i < 3; ++i) {
        game.frame(clock.advance(10.0 + (i + 1) / 60.0, game.clock.now + 10.0 + (i + 1) / 60.0).sim_seconds);
    }
    // 3, 3, 3 and 1 steps of a second: all ten seconds, not a quarter of one.
    EXPECT_NEAR(game.doc()["creatures"]["pipbit"]["hunger"].get<double>(), hunger - 10 * 1.5 / 60.0, 1e-3);
}

TEST(FrameClock, TimeAwayIsCaughtUpAndTheHomeScreenShownAfresh) {
    testing::TestGame game;
    game.services().game.choose_starter("pipbit");
    game.services().game.go("home");
    std::vector<std::string> shown;
    // Connected after go("home"), so that only what settle_time_away shows is recorded.
    auto connection = game.services().game.screen_changed.connect([&](const std::string& s) { shown.push_back(s); });
    game.clock.advance(7200.0);
    settle_time_away(game.services(), 7200.0);
    EXPECT_EQ(game.doc()["offline_report"]["away_seconds"], 7200.0);
    EXPECT_EQ(shown, std::vector<std::string>{"home"}) << "so its welcome-back appears";

    game.services().game.go("shop");
    // Drops whatever the move to the shop recorded.
    shown.clear();
    settle_time_away(game.services(), 7200.0);
    EXPECT_TRUE(shown.empty()) << "elsewhere the report waits for the next visit home";
}

}  // namespace
}  // namespace velloran
