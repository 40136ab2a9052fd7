#pragma once
// The item catalog, inventory, currencies, tokens and purchases.

#include "platform/platform_context.h"

namespace velloran {

class Services;

class EconomyManager {
public:
    EconomyManager(Services& services, PlatformContext& platform);

private:
    Services& services_;
    PlatformContext& platform_;
};

}  // namespace velloran
