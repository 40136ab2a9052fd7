/*
 * Builds the starting record for one creature from its id and a time, giving the other fields
 * fixed defaults.
 */
#include "services/creature_record.h"
#include "services/save_keys.h"

namespace velloran {

Json blank_instance(const std::string& creature_id, double now) {
    Json record = Json::object();
    record[keys::id] = creature_id;
    // Stored as 0.0 so the needs step can overwrite a real in place. The stage next to it must be
    // an integer, or that step cannot skip its stage sync.
    record[keys::stage_xp] = 0.0;
    record[keys::stage] = 0;
    record[keys::hunger] = 68.0;
    record[keys::happiness] = 84.0;
    record[keys::energy] = 76.0;
    record[keys::cleanliness] = 92.0;
    record[keys::health] = 100.0;
    record[keys::sleeping] = false;
    record[keys::sick] = false;
    record[keys::variant] = "classic";
    record[keys::variants_unlocked] = Json::array({"classic"});
    record[keys::bond] = 0;
    record[keys::care_score] = 0;
    record[keys::feeds] = 0;
    record[keys::plays] = 0;
    record[keys::baths] = 0;
    record[keys::pets] = 0;
    record[keys::sleeps] = 0;
    record[keys::born_at] = now;
    record[keys::nickname] = "";
    record[keys::accessory] = "";
    record[keys::cd_feed] = 0.0;
    record[keys::cd_pet] = 0.0;
    record[keys::cd_play] = 0.0;
    record[keys::cd_bath] = 0.0;
    record[keys::cd_med] = 0.0;
    return record;
}

}  // namespace velloran
