#include "ui/button_rush.h"

#include <algorithm>
#include <cmath>

#include "platform/random.h"

namespace velloran::ui {

namespace {

// Below this width the play area cannot hold a bounce worth the name.
constexpr double kNarrowBox = 40.0;
constexpr tk::Size kNarrowFallback{400.0, 500.0};
constexpr double kSlowestSideways = 120.0;
constexpr double kNudgedSideways = 160.0;
constexpr double kMaxSpeedX = 280.0;
constexpr double kMaxSpeedY = 260.0;
// Frame times add up in binary fractions: a gap meant as 0.7 s may come out a hair short.
constexpr double kTimeSlack = 1e-9;

// Reverses the speed and puts the key back when it left [0, limit]. A box smaller than the
// key (a very short play area) pins the key to the start edge.
void bounce(double& at, double& speed, double limit) {
    if (at < 0.0 || at > limit) {
        speed = -speed;
        at = std::clamp(at, 0.0, std::max(limit, 0.0));
    }
}

}  // namespace

ButtonRush::ButtonRush(Random& random) : random_(random) {}

tk::Size ButtonRush::bounce_box(tk::Size play_area) {
    const tk::Size box{play_area.w - kKeySize, play_area.h - kKeySize};
    return box.w < kNarrowBox ? kNarrowFallback : box;
}

tk::Vec2 ButtonRush::settle_velocity(tk::Vec2 drawn) {
    if (std::abs(drawn.x) < kSlowestSideways) {
        drawn.x = std::signbit(drawn.x) ? -kNudgedSideways : kNudgedSideways;
    }
    return drawn;
}

bool ButtonRush::advance(double dt, tk::Size play_area) {
    if (finished_) {
        return false;
    }
    elapsed_ += dt;
    time_left_ -= dt;
    position_ = position_ + velocity_ * dt;
    const tk::Size box = bounce_box(play_area);
    bounce(position_.x, velocity_.x, box.w);
    bounce(position_.y, velocity_.y, box.h);
    if (time_left_ <= kTimeSlack) {
        finished_ = true;
        return true;
    }
    return false;
}

std::int64_t ButtonRush::hit() {
    if (finished_) {
        return 0;
    }
    combo_ = elapsed_ - last_hit_ < kComboWindow - kTimeSlack ? combo_ + 1 : 1;
    last_hit_ = elapsed_;
    score_ += combo_;
    const double x = random_.randf_range(-kMaxSpeedX, kMaxSpeedX);
    const double y = random_.randf_range(-kMaxSpeedY, kMaxSpeedY);
    velocity_ = settle_velocity({x, y});
    return combo_;
}

std::int64_t ButtonRush::seconds_shown() const {
    return static_cast<std::int64_t>(std::ceil(std::max(time_left_ - kTimeSlack, 0.0)));
}

}  // namespace velloran::ui
