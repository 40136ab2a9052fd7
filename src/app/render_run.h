#pragma once
// Renders the shell on one screen to a PNG without a window, for tests and screenshots.

#include "app/options.h"
#include "platform/files.h"

namespace velloran {

int run_render(const Options& options, const AppPaths& paths);

}  // namespace velloran
