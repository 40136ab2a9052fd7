#include "services/creature_record.h"

namespace velloran {

Json blank_instance(const std::string& creature_id, double now) {
    Json record = Json::object();
    record["id"] = creature_id;
    record["stage_xp"] = 0.0;
    record["stage"] = 0;
    record["hunger"] = 68.0;
    record["happiness"] = 84.0;
    record["energy"] = 76.0;
    record["cleanliness"] = 92.0;
    record["health"] = 100.0;
    record["sleeping"] = false;
    record["sick"] = false;
    record["variant"] = "classic";
    record["variants_unlocked"] = Json::array({"classic"});
    record["bond"] = 0;
    record["care_score"] = 0;
    record["feeds"] = 0;
    record["plays"] = 0;
    record["baths"] = 0;
    record["pets"] = 0;
    record["sleeps"] = 0;
    record["born_at"] = now;
    record["nickname"] = "";
    record["accessory"] = "";
    record["cd_feed"] = 0.0;
    record["cd_pet"] = 0.0;
    record["cd_play"] = 0.0;
    record["cd_bath"] = 0.0;
    record["cd_med"] = 0.0;
    return record;
}

}  // namespace velloran
