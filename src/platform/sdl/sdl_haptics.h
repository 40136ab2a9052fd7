#pragma once
// Vibration through SDL's haptic rumble, on the first haptic device there is.

#include <SDL_haptic.h>

#include "platform/haptics.h"

namespace velloran {

// Opens SDL's haptic subsystem on the first vibrate, so a machine without a motor (most
// desktops) costs nothing; with no device every call does nothing.
class SdlHaptics final : public Haptics {
public:
    SdlHaptics() = default;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;
    ~SdlHaptics() override;

    void vibrate(int milliseconds) override;

    // Whether a rumbling device was found; looks for one on first use.
    bool available();

private:
    void _open_once();

    bool tried_ = false;
    bool subsystem_started_ = false;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace velloran
