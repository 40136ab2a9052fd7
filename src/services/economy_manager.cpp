#include "services/economy_manager.h"

#include "services/services.h"

namespace velloran {

EconomyManager::EconomyManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

}  // namespace velloran
