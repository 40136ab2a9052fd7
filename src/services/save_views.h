#pragma once
// Small typed views of the save document's records: each reads a record with the value
// rules once, so a key and its fallback are spelled in one place.

#include <cstdint>
#include <string>

#include "utilities/json_rules.h"

namespace velloran {

// A creature record's five needs, 0 to 100, in meter order.
struct Needs {
    double hunger = 0.0;
    double happiness = 0.0;
    double energy = 0.0;
    double cleanliness = 0.0;
    double health = 0.0;
};
// Each need missing from the record reads as `fallback`.
Needs needs_of(const Json& instance, double fallback = 0.0);

// How often a creature was cared for, and the bond that grew of it.
struct CareCounters {
    std::int64_t feeds = 0;
    std::int64_t plays = 0;
    std::int64_t baths = 0;
    std::int64_t pets = 0;
    std::int64_t sleeps = 0;
    std::int64_t care_score = 0;
    std::int64_t bond = 0;
};
CareCounters care_counters_of(const Json& instance);

// The daily gift's record: the day of the latest claim and the streak it reached.
struct DailyRecord {
    std::string last_claim;  // a date key; empty before the first claim
    std::int64_t streak = 0;
    std::int64_t cycle_index = 0;
};
DailyRecord daily_of(const Json& doc);
// Replaces the document's record with exactly these three fields.
void store_daily(Json& doc, const DailyRecord& daily);

// The player's switches; music and sounds are on when missing.
struct SettingsRecord {
    bool music = true;
    bool sfx = true;
    bool reduce_motion = false;
};
// A missing motion switch follows the desktop's own preference.
SettingsRecord settings_of(const Json& doc, bool desktop_reduces_motion);
// Stores one switch; a missing or damaged record starts over with both sound switches on.
void store_setting(Json& doc, const char* key, bool on);

}  // namespace velloran
