// The gem gacha: rarity rolls, the two pity rules, the new-friend guarantee, duplicate
// compensation, the pull history and the rates text.
#include "services/gacha_manager.h"

#include <cstdio>
#include <limits>

#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/text.h"

namespace velloran {

namespace {

constexpr std::size_t kHistoryKeep = 24;
constexpr int kLegendaryVibrationMs = 80;

// Rarer creatures are less likely to be the one a guarantee hands out.
double unowned_weight(const std::string& rarity) {
    // The weights are relative, not percentages: with one common and one legendary locked the
    // total is 8.8, so the common one comes up in about 91 of 100 picks.
    if (rarity == "common") {
        return 8.0;
    }
    if (rarity == "uncommon") {
        return 5.0;
    }
    if (rarity == "rare") {
        return 3.0;
    }
    if (rarity == "epic") {
        return 1.6;
    }
    if (rarity == "legendary") {
        return 0.8;
    }
    return 1.0;
}

// Counters come back from a distrusted save and may already sit at the top of the range.
std::int64_t one_more(std::int64_t count) {
    // At the maximum the count stays put, since signed overflow is undefined behaviour.
    return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

std::string creature_name(const Services& services, const std::string& creature_id) {
    return get_text(services.creatures.get_def(creature_id), "name", creature_id);
}

}  // namespace

GachaManager::GachaManager(Services& services, PlatformContext& platform) : services_(services), platform_(platform) {}

// Any count above 1 buys the fixed multi pack at its own price, so asking for 3 still gives
// GACHA_MULTI_COUNT pulls. The whole price is checked and taken before the first pull, so gems
// that duplicates give back cannot help pay for it.
ActionResult GachaManager::try_pulls(std::int64_t count) {
    const bool multi = count > 1;
    const std::int64_t pulls = multi ? Balance::GACHA_MULTI_COUNT : 1;
    const std::int64_t cost = multi ? Balance::GACHA_MULTI_COST : Balance::GACHA_COST;
    const std::int64_t gems = get_int(services_.save.data(), keys::gems, 0);
    if (gems < cost) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "Need %lld gems. You have %lld.", static_cast<long long>(cost),
                      static_cast<long long>(gems));
        return ActionResult::refusal(buffer);
    }
    services_.economy.spend_gems(cost);

    ActionResult result;
    result.ok = true;
    result.cost = cost;
    // Pulls run one after another on the saved counters and collection, so a creature won by the
    // first counts as a duplicate in the second, and a pity can fall due in the middle of a pack.
    for (std::int64_t i = 0; i < pulls; ++i) {
        result.results.push_back(resolve_pull());
        services_.game.note("pull", 1);
    }
    services_.audio.play("gacha");
    services_.save.mark_dirty(true);
    return result;
}

// Works in a fixed order: count this pull, settle the rarity, pick a creature, perhaps swap it for
// a locked one, reset the counters, then hand out the gains and record the pull. It takes no gems;
// try_pulls does that.
PullResult GachaManager::resolve_pull(double roll) {
    Json& doc = services_.save.data();
    // Both counters go up before they are tested, so the current pull is included. If PITY_EPIC
    // were 10, a stored 9 would become 10 and make this pull an epic at least.
    doc[keys::pity_epic] = one_more(get_int(doc, keys::pity_epic, 0));
    doc[keys::pity_legend] = one_more(get_int(doc, keys::pity_legend, 0));

    const double draw = roll >= 0.0 ? roll : platform_.random.randf();
    std::string rarity = Balance::rarity_from_roll(draw);
    std::string forced;
    // Legendary pity is tested first, so it wins when both are due. Epic pity steps in just when
    // the draw ranks below epic, which keeps a lucky legendary from being lowered.
    if (get_int(doc, keys::pity_legend, 0) >= Balance::PITY_LEGEND) {
        rarity = "legendary";
        forced = "Legendary pity";
    } else if (get_int(doc, keys::pity_epic, 0) >= Balance::PITY_EPIC &&
               Balance::rarity_rank(rarity) < Balance::rarity_rank("epic")) {
        rarity = "epic";
        forced = "Epic pity";
    }

    CreatureManager& creatures = services_.creatures;
    std::string creature_id = _pick_from_rarity(rarity);
    bool duplicate = creatures.is_owned(creature_id);
    // The streak is tested as if this duplicate were already counted, while _compensate does the
    // storing. If PITY_NEW were 4, three stored duplicates would turn the fourth into a new
    // creature. With nothing left locked the duplicate stands.
    if (duplicate && one_more(get_int(doc, keys::dupe_streak, 0)) >= Balance::PITY_NEW) {
        const std::vector<std::string> locked = creatures.locked_ids();
        if (!locked.empty()) {
            creature_id = _pick_unowned_weighted(locked);
            rarity = creatures.rarity_of(creature_id);
            forced = "New friend guarantee";
            duplicate = false;
        }
    }

    // The rarity as it now stands decides the resets: a guarantee that swapped a forced
    // legendary for a common leaves the legendary pity armed.
    if (Balance::rarity_rank(rarity) >= Balance::rarity_rank("epic")) {
        doc[keys::pity_epic] = 0;
    }
    if (rarity == "legendary") {
        doc[keys::pity_legend] = 0;
    }

    PullResult result;
    result.id = creature_id;
    result.name = creature_name(services_, creature_id);
    result.rarity = rarity;
    result.forced = forced;
    // _compensate reads the rarity set above, and _push_history comes afterwards because it stores
    // the duplicate flag that _compensate sets.
    if (duplicate) {
        _compensate(result);
    } else {
        _welcome(result);
    }
    _push_history(result);

    if (rarity == "legendary" && !services_.game.is_test_mode()) {
        platform_.haptics.vibrate(kLegendaryVibrationMs);
    }
    return result;
}

void GachaManager::_compensate(PullResult& result) {
    Json& doc = services_.save.data();
    doc[keys::dupe_streak] = one_more(get_int(doc, keys::dupe_streak, 0));
    result.duplicate = true;
    // The number after each lookup applies when the table has no entry for the rarity, so such a
    // duplicate pays 30 coins, 4 gems, 10 dust and 2 tokens.
    result.coins = Balance::per_rarity(Balance::DUPE_COINS, result.rarity).value_or(30);
    result.gems = Balance::per_rarity(Balance::DUPE_GEMS, result.rarity).value_or(4);
    result.dust = Balance::per_rarity(Balance::DUPE_DUST, result.rarity).value_or(10);
    result.tokens = Balance::per_rarity(Balance::DUPE_TOKENS, result.rarity).value_or(2);

    EconomyManager& economy = services_.economy;
    economy.add_coins(result.coins);
    // Gems given back are not raised by the weekend boost: add_gems is called directly.
    economy.add_gems(result.gems);
    economy.add_dust(result.dust);
    // Tokens of a Zeradod already owned could never unlock anything: they go where every
    // random token goes, to one still missing (or into Spark Dust once none is).
    result.token_text = services_.game.give_random_tokens(result.tokens).text;
    Json& stats = record_at(doc, keys::stats);
    stats[keys::duplicates] = one_more(get_int(stats, keys::duplicates, 0));
}

// Ends the duplicate streak and turns tokens saved for this creature into dust one for one: 12
// saved tokens give 12 dust and are then spent.
void GachaManager::_welcome(PullResult& result) {
    services_.save.data()[keys::dupe_streak] = 0;
    EconomyManager& economy = services_.economy;
    const std::int64_t saved = economy.token_count(result.id);
    if (saved > 0) {
        economy.add_dust(saved);
        economy.spend_tokens(result.id, saved);
        result.token_bonus_dust = saved;
    }
    services_.creatures.create_owned(result.id, false);
    services_.game.note("collect", 1);
}

// Picks by a random index, with no weighting. A rarity with no creatures falls back to the whole
// catalog, and an empty catalog to a fixed id, so randi_mod is never given zero.
std::string GachaManager::_pick_from_rarity(const std::string& rarity) {
    CreatureManager& creatures = services_.creatures;
    std::vector<std::string> pool = creatures.ids_of_rarity(rarity);
    if (pool.empty()) {
        pool = creatures.ids();
    }
    if (pool.empty()) {
        return "pipbit";
    }
    const auto index = platform_.random.randi_mod(static_cast<std::int64_t>(pool.size()));
    return pool[static_cast<std::size_t>(index)];
}

// Lays the weights end to end and walks a random point down them until it is used up. For a
// common, a rare and a legendary the total is 8 + 3 + 0.8 = 11.8; a draw of 0.75 gives 8.85, less
// 8 leaves 0.85, less 3 goes below zero, so the rare one is returned.
std::string GachaManager::_pick_unowned_weighted(const std::vector<std::string>& candidates) {
    if (candidates.empty()) {
        return "pipbit";
    }
    std::vector<double> weights;
    weights.reserve(candidates.size());
    double total = 0.0;
    for (const std::string& candidate : candidates) {
        weights.push_back(unowned_weight(services_.creatures.rarity_of(candidate)));
        total += weights.back();
    }
    double cursor = platform_.random.randf() * total;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        cursor -= weights[i];
        if (cursor <= 0.0) {
            return candidates[i];
        }
    }
    // Floating-point rounding can leave the cursor just above zero after the last weight; this
    // still returns a valid candidate.
    return candidates.front();
}

// New records go to the end and the oldest leave from the front, the order history() relies on
// when it reads backwards.
void GachaManager::_push_history(const PullResult& result) {
    Json& history = list_at(services_.save.data(), keys::gacha_history);
    history.push_back(Json{{keys::id, result.id},
                           {keys::rarity, result.rarity},
                           {keys::duplicate, result.duplicate},
                           {keys::forced, result.forced},
                           {keys::at, platform_.clock.unix_time()}});
    // A loop rather than a single erase also shortens a longer saved list: 30 records become 31
    // and then 24.
    while (history.size() > kHistoryKeep) {
        history.erase(history.begin());
    }
}

std::string GachaManager::rates_text() const {
    char buffer[512];
    std::string text = "Permanent banner. Every Zeradod is always available. No paid currency.\n";
    std::snprintf(buffer, sizeof buffer, "Single pull: %lld gems.  5-pull: %lld gems.",
                  static_cast<long long>(Balance::GACHA_COST), static_cast<long long>(Balance::GACHA_MULTI_COST));
    text += buffer;
    text += "\n\n";
    for (const std::string_view rarity : Balance::RARITY_ORDER) {
        const std::vector<std::string> members = services_.creatures.ids_of_rarity(std::string(rarity));
        std::string names;
        for (const std::string& creature_id : members) {
            if (!names.empty()) {
                names += ", ";
            }
            names += creature_name(services_, creature_id);
        }
        const double percent = Balance::rarity_chance(rarity) * 100.0;
        // The substitute 1 avoids dividing by zero for a rarity without creatures. A 60 percent
        // rarity shared by 4 gives 15.00 each.
        const double each = percent / static_cast<double>(members.empty() ? 1 : members.size());
        std::snprintf(buffer, sizeof buffer, "  %.0f%%   (", percent);
        text += capitalized(rarity) + buffer + (members.empty() ? std::string("none") : names);
        // A share per Zeradod says something only when several share the rarity.
        if (members.size() > 1) {
            std::snprintf(buffer, sizeof buffer, " — %.2f%% each)\n", each);
            text += buffer;
        } else {
            text += ")\n";
        }
    }
    text += "\n";
    std::snprintf(buffer, sizeof buffer,
                  "Epic pity: an Epic or better is guaranteed by pull %lld without one.\n"
                  "Legendary pity: a Legendary is guaranteed by pull %lld without one.\n"
                  "Duplicate pity: %lld duplicates in a row guarantee a Zeradod you don't own yet.\n",
                  static_cast<long long>(Balance::PITY_EPIC), static_cast<long long>(Balance::PITY_LEGEND),
                  static_cast<long long>(Balance::PITY_NEW));
    text += buffer;
    text += "Duplicates give coins, gems back, Spark Dust, and tokens for a Zeradod you don't own yet.\n";
    text += "Tokens can unlock a specific Zeradod from the Collection. Dust grows your active one.";
    return text;
}

GachaStanding GachaManager::standing() const {
    const Json& doc = services_.save.data();
    // The values fill GachaStanding by position and share one type, so reordering its fields would
    // still compile and swap the numbers.
    return GachaStanding{get_int(doc, keys::gems, 0), get_int(doc, keys::pity_epic, 0),
                         get_int(doc, keys::pity_legend, 0), get_int(doc, keys::dupe_streak, 0)};
}

std::vector<HistoryEntry> GachaManager::history() const {
    std::vector<HistoryEntry> entries;
    const Json& stored = field(services_.save.data(), keys::gacha_history);
    if (!stored.is_array()) {
        return entries;
    }
    for (auto record = stored.rbegin(); record != stored.rend(); ++record) {
        if (!record->is_object()) {
            continue;
        }
        HistoryEntry entry;
        entry.id = get_text(*record, keys::id);
        // The name comes from the current catalog, not the record, so a renamed creature shows its
        // new name in old pulls.
        entry.name = get_text(services_.creatures.get_def(entry.id), "name");
        entry.rarity = get_text(*record, keys::rarity);
        entry.duplicate = get_bool(*record, keys::duplicate);
        entry.forced = get_text(*record, keys::forced);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace velloran
