// One step of the needs simulation for one creature: decay or sleep recovery, health,
// sickness, sleep growth, and the stage that follows the xp.
#include <algorithm>
#include <string_view>

#include "services/creature_manager.h"
#include "services/services.h"
#include "utilities/balance.h"

namespace velloran {

namespace {

// The field's value, inserted as null when missing; looked up without building a key.
Json& slot(Json& record, std::string_view key) {
    const auto it = record.find(key);
    return it != record.end() ? *it : record[std::string(key)];
}

double rate(const Json& rates, std::string_view key) { return get_num(rates, key, 1.0); }

}  // namespace

void CreatureManager::apply_elapsed(Json& instance, double seconds, bool offline) {
    if (!instance.is_object() || instance.empty() || !(seconds > 0.0)) {
        return;
    }
    const Json& definition = _def_of(instance);
    const Json& rates = field(definition, "rates");
    const double hunger_rate = rate(rates, "hunger");
    double joy_rate = rate(rates, "happiness_decay");
    const double energy_rate = rate(rates, "energy");
    const double clean_rate = rate(rates, "clean");
    const double recovery = rate(rates, "energy_recovery");
    const double sleep_xp_rate = rate(rates, "sleep_xp");
    double xp_rate = rate(rates, "xp");
    const double health_recovery = rate(rates, "health_recovery");

    // A decor lover is calmer and grows a little faster in a well-furnished room.
    if (get_bool(definition, "loves_decor")) {
        const Json& placed = field(services_.save.data(), "placed_decor");
        if (placed.is_array() && placed.size() >= 3) {
            joy_rate *= 0.82;
            xp_rate *= 1.06;
        }
    }
    const double presence = offline ? Balance::OFFLINE_DECAY_SCALE : 1.0;

    // Values are read first and written at the end: writing a missing field inserts it,
    // which may move the record's other fields.
    double hunger = get_num(instance, "hunger");
    double happiness = get_num(instance, "happiness");
    double energy = get_num(instance, "energy");
    double cleanliness = get_num(instance, "cleanliness");
    double health = get_num(instance, "health", 100.0);
    const bool sleeping = get_bool(instance, "sleeping");

    if (sleeping) {
        energy += Balance::ENERGY_SLEEP_PER_SEC * recovery * seconds;
        hunger -= Balance::HUNGER_PER_SEC * hunger_rate * 0.45 * presence * seconds;
        happiness -= Balance::JOY_PER_SEC * joy_rate * 0.35 * presence * seconds;
        cleanliness -= Balance::CLEAN_PER_SEC * clean_rate * 0.55 * presence * seconds;
    } else {
        hunger -= Balance::HUNGER_PER_SEC * hunger_rate * presence * seconds;
        happiness -= Balance::JOY_PER_SEC * joy_rate * presence * seconds;
        energy -= Balance::ENERGY_PER_SEC * energy_rate * presence * seconds;
        cleanliness -= Balance::CLEAN_PER_SEC * clean_rate * presence * seconds;
    }

    const double floor = offline ? Balance::NEED_FLOOR_OFFLINE : 0.0;
    hunger = std::clamp(hunger, floor, 100.0);
    happiness = std::clamp(happiness, floor, 100.0);
    energy = std::clamp(energy, floor, 100.0);
    cleanliness = std::clamp(cleanliness, floor, 100.0);
    const double average = (hunger + happiness + energy + cleanliness) / 4.0;

    const double health_scale = offline ? 0.35 : 1.0;
    if (average < 28.0) {
        health -= Balance::HEALTH_DRAIN_PER_SEC * health_scale * seconds;
    } else if (average > 62.0) {
        health += Balance::HEALTH_REGEN_PER_SEC * health_recovery * seconds;
    }
    const bool collapsed = health < 16.0;
    if (collapsed) {
        // Too weak to stay up: it curls up to sleep and mends a little.
        health += 0.5 / 60.0 * seconds;
    }
    const double health_min = offline ? Balance::HEALTH_MIN_OFFLINE : Balance::HEALTH_MIN_ONLINE;
    health = std::clamp(health, health_min, 100.0);

    slot(instance, "hunger") = hunger;
    slot(instance, "happiness") = happiness;
    slot(instance, "energy") = energy;
    slot(instance, "cleanliness") = cleanliness;
    slot(instance, "health") = health;
    if (sleeping) {
        Json& xp = slot(instance, "stage_xp");
        xp = num(xp) + Balance::SLEEP_XP_PER_SEC * sleep_xp_rate * xp_rate * seconds;
    }
    if (collapsed) {
        slot(instance, "sleeping") = true;
        slot(instance, "sick") = true;
    }
    if (health < 36.0) {
        slot(instance, "sick") = true;
    } else if (health > 70.0 && average > 50.0) {
        slot(instance, "sick") = false;
    }

    sync_stage(instance, false);
}

}  // namespace velloran
