// Placeholder bodies: the pull rules replace these.
#include "services/gacha_manager.h"

#include "services/services.h"

namespace velloran {

GachaManager::GachaManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

ActionResult GachaManager::try_pulls(std::int64_t) { return {}; }
PullResult GachaManager::resolve_pull(double) { return {}; }
std::string GachaManager::rates_text() const { return ""; }
std::string GachaManager::_pick_from_rarity(const std::string&) { return "pipbit"; }
std::string GachaManager::_pick_unowned_weighted(const std::vector<std::string>& candidates) {
    return candidates.empty() ? std::string("pipbit") : candidates.front();
}
void GachaManager::_push_history(const PullResult&) {}

}  // namespace velloran
