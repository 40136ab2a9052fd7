/*
 * Builds the services in the header's member order, so a service's constructor must not use one
 * declared after it.
 */
#include "services/services.h"

namespace velloran {

Services::Services(PlatformContext& platform_context)
    : platform(platform_context),
      save(*this, platform_context),
      creatures(*this, platform_context),
      economy(*this, platform_context),
      gacha(*this, platform_context),
      time(*this, platform_context),
      audio(*this, platform_context),
      motion(*this, platform_context),
      game(*this, platform_context) {
    game.startup();
}

// Time runs first, so the autosave sees its dirty mark in the same frame.
void Services::process_frame(double frame_seconds) {
    time.process(frame_seconds);
    save.autosave(frame_seconds);
}

}  // namespace velloran
