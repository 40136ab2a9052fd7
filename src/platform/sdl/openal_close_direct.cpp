// Closing an OpenAL output where there are no threads (the browser, whose Web Audio
// output closes without waiting on a mixer).
#include "platform/sdl/openal_close.h"

namespace velloran {

bool close_within_wait(ALCdevice* device, ALCcontext* context) {
    alcDestroyContext(context);
    alcCloseDevice(device);
    return true;
}

}  // namespace velloran
