#include "services/time_manager.h"

#include "services/services.h"

namespace velloran {

TimeManager::TimeManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

void TimeManager::process(double) {}

void TimeManager::apply_offline() {}

}  // namespace velloran
