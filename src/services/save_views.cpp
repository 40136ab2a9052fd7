/*
 * Reads records of the save document into plain structs, field by field with a fallback, and
 * writes two of them back. The structs are copies, so changing one leaves the document as it was
 * until a store function runs, and storing does not mark the save dirty.
 */
#include "services/save_views.h"

#include "services/save_keys.h"

namespace velloran {

// The braces fill the struct by position, so this order must follow the members of Needs; all five
// are doubles, and a swapped pair would still compile.
Needs needs_of(const Json& instance, double fallback) {
    return Needs{get_num(instance, keys::hunger, fallback), get_num(instance, keys::happiness, fallback),
                 get_num(instance, keys::energy, fallback), get_num(instance, keys::cleanliness, fallback),
                 get_num(instance, keys::health, fallback)};
}

CareCounters care_counters_of(const Json& instance) {
    return CareCounters{get_int(instance, keys::feeds, 0),  get_int(instance, keys::plays, 0),
                        get_int(instance, keys::baths, 0),  get_int(instance, keys::pets, 0),
                        get_int(instance, keys::sleeps, 0), get_int(instance, keys::care_score, 0),
                        get_int(instance, keys::bond, 0)};
}

DailyRecord daily_of(const Json& doc) {
    const Json& daily = field(doc, keys::daily);
    return DailyRecord{get_text(daily, keys::last_claim), get_int(daily, keys::streak),
                       get_int(daily, keys::cycle_index)};
}

void store_daily(Json& doc, const DailyRecord& daily) {
    doc[keys::daily] = Json{
        {keys::streak, daily.streak}, {keys::last_claim, daily.last_claim}, {keys::cycle_index, daily.cycle_index}};
}

SettingsRecord settings_of(const Json& doc, bool desktop_reduces_motion) {
    const Json& stored = field(doc, keys::settings);
    return SettingsRecord{get_bool(stored, keys::music, true), get_bool(stored, keys::sfx, true),
                          get_bool(stored, keys::reduce_motion, desktop_reduces_motion)};
}

void store_setting(Json& doc, const char* key, bool on) {
    if (!field(doc, keys::settings).is_object()) {
        // Without an object here the keyed write below could throw. The motion switch is left out,
        // so settings_of keeps following the desktop until it is stored.
        doc[keys::settings] = Json{{keys::music, true}, {keys::sfx, true}};
    }
    doc[keys::settings][key] = on;
}

}  // namespace velloran
