#pragma once
// Everything the services need from the machine, handed to them in one piece.

#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/deferred_calls.h"
#include "platform/error_log.h"
#include "platform/files.h"
#include "platform/haptics.h"
#include "platform/random.h"

namespace velloran {

struct PlatformContext {
    Clock& clock;
    Random& random;
    ErrorLog& log;
    AudioDevice& audio;
    Haptics& haptics;
    DeferredCalls& deferred;
    AppPaths paths;
    std::vector<std::string> args;  // the user's command-line arguments, without the program name
    Files& files = system_files();
    // The desktop asks apps to keep animation down; the player's own choice overrides it.
    bool desktop_reduces_motion = false;
};

}  // namespace velloran
