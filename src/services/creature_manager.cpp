// Placeholder bodies: the catalog, growth, needs and care rules replace these.
#include "services/creature_manager.h"

#include "services/creature_record.h"
#include "services/services.h"

namespace velloran {

namespace {
const Json& empty_record() {
    static const Json empty = Json::object();
    return empty;
}
}  // namespace

CreatureManager::CreatureManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

void CreatureManager::load_defs() {}
std::vector<std::string> CreatureManager::ids() const { return {}; }
const Json& CreatureManager::get_def(const std::string&) const { return empty_record(); }
std::string CreatureManager::rarity_of(const std::string&) const { return "common"; }
std::vector<std::string> CreatureManager::ids_of_rarity(const std::string&) const { return {}; }
bool CreatureManager::is_owned(const std::string&) const { return false; }
std::vector<std::string> CreatureManager::owned_ids() const { return {}; }
std::vector<std::string> CreatureManager::locked_ids() const { return {}; }
std::int64_t CreatureManager::collection_count() const { return 0; }
double CreatureManager::completion_ratio() const { return 0.0; }
Json* CreatureManager::get_instance(const std::string&) { return nullptr; }
std::string CreatureManager::active_id() const { return ""; }
Json* CreatureManager::active_instance() { return nullptr; }
Json CreatureManager::blank_instance(const std::string& creature_id) const {
    return velloran::blank_instance(creature_id, platform_.clock.unix_time());
}
Json& CreatureManager::create_owned(const std::string& creature_id, bool) {
    Json& creatures = record_at(services_.save.data(), "creatures");
    creatures[creature_id] = blank_instance(creature_id);
    return creatures[creature_id];
}
ActionResult CreatureManager::set_active(const std::string&) { return {}; }
std::string CreatureManager::display_name(const std::string& creature_id) const { return creature_id; }
ActionResult CreatureManager::set_nickname(const std::string&, const std::string&) { return {}; }
std::string CreatureManager::line(const std::string&, const std::string&) { return "..."; }
std::string CreatureManager::mood_of(const Json&) const { return "idle"; }
std::vector<std::int64_t> CreatureManager::stage_xps(const Json&) const { return {0, 100, 280}; }
std::vector<std::string> CreatureManager::stage_names(const Json&) const { return {"Baby", "Juvenile", "Adult"}; }
std::string CreatureManager::stage_label(const Json&) const { return "Baby"; }
GrowthProgress CreatureManager::growth_progress(const Json&) const { return {}; }
void CreatureManager::quiet_sync_all() {}
bool CreatureManager::sync_stage(Json&, bool) { return false; }
std::string CreatureManager::pick_variant(const Json&) { return "classic"; }
ActionResult CreatureManager::set_variant(const std::string&, const std::string&) { return {}; }
bool CreatureManager::add_xp(Json&, double) { return false; }
void CreatureManager::apply_elapsed(Json&, double, bool) {}
ActionResult CreatureManager::feed(const std::string&) { return {}; }
ActionResult CreatureManager::pet() { return {}; }
ActionResult CreatureManager::play_with(const std::string&) { return {}; }
ActionResult CreatureManager::bathe(bool) { return {}; }
ActionResult CreatureManager::toggle_sleep() { return {}; }
ActionResult CreatureManager::give_medicine() { return {}; }
ActionResult CreatureManager::infuse_dust() { return {}; }
ActionResult CreatureManager::unlock_with_tokens(const std::string&) { return {}; }

}  // namespace velloran
