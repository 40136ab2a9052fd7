#pragma once
// The game in a real SDL window: the frame loop, input, drawing and the app's life.

#include <chrono>

#include "app/options.h"
#include "platform/files.h"

namespace velloran {

// Returns the process exit code; 3 when no display can be opened. `started` is when the
// process began, for the startup trace (VELLORAN_TRACE_FRAMES=1 prints it and the cost of
// uploading and presenting frames).
int run_window(const Options& options, const AppPaths& paths, std::chrono::steady_clock::time_point started);

}  // namespace velloran
