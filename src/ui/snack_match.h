#pragma once
// The rules of Snack Match without any drawing: the order, the three snacks on offer,
// picks, the turn count and the clock.

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/color.h"

namespace velloran {
class Random;
}

namespace velloran::ui {

struct Snack {
    std::string_view name;
    tk::Color color;
    // The shop item whose picture the snack is shown with.
    std::string_view item;
};

class SnackMatch {
public:
    static constexpr double kDuration = 32.0;
    static constexpr std::int64_t kTurns = 12;
    static constexpr std::size_t kOptions = 3;

    enum class Pick : std::uint8_t { right, wrong, ignored };

    // The four snacks, in index order.
    static const std::array<Snack, 4>& snacks();

    // Deals the first order at once.
    explicit SnackMatch(Random& random);

    // One frame of `dt` seconds. True on the one frame the time runs out.
    bool advance(double dt);
    // A press of option `option`; the twelfth turn ends the game, any other deals again.
    Pick pick(std::size_t option);

    bool finished() const { return finished_; }
    std::int64_t score() const { return score_; }
    std::int64_t turns_played() const { return round_index_; }
    double time_left() const { return time_left_; }
    // Whole seconds rounded up, never below 0.
    std::int64_t seconds_shown() const;
    std::size_t target() const { return target_index_; }
    // The snack index shown on each option button.
    const std::array<std::size_t, kOptions>& options() const { return options_; }
    // Counts deals, so a screen can tell a fresh deal from the last one.
    std::int64_t deal_count() const { return deals_; }

private:
    void _deal();

    Random& random_;
    std::int64_t round_index_ = 0;
    std::int64_t score_ = 0;
    double time_left_ = kDuration;
    std::size_t target_index_ = 0;
    std::array<std::size_t, kOptions> options_{};
    std::int64_t deals_ = 0;
    bool finished_ = false;
};

}  // namespace velloran::ui
