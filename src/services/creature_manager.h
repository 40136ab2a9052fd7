#pragma once
// The creature catalog, the owned creatures, their growth, needs and care.

#include <string>
#include <vector>

#include "platform/platform_context.h"

namespace velloran {

class Services;

class CreatureManager {
public:
    CreatureManager(Services& services, PlatformContext& platform);

    // The catalog's creature ids, in catalog order; empty while no catalog is loaded.
    std::vector<std::string> ids() const;
    // Settles every owned creature's stage from its xp without notices or sounds.
    void quiet_sync_all();

private:
    Services& services_;
    PlatformContext& platform_;
};

}  // namespace velloran
