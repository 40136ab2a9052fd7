#pragma once
// Advances the needs simulation while the game runs and catches up on the time away.

#include <limits>
#include <vector>

#include "platform/platform_context.h"
#include "services/creature_manager.h"

namespace velloran {

class Services;

class TimeManager {
public:
    TimeManager(Services& services, PlatformContext& platform);

    // The live tick, per frame, with the frame's duration in seconds.
    void process(double frame_seconds);
    // Simulates the time the game was closed, once at start.
    void apply_offline();
    // Settles time away that passed while the game was open but not running (the machine
    // slept, the app was in the background) as the start does: capped, with the gentler
    // rules, and with a report for the welcome-back.
    void catch_up(double away_seconds);
    // True only while the catch-up runs (growth stays quiet then).
    bool applying_offline() const { return applying_offline_; }
    // Frame time gathered and not yet simulated.
    double accumulator() const { return accumulator_; }

    static constexpr int kMaxStepsPerFrame = 3;
    static constexpr double kOfflineStepSeconds = 60.0;

private:
    // The catch-up proper: `delta` seconds away, ending now.
    void _settle_away(double delta, double now);
    // One simulated step of every owned creature.
    void _step_all(double seconds, bool offline);
    // Notices a wall clock set back while the game runs and clamps the care cooldowns then.
    void _watch_wall_clock();
    // Looks up every owned creature's rates for the steps about to run.
    void _resolve_rates();

    Services& services_;
    PlatformContext& platform_;
    bool applying_offline_ = false;
    double accumulator_ = 0.0;
    // The wall clock at the last live step; -infinity before the first.
    double last_wall_time_ = -std::numeric_limits<double>::infinity();
    // By position in the `creatures` record; kept between frames so stepping allocates nothing.
    std::vector<CreatureManager::NeedRates> rates_;
};

}  // namespace velloran
