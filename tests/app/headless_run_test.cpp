#include "app/headless_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes.h"
#include "test_game.h"

namespace velloran {
namespace {

namespace fs = std::filesystem;

TEST(HeadlessRun, ExitsNonZeroWhenTheFinalSaveFailed) {
    Options options;
    options.headless = true;
    options.frames = 2;

    testing::TempDir fine;
    EXPECT_EQ(run_headless(options, AppPaths{testing::source_resource_dir(), fine.path()}), 0);
    EXPECT_TRUE(fs::is_regular_file(fine.path() / "save_game.json"));

    // A save that is no file and cannot be moved aside: nothing may be saved this run.
    testing::TempDir stuck;
    for (const char* name : {"save_game.json", "save_game.corrupt.json"}) {
        fs::create_directories(stuck.path() / name / "inside");
    }
    EXPECT_EQ(run_headless(options, AppPaths{testing::source_resource_dir(), stuck.path()}), kExitSaveFailed);
    EXPECT_TRUE(fs::exists(stuck.path() / "save_game.json" / "inside"));
}

}  // namespace
}  // namespace velloran
