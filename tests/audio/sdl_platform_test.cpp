// SDL's view of the machine: the user and executable directories, and vibration.

#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_paths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the variable changes, since setenv may invalidate the pointer from getenv.
        // An empty optional means the variable was unset, which differs from being set to an empty
        // string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

fs::path scratch_dir(const char* what) {
    const fs::path dir = fs::temp_directory_path() /
                         ("velloran_" + std::string(what) + "_" + std::to_string(static_cast<long>(getpid())));
    // Clears leftovers of an earlier run that had the same process id, so the directory starts
    // empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(SdlPaths, UserDirIsCreatedUnderTheUsersDataHome) {
    const fs::path data_home = scratch_dir("data_home");
    const ScopedEnv xdg("XDG_DATA_HOME", data_home.c_str());
    const fs::path dir = default_user_dir();
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(dir.filename(), "velloran");
    // Both sides are made canonical because a symlink in the temporary path would otherwise make a
    // directory inside look outside. A relative path that leaves data_home starts with "..".
    const fs::path inside = fs::relative(fs::canonical(dir), fs::canonical(data_home));
    EXPECT_FALSE(inside.empty());
    EXPECT_NE(*inside.begin(), "..");
    fs::remove_all(data_home);
}

TEST(SdlPaths, UserDirFallsBackToTheCurrentDirectoryWithoutAHome) {
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(default_user_dir(), fs::current_path());
}

TEST(SdlPaths, ExecutableDirHoldsThisTestProgram) {
    const fs::path dir = executable_dir();
    // On Linux /proc/self/exe links to the running program, which gives an independent answer to
    // compare with.
    EXPECT_EQ(fs::canonical(dir), fs::canonical("/proc/self/exe").parent_path());
    // No trailing separator, so the install prefix is one parent_path() away.
    EXPECT_FALSE(dir.filename().empty());
}

TEST(SdlHaptics, VibratingWithOrWithoutAMotorIsSafeAndLeavesSdlAsItWas) {
    // Compared with the state afterwards rather than with false, since haptics may already be
    // running in this process.
    const bool started_before = SDL_WasInit(SDL_INIT_HAPTIC) != 0;
    {
        // The inner block destroys the object before the subsystem is checked again.
        SdlHaptics haptics;
        haptics.vibrate(0);
        haptics.vibrate(-5);
        haptics.vibrate(40);
        haptics.vibrate(40);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC) != 0, started_before);
}

}  // namespace
}  // namespace velloran::testing
