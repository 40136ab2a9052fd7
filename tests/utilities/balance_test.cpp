/*
 * Checks the tuning functions behind rarity draws, token costs, minigame rewards and the weekend
 * bonus. Some tests pin exact figures, such as the reward table and the draw bounds, and have to
 * be updated with a retune. The rarity order test compares neighbouring ranks with each other
 * instead of with fixed numbers.
 */
#include "utilities/balance.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

// A bound belongs to the rarer side: 0.4599 is still common, while 0.46 is already uncommon. Rolls
// outside 0 to 1 take the nearest end, so -3 gives common and 7 gives legendary.
TEST(Balance, RarityFromRollUsesStrictBoundsAndClamps) {
    const std::pair<double, const char*> cases[] = {
        {-3.0, "common"},     {0.0, "common"},    {0.4599, "common"}, {0.46, "uncommon"},
        {0.7299, "uncommon"}, {0.73, "rare"},     {0.89, "epic"},     {0.9699, "epic"},
        {0.97, "legendary"},  {1.0, "legendary"}, {7.0, "legendary"},
    };
    for (const auto& [roll, rarity] : cases) {
        EXPECT_EQ(Balance::rarity_from_roll(roll), rarity) << "roll " << roll;
    }
}

// The rules the tuning must keep, whatever the figures: a retune changes none of these.
TEST(Balance, RarityTablesFollowTheRarityOrder) {
    double total = 0.0;
    // The chances of the ranks already passed, which is where the current rarity's share begins.
    // With the bounds above, uncommon runs from 0.46 to 0.73, and its middle probe lies near
    // 0.595.
    double below = 0.0;
    for (std::size_t rank = 0; rank < Balance::RARITY_ORDER.size(); ++rank) {
        const std::string_view rarity = Balance::RARITY_ORDER[rank];
        const double chance = Balance::rarity_chance(rarity);
        EXPECT_EQ(Balance::rarity_rank(rarity), static_cast<int>(rank)) << rarity;
        EXPECT_GT(chance, 0.0) << rarity;
        // A roll anywhere inside a rarity's share of the draw gives that rarity.
        for (double at : {0.01, 0.5, 0.99}) EXPECT_EQ(Balance::rarity_from_roll(below + at * chance), rarity) << at;
        if (rank > 0) {
            const std::string_view commoner = Balance::RARITY_ORDER[rank - 1];
            // Neighbours may be equally likely, but costs and duplicate rewards must rise strictly
            // with each rank.
            EXPECT_LE(chance, Balance::rarity_chance(commoner)) << rarity << " is likelier than " << commoner;
            for (const auto* table : {&Balance::TOKEN_COST, &Balance::DUPE_COINS, &Balance::DUPE_GEMS})
                EXPECT_GT(Balance::per_rarity(*table, rarity), Balance::per_rarity(*table, commoner)) << rarity;
            EXPECT_GT(Balance::token_cost(rarity), Balance::token_cost(commoner)) << rarity;
        }
        total += chance;
        below += chance;
    }
    // The chances are added as doubles, so the sum may miss 1 by a rounding error.
    EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(Balance, UnknownRaritiesAreNeverDrawnAndCostAsAnUncommon) {
    for (const char* unknown : {"", "mythic", "Common"}) {
        EXPECT_EQ(Balance::rarity_chance(unknown), 0.0);
        EXPECT_EQ(Balance::rarity_rank(unknown), -1);
        EXPECT_EQ(Balance::per_rarity(Balance::TOKEN_COST, unknown), std::nullopt);
        // The raw table lookup reports an unknown rarity as absent; token_cost is the one that
        // puts the uncommon price in its place.
        EXPECT_EQ(Balance::token_cost(unknown), Balance::token_cost("uncommon"));
    }
}

// The share of score to maximum is held between 0 and 1.5. Coins in these rows follow 16 plus 48
// times that share, so 1 of 8 gives 16 + 6 = 22, and 15 of 10 and 40 of 10 both give 88. A maximum
// of zero or less pays the capped reward here. From the eighth earlier play of the day gems drop,
// from 24 to 10 for a full score, while coins and xp stay.
TEST(Balance, MinigameRewardTable) {
    struct Case {
        std::int64_t score, max_score, plays_today, coins, gems, xp;
    };
    const Case cases[] = {
        {0, 10, 0, 16, 8, 8},    {1, 8, 0, 22, 10, 10},  {5, 10, 0, 40, 16, 14},  {10, 10, 7, 64, 24, 20},
        {10, 10, 8, 64, 10, 20}, {0, 10, 8, 16, 3, 8},   {15, 10, 0, 88, 32, 26}, {40, 10, 0, 88, 32, 26},
        {3, 0, 0, 88, 32, 26},   {3, -5, 0, 88, 32, 26}, {-4, 10, 0, 16, 8, 8},
    };
    for (const auto& c : cases) {
        const auto reward = Balance::minigame_reward(c.score, c.max_score, c.plays_today);
        EXPECT_EQ(reward.coins, c.coins) << c.score << "/" << c.max_score << " after " << c.plays_today;
        EXPECT_EQ(reward.gems, c.gems) << c.score << "/" << c.max_score << " after " << c.plays_today;
        EXPECT_EQ(reward.xp, c.xp) << c.score << "/" << c.max_score << " after " << c.plays_today;
    }
}

TEST(Balance, WeekendMultiplier) {
    // Days 0 and 6 are the weekend; an unknown day gets no bonus.
    EXPECT_EQ(Balance::weekend_multiplier(0), 1.2);
    EXPECT_EQ(Balance::weekend_multiplier(6), 1.2);
    EXPECT_EQ(Balance::weekend_multiplier(3), 1.0);
    EXPECT_EQ(Balance::weekend_multiplier(std::nullopt), 1.0);
}

}  // namespace
}  // namespace velloran
