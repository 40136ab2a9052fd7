// Closing an OpenAL output where threads are at hand (the desktop, phones).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/sdl/openal_close.h"

namespace velloran {

// How long closing an output may take before the game goes on without it.
constexpr auto kCloseWait = std::chrono::seconds(2);

// Destroys the context and closes the device on a thread of their own, waiting at most
// kCloseWait: the driver stops its mixer there, and a mixer can stall (the null driver,
// after the wall clock jumps ahead, first mixes all the time it thinks it missed). One that
// stalls is left to finish, or to end with the process.
bool close_within_wait(ALCdevice* device, ALCcontext* context) {
    struct Closing {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    const auto closing = std::make_shared<Closing>();
    const auto close = [closing, device, context] {
        alcDestroyContext(context);
        alcCloseDevice(device);
        const std::lock_guard lock(closing->mutex);
        closing->done = true;
        closing->finished.notify_all();
    };
    std::thread closer;
    try {
        closer = std::thread(close);
    } catch (const std::system_error&) {
        close();
        return true;
    }
    std::unique_lock lock(closing->mutex);
    const bool closed = closing->finished.wait_for(lock, kCloseWait, [&] { return closing->done; });
    lock.unlock();
    if (closed) {
        closer.join();
    } else {
        closer.detach();
    }
    return closed;
}

}  // namespace velloran
