// Progression bookkeeping: the data lists, each game event's effects (statistics, the daily
// challenge, achievements), rewards and their summary, and the daily challenge itself.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "services/game_manager.h"
#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/text.h"
#include "utilities/stable_hash.h"

namespace velloran {

namespace {

// Stands in for the list of gains when a reward granted nothing.
constexpr std::string_view kQuietWin = "A quiet win.";

// The events that keep a counter in `stats`.
constexpr std::pair<std::string_view, std::string_view> kStatCounters[] = {
    {"feed", keys::feeds},           {"pet", keys::pets},
    {"play", keys::plays},           {"bath", keys::baths},
    {"sleep", keys::sleeps},         {"purchase", keys::purchases},
    {"pull", keys::pulls},           {"minigame", keys::minigames},
    {"explore", keys::explorations}, {"daily", keys::dailies_claimed},
};

// How likely each rarity is when a random token picks a Zeradod not owned yet.
double token_weight(std::string_view rarity) {
    // These are relative weights for single creatures, not percentages. With one common and one
    // legendary locked, the common is picked 8 times in 8.8, about 91%. A rarity with many locked
    // creatures gains a larger share, and an unknown one weighs 1.
    if (rarity == "common") return 8.0;
    if (rarity == "uncommon") return 5.0;
    if (rarity == "rare") return 3.0;
    if (rarity == "epic") return 1.6;
    if (rarity == "legendary") return 0.8;
    return 1.0;
}

// What a random token becomes when every Zeradod has joined.
constexpr std::int64_t kDustPerSpareToken = 8;
// How far past the clock's own day a stored day is still taken as one the clock has seen.
constexpr std::int64_t kLatestDayReachSeconds = 366LL * 86400;

// "1 gem", "16 coins", "8 Spark Dust": `what` is the plural; a count of one drops its "s".
std::string format_count(std::int64_t amount, std::string_view what) {
    // "coins" gives "coin" for a count of one, while "Spark Dust" has no final "s" and keeps the
    // same form for both.
    const std::string_view one = what.ends_with('s') ? what.substr(0, what.size() - 1) : what;
    return counted(amount, one, what);
}

// The list under `key` of a parsed data file; empty when missing or not a list.
Json list_of(const std::optional<Json>& parsed, std::string_view key) {
    // Callers get a list in every case, so a data file that failed to load acts like one without
    // entries.
    if (!parsed || !parsed->is_object()) {
        return Json::array();
    }
    const Json& value = field(*parsed, key);
    return value.is_array() ? value : Json::array();
}

}  // namespace

// Adds without wrapping round: a result out of range stops at the nearest limit. Overflow needs
// both numbers to have the same sign, so the sign of `b` alone tells which limit applies.
std::int64_t GameManager::_sum(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return result;
}

// A missing file or list leaves its member an empty array, and the methods that use these lists
// handle that case, for instance by refusing the claim.
void GameManager::_load_progression() {
    const auto progression = read_json("data/progression.json");
    daily_rewards_ = list_of(progression, "daily");
    challenge_list_ = list_of(progression, "challenges");
    achievement_defs_ = list_of(progression, "achievements");
    exploration_events_ = list_of(read_json("data/exploration.json"), "events");
}

// Today never falls behind a day the save has already seen. If the challenge is dated the 10th and
// the clock is set back to the 8th, this stays on the 10th until the clock passes it, so counters
// and gifts do not start again.
std::string GameManager::today_string() const {
    const LocalDate date = platform_.clock.local_date();
    const std::string today = date_key(date.year, date.month, date.day);
    const std::string latest = _latest_day();
    return !latest.empty() && date_unix(latest) > date_unix(today) ? latest : today;
}

std::string GameManager::_latest_day() const {
    // The daily records are stamped with the day they were last used on (the challenge and
    // the counters at every start), so together they remember the latest day seen.
    const Json& doc = services_.save.data();
    const std::string candidates[] = {
        get_text(field(doc, keys::daily), keys::last_claim), get_text(field(doc, keys::challenge), keys::date),
        get_text(field(doc, keys::minigames), keys::date), get_text(field(doc, keys::explore), keys::date)};
    // Asks the clock directly, because today_string() calls this method and would recurse without
    // end.
    const LocalDate date = platform_.clock.local_date();
    const std::int64_t clock_day = date_unix(date_key(date.year, date.month, date.day));
    std::string latest;
    std::int64_t latest_noon = 0;
    for (const std::string& candidate : candidates) {
        // date_unix() gives 0 for text it cannot read, so empty and damaged dates drop out below.
        const std::int64_t noon = date_unix(candidate);
        // A day far beyond the clock is a damaged record, not a clock set back.
        if (noon == 0 || noon - clock_day > kLatestDayReachSeconds) {
            continue;
        }
        if (latest.empty() || noon > latest_noon) {
            latest = candidate;
            latest_noon = noon;
        }
    }
    return latest;
}

// Carries one event through three steps: the statistic, the daily challenge if it listens for this
// event, then each matching achievement. An achievement that reaches its goal pays its reward
// here.
void GameManager::_apply_note(const std::string& event_name, std::int64_t amount) {
    // A new day replaces the challenge before anything counts toward it.
    ensure_challenge();
    _add_stat(event_name, amount);

    Json& doc = services_.save.data();
    const Json& stored = field(doc, keys::challenge);
    // An id that is no longer in the list yields the empty record. Its event text is empty, so the
    // challenge step is skipped and the rest still runs.
    const Json& definition = get_challenge(get_text(stored, keys::id));
    const std::string challenge_event = get_text(definition, "event");
    if (!challenge_event.empty() && challenge_event == event_name && !get_bool(stored, keys::claimed)) {
        const std::int64_t goal = get_int(definition, "goal", 1);
        Json& challenge = record_at(doc, keys::challenge);
        // Progress stops at the goal: at 4 of 5, an amount of 3 stores 5, not 7.
        challenge[keys::progress] = std::min(goal, _sum(get_int(challenge, keys::progress), amount));
    }

    record_at(doc, keys::achievements);
    for (const Json& achievement : achievement_defs_) {
        if (!achievement.is_object()) {
            continue;
        }
        const std::string achievement_event = get_text(achievement, "event");
        if (achievement_event.empty() || achievement_event != event_name) {
            continue;
        }
        Json& state = _achievement_state(get_text(achievement, "id"));
        if (get_bool(state, keys::done)) {
            continue;
        }
        const std::int64_t progress = get_int(state, keys::progress);
        // "max" keeps the best single amount and other modes add up: from 40, an amount of 30
        // leaves 40 in "max" mode and gives 70 otherwise.
        const std::int64_t grown = get_text(achievement, "mode") == "max" ? std::max(progress, amount)
                                                                          : _sum(progress, amount);
        const std::int64_t goal = get_int(achievement, "goal", 1);
        if (grown < goal) {
            state[keys::progress] = grown;
            continue;
        }
        state[keys::progress] = goal;
        // Set before the reward is paid, since paying changes the document that `state` points
        // into. This flag is also what stops a second payout when the same event comes again.
        state[keys::done] = true;
        // The reward's own coin and gem events join the queue and are applied after this one.
        const std::vector<std::string> parts = grant_reward_parts(
            Json{{"coins", get_int(achievement, "coins")}, {"gems", get_int(achievement, "gems")}});
        std::string detail;
        for (const std::string& part : parts) {
            // Puts a plus before each part, as in "+16 coins, +1 gem".
            detail += (detail.empty() ? "+" : ", +") + part;
        }
        announce(Moment{"Achievement unlocked", get_text(achievement, "name", "Achievement"),
                        detail.empty() ? std::string(kQuietWin) : detail});
    }
}

// Events outside the table keep no counter and are ignored. The "minigame" counter lives inside
// `stats` and is a running total, apart from the daily record stored under the same key at the top
// of the document.
void GameManager::_add_stat(const std::string& event_name, std::int64_t amount) {
    for (const auto& [event, counter] : kStatCounters) {
        if (event == event_name) {
            Json& stats = record_at(services_.save.data(), keys::stats);
            stats[std::string(counter)] = _sum(get_int(stats, counter), amount);
            return;
        }
    }
}

// Returns a reference into the save document, so use it before anything else changes that
// document. A new or damaged entry starts at zero progress and not done.
Json& GameManager::_achievement_state(const std::string& achievement_id) {
    Json& achievements = record_at(services_.save.data(), keys::achievements);
    Json& state = achievements[achievement_id];
    if (!state.is_object()) {
        state = Json{{keys::progress, 0}, {keys::done, false}};
    }
    return state;
}

// Joins the parts into one line, such as "16 coins, 1 gem".
std::string GameManager::grant_reward(const Json& reward) {
    const std::vector<std::string> parts = grant_reward_parts(reward);
    if (parts.empty()) {
        return std::string(kQuietWin);
    }
    std::string summary = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        summary += ", " + parts[i];
    }
    return summary;
}

// Adds one text for each thing granted. Amounts of zero or less are skipped without a text, so an
// empty result means nothing was given.
std::vector<std::string> GameManager::grant_reward_parts(const Json& reward) {
    // Read everything first: granting changes the save document, which may hold the reward.
    const std::int64_t coins = get_int(reward, "coins");
    const std::int64_t gems = get_int(reward, "gems");
    const std::int64_t dust = get_int(reward, "dust");
    // A copy, not a reference, because the loop below runs after the document may have changed.
    const Json items = field(reward, "items");
    const std::int64_t tokens = get_int(reward, "tokens");
    const std::int64_t happiness = get_int(reward, "happiness");

    EconomyManager& economy = services_.economy;
    std::vector<std::string> parts;
    if (coins > 0) {
        economy.add_coins(coins);
        parts.push_back(format_count(coins, "coins"));
    }
    if (gems > 0) {
        // Only gems get the weekend boost. The text shows the boosted amount: 3 gems at 1.5 make
        // 4.5, which rounds to 5.
        const double boosted = static_cast<double>(gems) *
                               Balance::weekend_multiplier(platform_.clock.local_date().weekday);
        const std::int64_t granted = truncate_to_int(std::round(boosted));
        economy.add_gems(granted);
        parts.push_back(format_count(granted, "gems"));
    }
    if (dust > 0) {
        economy.add_dust(dust);
        parts.push_back(format_count(dust, "Spark Dust"));
    }
    if (items.is_object()) {
        for (const auto& [item_id, value] : items.items()) {
            const std::int64_t quantity = trunc_int(value, 0);
            if (quantity <= 0) {
                continue;
            }
            economy.add_item(item_id, quantity);
            // Falls back to the id when the entry has no name or an empty one, so the text always
            // says what was given.
            std::string label = get_text(economy.get_entry(item_id), "name", item_id);
            if (label.empty()) {
                label = item_id;
            }
            parts.push_back(label + " x" + std::to_string(quantity));
        }
    }
    // Each token makes its own draw, so a reward of 3 adds three texts that may name different
    // creatures.
    for (std::int64_t i = 0; i < tokens; ++i) {
        parts.push_back(_grant_random_token());
    }
    if (happiness > 0) {
        if (Json* active = services_.creatures.active_instance()) {
            // Stops at 100: a creature at 95 given 10 ends at 100, while the text still says "+10
            // joy". Without an active creature this part is skipped and no text is added.
            const double joy = std::clamp(get_num(*active, keys::happiness) + static_cast<double>(happiness), 0.0,
                                          100.0);
            (*active)[keys::happiness] = joy;
            std::string joy_text = "+";  // built in steps: GCC 12 misreads "literal" + string here
            joy_text += std::to_string(happiness);
            joy_text += " joy";
            parts.push_back(std::move(joy_text));
        }
    }
    return parts;
}

// Gives one token to a locked creature, chosen by weight, and returns its id. Empty text means
// none was locked and dust was paid instead; both callers depend on that signal.
std::string GameManager::give_random_token() {
    CreatureManager& creatures = services_.creatures;
    const std::vector<std::string> locked = creatures.locked_ids();
    if (locked.empty()) {
        services_.economy.add_dust(kDustPerSpareToken);
        return "";
    }
    std::vector<double> weights;
    double total = 0.0;
    for (const auto& id : locked) {
        weights.push_back(token_weight(creatures.rarity_of(id)));
        total += weights.back();
    }
    // Picks a point along the total weight and walks the list until it is used up. With weights 8,
    // 3 and 0.8, a draw of 0.8 starts at 9.44; taking 8 leaves 1.44, taking 3 goes below zero, and
    // the second creature is picked.
    double cursor = platform_.random.randf() * total;
    // Kept if rounding leaves the cursor just above zero after the last weight.
    std::string picked = locked.front();
    for (std::size_t i = 0; i < locked.size(); ++i) {
        cursor -= weights[i];
        if (cursor <= 0.0) {
            picked = locked[i];
            break;
        }
    }
    services_.economy.grant_tokens(picked, 1);
    return picked;
}

// Gives many tokens and gathers what happened into one text. A count of zero or less gives
// nothing.
TokenGifts GameManager::give_random_tokens(std::int64_t count) {
    TokenGifts gifts;
    // A stored count can be anything a file held: past this many, the rest follow the last pick.
    constexpr std::int64_t kOneByOne = 10000;
    std::string last;
    for (std::int64_t i = 0; i < std::min(count, kOneByOne); ++i) {
        last = give_random_token();
        if (last.empty()) {
            // Only the tally for the text; give_random_token() has already paid this dust.
            gifts.dust = saturating_add(gifts.dust, kDustPerSpareToken);
            continue;
        }
        // One entry for each creature, in the order first picked, so repeated picks raise a count
        // and do not repeat a name.
        auto found = std::find_if(gifts.to.begin(), gifts.to.end(),
                                  [&](const auto& gift) { return gift.first == last; });
        if (found == gifts.to.end()) {
            gifts.to.emplace_back(last, 1);
        } else {
            found->second += 1;
        }
    }
    // A count of 10003 leaves 3 here, and they are handed over in one step so that a huge count
    // cannot hold up the game.
    const std::int64_t rest = count - kOneByOne;
    if (rest > 0) {
        // Empty when the last single draw found no locked creature, so the whole rest becomes
        // dust.
        if (last.empty()) {
            // Compares by division because the multiplication itself could overflow; a rest that
            // is too large pays the highest amount the type can hold.
            const std::int64_t dust = rest > std::numeric_limits<std::int64_t>::max() / kDustPerSpareToken
                                          ? std::numeric_limits<std::int64_t>::max()
                                          : rest * kDustPerSpareToken;
            services_.economy.add_dust(dust);
            gifts.dust = saturating_add(gifts.dust, dust);
        } else {
            services_.economy.grant_tokens(last, rest);
            for (auto& gift : gifts.to) {
                // The last pick is already in the list, since the loop above recorded it, so no
                // new entry is needed.
                if (gift.first == last) {
                    gift.second = saturating_add(gift.second, rest);
                }
            }
        }
    }
    // Builds text such as "+3 Name tokens, 8 Spark Dust". The dust part comes last and appears
    // only if some was paid.
    for (const auto& [id, tokens] : gifts.to) {
        if (!gifts.text.empty()) {
            gifts.text += ", ";
        }
        // Built in steps: GCC 12 misreads "literal" + string here.
        gifts.text += '+';
        gifts.text += std::to_string(tokens);
        gifts.text += ' ';
        gifts.text += get_text(services_.creatures.get_def(id), "name", id);
        gifts.text += tokens == 1 ? " token" : " tokens";
    }
    if (gifts.dust > 0) {
        if (!gifts.text.empty()) {
            gifts.text += ", ";
        }
        gifts.text += format_count(gifts.dust, "Spark Dust");
    }
    return gifts;
}

// Only words the result: the token or dust has been handed over by the time the text is made.
std::string GameManager::_grant_random_token() {
    const std::string picked = give_random_token();
    if (picked.empty()) {
        return format_count(kDustPerSpareToken, "Spark Dust");
    }
    return "+1 " + get_text(services_.creatures.get_def(picked), "name", picked) + " token";
}

// Takes back tokens stored for creatures the player already owns and gives the same number out
// again, through the usual weighted draw, to those still locked.
void GameManager::_rehome_spare_tokens() {
    Json& doc = services_.save.data();
    // A document that is not an object cannot be searched by key, so it goes straight to the end
    // position and the early return.
    const auto tokens = doc.is_object() ? doc.find(keys::tokens) : doc.end();
    if (tokens == doc.end() || !tokens->is_object()) {
        return;
    }
    std::int64_t spare = 0;
    std::vector<std::string> emptied;
    for (const auto& [id, count] : tokens->items()) {
        if (services_.creatures.is_owned(id) && trunc_int(count, 0) > 0) {
            spare = saturating_add(spare, trunc_int(count, 0));
            // Ids are gathered first and erased after the loop, because erasing an entry during
            // the walk would break the iteration.
            emptied.push_back(id);
        }
    }
    if (spare == 0) {
        return;
    }
    // Erased before the new tokens are given out, while `tokens` still points into a document that
    // has not been changed.
    for (const std::string& id : emptied) {
        tokens->erase(id);
    }
    const TokenGifts gifts = give_random_tokens(spare);
    services_.save.mark_dirty(false);
    toast(gifts.to.empty() ? "Spare tokens became " + gifts.text + "."
                           : "Spare tokens went to Dazudovi still missing: " + gifts.text + ".");
}

// Keeps the stored challenge if it is for today and has an id, otherwise picks one. Methods here
// that read the challenge for claiming, status or progress call this first.
void GameManager::ensure_challenge() {
    if (challenge_list_.empty()) {
        return;
    }
    Json& doc = services_.save.data();
    const std::string today = today_string();
    const Json& stored = field(doc, keys::challenge);
    if (get_text(stored, keys::date) == today && !get_text(stored, keys::id).empty()) {
        return;
    }
    // The choice depends only on the date and the list length, so picking again on the same day
    // gives the same challenge: a hash of 17 with 5 challenges gives entry 2.
    const std::size_t index = stable_hash(today) % challenge_list_.size();
    const std::string picked_id = get_text(challenge_list_[index], "id");
    if (!doc.is_object()) {
        doc = Json::object();
    }
    // Replaces the whole record, so yesterday's progress and claim do not carry over.
    doc[keys::challenge] = Json{
        {keys::date, today}, {keys::id, picked_id}, {keys::progress, 0}, {keys::claimed, false}};
}

// Returns a reference to the list entry or to a shared empty record, never to a temporary, so
// callers may keep it while the list stands. With duplicate ids the first wins.
const Json& GameManager::get_challenge(const std::string& challenge_id) const {
    for (const Json& challenge : challenge_list_) {
        if (challenge.is_object() && get_text(challenge, "id") == challenge_id) {
            return challenge;
        }
    }
    return empty_record_;
}

ActionResult GameManager::claim_challenge() {
    ensure_challenge();
    Json& doc = services_.save.data();
    const Json& stored = field(doc, keys::challenge);
    const Json& definition = get_challenge(get_text(stored, keys::id));
    if (definition.empty()) {
        return ActionResult::refusal("No challenge today.");
    }
    if (get_bool(stored, keys::claimed)) {
        return ActionResult::refusal("Already claimed.");
    }
    const std::int64_t progress = get_int(stored, keys::progress);
    const std::int64_t goal = get_int(definition, "goal", 1);
    if (progress < goal) {
        return ActionResult::refusal("Keep going. " + std::to_string(progress) + "/" + std::to_string(goal) + ".");
    }
    // Marked before the reward is granted, so later events no longer add to its progress.
    // `definition` belongs to the loaded list, not the save, and can still be read after this
    // write.
    record_at(doc, keys::challenge)[keys::claimed] = true;
    const std::string summary = grant_reward(Json{{"coins", get_int(definition, "coins")},
                                                  {"gems", get_int(definition, "gems")},
                                                  {"tokens", get_int(definition, "tokens")}});
    services_.audio.play("reward");
    state_changed.emit();
    services_.save.mark_dirty(true);
    return ActionResult::success(summary);
}

// Not const, because reading the status on a new day may first store that day's challenge.
ChallengeStatus GameManager::challenge_status() {
    ensure_challenge();
    const Json& stored = field(services_.save.data(), keys::challenge);
    const Json& definition = get_challenge(get_text(stored, keys::id));
    ChallengeStatus status;
    status.defined = !definition.empty();
    status.desc = get_text(definition, "desc");
    status.progress = get_int(stored, keys::progress);
    status.goal = get_int(definition, "goal", 1);
    status.claimed = get_bool(stored, keys::claimed);
    // Without the `defined` check, an id missing from the list would fall back to a goal of 1 and
    // could look claimable with old progress.
    status.claimable = status.defined && !status.claimed && status.progress >= status.goal;
    return status;
}

// Reads without creating entries, unlike _achievement_state(). Entries keep the order of the
// definitions.
std::vector<AchievementProgress> GameManager::achievement_progress() const {
    const Json& states = field(services_.save.data(), keys::achievements);
    std::vector<AchievementProgress> list;
    for (const Json& definition : achievement_defs_) {
        if (!definition.is_object()) {
            continue;
        }
        AchievementProgress entry;
        entry.id = get_text(definition, "id");
        entry.name = get_text(definition, "name");
        entry.desc = get_text(definition, "desc");
        entry.goal = get_int(definition, "goal", 1);
        const Json& state = field(states, entry.id);
        // Stored progress can exceed the goal if the data lowers it later; 12 of 10 is shown as
        // 10.
        entry.progress = std::min(get_int(state, keys::progress), entry.goal);
        entry.done = get_bool(state, keys::done);
        list.push_back(std::move(entry));
    }
    return list;
}

// Takes the stored counter key, such as keys::feeds, not the event name "feed".
std::int64_t GameManager::stat(std::string_view counter) const {
    return rule_n(field(field(services_.save.data(), keys::stats), counter));
}

// Uses the same weekday and rule as the gem payout in grant_reward_parts(), so a caller that shows
// the boost matches what is paid.
double GameManager::weekend_multiplier() const {
    return Balance::weekend_multiplier(platform_.clock.local_date().weekday);
}

}  // namespace velloran
