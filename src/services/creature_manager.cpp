#include "services/creature_manager.h"

#include "services/services.h"

namespace velloran {

CreatureManager::CreatureManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

std::vector<std::string> CreatureManager::ids() const { return {}; }

void CreatureManager::quiet_sync_all() {}

}  // namespace velloran
