// One step of the needs simulation for one creature: decay or sleep recovery, health,
// sickness, sleep growth, and the stage that follows the xp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <string_view>

#include "services/creature_manager.h"
#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"

namespace velloran {

namespace {

// A real written in place when the field already holds one (the usual case in the loop).
void put_real(Json& where, double value) {
    // The type test guards get_ref, which throws when the value holds another kind. An integer or
    // null takes the plain assignment below and is a real from then on.
    if (where.is_number_float()) {
        where.get_ref<Json::number_float_t&>() = value;
    } else {
        where = value;
    }
}

// Writes to fields that exist at once, and keeps the rest to insert after all of them.
class PendingWrites {
public:
    // A null pointer means the record lacks the field, so the value is queued under its key and
    // the record stays untouched for now.
    void put(Json* where, std::string_view key, double value) {
        if (where != nullptr) {
            put_real(*where, value);
        } else {
            keep(key, value, false);
        }
    }
    void put(Json* where, std::string_view key, bool value) {
        if (where != nullptr) {
            *where = value;
        } else {
            keep(key, value ? 1.0 : 0.0, true);
        }
    }
    bool empty() const { return count_ == 0; }
    // Call this after the last write through a field pointer. Indexing by a new key inserts it,
    // which can move the other values and leave earlier pointers dangling.
    void insert_into(Json& record) const {
        for (std::size_t i = 0; i < count_; ++i) {
            Json& value = record[std::string(keys_[i])];
            if (flags_[i]) {
                value = reals_[i] != 0.0;
            } else {
                value = reals_[i];
            }
        }
    }

private:
    // An entry beyond the eighth would be dropped silently. One step queues at most seven: four
    // needs, health, sick, and either the xp or the sleeping flag, since xp is written only when a
    // sleeping field was found. Raise the array sizes before adding more fields. Only a view of
    // the key is kept, so its text must outlive this object.
    void keep(std::string_view key, double value, bool flag) {
        if (count_ < keys_.size()) {
            keys_[count_] = key;
            reals_[count_] = value;
            flags_[count_] = flag;
            ++count_;
        }
    }
    std::array<std::string_view, 8> keys_{};
    std::array<double, 8> reals_{};
    std::array<bool, 8> flags_{};
    std::size_t count_ = 0;
};

// The fields one step reads and writes, found in a single pass over the record.
struct NeedFields {
    // A pointer stays null when the record has no such field, and is good only until something is
    // inserted into the record.
    Json* hunger = nullptr;
    Json* happiness = nullptr;
    Json* energy = nullptr;
    Json* cleanliness = nullptr;
    Json* health = nullptr;
    Json* sleeping = nullptr;
    Json* sick = nullptr;
    Json* stage_xp = nullptr;
    Json* stage = nullptr;
};

// Compares key.size() bytes without checking the length of the name, so the caller must have
// matched the length first.
bool named(const std::string& name, std::string_view key) {
    return std::memcmp(name.data(), key.data(), key.size()) == 0;
}

// Switching on the name's length leaves at most three comparisons per field. A key whose length
// changes has to move to the matching case, or its field will never be found. The record must be
// an object, which apply_elapsed checks beforehand.
NeedFields find_need_fields(Json& instance) {
    NeedFields f;
    for (auto& [name, value] : instance.get_ref<Json::object_t&>()) {
        switch (name.size()) {
            case 4:
                if (named(name, keys::sick)) f.sick = &value;
                break;
            case 5:
                if (named(name, keys::stage)) f.stage = &value;
                break;
            case 6:
                if (named(name, keys::hunger)) f.hunger = &value;
                else if (named(name, keys::energy)) f.energy = &value;
                else if (named(name, keys::health)) f.health = &value;
                break;
            case 8:
                if (named(name, keys::sleeping)) f.sleeping = &value;
                else if (named(name, keys::stage_xp)) f.stage_xp = &value;
                break;
            case 9:
                if (named(name, keys::happiness)) f.happiness = &value;
                break;
            case 11:
                if (named(name, keys::cleanliness)) f.cleanliness = &value;
                break;
            default:
                break;
        }
    }
    return f;
}

// The fallback of 1.0 is neutral: it leaves the balance constant it multiplies unchanged.
double rate(const Json& rates, std::string_view key) { return get_num(rates, key, 1.0); }

}  // namespace

// Works out the rates afresh on each call. Code that steps one creature many times can call
// need_rates once and pass the result to the other overload.
void CreatureManager::apply_elapsed(Json& instance, double seconds, bool offline) {
    apply_elapsed(instance, seconds, offline, need_rates(instance));
}

// The result keeps a pointer to the definition, not a copy, so it must not outlive that
// definition. It also freezes the decor bonus as it stood at this moment.
CreatureManager::NeedRates CreatureManager::need_rates(const Json& instance) const {
    const Json& definition = _def_of(instance);
    const Json& rates = field(definition, "rates");
    NeedRates result;
    result.definition = &definition;
    result.hunger = rate(rates, "hunger");
    result.joy = rate(rates, "happiness_decay");
    result.energy = rate(rates, "energy");
    result.clean = rate(rates, "clean");
    result.recovery = rate(rates, "energy_recovery");
    result.sleep_xp = rate(rates, "sleep_xp");
    result.xp = rate(rates, "xp");
    result.health_recovery = rate(rates, "health_recovery");
    // A decor lover is calmer and grows a little faster in a well-furnished room.
    if (get_bool(definition, "loves_decor")) {
        const Json& placed = field(services_.save.data(), keys::placed_decor);
        // Three placed pieces are enough. A joy rate of 1.0 becomes 0.82, so happiness falls 18%
        // slower, and an xp rate of 1.0 becomes 1.06.
        if (placed.is_array() && placed.size() >= 3) {
            result.joy *= 0.82;
            result.xp *= 1.06;
        }
    }
    return result;
}

// Runs in a fixed order: needs change and are clamped, their average moves health, health decides
// collapse and sickness, then everything is written back and the stage is checked. Each part uses
// the results of the one before.
void CreatureManager::apply_elapsed(Json& instance, double seconds, bool offline, const NeedRates& rates) {
    // Written as a negated comparison so that a NaN duration is turned away along with zero and
    // negative ones.
    if (!instance.is_object() || instance.empty() || !(seconds > 0.0)) {
        return;
    }
    const double hunger_rate = rates.hunger;
    const double joy_rate = rates.joy;
    const double energy_rate = rates.energy;
    const double clean_rate = rates.clean;
    const double recovery = rates.recovery;
    const double sleep_xp_rate = rates.sleep_xp;
    const double xp_rate = rates.xp;
    const double health_recovery = rates.health_recovery;
    // Scales only the decay of needs. Energy gained asleep, sleep xp and health regained run at
    // full rate offline too.
    const double presence = offline ? Balance::OFFLINE_DECAY_SCALE : 1.0;

    // The fields, found in one pass. Values are read first and written at the end; a field
    // that is missing is inserted last, since inserting may move the record's other fields.
    const NeedFields f = find_need_fields(instance);
    Json* const hunger_at = f.hunger;
    Json* const happiness_at = f.happiness;
    Json* const energy_at = f.energy;
    Json* const clean_at = f.cleanliness;
    Json* const health_at = f.health;
    Json* const sleeping_at = f.sleeping;
    Json* const sick_at = f.sick;
    Json* const xp_at = f.stage_xp;

    // A missing need counts as 0, while missing health counts as full, so an incomplete record
    // starts needy but not ill.
    double hunger = hunger_at != nullptr ? num(*hunger_at) : 0.0;
    double happiness = happiness_at != nullptr ? num(*happiness_at) : 0.0;
    double energy = energy_at != nullptr ? num(*energy_at) : 0.0;
    double cleanliness = clean_at != nullptr ? num(*clean_at) : 0.0;
    double health = health_at != nullptr ? num(*health_at, 100.0) : 100.0;
    const bool sleeping = sleeping_at != nullptr && bool_form(*sleeping_at);

    // This is the flag as stored before the step. A creature that collapses below therefore starts
    // regaining energy only on the next step. Asleep, hunger, happiness and cleanliness fall at
    // 45%, 35% and 55% of their waking speed.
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
    // Offline, the floor also lifts a need that was already stored below it. Clamping comes before
    // the average, so a long absence cannot drag health down through hugely negative needs.
    hunger = std::clamp(hunger, floor, 100.0);
    happiness = std::clamp(happiness, floor, 100.0);
    energy = std::clamp(energy, floor, 100.0);
    cleanliness = std::clamp(cleanliness, floor, 100.0);
    const double average = (hunger + happiness + energy + cleanliness) / 4.0;

    const double health_scale = offline ? 0.35 : 1.0;
    // Between 28 and 62 health holds steady. Needs of 10, 20, 40 and 30 average 25 and drain it,
    // at 35% of the normal speed when offline.
    if (average < 28.0) {
        health -= Balance::HEALTH_DRAIN_PER_SEC * health_scale * seconds;
    } else if (average > 62.0) {
        health += Balance::HEALTH_REGEN_PER_SEC * health_recovery * seconds;
    }
    // Decided before the mending and the clamp, so the creature still counts as collapsed for this
    // step even if those lift it back over the limit. Mending adds half a point per minute, so 120
    // seconds give 1.0.
    const bool collapsed = health < kCollapseHealth;
    if (collapsed) {
        // Too weak to stay up: it curls up to sleep and mends a little.
        health += 0.5 / 60.0 * seconds;
    }
    const double health_min = offline ? Balance::HEALTH_MIN_OFFLINE : Balance::HEALTH_MIN_ONLINE;
    health = std::clamp(health, health_min, 100.0);

    // Left unset, the stored flag stands. This keeps sickness from flickering: falling below 36
    // brings it on, but health must pass 70, with needs averaging over 50, to end it. At 50 a sick
    // creature stays sick and a well one stays well.
    std::optional<bool> sick;
    if (collapsed || health < 36.0) {
        sick = true;
    } else if (health > 70.0 && average > 50.0) {
        sick = false;
    }

    PendingWrites missing;
    missing.put(hunger_at, keys::hunger, hunger);
    missing.put(happiness_at, keys::happiness, happiness);
    missing.put(energy_at, keys::energy, energy);
    missing.put(clean_at, keys::cleanliness, cleanliness);
    missing.put(health_at, keys::health, health);
    // Read before anything is inserted, while the pointer is still good. The local total includes
    // this step's gain and serves the stage check below.
    double xp = xp_at != nullptr ? num(*xp_at) : 0.0;
    if (sleeping) {
        xp += Balance::SLEEP_XP_PER_SEC * sleep_xp_rate * xp_rate * seconds;
        missing.put(xp_at, keys::stage_xp, xp);
    }
    // Only ever sets the flag; nothing in this step wakes a creature.
    if (collapsed) {
        missing.put(sleeping_at, keys::sleeping, true);
    }
    if (sick) {
        missing.put(sick_at, keys::sick, *sick);
    }
    // Must be taken before the insertion. If anything was queued, the stage pointer may no longer
    // be valid, and the test below stops at this flag before touching it.
    const bool complete = missing.empty();
    missing.insert_into(instance);

    // The stage follows the xp. When it already matches (nearly every step), syncing would
    // only store the same number again, so the lookup is skipped.
    const Json& definition = rates.definition != nullptr ? *rates.definition : _def_of(instance);
    // Xp is floored first, so 12.9 counts as 12. A stage that is missing or not stored as an
    // integer goes on to the full sync.
    if (complete && f.stage != nullptr && f.stage->is_number_integer() &&
        f.stage->get<std::int64_t>() == _reached_stage(definition, truncate_to_int(std::floor(xp)))) {
        return;
    }
    _sync_stage(instance, definition, false);
}

namespace {

struct CareWords {
    std::string_view need;
    double floor;
    std::string_view feeling;
    std::string_view remedy;
};

// The order here sets the order of the needs returned and of the words in the note. Health has its
// own offline minimum.
constexpr std::array<CareWords, 5> kCareWords = {{
    {keys::hunger, Balance::NEED_FLOOR_OFFLINE, "hungry", "a snack"},
    {keys::happiness, Balance::NEED_FLOOR_OFFLINE, "lonely", "some play"},
    {keys::energy, Balance::NEED_FLOOR_OFFLINE, "sleepy", "a nap"},
    {keys::cleanliness, Balance::NEED_FLOOR_OFFLINE, "grubby", "a bath"},
    {keys::health, Balance::HEALTH_MIN_OFFLINE, "unwell", "a potion"},
}};

// "a", "a and b", "a, b and c".
std::string spoken_list(const std::vector<std::string_view>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            text += i + 1 == words.size() ? " and " : ", ";
        }
        text += words[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> CreatureManager::needs_wanting_care(const Json& instance) const {
    std::vector<std::string> needs;
    if (!instance.is_object()) {
        return needs;
    }
    for (const CareWords& words : kCareWords) {
        const double value = get_num(instance, std::string(words.need), 0.0);
        // The second test still reports a need resting on its offline floor, even if that floor is
        // not below the warning level.
        if (value < Balance::NEED_WARNING || value <= words.floor) {
            needs.emplace_back(words.need);
        }
    }
    return needs;
}

// Gives an empty string when the creature has no record or wants nothing. With hunger and energy
// low, the text after the name reads "is hungry and sleepy. A snack and a nap will help."
std::string CreatureManager::care_note(const std::string& creature_id) {
    const Json* instance = get_instance(creature_id);
    if (instance == nullptr) {
        return "";
    }
    const std::vector<std::string> needs = needs_wanting_care(*instance);
    if (needs.empty()) {
        return "";
    }
    std::vector<std::string_view> feelings;
    std::vector<std::string_view> remedies;
    for (const CareWords& words : kCareWords) {
        if (std::find(needs.begin(), needs.end(), words.need) != needs.end()) {
            feelings.push_back(words.feeling);
            remedies.push_back(words.remedy);
        }
    }
    std::string help = spoken_list(remedies);
    // Indexing is valid because the needs come from the same table, so at least one remedy was
    // found. The arithmetic needs a lowercase first letter, which any new remedy must keep.
    help[0] = static_cast<char>(help[0] - 'a' + 'A');
    return display_name(creature_id) + " is " + spoken_list(feelings) + ". " + help + " will help.";
}

}  // namespace velloran
