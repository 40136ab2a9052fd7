#pragma once
// The machine as runs without a window see it: the real clock, random source and error
// log, no sound and no vibration.

#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/deferred_calls.h"
#include "platform/error_log.h"
#include "platform/haptics.h"
#include "platform/platform_context.h"
#include "platform/random.h"

namespace velloran {

struct HeadlessPlatform {
    HeadlessPlatform(const AppPaths& paths, const std::vector<std::string>& args)
        : context{clock, random, log, audio, haptics, deferred, paths, args} {}
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    SystemClock clock;
    SeededRandom random;
    StderrLog log;
    SilentAudioDevice audio;
    NoHaptics haptics;
    DeferredCalls deferred;
    PlatformContext context;
};

}  // namespace velloran
