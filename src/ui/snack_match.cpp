/*
 * Keeps the state of one round, which ends either in advance(), when the clock runs out, or in
 * pick(), on the last turn. Both set finished_, and after that neither changes anything. pick()
 * judges against the current deal and then replaces it, so a caller that needs the snack pressed
 * must read options() first.
 */
#include "ui/snack_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/random.h"

namespace velloran::ui {

namespace {

// Subtracting many frame times leaves rounding errors, so a remainder this small counts as no time
// left.
constexpr double kTimeSlack = 1e-9;

}  // namespace

const std::array<Snack, 4>& SnackMatch::snacks() {
    static constexpr std::array<Snack, 4> kSnacks = {{
        {"Kibble", tk::Color::hex(0xf0b56a), "kibble"},
        {"Fizz", tk::Color::hex(0x7ec8ff), "soda"},
        {"Berry", tk::Color::hex(0xff7ab2), "berry"},
        {"Chip", tk::Color::hex(0xffd56a), "golden_chip"},
    }};
    return kSnacks;
}

SnackMatch::SnackMatch(Random& random) : random_(random) { _deal(); }

void SnackMatch::_deal() {
    const auto count = static_cast<std::int64_t>(snacks().size());
    target_index_ = static_cast<std::size_t>(random_.randi_mod(count));
    std::vector<std::size_t> offered{target_index_};
    // Duplicates are drawn again until three different snacks are held, which needs a table of at
    // least three.
    while (offered.size() < kOptions) {
        const auto drawn = static_cast<std::size_t>(random_.randi_mod(count));
        if (std::find(offered.begin(), offered.end(), drawn) == offered.end()) {
            offered.push_back(drawn);
        }
    }
    random_.shuffle(offered);
    std::copy(offered.begin(), offered.end(), options_.begin());
    ++deals_;
}

bool SnackMatch::advance(double dt) {
    if (finished_) {
        return false;
    }
    time_left_ -= dt;
    if (time_left_ <= kTimeSlack) {
        finished_ = true;
        return true;
    }
    return false;
}

SnackMatch::Pick SnackMatch::pick(std::size_t option) {
    if (finished_ || option >= kOptions) {
        return Pick::ignored;
    }
    const bool right = options_[option] == target_index_;
    if (right) {
        ++score_;
    }
    // A wrong pick uses up a turn as well.
    ++round_index_;
    if (round_index_ >= kTurns) {
        finished_ = true;
    } else {
        _deal();
    }
    return right ? Pick::right : Pick::wrong;
}

std::int64_t SnackMatch::seconds_shown() const {
    // Taking the slack off first keeps 5.0000000001 from showing as 6.
    return static_cast<std::int64_t>(std::ceil(std::max(time_left_ - kTimeSlack, 0.0)));
}

}  // namespace velloran::ui
