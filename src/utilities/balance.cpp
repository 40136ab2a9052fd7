/*
 * Turns rolls, rarity names, scores and weekdays into game values with stateless functions over
 * constant tables. Rarity lookups go through rarity_rank, whose result indexes the parallel
 * arrays, so these must all keep RARITY_ORDER's order. Unknown names yield a fallback, not an
 * error.
 */
#include "utilities/balance.h"

#include <algorithm>
#include <cmath>

namespace velloran {

std::string Balance::rarity_from_roll(double x) {
    // The cap stays below the last bound, so a roll of 1.0 still matches inside the loop.
    const double roll = std::clamp(x, 0.0, 0.999999);
    for (std::size_t i = 0; i < RARITY_CUMULATIVE.size(); ++i) {
        // Strict comparison puts a roll of exactly 0.46 in uncommon, not common.
        if (RARITY_CUMULATIVE[i] > roll) {
            return std::string(RARITY_ORDER[i]);
        }
    }
    return "legendary";
}

int Balance::rarity_rank(std::string_view rarity) {
    const auto it = std::find(RARITY_ORDER.begin(), RARITY_ORDER.end(), rarity);
    return it == RARITY_ORDER.end() ? -1 : static_cast<int>(it - RARITY_ORDER.begin());
}

double Balance::rarity_chance(std::string_view rarity) {
    const int rank = rarity_rank(rarity);
    if (rank < 0) {
        return 0.0;
    }
    // Bounds are cumulative: rare gets 0.89 - 0.73 = 0.16.
    const double below = rank == 0 ? 0.0 : RARITY_CUMULATIVE[static_cast<std::size_t>(rank - 1)];
    return RARITY_CUMULATIVE[static_cast<std::size_t>(rank)] - below;
}

std::optional<std::int64_t> Balance::per_rarity(const std::array<std::int64_t, 5>& table, std::string_view rarity) {
    const int rank = rarity_rank(rarity);
    if (rank < 0) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(rank)];
}

std::int64_t Balance::token_cost(std::string_view rarity) { return per_rarity(TOKEN_COST, rarity).value_or(12); }

MinigameReward Balance::minigame_reward(std::int64_t score, std::int64_t max_score, std::int64_t plays_today) {
    // std::llround rounds halves away from zero, as the reward table expects.
    const auto safe_max = std::max<std::int64_t>(1, max_score);
    // Negative scores count as zero; 150 out of 100 reaches the 1.5 cap, paying 32 gems, 88 coins
    // and 26 xp.
    const double ratio = std::clamp(static_cast<double>(score) / static_cast<double>(safe_max), 0.0, 1.5);
    MinigameReward reward;
    reward.gems = std::llround(8.0 + ratio * 16.0);
    // With 8 earlier plays, 32 gems become 13; coins and xp stay whole.
    if (plays_today >= MINIGAME_FULL_GEM_PLAYS) {
        reward.gems = std::max<std::int64_t>(2, std::llround(static_cast<double>(reward.gems) * 0.4));
    }
    reward.coins = std::llround(16.0 + ratio * 48.0);
    reward.xp = std::llround(8.0 + ratio * 12.0);
    return reward;
}

double Balance::weekend_multiplier(std::optional<int> weekday) {
    const int day = weekday.value_or(1);
    return (day == 0 || day == 6) ? 1.2 : 1.0;
}

}  // namespace velloran
