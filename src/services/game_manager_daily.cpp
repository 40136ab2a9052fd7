// Placeholder bodies: the daily gift and activity limits replace these.
#include "services/game_manager.h"

#include "services/services.h"

namespace velloran {

void GameManager::_roll_daily_counters() {}
bool GameManager::has_unclaimed_daily() const { return false; }
ActionResult GameManager::claim_daily() { return {}; }
ActionResult GameManager::register_minigame(const std::string&, std::int64_t, std::int64_t) { return {}; }
std::int64_t GameManager::explores_left() const { return 0; }
ActionResult GameManager::finish_explore(const Json&) { return {}; }
std::int64_t GameManager::_date_unix(const std::string&) const { return 0; }

}  // namespace velloran
