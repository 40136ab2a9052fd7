#include "services/motion_settings.h"

#include "services/save_keys.h"
#include "services/save_views.h"
#include "services/services.h"

namespace velloran {

MotionSettings::MotionSettings(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

bool MotionSettings::reduced() const {
    return settings_of(services_.save.data(), platform_.desktop_reduces_motion).reduce_motion;
}

void MotionSettings::set_reduced(bool reduced) {
    store_setting(services_.save.data(), keys::reduce_motion, reduced);
    // A switch notes no game event, so it announces the change itself.
    services_.game.state_changed.emit();
    services_.save.mark_dirty(true);
}

}  // namespace velloran
