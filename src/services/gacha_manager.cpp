#include "services/gacha_manager.h"

#include "services/services.h"

namespace velloran {

GachaManager::GachaManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

}  // namespace velloran
