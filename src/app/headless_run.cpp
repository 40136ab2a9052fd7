#include "app/headless_run.h"

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/deferred_calls.h"
#include "platform/error_log.h"
#include "platform/haptics.h"
#include "platform/platform_context.h"
#include "platform/random.h"
#include "services/services.h"

namespace velloran {

int run_headless(const Options& options, const AppPaths& paths) {
    SystemClock clock;
    SeededRandom random;
    StderrLog log;
    SilentAudioDevice audio;
    NoHaptics haptics;
    DeferredCalls deferred;
    PlatformContext platform{clock, random, log, audio, haptics, deferred, paths, options.user_args};

    Services services(platform);
    deferred.run();
    for (long frame = 0; frame < options.frames; ++frame) {
        services.process_frame(options.frame_seconds);
        deferred.run();
    }
    // The close path: the save service's own lifecycle save, then the shell's.
    services.save.lifecycle_save();
    services.save.save_now();
    return 0;
}

}  // namespace velloran
