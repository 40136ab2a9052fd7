#pragma once
// Gacha pulls with pity, the new-friend guarantee, duplicate compensation and history.

#include "platform/platform_context.h"

namespace velloran {

class Services;

class GachaManager {
public:
    GachaManager(Services& services, PlatformContext& platform);

private:
    Services& services_;
    PlatformContext& platform_;
};

}  // namespace velloran
