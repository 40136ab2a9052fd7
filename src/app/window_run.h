#pragma once
// The game in a real SDL window: the frame loop, input, drawing and the app's life.

#include "app/options.h"
#include "platform/files.h"

namespace velloran {

// Returns the process exit code; 3 when no display can be opened.
int run_window(const Options& options, const AppPaths& paths);

}  // namespace velloran
