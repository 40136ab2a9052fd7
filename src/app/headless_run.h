#pragma once
// Runs the game without a window or audio device: the startup, a number of frames with
// a fixed frame time, then the close path (save, quit).

#include "app/options.h"
#include "platform/files.h"

namespace velloran {

// The exit code of a run, headless or in a window, whose last save did not reach the disk.
inline constexpr int kExitSaveFailed = 4;

// Returns the process exit code.
int run_headless(const Options& options, const AppPaths& paths);

}  // namespace velloran
