#pragma once
// The player's switch that keeps screens and figures still, stored as `reduce_motion` in the
// save document's `settings` record; every screen and figure asks here.

#include "platform/platform_context.h"

namespace velloran {

class Services;

class MotionSettings {
public:
    MotionSettings(Services& services, PlatformContext& platform);

    // Whether screens and figures keep still: no bobbing, swaying, particles, floating
    // numbers, easing or reveal animation (blinks and moods stay). Until the player chooses,
    // it follows the desktop's own preference.
    bool reduced() const;
    // Stored and saved at once; screens and figures read it every frame, so it holds from
    // the next one.
    void set_reduced(bool reduced);

private:
    Services& services_;
    PlatformContext& platform_;
};

}  // namespace velloran
