#pragma once
// The game's tuning table: every constant and the small formulas built on them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velloran {

struct MinigameReward {
    std::int64_t coins = 0;
    std::int64_t gems = 0;
    std::int64_t xp = 0;
};

struct Balance {
    // Save, gacha and rarity.
    static constexpr std::int64_t SAVE_VERSION = 1;
    static constexpr std::int64_t GACHA_COST = 70;
    static constexpr std::int64_t GACHA_MULTI_COST = 320;
    static constexpr std::int64_t GACHA_MULTI_COUNT = 5;
    static constexpr std::int64_t PITY_EPIC = 12;
    static constexpr std::int64_t PITY_LEGEND = 30;
    static constexpr std::int64_t PITY_NEW = 7;
    static constexpr std::array<std::string_view, 5> RARITY_ORDER = {"common", "uncommon", "rare", "epic", "legendary"};
    static constexpr std::array<double, 5> RARITY_CUMULATIVE = {0.46, 0.73, 0.89, 0.97, 1.0};

    // Growth and time away.
    static constexpr std::array<std::int64_t, 3> STAGE_XP = {0, 100, 280};
    static constexpr std::array<std::string_view, 3> STAGE_NAMES = {"Baby", "Juvenile", "Adult"};
    static constexpr double OFFLINE_CAP_SECONDS = 12.0 * 3600.0;
    static constexpr double NEED_FLOOR_OFFLINE = 24.0;
    // A meter below this shows red: the need wants care soon.
    static constexpr double NEED_WARNING = 30.0;
    static constexpr double HEALTH_MIN_ONLINE = 8.0;
    static constexpr double HEALTH_MIN_OFFLINE = 42.0;
    static constexpr double OFFLINE_DECAY_SCALE = 0.4;

    // Needs rates per second of simulated time.
    static constexpr double HUNGER_PER_SEC = 1.5 / 60.0;
    static constexpr double JOY_PER_SEC = 0.7 / 60.0;
    static constexpr double ENERGY_PER_SEC = 1.1 / 60.0;
    static constexpr double CLEAN_PER_SEC = 0.55 / 60.0;
    static constexpr double ENERGY_SLEEP_PER_SEC = 8.0 / 60.0;
    static constexpr double SLEEP_XP_PER_SEC = 0.0016;
    static constexpr double HEALTH_DRAIN_PER_SEC = 0.6 / 60.0;
    static constexpr double HEALTH_REGEN_PER_SEC = 1.2 / 60.0;

    // Per-rarity tables, in RARITY_ORDER.
    static constexpr std::array<std::int64_t, 5> TOKEN_COST = {8, 12, 18, 26, 36};
    static constexpr std::array<std::int64_t, 5> DUPE_COINS = {35, 55, 90, 140, 220};
    static constexpr std::array<std::int64_t, 5> DUPE_GEMS = {4, 6, 8, 12, 18};
    static constexpr std::array<std::int64_t, 5> DUPE_DUST = {10, 16, 24, 36, 55};
    static constexpr std::array<std::int64_t, 5> DUPE_TOKENS = {2, 2, 3, 3, 4};

    // Dust, activities and the starter gift.
    static constexpr std::int64_t DUST_PACK = 20;
    static constexpr std::int64_t DUST_XP = 30;
    static constexpr std::int64_t MINIGAME_FULL_GEM_PLAYS = 8;
    static constexpr std::int64_t EXPLORE_DAILY_LIMIT = 4;
    static constexpr std::int64_t STARTER_COINS = 150;
    static constexpr std::int64_t STARTER_GEMS = 40;

    static std::string rarity_from_roll(double x);
    // A rarity's share of a draw; 0.0 outside RARITY_ORDER.
    static double rarity_chance(std::string_view rarity);
    // Position in RARITY_ORDER, -1 outside it.
    static int rarity_rank(std::string_view rarity);
    static std::int64_t token_cost(std::string_view rarity);
    static MinigameReward minigame_reward(std::int64_t score, std::int64_t max_score, std::int64_t plays_today);
    // 1.2 on Saturday and Sunday (weekday 6 and 0); an unknown weekday counts as Monday.
    static double weekend_multiplier(std::optional<int> weekday);

    // Looks a rarity up in one of the per-rarity tables; nothing for an unknown rarity.
    static std::optional<std::int64_t> per_rarity(const std::array<std::int64_t, 5>& table, std::string_view rarity);
};

}  // namespace velloran
