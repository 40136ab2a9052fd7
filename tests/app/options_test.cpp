/*
 * Feeds whole argument lists to parse_options and checks its two outcomes: filled options, or no
 * options and an error text.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

TEST(Options, HeadlessFlagsCombine) {
    const auto parsed = parse_options(
        {"--headless", "--test", "--data-dir", "/tmp/x", "--frames", "600", "--dt", "0.5"});
    // Ends the test on a refusal, since the lines below dereference the options.
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->headless);
    EXPECT_TRUE(parsed.options->test);
    EXPECT_EQ(parsed.options->data_dir, "/tmp/x");
    EXPECT_EQ(parsed.options->frames, 600);
    EXPECT_EQ(parsed.options->frame_seconds, 0.5);
}

TEST(Options, RenderTakesAScreenAFileAndASize) {
    const auto parsed = parse_options({"--render", "shop", "--out", "shop.png", "--size", "540x960"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->render_screen, "shop");
    EXPECT_EQ(parsed.options->out, "shop.png");
    EXPECT_EQ(parsed.options->width, 540);
    EXPECT_EQ(parsed.options->height, 960);
}

TEST(Options, MistakesAreReported) {
    // Each row must fail as a whole. "nan" has its own because every ordered comparison with it is
    // false, so a bare check for dt <= 0 would let it through.
    const std::vector<std::vector<std::string>> wrong = {
        {"--frames"},    {"--frames", "-3"}, {"--frames", "ten"},  {"--dt", "0"},
        {"--dt", "nan"}, {"--data-dir"},     {"--render", "home"}, {"--size", "12x12", "--render", "a"},
        {"--bogus"},
    };
    for (const auto& args : wrong) {
        const auto parsed = parse_options(args);
        // The first argument names the failing row, so no row may be empty.
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_FALSE(parsed.error.empty());
    }
    EXPECT_TRUE(parse_options({"-psn_0_12345"}).options) << "arguments a desktop adds are left alone";
}

}  // namespace
}  // namespace velloran
