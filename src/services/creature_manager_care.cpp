// The care actions on the active creature, Spark Dust infusion and the token unlock.
//
// Every action checks its preconditions in a fixed order and refuses without changing
// anything; on success the order is: needs, counter, care bump, growth xp (which may note
// "evolve" and "adult"), player xp, the action's event, then the sounds.
#include <algorithm>
#include <cmath>
#include <string>

#include "services/creature_manager.h"
#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"

namespace velloran {

namespace {

// Carries out the care actions on the active creature, plus dust infusion and the token unlock. An
// action takes the live record from active_instance, runs its checks, changes the needs and
// counters, and then passes growth to add_xp, whose answer becomes the result's evolved flag.
// Feeding, petting, playing, bathing and medicine also go through _arm, which both tests and
// starts the cooldown, so its place among the checks matters. Cooldowns are stored in the record
// as absolute end times, which is why clamp_cooldowns has to correct them when the clock goes
// back.
void bump_counter(Json& instance, const char* key) { instance[key] = saturating_add(get_int(instance, key, 0), 1); }

// Ties a cooldown's field name to the full length of its rest in seconds.
struct Rest {
    std::string_view key;
    double seconds;
};
// Read by clamp_cooldowns and cooldown_left, while the actions hand the same constants to _arm. A
// new cooldown needs a row here, or it is not clamped and cooldown_left reports 0 for it.
constexpr Rest kRests[] = {{keys::cd_feed, CreatureManager::kFeedCooldown},
                           {keys::cd_pet, CreatureManager::kPetCooldown},
                           {keys::cd_play, CreatureManager::kPlayCooldown},
                           {keys::cd_bath, CreatureManager::kBathCooldown},
                           {keys::cd_med, CreatureManager::kMedicineCooldown}};

}  // namespace

ActionResult CreatureManager::_no(std::string message) { return ActionResult::refusal(std::move(message)); }

// Returns true and starts the rest if the action may run. With now at 1000 and a rest of 8, a
// stored end of 1000 or less, or none, passes and becomes 1008; an end of 1005 is refused and
// kept; an end of 5000 is refused and cut to 1008.
bool CreatureManager::_arm(Json& instance, const char* cooldown_key, double seconds) {
    const double now = platform_.clock.unix_time();
    const double end = get_num(instance, cooldown_key, 0.0);
    if (end > now + seconds) {
        // Stored before the clock went back: it waits no longer than the action's own rest.
        instance[cooldown_key] = now + seconds;
        return false;
    }
    if (end > now) {
        return false;
    }
    instance[cooldown_key] = now + seconds;
    return true;
}

void CreatureManager::clamp_cooldowns() {
    Json& doc = services_.save.data();
    // For a document that is not an object, end() takes the place of "not found", so one
    // comparison below covers both cases.
    const auto creatures = doc.is_object() ? doc.find(keys::creatures) : doc.end();
    if (creatures == doc.end() || !creatures->is_object()) {
        return;
    }
    const double now = platform_.clock.unix_time();
    for (auto& [id, instance] : creatures->items()) {
        if (!instance.is_object()) {
            continue;
        }
        for (const Rest& rest : kRests) {
            Json* end = _find_field(instance, rest.key);
            // Can only shorten a wait. Ends that are missing, past or within the normal rest are
            // left alone, and no field is added.
            if (end != nullptr && end->is_number() && end->get<double>() > now + rest.seconds) {
                *end = now + rest.seconds;
            }
        }
    }
}

double CreatureManager::cooldown_left(std::string_view cooldown_key) {
    const Json* instance = active_instance();
    if (instance == nullptr) {
        return 0.0;
    }
    for (const Rest& rest : kRests) {
        if (rest.key == cooldown_key) {
            const double left = get_num(*instance, rest.key, 0.0) - platform_.clock.unix_time();
            // With a pet cooldown ending at 1008 and now at 1002, 6 of 8 seconds are left, which
            // gives 0.75. The clamp turns a past end into 0 and one too far ahead into 1.
            return std::clamp(left / rest.seconds, 0.0, 1.0);
        }
    }
    return 0.0;
}

// A species without rates gets the empty record, so the callers' defaults of 1.0 apply and nothing
// is scaled.
const Json& CreatureManager::_rates(const Json& instance) const {
    const Json& rates = field(_def_of(instance), "rates");
    return rates.is_object() ? rates : empty_record_;
}

// The amount may be negative. The result stays between 0 and 100: energy 12 minus 20 gives 0. A
// missing need counts from 0.
void CreatureManager::_add_need(Json& instance, const char* need_key, double amount) {
    instance[need_key] = std::clamp(get_num(instance, need_key, 0.0) + amount, 0.0, 100.0);
}

// Called after the action has changed the needs, so the improvement it brought already counts.
// Health is not part of the average.
void CreatureManager::_bump_care(Json& instance) {
    const double average = (get_num(instance, keys::hunger) + get_num(instance, keys::happiness) +
                            get_num(instance, keys::energy) + get_num(instance, keys::cleanliness)) /
                           4.0;
    std::int64_t care = get_int(instance, keys::care_score, 0);
    // Needs of 60, 50, 40 and 30 average exactly 45 and still earn a point.
    if (average >= 45.0) {
        care = saturating_add(care, 1);
        instance[keys::care_score] = care;
    }
    // Bond is derived from the care score on each call, so a value written to it elsewhere is
    // replaced. A score of 13 gives 2, and from 60 on it stays at 10.
    instance[keys::bond] = std::clamp<std::int64_t>(care / 6, 0, 10);
}

ActionResult CreatureManager::feed(const std::string& item_id) {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Choose a Zeradod first.");
    }
    Json& instance = *active;
    if (get_bool(instance, keys::sleeping)) {
        return _no("They're dreaming. Wake them first.");
    }
    EconomyManager& economy = services_.economy;
    // Held as a local value, so the effects reference taken from it below stays valid after the
    // item has been consumed.
    const Json food = economy.get_entry(item_id);
    if (food.empty() || get_text(food, "kind") != "food") {
        return _no("That isn't food.");
    }
    if (!economy.has_item(item_id)) {
        return _no("None left. The shop has more.");
    }
    if (get_num(instance, keys::hunger, 0.0) >= 96.0) {
        return _no("Too full for another bite.");
    }
    // The last check, because passing it starts the cooldown: a refusal for sleep, stock or
    // fullness must not cost the player the wait.
    if (!_arm(instance, keys::cd_feed, kFeedCooldown)) {
        return _no("Give them a second to chew.");
    }
    economy.consume(item_id);
    const Json& effects = field(food, "effects");
    for (const char* need : {keys::hunger, keys::happiness, keys::energy, keys::health}) {
        // An effect the food does not list adds 0, yet the need is still written back within its
        // range.
        _add_need(instance, need, get_num(effects, need, 0.0));
    }
    bump_counter(instance, keys::feeds);
    _bump_care(instance);
    const Json& rates = _rates(instance);
    // The species' feeding rate and its general xp rate multiply: 4 xp at rates 1.5 and 1.2 gives
    // 7.2.
    const double xp = get_num(effects, "xp", 4.0) * get_num(rates, "feed_xp", 1.0) * get_num(rates, "xp", 1.0);
    const std::string creature_id = active_id();
    ActionResult result = ActionResult::success("");
    result.evolved = add_xp(instance, xp);
    services_.game.add_player_xp(4);
    services_.game.note("feed", 1);
    services_.audio.play("feed");
    services_.audio.play_creature(creature_id);
    result.message = line(creature_id, "feed");
    result.react = "feed";
    return result;
}

ActionResult CreatureManager::pet() {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Choose a Zeradod first.");
    }
    Json& instance = *active;
    if (get_bool(instance, keys::sleeping)) {
        return _no("Shh. They're asleep.");
    }
    if (!_arm(instance, keys::cd_pet, kPetCooldown)) {
        return _no("They are still enjoying the last pat.");
    }
    const Json& rates = _rates(instance);
    // At a play rate of 1 a pat adds 10.2 happiness.
    _add_need(instance, keys::happiness, 12.0 * get_num(rates, "play_happiness", 1.0) * 0.85);
    bump_counter(instance, keys::pets);
    _bump_care(instance);
    const std::string creature_id = active_id();
    ActionResult result = ActionResult::success("");
    result.evolved = add_xp(instance, 3.0 * get_num(_rates(instance), "xp", 1.0));
    services_.game.add_player_xp(2);
    services_.game.note("pet", 1);
    services_.audio.play("pet");
    services_.audio.play_creature(creature_id);
    result.message = line(creature_id, "pet");
    result.react = "pet";
    return result;
}

ActionResult CreatureManager::play_with(const std::string& toy_id) {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Choose a Zeradod first.");
    }
    Json& instance = *active;
    if (get_bool(instance, keys::sleeping)) {
        return _no("They're asleep. Dreams are their game right now.");
    }
    // Refused before the cooldown starts, so a tired creature can play as soon as its energy is
    // back at 12.
    if (get_num(instance, keys::energy, 0.0) < 12.0) {
        return _no("Too sleepy to play. Tuck them in.");
    }
    if (!_arm(instance, keys::cd_play, kPlayCooldown)) {
        return _no("They need a breath between games.");
    }
    // Values for play without a toy. A toy that leaves one of them out falls back to the same
    // number.
    double joy = 14.0;
    double energy_cost = 6.0;
    double xp = 7.0;
    if (!toy_id.empty()) {
        EconomyManager& economy = services_.economy;
        if (!economy.owns_permanent("toy", toy_id)) {
            // The cooldown stays started: a wrong toy costs the turn.
            return _no("You don't own that toy yet.");
        }
        const Json& effects = field(economy.get_entry(toy_id), "effects");
        joy = get_num(effects, "happiness", 14.0);
        // Toys store their energy effect as a negative number, so -6 becomes a cost of 6, which is
        // subtracted below. The absolute value also makes a positive entry a cost.
        energy_cost = std::abs(get_num(effects, "energy", -6.0));
        xp = get_num(effects, "xp", 7.0);
    }
    const Json& rates = _rates(instance);
    const double play_happiness = get_num(rates, "play_happiness", 1.0);
    const double growth = xp * get_num(rates, "play_xp", 1.0) * get_num(rates, "xp", 1.0);
    // The species rate scales the joy but not the energy cost.
    _add_need(instance, keys::happiness, joy * play_happiness);
    _add_need(instance, keys::energy, -energy_cost);
    bump_counter(instance, keys::plays);
    _bump_care(instance);
    const std::string creature_id = active_id();
    ActionResult result = ActionResult::success("");
    result.evolved = add_xp(instance, growth);
    services_.game.add_player_xp(4);
    services_.game.note("play", 1);
    services_.audio.play("play");
    services_.audio.play_creature(creature_id);
    result.message = line(creature_id, "play");
    result.react = "play";
    return result;
}

ActionResult CreatureManager::bathe(bool use_soap) {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Choose a Zeradod first.");
    }
    Json& instance = *active;
    if (get_bool(instance, keys::sleeping)) {
        return _no("Let them sleep. Baths can wait.");
    }
    if (!_arm(instance, keys::cd_bath, kBathCooldown)) {
        return _no("They're still dripping from the last bath.");
    }
    // Testing for a soap and taking it are one step here; without use_soap the bag is not touched.
    if (use_soap && !services_.economy.consume("soap", 1)) {
        // The cooldown stays started, as with a toy not owned.
        return _no("No Star Soap left.");
    }
    // Set to full whatever it was before, and ahead of _bump_care, so the other three needs have
    // to add up to just 80 for the bath to raise the care score.
    instance[keys::cleanliness] = 100.0;
    _add_need(instance, keys::happiness, use_soap ? 10.0 : 6.0);
    bump_counter(instance, keys::baths);
    _bump_care(instance);
    const std::string creature_id = active_id();
    ActionResult result = ActionResult::success("");
    result.evolved = add_xp(instance, (use_soap ? 5.0 : 4.0) * get_num(_rates(instance), "xp", 1.0));
    services_.game.add_player_xp(3);
    services_.game.note("bath", 1);
    services_.audio.play("bath");
    services_.audio.play_creature(creature_id);
    result.message = line(creature_id, "bath");
    result.react = "bath";
    return result;
}

// Switches between the two states and has no cooldown of its own. Neither direction gives xp;
// falling asleep is counted and noted, waking is not.
ActionResult CreatureManager::toggle_sleep() {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Choose a Zeradod first.");
    }
    Json& instance = *active;
    const std::string creature_id = active_id();
    if (get_bool(instance, keys::sleeping)) {
        // Woken this weak, it would curl up again at the next step.
        if (too_weak_to_wake()) {
            return _no(std::string(kTooWeakToWake));
        }
        instance[keys::sleeping] = false;
        services_.audio.play("ui");
        services_.game.state_changed.emit();
        services_.save.mark_dirty(false);
        ActionResult result = ActionResult::success(line(creature_id, "wake"));
        result.react = "play";
        return result;
    }
    // Going to sleep has no condition on energy or health, so a creature can be tucked in at any
    // time.
    instance[keys::sleeping] = true;
    bump_counter(instance, keys::sleeps);
    services_.audio.play("sleep");
    services_.game.note("sleep", 1);
    ActionResult result = ActionResult::success(line(creature_id, "sleep"));
    result.react = "sleep";
    return result;
}

// The limit is strict: at health 16 it can be woken, at 15.9 it cannot. A missing health counts as
// 100.
bool CreatureManager::too_weak_to_wake() {
    const Json* active = active_instance();
    return active != nullptr && get_bool(*active, keys::sleeping) &&
           get_num(*active, keys::health, 100.0) < kCollapseHealth;
}

// A sick creature qualifies whatever its health; otherwise health must be below 92.
bool CreatureManager::needs_medicine() {
    const Json* active = active_instance();
    return active != nullptr && (get_num(*active, keys::health, 100.0) < 92.0 || get_bool(*active, keys::sick));
}

// Does not ask whether the creature is asleep, because one too weak to wake could not be helped
// otherwise.
ActionResult CreatureManager::give_medicine() {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Choose a Zeradod first.");
    }
    Json& instance = *active;
    EconomyManager& economy = services_.economy;
    if (!needs_medicine()) {
        return _no("They're already sparkling.");
    }
    if (!economy.has_item("medicine")) {
        return _no("Buy a Mini Potion in the shop.");
    }
    if (!_arm(instance, keys::cd_med, kMedicineCooldown)) {
        return _no("The last sip is still working.");
    }
    economy.consume("medicine", 1);
    const double health = std::min(get_num(instance, keys::health, 100.0) + 40.0, 100.0);
    instance[keys::health] = health;
    // Sickness is decided again from the new health: 10 rises to 50 and stays sick, 20 rises to 60
    // and is cured. Sleep is left as it is, so the player still has to wake the creature.
    instance[keys::sick] = health < 55.0;
    _bump_care(instance);
    const std::string creature_id = active_id();
    ActionResult result = ActionResult::success(display_name(creature_id) + " looks brighter already.");
    result.evolved = add_xp(instance, 2.0);
    services_.game.add_player_xp(3);
    services_.game.note("medicine", 1);
    services_.audio.play("reward");
    result.react = "pet";
    return result;
}

// Has no cooldown and no sleep check, and it does not raise the care score. Its limits are the
// stage and the dust in stock, both tested before any is taken.
ActionResult CreatureManager::infuse_dust() {
    Json* active = active_instance();
    if (active == nullptr) {
        return _no("Set an active Zeradod first.");
    }
    Json& instance = *active;
    // Dust on a Zeradod with no stage left to reach would be taken for nothing.
    if (growth_progress(instance).done) {
        return _no(std::string(kFullyGrownForDust));
    }
    EconomyManager& economy = services_.economy;
    if (economy.dust() < Balance::DUST_PACK) {
        return _no("Need " + std::to_string(Balance::DUST_PACK) + " Spark Dust. Duplicates drop it.");
    }
    economy.consume("spark_dust", Balance::DUST_PACK);
    ActionResult result = ActionResult::success("Spark Dust sank in.");
    // The species' general xp rate applies to dust as well, so one pack is worth more to a fast
    // grower.
    result.evolved = add_xp(instance, static_cast<double>(Balance::DUST_XP) * get_num(_rates(instance), "xp", 1.0));
    services_.game.add_player_xp(6);
    services_.audio.play("reward");
    services_.game.state_changed.emit();
    services_.save.mark_dirty(true);
    result.react = "play";
    return result;
}

ActionResult CreatureManager::unlock_with_tokens(const std::string& creature_id) {
    if (is_owned(creature_id)) {
        return _no("Already in your party.");
    }
    const Json& definition = get_def(creature_id);
    // Checked before the price, because an unknown id would otherwise be priced as a common
    // creature.
    if (definition.empty()) {
        return _no("Unknown Zeradod.");
    }
    const std::int64_t cost = Balance::token_cost(rarity_of(creature_id));
    EconomyManager& economy = services_.economy;
    // Test and payment in one step: if it fails, the function ends before a record is created.
    if (!economy.spend_tokens(creature_id, cost)) {
        return _no("Need " + std::to_string(cost) + " tokens. You have " +
                   std::to_string(economy.token_count(creature_id)) + ".");
    }
    // Read after the price has been paid: 15 tokens at a cost of 10 leave 5.
    const std::int64_t leftover = economy.token_count(creature_id);
    std::string message = get_text(definition, "name", creature_id) + " joined your party.";
    // Done before the leftover is given out, so this creature no longer counts as missing. Despite
    // the false it becomes active if none was.
    create_owned(creature_id, false);
    if (leftover > 0) {
        // Kept, they could never unlock anything now: they go to a Zeradod still missing.
        economy.spend_tokens(creature_id, leftover);
        message += " Leftover tokens: " + services_.game.give_random_tokens(leftover).text + ".";
    }
    services_.audio.play("gacha");
    services_.game.note("collect", 1);
    // create_owned does not mark the save as changed, so it has to happen here.
    services_.save.mark_dirty(true);
    return ActionResult::success(message);
}

}  // namespace velloran
