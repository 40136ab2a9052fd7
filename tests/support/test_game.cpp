/*
 * Wires the fakes into a platform context and builds the services on it, as often as a test wants
 * to start the game. The context, fakes and user folder outlive each set of services, so saved
 * files carry over.
 */
#include "test_game.h"

namespace velloran::testing {

std::filesystem::path source_resource_dir() { return VELLORAN_SOURCE_DIR; }

TestGame::TestGame() : TestGame(Options{}) {}

TestGame::TestGame(Options options) {
    AppPaths paths{options.resource_dir.empty() ? source_resource_dir() : options.resource_dir, user_dir_.path()};
    platform_ = std::make_unique<PlatformContext>(PlatformContext{clock, random, log, audio, haptics, deferred,
                                                                  std::move(paths), std::move(options.args), files});
    if (options.start) {
        start();
    }
}

Services& TestGame::start() {
    // Destroys the old services before the new ones are constructed; assignment alone would let
    // both exist briefly on the same fakes and files.
    services_.reset();
    services_ = std::make_unique<Services>(*platform_);
    deferred.run();
    return *services_;
}

void TestGame::frame(double seconds) {
    services_->process_frame(seconds);
    deferred.run();
}

}  // namespace velloran::testing
