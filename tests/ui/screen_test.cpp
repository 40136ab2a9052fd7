/*
 * Checks the base that screens share and the table they are built from. A small screen that counts
 * its refreshes is put into a bare widget tree, signals are sent through the game's services, and
 * frames are processed by hand to see when the refresh happens. The same screen shows results as
 * toasts or popups, while the table test builds each listed screen without a tree.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "screen_harness.h"
#include "services/services.h"
#include "ui/screens.h"
#include "ui/ui_kit.h"

namespace velloran::ui {
namespace {

class CountingScreen final : public Screen {
public:
    CountingScreen(Services& services, ScreenSetup setup) : Screen(services, setup) {}
    int refreshes = 0;
    // Gives the tests a way to call show_result from outside, with a fixed title they can look for
    // on the popup.
    void show(const ActionResult& result, ResultDisplay display) { show_result(result, display, "Hmm"); }

protected:
    void refresh() override { ++refreshes; }
};

struct ScreenBaseTest : ::testing::Test {
    CountingScreen& add(ScreenSetup setup = {}) {
        auto& screen = tree.root().add<CountingScreen>(game.services(), setup);
        // Does the first refresh right away, so tests start from a count of 1 without processing a
        // frame.
        screen.refresh_if_stale();
        return screen;
    }
    // Members are built from top to bottom and destroyed in reverse: the game needs the resource
    // path, and the tree with its screens goes before the services they refer to.
    testing::TestResources resources;
    testing::TestGame game{testing::TestGame::Options{{}, resources.path(), true}};
    tk::WidgetTree tree;
};

// Three changes in one frame cause one refresh, at its end: the count goes from 1 to 2. A frame
// without changes adds none.
TEST_F(ScreenBaseTest, ChangesRefreshOnceAtTheEndOfTheirFrame) {
    CountingScreen& screen = add();
    EXPECT_EQ(screen.refreshes, 1);
    for (int i = 0; i < 3; ++i) {
        game.services().game.state_changed.emit();
    }
    EXPECT_EQ(screen.refreshes, 1);
    tree.process_frame(0.016);
    EXPECT_EQ(screen.refreshes, 2);
    tree.process_frame(0.016);
    EXPECT_EQ(screen.refreshes, 2);
}

TEST_F(ScreenBaseTest, AScreenThatFollowsNothingRefreshesOnlyWhenBuilt) {
    CountingScreen& screen = add({Follows::nothing, RefusalSound::none});
    game.services().game.state_changed.emit();
    tree.process_frame(0.016);
    EXPECT_EQ(screen.refreshes, 1);
}

TEST_F(ScreenBaseTest, ResultsShowAsToastOrPopupWithTheRefusalSound) {
    std::vector<std::string> toasts;
    auto listening = game.services().game.toast_requested.connect([&](const std::string& m) { toasts.push_back(m); });
    CountingScreen& loud = add();
    CountingScreen& quiet = add({Follows::state, RefusalSound::none});
    // Counts over the audio both screens share, so the quiet screen's refusal must leave the total
    // at 1.
    const auto errors = [&] {
        int count = 0;
        for (const auto& play : game.audio.plays) count += game.audio.sound_name(play.sound) == "error";
        return count;
    };
    loud.show(ActionResult::success("Bought."), ResultDisplay::toast);
    loud.show(ActionResult::refusal("Too pricey."), ResultDisplay::toast);
    EXPECT_EQ(toasts, (std::vector<std::string>{"Bought.", "Too pricey."}));
    EXPECT_EQ(errors(), 1);
    quiet.show(ActionResult::refusal("Not now."), ResultDisplay::popup);
    EXPECT_EQ(errors(), 1);
    PopupLayer* popup = UIKit::top_popup(tree.root());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Hmm");
}

TEST(ScreenTable, EveryRowBuildsANamedScreenAndUnknownNamesBuildTheFallback) {
    testing::TestResources resources;
    testing::TestGame game(testing::TestGame::Options{{}, resources.path(), true});
    for (const ScreenEntry& entry : screen_table()) {
        const auto screen = build_screen(entry.name, game.services());
        EXPECT_EQ(screen->name(), "screen:" + std::string(entry.name));
        // A built screen has already had its first refresh, so it can be shown without waiting for
        // a frame.
        EXPECT_FALSE(screen->is_stale()) << entry.name;
    }
    EXPECT_EQ(build_screen("attic", game.services())->screen_name(), fallback_screen().name);
}

}  // namespace
}  // namespace velloran::ui
