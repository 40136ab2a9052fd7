// Placeholder bodies: the starter choice and the reset replace these.
#include "services/game_manager.h"

#include "services/services.h"

namespace velloran {

ActionResult GameManager::choose_starter(const std::string&) { return {}; }
void GameManager::reset_game() {}
Json GameManager::consume_evolutions() { return Json::array(); }
Json GameManager::consume_offline_report() { return Json::object(); }

}  // namespace velloran
