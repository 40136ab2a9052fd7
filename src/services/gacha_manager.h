#pragma once
// Gacha pulls with pity, the new-friend guarantee, duplicate compensation and history.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform_context.h"
#include "services/action_result.h"
#include "services/pull_result.h"

namespace velloran {

class Services;

// The gems and the three counters the gacha screen's header shows.
struct GachaStanding {
    std::int64_t gems = 0;
    std::int64_t pity_epic = 0;
    std::int64_t pity_legend = 0;
    std::int64_t dupe_streak = 0;
};

// One stored pull, as the history list shows it.
struct HistoryEntry {
    std::string id;
    std::string name;    // the catalog name; empty when the id is not in the catalog
    std::string rarity;  // as stored; empty when missing
    bool duplicate = false;
    std::string forced;
};

class GachaManager {
public:
    GachaManager(Services& services, PlatformContext& platform);

    // One pull for a count of 1 or less, a five-pull above.
    ActionResult try_pulls(std::int64_t count);
    // One pull; a roll of 0 or more replaces the random roll.
    PullResult resolve_pull(double roll = -1.0);
    std::string rates_text() const;
    GachaStanding standing() const;
    // The stored pulls, newest first; records that are not records are skipped.
    std::vector<HistoryEntry> history() const;

    std::string _pick_from_rarity(const std::string& rarity);
    std::string _pick_unowned_weighted(const std::vector<std::string>& candidates);
    void _push_history(const PullResult& result);

private:
    // What a duplicate of this rarity gives back.
    void _compensate(PullResult& result);
    // A new creature joins; tokens saved for it become Spark Dust.
    void _welcome(PullResult& result);

    Services& services_;
    PlatformContext& platform_;
};

}  // namespace velloran
