// What resets every calendar day: the daily gift and its streak, and the mini-game and
// exploration counters with the rewards those activities pay.
#include <algorithm>
#include <string_view>

#include "services/game_manager.h"
#include "services/save_keys.h"
#include "services/save_views.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/stable_hash.h"

namespace velloran {

namespace {

// Only a claim on the previous calendar day continues the streak; both dates are taken at noon.
constexpr std::int64_t kStreakGapSeconds = 36 * 3600;
// Save records that hold a date and a count. Their dates also feed _latest_day(), so a record
// rolled here helps decide what counts as today.
constexpr std::string_view kDailyCounters[] = {keys::minigames, keys::explore};
// Growth points for one finished exploration, before the creature's own rate: at a rate of 1.5 it
// gains 9.
constexpr double kExploreGrowthXp = 6.0;

}  // namespace

void GameManager::_roll_daily_counters() { _roll_counters_for_today(); }

// Const although it writes: the change goes to the save document, not to the manager. This lets
// the const query explores_left() roll the counters before it reads them.
void GameManager::_roll_counters_for_today() const {
    Json& doc = services_.save.data();
    const std::string today = today_string();
    for (const std::string_view key : kDailyCounters) {
        // A record with another date, or none, is replaced whole, so a count of 5 from yesterday
        // becomes 0 for today. A record already dated today keeps its count.
        if (get_text(field(doc, key), keys::date) != today) {
            // Writing by key needs an object, so a document of another type gives way to an empty
            // one first.
            if (!doc.is_object()) {
                doc = Json::object();
            }
            doc[std::string(key)] = Json{{keys::date, today}, {keys::count, 0}};
        }
    }
}

// Setting the clock back does not reopen the gift: today_string() then returns the later stored
// day, which still equals the last claim.
bool GameManager::has_unclaimed_daily() const { return daily_of(services_.save.data()).last_claim != today_string(); }

// Works out the streak a claim made now would record, without storing it. The preview and the
// claim both use it, so they agree on the gift.
std::int64_t GameManager::_next_streak() const {
    const DailyRecord daily = daily_of(services_.save.data());
    if (daily.last_claim.empty()) {
        return 1;
    }
    const std::int64_t gap = date_unix(today_string()) - date_unix(daily.last_claim);
    // Noon to noon is about 24 hours for neighbouring days and about 48 once a day is missed, so
    // 36 separates them even if a clock change moves one by an hour. An unreadable last claim
    // counts as time 0, which makes the gap far too large and restarts the streak.
    if (gap > 0 && gap <= kStreakGapSeconds) {
        return _sum(daily.streak, 1);
    }
    return 1;
}

// Streak 1 is entry 0 and the list repeats: with 7 gifts, streak 8 gives 0 again, and a stored 0
// gives -1, then 6. The list must not be empty, because its size is the divisor; both callers
// check that first.
std::int64_t GameManager::_gift_index(std::int64_t streak) const {
    const auto count = static_cast<std::int64_t>(daily_rewards_.size());
    // A stored streak can be anything the file held; the index always lands in the list.
    return (((streak - 1) % count) + count) % count;
}

std::int64_t GameManager::daily_streak() const { return daily_of(services_.save.data()).streak; }

Json GameManager::daily_gift_preview() const {
    if (daily_rewards_.empty()) {
        return nullptr;
    }
    const Json& reward = daily_rewards_[static_cast<std::size_t>(_gift_index(_next_streak()))];
    return reward.is_object() ? reward : Json(nullptr);
}

// Does not roll the counters: a record from another day simply reads as zero plays, and so does a
// negative count.
std::int64_t GameManager::minigame_plays_today() const {
    const Json& minigames = field(services_.save.data(), keys::minigames);
    return get_text(minigames, keys::date) == today_string()
               ? std::max<std::int64_t>(get_int(minigames, keys::count), 0)
               : 0;
}

ActionResult GameManager::claim_daily() {
    Json& doc = services_.save.data();
    const std::string today = today_string();
    if (daily_of(doc).last_claim == today) {
        return ActionResult::refusal("Already claimed today. See you tomorrow.");
    }
    // Must come before store_daily(), which replaces the previous claim date that the streak is
    // worked out from.
    const std::int64_t streak = _next_streak();
    if (daily_rewards_.empty()) {
        return ActionResult::refusal("Daily rewards are missing.");
    }
    const std::int64_t index = _gift_index(streak);
    const std::string summary = grant_reward(daily_rewards_[static_cast<std::size_t>(index)]);
    // The stored index counts from 0 and the reported day from 1: with 7 gifts, streak 8 stores
    // index 0 and reports day 1.
    store_daily(doc, DailyRecord{today, streak, index});
    note("daily", 1);
    services_.audio.play("reward");
    services_.save.mark_dirty(true);
    ActionResult result = ActionResult::success("Day " + std::to_string(index + 1) + " \u2014 " + summary);
    result.day = index + 1;
    return result;
}

std::int64_t GameManager::date_unix(const std::string& date_key) const {
    const auto date = parse_date_key(date_key);
    if (!date) {
        return 0;
    }
    return truncate_to_int(Clock::date_noon_to_unix(date->year, date->month, date->day));
}

ActionResult GameManager::register_minigame(const std::string& kind, std::int64_t score, std::int64_t max_score) {
    _roll_daily_counters();
    Json& doc = services_.save.data();
    // Read after the roll, so the first play of a day is priced with 0 earlier plays.
    const std::int64_t plays_before = get_int(field(doc, keys::minigames), keys::count);
    const MinigameReward paid = Balance::minigame_reward(score, max_score, plays_before);
    const Json reward{{"coins", paid.coins}, {"gems", paid.gems}, {"xp", paid.xp}};
    const std::int64_t plays_today = _sum(plays_before, 1);
    Json& minigames = record_at(doc, keys::minigames);
    minigames[keys::count] = plays_today;
    minigames[keys::date] = today_string();

    // Pays the coins and gems only; grant_reward() does not read `xp`, which goes to the active
    // creature below.
    const std::string summary = grant_reward(reward);
    bool evolved = false;
    if (Json* active = services_.creatures.active_instance()) {
        // The species' growth rate paces all of its growth, play included.
        const double rate = services_.creatures.need_rates(*active).xp;
        evolved = services_.creatures.add_xp(*active, static_cast<double>(paid.xp) * rate);
    }
    add_player_xp(12);
    // The amount here is a score, not a count, so an achievement in "max" mode can keep the best
    // one.
    if (kind == "rush") {
        note("rush_score", score);
    }
    note("minigame", 1);
    services_.audio.play("reward");

    ActionResult result = ActionResult::success(summary);
    result.reward = reward;
    result.evolved = evolved;
    result.plays_today = plays_today;
    return result;
}

// A damaged count stays within bounds: a negative one reads as 0 done, and one above the limit
// leaves 0, not a negative number.
std::int64_t GameManager::explores_left() const {
    _roll_counters_for_today();
    const std::int64_t done = get_int(field(services_.save.data(), keys::explore), keys::count);
    return std::max<std::int64_t>(0, Balance::EXPLORE_DAILY_LIMIT - std::max<std::int64_t>(done, 0));
}

ActionResult GameManager::finish_explore(const Json& reward) {
    _roll_daily_counters();
    if (explores_left() == 0) {
        return ActionResult::refusal("The night desk is quiet until tomorrow.");
    }
    // The loot may come from anywhere; take it before the document changes.
    const Json loot = reward;
    Json& doc = services_.save.data();
    Json& explore = record_at(doc, keys::explore);
    explore[keys::count] = _sum(get_int(explore, keys::count), 1);
    explore[keys::date] = today_string();

    const std::string summary = grant_reward(loot);
    add_player_xp(10);
    if (Json* active = services_.creatures.active_instance()) {
        services_.creatures.add_xp(*active, kExploreGrowthXp * services_.creatures.need_rates(*active).xp);
    }
    note("explore", 1);
    services_.audio.play("reward");
    return ActionResult::success(summary);
}

}  // namespace velloran
