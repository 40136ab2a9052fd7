#pragma once
// How the time between two frames reaches the game: all of it to the simulation, a clamped
// share to the animation, and a long gap (the machine slept, the app sat in the background)
// as time away for the catch-up.

namespace velloran {

class Services;

struct FrameTime {
    double sim_seconds = 0.0;        // for the services' live tick and autosave
    double animation_seconds = 0.0;  // for widgets and figures, clamped so nothing jumps
    double away_seconds = 0.0;       // a gap long enough to count as time away, else 0
};

class FrameClock {
public:
    static constexpr double kMaxAnimationSeconds = 0.25;
    // A gap between two frames longer than this is time away, not a slow frame.
    static constexpr double kAwayAfterSeconds = 60.0;

    // Called once per frame with a monotonic time and the Unix time, both in seconds. The
    // wall clock matters as well: a monotonic clock may stand still while the machine sleeps.
    // `planned_gap` is how long the loop meant to sleep before this frame: that much reaches
    // the animation whole, and only a stall beyond it is clamped.
    FrameTime advance(double steady_seconds, double unix_seconds, double planned_gap = 0.0);

private:
    bool started_ = false;
    double last_steady_ = 0.0;
    double last_unix_ = 0.0;
};

// Settles a frame's time away: the catch-up with its report, and the home screen shown
// afresh so its welcome-back appears as it does at a start.
void settle_time_away(Services& services, double away_seconds);

}  // namespace velloran
