// Placeholder bodies: events, achievements, the challenge and rewards replace these.
#include "services/game_manager.h"

#include "services/services.h"

namespace velloran {

void GameManager::_load_progression() {}
void GameManager::_apply_note(const std::string&, std::int64_t) {}
std::string GameManager::today_string() const { return ""; }
std::string GameManager::grant_reward(const Json&) { return "A quiet win."; }
void GameManager::ensure_challenge() {}
const Json& GameManager::get_challenge(const std::string&) const {
    static const Json empty = Json::object();
    return empty;
}
ActionResult GameManager::claim_challenge() { return {}; }

}  // namespace velloran
