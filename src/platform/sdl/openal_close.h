#pragma once
// Ending an OpenAL context and its device without letting a stalled driver hold up the game.

#include <AL/alc.h>

namespace velloran {

// Destroys the context and closes the device; false when that did not finish in time (the
// device is then left to close on its own).
bool close_within_wait(ALCdevice* device, ALCcontext* context);

}  // namespace velloran
