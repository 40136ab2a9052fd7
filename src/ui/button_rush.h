#pragma once
// The rules of Button Rush without any drawing: the clock, the key's flight and bounces,
// hits and their combo. The screen feeds it frames and presses and shows what it says.

#include <cstdint>

#include "gfx/geometry.h"

namespace velloran {
class Random;
}

namespace velloran::ui {

class ButtonRush {
public:
    static constexpr double kDuration = 20.0;
    static constexpr double kKeySize = 120.0;
    // Hits closer together than this build the combo.
    static constexpr double kComboWindow = 0.7;
    static constexpr std::int64_t kMaxScore = 40;
    static constexpr tk::Vec2 kStartVelocity{240.0, 180.0};
    static constexpr tk::Vec2 kStartPosition{180.0, 220.0};

    explicit ButtonRush(Random& random);

    // One frame of `dt` seconds inside a play area of that size. True on the one frame the
    // time runs out; nothing moves once the game is over.
    bool advance(double dt, tk::Size play_area);
    // A press of the key: the points it earned, 0 once the game is over.
    std::int64_t hit();

    // Where the key may go: the play area less the key, or a fixed box when too narrow.
    static tk::Size bounce_box(tk::Size play_area);
    // A drawn velocity made fast enough sideways that the key never crawls.
    static tk::Vec2 settle_velocity(tk::Vec2 drawn);

    bool finished() const { return finished_; }
    double time_left() const { return time_left_; }
    // The remaining time as the label shows it: whole seconds rounded up, never below 0.
    std::int64_t seconds_shown() const;
    std::int64_t score() const { return score_; }
    std::int64_t combo() const { return combo_; }
    // The combo as the label shows it (at least 1).
    std::int64_t multiplier_shown() const { return combo_ > 1 ? combo_ : 1; }
    tk::Vec2 velocity() const { return velocity_; }
    tk::Vec2 position() const { return position_; }

private:
    Random& random_;
    double time_left_ = kDuration;
    std::int64_t score_ = 0;
    std::int64_t combo_ = 0;
    double last_hit_ = -10.0;
    double elapsed_ = 0.0;
    bool finished_ = false;
    tk::Vec2 velocity_ = kStartVelocity;
    tk::Vec2 position_ = kStartPosition;
};

}  // namespace velloran::ui
