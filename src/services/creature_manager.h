#pragma once
// The creature catalog, the owned creatures, their growth, needs and care.
//
// Catalog definitions and instance records are JSON records: definitions as shipped in
// data/creatures.json, instances as stored in the save document's `creatures` map.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform_context.h"
#include "services/action_result.h"
#include "utilities/json_rules.h"

namespace velloran {

class Services;

struct GrowthProgress {
    std::int64_t current = 0;
    std::int64_t need = 0;
    bool done = false;
};

class CreatureManager {
public:
    CreatureManager(Services& services, PlatformContext& platform);

    // Catalog, growth and instances.
    void load_defs();
    std::vector<std::string> ids() const;
    // The definition record; an empty record when the id is not in the catalog.
    const Json& get_def(const std::string& creature_id) const;
    std::string rarity_of(const std::string& creature_id) const;
    std::vector<std::string> ids_of_rarity(const std::string& rarity) const;
    bool is_owned(const std::string& creature_id) const;
    std::vector<std::string> owned_ids() const;
    std::vector<std::string> locked_ids() const;
    std::int64_t collection_count() const;
    double completion_ratio() const;
    // The live record inside the save document; nullptr when absent or not a record.
    Json* get_instance(const std::string& creature_id);
    std::string active_id() const;
    Json* active_instance();
    Json blank_instance(const std::string& creature_id) const;
    Json& create_owned(const std::string& creature_id, bool make_active);
    ActionResult set_active(const std::string& creature_id);
    std::string display_name(const std::string& creature_id) const;
    ActionResult set_nickname(const std::string& creature_id, const std::string& nickname);
    std::string line(const std::string& creature_id, const std::string& key);
    std::string mood_of(const Json& instance) const;
    std::vector<std::int64_t> stage_xps(const Json& definition) const;
    std::vector<std::string> stage_names(const Json& definition) const;
    std::string stage_label(const Json& instance) const;
    GrowthProgress growth_progress(const Json& instance) const;
    void quiet_sync_all();
    bool sync_stage(Json& instance, bool quiet = false);
    std::string pick_variant(const Json& instance);
    ActionResult set_variant(const std::string& creature_id, const std::string& form);
    bool add_xp(Json& instance, double amount);

    // Needs simulation: one step of `seconds` of simulated time.
    void apply_elapsed(Json& instance, double seconds, bool offline);

    // Care actions on the active creature.
    ActionResult feed(const std::string& item_id);
    ActionResult pet();
    ActionResult play_with(const std::string& toy_id = "");
    ActionResult bathe(bool use_soap = false);
    ActionResult toggle_sleep();
    ActionResult give_medicine();
    ActionResult infuse_dust();
    ActionResult unlock_with_tokens(const std::string& creature_id);

private:
    Services& services_;
    PlatformContext& platform_;
    Json defs_ = Json::array();
};

}  // namespace velloran
