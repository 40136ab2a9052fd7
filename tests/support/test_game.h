#pragma once
// A whole game on fakes in a few lines: a fake clock, a scripted random source, a
// recording audio device, a captured log, files that fail on demand and a temporary user
// directory.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "faulty_files.h"
#include "platform/deferred_calls.h"
#include "platform/haptics.h"
#include "platform/platform_context.h"
#include "services/services.h"

namespace velloran::testing {

// The source tree's shipped data, for tests that read the real data files.
std::filesystem::path source_resource_dir();

class TestGame {
public:
    struct Options {
        std::vector<std::string> args;
        // Shipped files; empty means the source tree's.
        std::filesystem::path resource_dir;
        // Run the startup (build the services) at once.
        bool start = true;
    };

    TestGame();
    explicit TestGame(Options options);

    // Builds the services (running the startup), replacing any earlier ones; the user
    // directory and the fakes are kept, so this is "closing and starting the game again".
    Services& start();
    // One frame of the loop: the services' per-frame work, then the deferred calls.
    void frame(double seconds = 1.0 / 60.0);

    Services& services() { return *services_; }
    // What the services were handed, for tests that play the desktop's part.
    PlatformContext& platform() { return *platform_; }
    Json& doc() { return services_->save.data(); }
    const std::filesystem::path& user_dir() const { return user_dir_.path(); }
    std::filesystem::path save_path() const { return user_dir_.path() / "save_game.json"; }

    FakeClock clock;
    ScriptedRandom random;
    CapturedLog log;
    RecordingAudioDevice audio;
    FaultyFiles files;  // the real files until a test asks for failures
    NoHaptics haptics;
    DeferredCalls deferred;

private:
    TempDir user_dir_;
    std::unique_ptr<PlatformContext> platform_;
    std::unique_ptr<Services> services_;
};

}  // namespace velloran::testing
