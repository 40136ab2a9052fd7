// Care you can see on the home screen: a burst and floating numbers for care that worked,
// nothing for a refusal, bars that ease while captions stay exact, cooldown lines on the
// care buttons, and a screen that keeps still when motion is reduced.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/layout_scale.h"
#include "figures/creature_visual.h"
#include "screen_harness.h"
#include "services/services.h"
#include "gfx/recording_canvas.h"
#include "ui/home_screen.h"

namespace velloran::ui {
namespace {

using tk::ParticleShape;

// The order is shared with numbers() and the meter indices of the tests below: 1 is happiness, 2
// is energy.
const char* const kNeeds[] = {"hunger", "happiness", "energy", "cleanliness", "health"};

// Whether any burst or floating number is running.
bool showing(const HomeScreen& screen) { return screen.effects().is_active() || screen.numbers().is_active(); }

// Luma at home with known needs, a small bag and a clock the tests move by hand. The constructor
// fills the document before any screen exists, so build() must come before a test touches a
// widget.
struct FeedbackFixture : ::testing::Test {
    FeedbackFixture() : harness(testing::ScreenHarness::Options{{}, "luma"}) {
        Json& doc = harness.doc();
        doc["inventory"] = Json{{"kibble", 3}, {"soap", 1}};
        // An empty report and no pending evolutions keep popups from opening over the care
        // buttons, and tutorial step 3 is past the last tip.
        doc["offline_report"] = Json::object();
        doc["pending_evolutions"] = Json::array();
        doc["tutorial_step"] = 3;
        Json& luma = doc["creatures"]["luma"];
        // The fractions set bar and caption apart: a bar holds 50.5 while its caption, cut to a
        // whole number, reads 50.
        luma["hunger"] = 40.4;
        luma["happiness"] = 50.5;
        luma["energy"] = 60.0;
        luma["cleanliness"] = 30.0;
        luma["health"] = 90.0;
    }
    HomeScreen& build() {
        harness.show("home");
        harness.step();
        return harness.screen_as<HomeScreen>();
    }
    Json& luma() { return harness.doc()["creatures"]["luma"]; }
    // The needs as the captions show them, truncated: 40.4 reads as 40. Take one reading before a
    // press and one after it to feed expected_texts().
    std::array<std::int64_t, 5> numbers() {
        std::array<std::int64_t, 5> n{};
        for (std::size_t i = 0; i < 5; ++i) n[i] = truncate_to_int(get_num(luma(), kNeeds[i]));
        return n;
    }
    // "+N" or "−N" for each caption number that moved between the two readings.
    static std::vector<std::string> expected_texts(const std::array<std::int64_t, 5>& before,
                                                   const std::array<std::int64_t, 5>& after) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < 5; ++i) {
            // The difference is between truncated numbers, so a rise from 50.2 to 50.9 gives no
            // text and one from 50.9 to 51.1 gives "+1".
            const std::int64_t d = after[i] - before[i];
            if (d != 0) texts.push_back((d > 0 ? "+" : "\u2212") + std::to_string(std::llabs(d)));
        }
        return texts;
    }
    // Lets everything running die out, and the cooldowns pass.
    void settle() {
        // Two separate times have to pass. Ten seconds of game clock outlast the pet's
        // eight-second cooldown, and twenty steps of 0.1 run two seconds of frames, longer than a
        // burst or a number lasts.
        harness.game.clock.advance(10.0);
        harness.step(0.1, 20);
    }

    testing::ScreenHarness harness;
};

TEST_F(FeedbackFixture, APetSendsHeartsAndANumberForEachChangedMeter) {
    HomeScreen& screen = build();
    const auto before = numbers();
    ASSERT_TRUE(harness.press("Pet"));
    const auto after = numbers();
    // Needs a whole-number rise: without one the list of expected texts could be empty, and
    // front() below would have nothing to read.
    ASSERT_GT(after[1], before[1]);
    const tk::EffectsLayer& fx = screen.effects();
    EXPECT_GT(fx.particle_count(ParticleShape::heart), 0u);
    // Total equals hearts, so no other shape is mixed in. The numbers run in their own layer,
    // which is why the effects layer holds no text.
    EXPECT_EQ(fx.particle_count(), fx.particle_count(ParticleShape::heart));
    EXPECT_EQ(fx.text_count(), 0u);
    EXPECT_EQ(screen.numbers().running_texts(), expected_texts(before, after));
    EXPECT_EQ(screen.numbers().running_texts().front().front(), '+');
    // Both are gone within a second.
    harness.step(0.1, 11);
    EXPECT_FALSE(showing(screen));
}

TEST_F(FeedbackFixture, EachCareHasItsOwnBurst) {
    struct Case {
        const char* button;
        ParticleShape shape;
    };
    const Case cases[] = {{"Feed", ParticleShape::crumb},
                          {"Bath", ParticleShape::bubble},
                          {"Play", ParticleShape::note},
                          {"Potion", ParticleShape::spark}};
    HomeScreen& screen = build();
    harness.doc()["inventory"]["medicine"] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Particles left from the previous case would break the check that the total equals this
        // case's shape.
        settle();
        const auto before = numbers();
        ASSERT_TRUE(harness.press(c.button));
        EXPECT_GT(screen.effects().particle_count(c.shape), 0u);
        EXPECT_EQ(screen.effects().particle_count(), screen.effects().particle_count(c.shape));
        EXPECT_EQ(screen.numbers().running_texts(), expected_texts(before, numbers()));
    }
    // Play costs energy: its number is a minus.
    settle();
    const auto before = numbers();
    ASSERT_TRUE(harness.press("Play"));
    const auto texts = screen.numbers().running_texts();
    // Before minus after turns a fall into a positive amount behind the minus sign: 60 down to 55
    // would be looked up as "−5".
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\u2212" + std::to_string(before[2] - numbers()[2])), texts.end());
}

TEST_F(FeedbackFixture, ARefusalOrSleepShowsNothing) {
    HomeScreen& screen = build();
    ASSERT_TRUE(harness.press("Pet"));
    // 1.2 seconds of frames end the first burst, but the game clock is not advanced, so the next
    // press still falls inside the cooldown.
    harness.step(0.1, 12);
    ASSERT_FALSE(showing(screen));
    ASSERT_TRUE(harness.press("Pet"));  // still cooling
    EXPECT_EQ(screen.bubble_label().text(), "They are still enjoying the last pat.");
    EXPECT_FALSE(showing(screen));
    // With the bag emptied the feed is refused for want of food, a different reason from the
    // cooldown above.
    harness.doc()["inventory"] = Json::object();
    ASSERT_TRUE(harness.press("Feed"));
    EXPECT_FALSE(showing(screen));
    ASSERT_TRUE(harness.press("Sleep"));
    ASSERT_TRUE(get_bool(luma(), "sleeping"));
    EXPECT_FALSE(showing(screen));
    tk::RecordingCanvas canvas;
    // Drawing both layers directly shows that they leave no marks at all, beyond merely reporting
    // themselves inactive.
    screen.effects().draw_tree(canvas);
    screen.numbers().draw_tree(canvas);
    EXPECT_TRUE(canvas.records().empty());
}

TEST_F(FeedbackFixture, BarsEaseOverAQuarterSecondWhileCaptionsAreExactAtOnce) {
    HomeScreen& screen = build();
    const Meter& joy = screen.meter(1);
    EXPECT_DOUBLE_EQ(joy.bar->value(), 50.5) << "no easing in from nothing";
    ASSERT_TRUE(harness.press("Pet"));
    const double target = get_num(luma(), "happiness");
    // The caption takes the new value on the press itself, truncated: a happiness of 58.5 would
    // read "Joy 58".
    EXPECT_EQ(joy.caption->text(), "Joy " + std::to_string(truncate_to_int(target)));
    EXPECT_LT(joy.bar->value(), target);
    // One step of 0.1 lies inside the quarter second. The two that follow bring it to 0.3, past
    // the end, where the bar must sit on the target itself and not just near it.
    harness.step(0.1);
    const double part_way = joy.bar->value();
    EXPECT_GT(part_way, 50.5);
    EXPECT_LT(part_way, target);
    harness.step(0.1, 2);
    EXPECT_DOUBLE_EQ(joy.bar->value(), target);
}

TEST_F(FeedbackFixture, ACoolingButtonShowsALineThatEmptiesWithItsCooldown) {
    HomeScreen& screen = build();
    // Button indices used here: 0 is Feed, 1 is Pet, 4 is Sleep. The pointer is null for a button
    // without a cooldown, so test it before following it.
    EXPECT_EQ(screen.cooldown_line(4), nullptr) << "Sleep has no cooldown";
    CooldownLine& line = *screen.cooldown_line(1);
    EXPECT_EQ(line.line_rect().w, 0.0);
    ASSERT_TRUE(harness.press("Pet"));
    const tk::Rect button = screen.action_button(1).rect();
    // The full line is the button's width less an inset at both ends.
    const double full = button.w - 2 * CooldownLine::kInsetX;
    EXPECT_NEAR(line.line_rect().w, full, 1e-9);
    harness.game.clock.advance(4.0);  // half of the pet's eight seconds
    harness.step();
    const tk::Rect half = line.line_rect();
    EXPECT_NEAR(half.w, full / 2, 1e-9);
    // The left edge stays at its inset while the width halves, so the line empties from the right.
    EXPECT_EQ(half.x, CooldownLine::kInsetX);
    EXPECT_NEAR(half.y + half.h, button.h - CooldownLine::kInsetBottom, 1e-9);
    EXPECT_EQ(screen.cooldown_line(0)->line_rect().w, 0.0) << "feeding is not cooling";
    harness.game.clock.advance(4.0);
    harness.step();
    EXPECT_EQ(line.line_rect().w, 0.0);
    EXPECT_EQ(screen.action_button(1).text(), "Pet");
    EXPECT_FALSE(screen.action_button(1).is_disabled());
}

TEST_F(FeedbackFixture, ACoolingLineRepaintsItsStripAndStopsAskingForFramesWhenDone) {
    HomeScreen& screen = build();
    ASSERT_TRUE(harness.press("Pet"));
    CooldownLine& line = *screen.cooldown_line(1);
    EXPECT_TRUE(line.is_animating());
    const tk::Rect strip = line.paint_bounds();
    // The repainted area is at most two units taller than the line, so a running cooldown does not
    // repaint the whole button.
    EXPECT_LE(strip.h, CooldownLine::kThickness + 2.0);
    EXPECT_LT(strip.y, line.rect().h);
    // The strip must also reach below the line's top edge, or the moving line would fall outside
    // what is repainted.
    EXPECT_GT(strip.y + strip.h, line.rect().h - CooldownLine::kInsetBottom - CooldownLine::kThickness);
    // Moving the clock over the whole cooldown is not enough by itself; the step lets the line
    // notice that it has run out.
    harness.game.clock.advance(8.0);
    harness.step();
    EXPECT_FALSE(line.is_animating());
    EXPECT_EQ(line.line_rect().w, 0.0);
}

TEST_F(FeedbackFixture, ReducedMotionDrawsNoParticlesNumbersEasingOrBob) {
    // Set before build(), so the screen is created with motion already reduced.
    harness.doc()["settings"]["reduce_motion"] = true;
    HomeScreen& screen = build();
    const tk::Vec2 rest = screen.figure().rect().center();
    ASSERT_TRUE(harness.press("Pet"));
    EXPECT_FALSE(showing(screen));
    // With no easing the bar has its final value right after the press, before any frame runs.
    EXPECT_DOUBLE_EQ(screen.meter(1).bar->value(), get_num(luma(), "happiness"));
    // Thirty steps of 0.05 watch the figure for 1.5 seconds, and a shift of its centre in one
    // frame is enough to fail.
    for (int i = 0; i < 30; ++i) {
        harness.step(0.05);
        EXPECT_EQ(screen.figure().rect().center(), rest);
    }
    tk::RecordingCanvas canvas;
    screen.effects().draw_tree(canvas);
    screen.numbers().draw_tree(canvas);
    EXPECT_TRUE(canvas.records().empty());
    // Switched back, the next care shows again.
    harness.doc()["settings"]["reduce_motion"] = false;
    settle();
    // The settle() above matters: inside the first pet's cooldown this press would be refused and
    // show nothing, whatever the setting.
    ASSERT_TRUE(harness.press("Pet"));
    EXPECT_TRUE(showing(screen));
}

// Pictures of a pet, a feed and a bath mid-burst, to look at.
TEST_F(FeedbackFixture, PicturesMidBurst) {
    for (const char* button : {"Pet", "Feed", "Bath"}) {
        SCOPED_TRACE(button);
        build();
        settle();
        ASSERT_TRUE(harness.press(button));
        // Twelve frames at sixty a second are 0.2 seconds, well within the life of a burst.
        harness.step(1.0 / 60.0, 12);
        const auto path = std::filesystem::path(VELLORAN_UI_TEST_OUT) / (std::string("home_") + button + ".png");
        EXPECT_TRUE(harness.render_png(path));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // And a pet in a landscape desktop window, laid out at that size before the press.
    const tk::Size landscape{1000, 560};
    harness.display.pixels = landscape;
    // The window's pixels and the layout units differ here: the display and its safe area take the
    // pixel size, while the tree is laid out in the units visible_units() gives for it.
    harness.display.units = visible_units(landscape);
    harness.display.safe = {0, 0, landscape.w, landscape.h};
    harness.tree.set_viewport_size(harness.display.units);
    harness.shell().apply_safe_area();
    settle();
    // The care buttons lie below the fold here: pet by touch.
    const tk::Rect zone = harness.screen_as<HomeScreen>().tap_zone().global_rect();
    // The zone was read after the new layout had settled; a rect from the portrait layout would
    // send the tap to the wrong place.
    harness.driver.tap(zone.center());
    ASSERT_GT(harness.screen_as<HomeScreen>().effects().particle_count(ParticleShape::heart), 0u);
    harness.step(1.0 / 60.0, 12);
    EXPECT_TRUE(harness.render_png(std::filesystem::path(VELLORAN_UI_TEST_OUT) / "home_landscape.png", landscape));
}

}  // namespace
}  // namespace velloran::ui
