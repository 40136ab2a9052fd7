/*
 * Checks that a test run needs the exact argument --test; longer or shorter spellings do not
 * count.
 */
#include "utilities/command_line.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

TEST(CommandLine, TheTestSwitchIsOnlyTheWholeArgument) {
    EXPECT_TRUE(is_test_run({"--data-dir", "x", "--test"}));
    EXPECT_FALSE(is_test_run({"--test=1", "--testing", "-test"}));
    EXPECT_FALSE(is_test_run({}));
}

}  // namespace
}  // namespace velloran
