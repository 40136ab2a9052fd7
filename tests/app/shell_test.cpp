/*
 * Checks the app shell against a fake display, from the plain arithmetic of scale, margins and
 * stars up to navigation, popups, toasts, the widget map and the star field's kept picture. The
 * arithmetic tests call free functions with worked cases; the others build a real widget tree and
 * move time on by hand, frame by frame. Game state is changed through the flow object or the game
 * document, and the effect is read back from the shell's widgets. The flow's screen name changes
 * at once, but an outgoing screen leaves the tree when a frame ends, so tests run a frame before
 * they look at the current screen.
 */
#include "app/app_shell.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>

#include "app/layout_scale.h"
#include "app/star_field.h"
#include "app/ui_map.h"
#include "services/services.h"
#include "gfx/cairo_canvas.h"
#include "gfx/pixel_target.h"
#include "ui/ui_kit.h"
#include "screen_harness.h"

namespace velloran {
namespace {

using testing::TestGame;

using testing::FakeDisplay;

// Member order matters: resources comes first because its path goes into the game's options, and
// tree comes before driver, which is built from it. Destruction runs backwards, so the tree and
// the shell in it go before the display and the game the shell was built with.
struct ShellFixture : ::testing::Test {
    explicit ShellFixture(std::vector<std::string> args = {})
        : game(TestGame::Options{std::move(args), resources.path(), true}), driver(tree) {}

    // Kept out of the constructor so that a test can first set up the display or queue toasts and
    // see what the shell makes of them. The one frame at the end brings up the first screen and
    // lasts a sixtieth of a second, which the toast test has to subtract.
    void build_shell() {
        shell = &static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(game.services(), display)));
        tree.set_viewport_size({720, 1280});
        driver.frame();
    }
    GameManager& flow() { return game.services().game; }
    // The newest screen is the last child, since an outgoing one may still sit before it until the
    // frame ends. It needs a built shell with a screen in it: with no children the index would be
    // 0 - 1.
    tk::Widget& current_screen() { return shell->screen_area().child(shell->screen_area().child_count() - 1); }

    testing::TestResources resources;
    TestGame game;
    FakeDisplay display;
    tk::WidgetTree tree;
    testing::UiDriver driver;
    // Owned by the tree, and null until build_shell() has run.
    AppShell* shell = nullptr;
};

TEST(ShellArithmetic, StarsFollowTheirFormula) {
    const auto stars = make_stars();
    EXPECT_EQ(stars[0].x, 0.0);
    EXPECT_EQ(stars[0].y, 1.0);
    // These radii fit 1.1 plus the index wrapped at 2.5: index 2 gives 3.1, index 3 wraps to 0.5
    // and gives 1.6, and index 5 wraps to 0 and is back at 1.1.
    const double radii[] = {1.1, 2.1, 3.1, 1.6, 2.6, 1.1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(stars[static_cast<std::size_t>(i)].r, radii[i], 1e-9) << i;
    }
    for (const Star& star : stars) {
        EXPECT_GE(star.a, 0.12);
        EXPECT_LT(star.a, 0.47);
    }
}

// A side's margin is the larger of its base (16, 12, 16, 10) and the safe area's inset in units,
// not their sum. In the last case 1000 pixels show 500 units, so insets are halved: left 70 / 2 =
// 35, top 30 / 2 = 15, right (1000 - 70 - 800) / 2 = 65, bottom (2000 - 30 - 1900) / 2 = 35.
TEST(ShellArithmetic, SafeAreaMargins) {
    struct Case {
        SafeAreaInput input;
        tk::Insets expected;
    };
    // An empty safe rectangle has to count as none reported; taken literally, its right inset
    // would be the window's full 1080 pixels.
    const Case cases[] = {
        {{{1080, 1920}, {720, 1280}, {0, 0, 0, 0}}, {16, 12, 16, 10}},         // no safe area reported
        {{{1, 1}, {720, 1280}, {0, 0, 1, 1}}, {16, 12, 16, 10}},               // a 1 x 1 window
        {{{1440, 2560}, {720, 1280}, {0, 90, 1440, 2470}}, {16, 45, 16, 10}},  // top inset at half scale
        {{{1000, 2000}, {500, 1000}, {70, 30, 800, 1900}}, {35, 15, 65, 35}},
    };
    for (const auto& c : cases) {
        const tk::Insets m = safe_area_margins(c.input);
        EXPECT_EQ(m.left, c.expected.left);
        EXPECT_EQ(m.top, c.expected.top);
        EXPECT_EQ(m.right, c.expected.right);
        EXPECT_EQ(m.bottom, c.expected.bottom);
    }
}

TEST(ShellArithmetic, WideWindowsGrowToAColumnWhilePortraitKeepsTheBaseScale) {
    struct Case {
        tk::Size pixels;
        double scale;
        double column;
    };
    // 720 x 1024 is scaled by its height, 1024 / 1280 = 0.8, which leaves 720 / 0.8 = 900 units
    // across for the column. 1000 x 560 takes 560 / 720 instead, showing about 1286 units across,
    // of which the column uses 900. An empty window gets scale 1, so that nothing divides by zero.
    const Case cases[] = {
        {{540, 960}, 0.75, 720},           {{1080, 1920}, 1.5, 720}, {{1080, 2400}, 1.5, 720}, {{720, 1024}, 0.8, 900},
        {{1000, 560}, 560.0 / 720.0, 900}, {{2560, 1440}, 2.0, 900}, {{900, 1280}, 1.0, 900},  {{0, 0}, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.w) + "x" + std::to_string(c.pixels.h));
        EXPECT_NEAR(content_scale(c.pixels), c.scale, 1e-12);
        const tk::Size units = visible_units(c.pixels);
        EXPECT_NEAR(column_width(units), c.column, 1e-9);
        // The empty window has no height to check.
        if (c.pixels.w > 0) {
            EXPECT_GE(units.h, 720.0 - 1e-9) << "a wide window keeps 720 units of height";
        }
    }
    // Growing a window one pixel at a time never jumps in scale where it turns wide.
    double last = content_scale({600, 1000});
    // Where the scale follows the width, one more pixel adds about 1 / 720 = 0.0014, so a limit of
    // 0.01 lets steady growth pass and catches a jump between the portrait and wide rules.
    for (double w = 601; w < 2000; ++w) {
        const double scale = content_scale({w, 1000});
        EXPECT_LT(std::abs(scale - last), 0.01) << w;
        last = scale;
    }
}

TEST(ShellArithmetic, NoWindowFromTheSmallestUpShowsTheSmallestTextUnderTenPixels) {
    // Portrait from the smallest window to tall phones, square, and landscape.
    const tk::Size windows[] = {{480, 480}, {480, 720}, {480, 854},  {540, 960},   {600, 1400},
                                {720, 720}, {800, 600}, {1280, 720}, {1920, 1080}, {3000, 480}};
    for (const tk::Size window : windows) {
        SCOPED_TRACE(std::to_string(window.w) + "x" + std::to_string(window.h));
        const double scale = content_scale(window);
        // The small allowance is for rounding in windows that land exactly on ten pixels.
        EXPECT_GE(kSmallestText * scale, 10.0 - 1e-9);
        // The content column still fits across the window.
        EXPECT_GE(visible_units(window).w, std::min(720.0, column_width(visible_units(window))) - 1e-9);
        EXPECT_LE(column_width(visible_units(window)) * scale, window.w + 1e-9);
    }
    // Below the smallest window (which the window system refuses) the column still fits.
    EXPECT_NEAR(visible_units({320, 480}).w, 720.0, 1e-9);
}

TEST(ShellWide, AWideWindowShowsTheFrameInACentredColumnAndAPortraitOneIsUnchanged) {
    struct Case {
        tk::Size pixels;
        double column;
    };
    for (const Case& c : {Case{{540, 960}, 720}, Case{{1000, 560}, 900}, Case{{2560, 1440}, 900}}) {
        SCOPED_TRACE(std::to_string(c.pixels.w));
        testing::ScreenHarness harness;
        // The three display values have to agree: units follow from the pixels, and the safe area
        // is the full window, so only the base margins apply.
        harness.display.pixels = c.pixels;
        harness.display.units = visible_units(c.pixels);
        harness.display.safe = {0, 0, c.pixels.w, c.pixels.h};
        harness.show("home");
        harness.step();
        AppShell& shell = harness.shell();
        const tk::Size units = harness.display.units;
        const tk::Rect frame = shell.frame().rect();
        EXPECT_NEAR(frame.w, c.column, 1e-9);
        // The left edge is rounded down to a whole unit: 1000 x 560 shows about 1285.7 units, and
        // (1285.7 - 900) / 2 = 192.9 becomes 192.
        EXPECT_NEAR(frame.x, std::floor((units.w - c.column) / 2), 1e-9);
        EXPECT_EQ(frame.h, units.h);
        EXPECT_EQ(shell.child(0).rect().w, units.w) << "the star field fills the window";
        // No message is up, so the banner is shown by hand and the next step lays it out. It keeps
        // 28 units clear on each side of the column, hence 56 off its width.
        shell.toast_banner().set_visible(true);
        harness.step();
        EXPECT_NEAR(shell.toast_banner().rect().x, frame.x + 28, 1e-9);
        EXPECT_NEAR(shell.toast_banner().rect().w, c.column - 56, 1e-9);
        // The screen spans the column less the side margins.
        EXPECT_NEAR(shell.screen_area().rect().w, c.column - 32, 1e-9);
        if (c.column == 720) {
            EXPECT_EQ(frame, (tk::Rect{0, 0, 720, 1280}));
        }
    }
}

// Goes to screens both through the flow and through a navigation button, since both must end in
// the same state: the flow's name, the shown screen and the highlighted border agree.
TEST_F(ShellFixture, NavigationShowsScreensAndHighlightsTheirButton) {
    build_shell();
    EXPECT_EQ(current_screen().name(), "screen:onboard");
    EXPECT_FALSE(shell->top_bar().is_visible()) << "onboarding is immersive";

    flow().go("shop");
    driver.frame();
    EXPECT_EQ(current_screen().name(), "screen:shop");
    EXPECT_TRUE(shell->top_bar().is_visible());
    EXPECT_TRUE(shell->nav_bar().is_visible());
    EXPECT_EQ(shell->nav_button("shop").styles().normal.border_color, ui::UIKit::MINT);
    EXPECT_EQ(shell->nav_button("home").styles().normal.border_color, tk::Color::hex(0x6d6294));
    EXPECT_EQ(shell->nav_button("home").font_size(), 14.0);

    ASSERT_TRUE(driver.press("Gacha"));
    driver.frame();
    EXPECT_EQ(flow().screen(), "gacha");
    EXPECT_EQ(shell->screen_area().child_count(), 1u) << "the old screen is gone at the end of the frame";
}

// The flow keeps the unknown name even though home is shown, so no button matches it. For the same
// reason the back action still has somewhere to go, and it sets the name to home.
TEST_F(ShellFixture, UnknownNameShowsHomeWithNothingHighlighted) {
    build_shell();
    flow().go("attic");
    driver.frame();
    EXPECT_EQ(current_screen().name(), "screen:home");
    EXPECT_TRUE(shell->nav_bar().is_visible());
    for (const char* key : {"home", "collection", "gacha", "shop", "activities", "profile"}) {
        EXPECT_EQ(shell->nav_button(key).styles().normal.border_color, tk::Color::hex(0x6d6294)) << key;
    }
    EXPECT_TRUE(shell->handle_back());
    EXPECT_EQ(flow().screen(), "home");
}

TEST_F(ShellFixture, PressingTheCurrentScreenBuildsItAfresh) {
    build_shell();
    flow().go("home");
    driver.frame();
    // A weak handle turns false when its widget is destroyed. Comparing raw pointers would prove
    // nothing, as the new screen could be given the old one's address.
    const auto first = current_screen().weak();
    ASSERT_TRUE(driver.press("Home"));
    driver.frame();
    EXPECT_FALSE(first) << "the old home screen was destroyed";
    EXPECT_EQ(current_screen().name(), "screen:home");
    EXPECT_EQ(shell->screen_area().child_count(), 1u);
}

TEST_F(ShellFixture, BackActionRules) {
    build_shell();
    // Mini-games go back to the activities page they were started from, and the other screens to
    // home.
    const std::pair<const char*, const char*> cases[] = {
        {"tap", "activities"}, {"sort", "activities"}, {"explore", "activities"},
        {"gacha", "home"},     {"profile", "home"},
    };
    for (const auto& [from, to] : cases) {
        flow().go(from);
        driver.frame();
        EXPECT_TRUE(shell->handle_back()) << from;
        EXPECT_EQ(flow().screen(), to) << from;
    }
    flow().go("tap");
    driver.frame();
    EXPECT_FALSE(shell->top_bar().is_visible());
    EXPECT_FALSE(shell->nav_bar().is_visible());
    // Home and onboarding have nothing behind them, so the shell reports the action as not handled
    // and the name stays. No frame runs after go() here: the answer must be right as soon as the
    // name changes.
    for (const char* stays : {"home", "onboard"}) {
        flow().go(stays);
        EXPECT_FALSE(shell->handle_back()) << stays;
        EXPECT_EQ(flow().screen(), stays);
    }
}

// Popups stack on the screen in the order they open, and each back action takes off the last one.
// Both callbacks count into the same variable, so a zero at the end shows that closing ran
// neither.
TEST(ShellPopups, TheBackActionClosesTheTopPopupWithoutItsAction) {
    testing::ScreenHarness harness;
    harness.show("gacha");
    int confirmed = 0;
    ui::UIKit::popup(harness.services().audio, harness.screen(), "First", "under", "OK", [&] { ++confirmed; });
    ui::UIKit::popup(harness.services().audio, harness.screen(), "Second", "over", "OK", [&] { ++confirmed; });
    EXPECT_EQ(harness.popup_titles(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(harness.back());
    EXPECT_EQ(harness.popup_titles(), std::vector<std::string>{"First"});
    EXPECT_TRUE(harness.back());
    EXPECT_TRUE(harness.popup_titles().empty());
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(harness.services().game.screen(), "gacha");
    EXPECT_TRUE(harness.back());  // no popup left: the screen's own rule
    EXPECT_EQ(harness.services().game.screen(), "home");
}

TEST(ShellPopups, TheStarterConfirmationIgnoresTheBackAction) {
    testing::ScreenHarness harness(testing::ScreenHarness::Options{{}, ""});
    harness.show("onboard");
    harness.press("Meet them");
    harness.press("Choose your starter");
    ASSERT_TRUE(harness.press("Choose"));
    ASSERT_EQ(harness.popup_titles().size(), 1u);
    // True means the action was used up: the popup stays, and the action doesn't pass on to the
    // screen's own rule either.
    EXPECT_TRUE(harness.back());
    EXPECT_EQ(harness.popup_titles().size(), 1u);
    EXPECT_FALSE(get_bool(harness.doc(), "onboarded"));
}

// Two names are kept apart: the flow holds what was asked for, the shell what it really shows. A
// known name afterwards brings them together again.
TEST(ShellScreens, AnUnknownNameShowsTheFallbackAndTheShellSaysSo) {
    testing::ScreenHarness harness;
    harness.show("attic");
    EXPECT_EQ(harness.shell().screen(), "home");
    EXPECT_EQ(harness.screen().name(), "screen:home");
    EXPECT_EQ(harness.services().game.screen(), "attic");
    harness.show("tap");
    EXPECT_EQ(harness.shell().screen(), "tap");
}

TEST(ShellUiMap, AScrollRewritesTheMapWithoutALayoutPass) {
    // The window is only 900 units high so that the home page overflows and has something to
    // scroll.
    testing::ScreenHarness harness(testing::ScreenHarness::Options{{}, "pipbit", {720, 900}});
    harness.show("home");
    testing::TempDir dir;
    const auto path = dir.path() / "map.json";
    UiMapWriter writer(path);
    // Reads the button's height back from the written file. A missing button gives -1 both times,
    // which fails the final check, because the scroll by then is above zero.
    const auto feed_y = [&] {
        const Json map = Json::parse(std::ifstream(path));
        for (const Json& widget : map["widgets"]) {
            if (widget["text"] == "Feed") return widget["y"].get<double>();
        }
        return -1.0;
    };
    ASSERT_TRUE(writer.update(harness.tree.root(), harness.shell().screen(), 1.0));
    const double before = feed_y();
    EXPECT_FALSE(writer.update(harness.tree.root(), harness.shell().screen(), 1.0)) << "nothing moved";
    tk::ScrollArea* scroll = nullptr;
    tk::for_each_visible(harness.tree.root(), [&](tk::Widget& w, const tk::Rect&) {
        // The walk goes on after a match, so the test for null keeps the first scroll area found.
        if (scroll == nullptr) scroll = dynamic_cast<tk::ScrollArea*>(&w);
    });
    ASSERT_NE(scroll, nullptr);
    // Scrolling moves widgets without a layout pass, so the writer has to notice the move from the
    // positions themselves; the equal counts below prove that no pass helped it.
    const int passes = harness.tree.layout_pass_count();
    scroll->set_scroll(40.0);
    ASSERT_GT(scroll->scroll(), 0.0) << "the home page must be taller than the window for this test";
    EXPECT_EQ(harness.tree.layout_pass_count(), passes);
    ASSERT_TRUE(writer.update(harness.tree.root(), harness.shell().screen(), 1.0));
    // The scroll actually reached is read back instead of assuming 40, as the page may have less
    // room to move. At scale 1 the button rises by exactly that much.
    EXPECT_NEAR(feed_y(), before - scroll->scroll(), 1e-6);
}

TEST(ShellUiMap, APauseFileStopsTheMapUntilItGoesAndThenTheMapCatchesUp) {
    testing::TempDir dir;
    const auto path = dir.path() / "map.json";
    UiMapWriter writer(path);
    const auto pause = [&](bool on) {
        // The += operator appends to the file name itself, giving map.json.pause beside the map;
        // the / operator would make a path below it.
        std::filesystem::path file = path;
        file += ".pause";
        if (on) {
            std::ofstream(file) << "";
        } else {
            std::filesystem::remove(file);
        }
    };
    // The pause file is looked for at t, then at t + kCheck + 0.1, then at t + 2 * kCheck + 0.2.
    // Calls in between use the last answer, which is why pausing and resuming both take effect
    // late.
    constexpr double kCheck = UiMapWriter::kPauseCheckSeconds;
    const double t = 10.0;
    EXPECT_TRUE(writer.due(true, t)) << "a changed frame";
    EXPECT_FALSE(writer.due(false, t + 0.1)) << "an unchanged one";
    pause(true);
    EXPECT_TRUE(writer.due(true, t + 0.2)) << "the pause is seen at the next check, not at every frame";
    EXPECT_FALSE(writer.due(true, t + kCheck + 0.1)) << "paused";
    EXPECT_FALSE(writer.due(false, t + kCheck + 0.2));
    pause(false);
    EXPECT_FALSE(writer.due(false, t + kCheck + 0.3)) << "not looked for again yet";
    // The frame itself is unchanged here; the call is due because the change reported at t +
    // kCheck + 0.1 was held back. It is owed once, so the next call is false again.
    EXPECT_TRUE(writer.due(false, t + 2 * kCheck + 0.2)) << "what changed meanwhile is mapped at once";
    EXPECT_FALSE(writer.due(false, t + 2 * kCheck + 0.3));
}

TEST_F(ShellFixture, QueuedToastsReplayInOrderAndNoneIsLost) {
    flow().toast("one");
    flow().toast("two");
    flow().toast("three");
    build_shell();
    EXPECT_TRUE(flow().toast_queue().empty());
    EXPECT_EQ(shell->toast_label().text(), "one");
    EXPECT_TRUE(shell->toast_banner().is_visible());
    EXPECT_EQ(shell->waiting_messages(), 2u);
    // Hurried while others wait, so the first is on for less than its own time.
    EXPECT_NEAR(shell->toast_time(), AppShell::kToastHurriedSeconds - 1.0 / 60.0, 1e-9);
    std::vector<std::string> seen;
    // The limit of 120 frames, 12 seconds, ends the loop if the banner never hides. A text is
    // noted when it differs from the last one noted, so a lost or reordered message changes the
    // list.
    for (int i = 0; i < 120 && shell->toast_banner().is_visible(); ++i) {
        if (seen.empty() || seen.back() != shell->toast_label().text()) seen.push_back(shell->toast_label().text());
        driver.frame(0.1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ShellFixture, ToastTimingFadeAndQueueing) {
    build_shell();
    flow().toast("Hello");
    for (int i = 0; i < 24; ++i) {
        driver.frame(0.1);
    }
    EXPECT_NEAR(shell->toast_banner().opacity(), 1.0, 1e-9) << "fully opaque for 2.4 s";
    // These five frames reach 2.9 s, half a second into the fade, where half the opacity is left.
    for (int i = 0; i < 5; ++i) {
        driver.frame(0.1);
    }
    EXPECT_NEAR(shell->toast_banner().opacity(), 0.5, 1e-9);
    flow().toast("");
    EXPECT_NEAR(shell->toast_banner().opacity(), 0.5, 1e-9) << "an empty toast changes nothing";
    flow().toast("Hello");
    EXPECT_EQ(shell->toast_banner().opacity(), 1.0) << "the same message merges, shown afresh";
    EXPECT_EQ(shell->toast_time(), AppShell::kToastSeconds);
    EXPECT_EQ(shell->waiting_messages(), 0u);
    flow().toast("Again");
    EXPECT_EQ(shell->toast_label().text(), "Hello") << "a new one waits its turn";
    EXPECT_EQ(shell->waiting_messages(), 1u);
    flow().toast("Again");
    EXPECT_EQ(shell->waiting_messages(), 1u) << "the same one waiting merges";
    int frames = 0;
    // The change shows only on a whole frame, so the measured time can be one step of 0.1 off; the
    // tolerance of 0.11 allows for that.
    for (; frames < 40 && shell->toast_label().text() != "Again"; ++frames) {
        driver.frame(0.1);
    }
    EXPECT_NEAR(frames * 0.1, AppShell::kToastHurriedSeconds, 0.11) << "hurried while the other waited";
    EXPECT_NEAR(shell->toast_time(), AppShell::kToastSeconds, 1e-9) << "alone again, it gets its full time";
    for (int i = 0; i < 35; ++i) {
        driver.frame(0.1);
    }
    EXPECT_FALSE(shell->toast_banner().is_visible());
}

TEST_F(ShellFixture, TopBarFollowsTheDocument) {
    build_shell();
    // The fraction is cut off, so 1234.9 shows as 1234 and not 1235, and text where a number
    // belongs reads as 0.
    game.doc()["coins"] = 1234.9;
    game.doc()["gems"] = "lots";
    game.doc()["player_xp"] = 146;
    flow().advance_tutorial();  // a change that emits state_changed and nothing else
    EXPECT_EQ(shell->coins_label().text(), "Coins 1234");
    EXPECT_EQ(shell->gems_label().text(), "Gems 0");
    EXPECT_EQ(shell->level_label().text(), "Lv 3");
}

// The daily gift is unclaimed from the start, but the star waits for a starter to be chosen. No
// frame runs between the steps: the caption follows the state change itself.
TEST_F(ShellFixture, PlayCaptionMarksAWaitingGiftOnlyOnceOnboarded) {
    build_shell();
    EXPECT_EQ(shell->nav_button("activities").text(), "Play");
    ASSERT_TRUE(flow().choose_starter("pipbit").ok);
    EXPECT_EQ(shell->nav_button("activities").text(), "Play *");
    ASSERT_TRUE(flow().claim_daily().ok);
    EXPECT_EQ(shell->nav_button("activities").text(), "Play");
}

TEST_F(ShellFixture, SafeAreaAppliesAfterTheFirstFrameAndOnResize) {
    display.pixels = {1440, 2560};
    display.units = {720, 1280};
    display.safe = {0, 90, 1440, 2470};
    build_shell();
    // 1440 pixels show 720 units, so the 90 pixel inset is 45 units. Once the safe area fills the
    // window, the top falls back to its base of 12.
    EXPECT_EQ(shell->frame().margins().top, 45.0);
    display.safe = {0, 0, 1440, 2560};
    shell->window_resized();
    EXPECT_EQ(shell->frame().margins().top, 12.0);
}

TEST_F(ShellFixture, CloseWritesTheSaveBeforeQuitting) {
    build_shell();
    ASSERT_TRUE(flow().choose_starter("luma").ok);
    // Choosing a starter may already have written a save, so it is removed first; a file found
    // afterwards can only come from the close request.
    std::filesystem::remove(game.save_path());
    shell->close_requested();
    EXPECT_TRUE(std::filesystem::exists(game.save_path()));
    EXPECT_EQ(display.quits, 1);
}

TEST_F(ShellFixture, StarFieldCoversTheWholeScaledPictureAndItsPictureIsDrawnOncePerSize) {
    build_shell();
    const auto draw_at = [&](int width, int height) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        const double scale = std::min(width / 720.0, height / 1280.0);
        cairo_scale(cr, scale, scale);
        // The viewport is in units, so the surface size is divided by the scale: 1080 x 1920 at
        // 1.5 and 540 x 960 at 0.75 both give 720 x 1280. The layout stays the same and only the
        // pixel size of the picture changes.
        tree.set_viewport_size({width / scale, height / scale});
        tree.layout_if_needed();
        {
            tk::CairoCanvas canvas(cr);
            tree.draw(canvas);
            // Repaints of small parts copy from the picture.
            for (int i = 0; i < 2; ++i) {
                // The scope ends the clip with each pass; without it the clip would stay on the
                // canvas for later drawing.
                tk::CanvasScope scope(canvas);
                canvas.clip_rect({100, 100, 120, 80});
                tree.draw(canvas);
            }
        }
        // Cairo asks for a flush before its pixels are read directly. They belong to the surface,
        // so the corner is judged before the surface is destroyed.
        cairo_surface_flush(surface);
        // The bottom-right corner, inside the frame margin: the background, never bare black.
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* corner = pixels + (height - 3) * stride + (width - 3) * 4;
        const bool background = corner[0] > 0x20 && corner[2] > 0x10;  // B and R of 140e2e or a star
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return background;
    };
    EXPECT_TRUE(draw_at(1080, 1920));
    EXPECT_TRUE(draw_at(540, 960));
    auto* stars = dynamic_cast<StarField*>(&shell->child(0));
    ASSERT_NE(stars, nullptr);
    // Six draws so far, a whole one and two small ones at each of two sizes, with one build per
    // size.
    EXPECT_EQ(stars->cache_builds(), 2) << "once per size, not once per repaint";
    // Memory runs short: the window lets go of its canvas, and what the canvas kept goes
    // with it; the next small repaint draws the field again, once.
    tk::PixelTarget target;
    const auto repaint_small_parts = [&] {
        for (int i = 0; i < 2; ++i) {
            tk::CanvasScope scope(target.canvas());
            target.canvas().clip_rect({100, 100, 120, 80});
            tree.draw(target.canvas());
        }
    };
    // The size and scale were drawn before, but this is a new canvas that has kept nothing yet, so
    // the first small repaint builds the picture and the second copies from it.
    ASSERT_TRUE(target.make_image(540, 960, 0.75));
    repaint_small_parts();
    EXPECT_EQ(stars->cache_builds(), 3);
    target.detach();
    ASSERT_TRUE(target.make_image(540, 960, 0.75));
    repaint_small_parts();
    EXPECT_EQ(stars->cache_builds(), 4);
}

}  // namespace
}  // namespace velloran
