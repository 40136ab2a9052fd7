/*
 * Splits the gap between two frames into simulation, animation and away time, where a gap counts
 * as simulation or as away time but not both.
 */
#include "app/frame_clock.h"

#include <algorithm>

#include "services/services.h"

namespace velloran {

FrameTime FrameClock::advance(double steady_seconds, double unix_seconds, double planned_gap) {
    FrameTime time;
    if (!started_) {
        started_ = true;
        last_steady_ = steady_seconds;
        last_unix_ = unix_seconds;
        return time;
    }
    const double steady_gap = std::max(0.0, steady_seconds - last_steady_);
    // A wall clock set back counts for nothing here; the monotonic gap still runs.
    const double wall_gap = std::max(0.0, unix_seconds - last_unix_);
    last_steady_ = steady_seconds;
    last_unix_ = unix_seconds;
    const double gap = std::max(steady_gap, wall_gap);
    // With no planned gap, 0.5 s steady and 3600 s on the wall give 0.25 s of animation, no
    // simulation and 3600 s away.
    time.animation_seconds = std::min(steady_gap, std::max(0.0, planned_gap) + kMaxAnimationSeconds);
    if (gap > kAwayAfterSeconds) {
        time.away_seconds = gap;
    } else {
        time.sim_seconds = steady_gap;
    }
    return time;
}

void settle_time_away(Services& services, double away_seconds) {
    services.time.catch_up(away_seconds);
    // Checked after the catch-up, which may have just made the report; other screens are left as
    // they are.
    if (services.game.has_offline_report() && services.game.screen() == "home") {
        services.game.go("home");
    }
}

}  // namespace velloran
