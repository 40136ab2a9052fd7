#pragma once
// One gacha pull as the gacha screen shows it.

#include <cstdint>
#include <string>

namespace velloran {

struct PullResult {
    std::string id;      // creature drawn
    std::string name;    // its catalog name, the id when missing
    std::string rarity;  // rolled or forced rarity; the pick's own after the new-friend guarantee
    bool duplicate = false;
    std::string forced;  // "Legendary pity", "Epic pity", "New friend guarantee" or ""
    std::int64_t coins = 0;
    std::int64_t gems = 0;
    std::int64_t dust = 0;
    std::int64_t tokens = 0;
    std::string token_text;             // whose tokens they became: "+2 Luma tokens", or "16 Spark Dust"
    std::int64_t token_bonus_dust = 0;  // dust made from tokens saved for a new creature
};

}  // namespace velloran
