#include "app/headless_run.h"

#include "app/headless_platform.h"
#include "services/services.h"

namespace velloran {

int run_headless(const Options& options, const AppPaths& paths) {
    HeadlessPlatform platform(paths, options.user_args);
    DeferredCalls& deferred = platform.deferred;
    Services services(platform.context);
    deferred.run();
    for (long frame = 0; frame < options.frames; ++frame) {
        services.process_frame(options.frame_seconds);
        deferred.run();
    }
    // The close path: the save service's own lifecycle save, then the shell's.
    services.save.lifecycle_save();
    services.save.save_now();
    return services.save.last_save_failed() ? kExitSaveFailed : 0;
}

}  // namespace velloran
