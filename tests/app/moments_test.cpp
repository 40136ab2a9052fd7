// What the player earns, as the shell shows it: every message of a busy press in turn, the
// banners of achievements and levels with their rewards, and never over the creature.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/layout_scale.h"
#include "screen_harness.h"
#include "services/services.h"
#include "ui/home_screen.h"

namespace velloran {
namespace {

// One message as read off the shell's labels. Equality serves both to skip repeats while watching
// and to compare whole lists.
struct Shown {
    std::string kicker;  // empty for a toast
    std::string text;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Lets gtest print a readable list when a comparison fails; it has to stay in the namespace of
// Shown to be found.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "[" << shown.kicker << "] " << shown.text;
}

// Steps until no message shows, keeping each message as it came up.
std::vector<Shown> watch_messages(testing::ScreenHarness& h, std::vector<tk::Rect>* places = nullptr) {
    std::vector<Shown> seen;
    AppShell& shell = h.shell();
    // The cap keeps a banner that never hides from hanging the test: 400 rounds of 0.1 s are some
    // forty seconds of play.
    for (int i = 0; i < 400 && shell.toast_banner().is_visible(); ++i) {
        // The kicker is read only while a banner shows, so a toast gets an empty one whatever that
        // label still holds.
        const Shown now{shell.showing_banner() ? shell.toast_kicker().text() : "", shell.toast_label().text()};
        // A message stays up over many rounds and is kept once. Only the last entry is compared,
        // so one that returns after another is recorded again.
        if (seen.empty() || !(seen.back() == now)) {
            seen.push_back(now);
            h.step(1.0 / 60.0);  // laid out where it goes
            // One place for each message kept, in the same order as the returned list.
            if (places != nullptr) places->push_back(shell.toast_banner().global_rect());
        }
        h.step(0.1);
    }
    return seen;
}

struct MomentsFixture : ::testing::Test {
    MomentsFixture() : harness(testing::ScreenHarness::Options{{}, "luma"}) {
        // Pins the save values the tests lean on before a screen is shown: an empty report of time
        // away, kibble in stock for the Feed press, and a creature that is not full.
        harness.doc()["offline_report"] = Json::object();
        harness.doc()["inventory"] = Json{{"kibble", 3}};
        harness.doc()["creatures"]["luma"]["hunger"] = 40.0;
    }
    testing::ScreenHarness harness;
};

TEST_F(MomentsFixture, OneFeedThatRaisesTheLevelAndUnlocksTwoAchievementsShowsAllThree) {
    // 4 xp short of level 2, and 30 coins short of the Coin Jar: the first feed's First Crumb
    // pays 30 coins and fills it.
    harness.doc()["player_xp"] = 46;
    harness.doc()["achievements"]["coin_jar"] = Json{{"progress", 970}, {"done", false}};
    harness.show("home");
    ASSERT_TRUE(harness.press("Feed"));
    const std::vector<Shown> seen = watch_messages(harness);
    // The shop's level 2 items, whatever the data's tuning makes them.
    const std::vector<std::string> opened = harness.services().economy.names_opening_at(2);
    // The text built below assumes at least one name; without one it would end in a bare colon.
    ASSERT_FALSE(opened.empty());
    std::string level_text = "Level 2 \u00b7 New in the shop: ";
    for (std::size_t i = 0; i < opened.size(); ++i) level_text += (i == 0 ? "" : ", ") + opened[i];
    // The order counts as well: the level comes before both achievements, and the Coin Jar last,
    // since it is First Crumb's 30 coins that bring it from 970 to 1000.
    EXPECT_EQ(seen, (std::vector<Shown>{
                        {"Level up", level_text},
                        {"Achievement unlocked", "First Crumb \u00b7 +30 coins, +1 gem"},
                        {"Achievement unlocked", "Coin Jar \u00b7 +100 coins, +1 gem"},
                    }));
    // Watching also ends at its round limit, so the queue is checked separately.
    EXPECT_EQ(harness.shell().waiting_messages(), 0u);
}

TEST_F(MomentsFixture, TheSameToastTwiceIsShownOnceAndAToastWaitsBehindABanner) {
    harness.show("home");
    GameManager& game = harness.services().game;
    // The first field becomes the kicker; the other two are joined by a middle dot in the label,
    // as expected below.
    game.announce(Moment{"Achievement unlocked", "Regular Customer", "+40 coins, +1 gem"});
    game.toast("Bought Bit Kibble.");
    game.toast("Bought Bit Kibble.");
    EXPECT_EQ(harness.shell().toast_label().text(), "Regular Customer \u00b7 +40 coins, +1 gem");
    // No step runs between the announcement and this line, so the time can be compared exactly.
    EXPECT_EQ(harness.shell().toast_time(), AppShell::kBannerHurriedSeconds);
    EXPECT_EQ(watch_messages(harness),
              (std::vector<Shown>{{"Achievement unlocked", "Regular Customer \u00b7 +40 coins, +1 gem"},
                                  {"", "Bought Bit Kibble."}}));
}

TEST_F(MomentsFixture, MessagesNeverCoverTheSpeechBubbleOrTheCreature) {
    for (const tk::Size size : {tk::Size{720, 1280}, tk::Size{720, 1560}, tk::Size{900, 720}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // Pixels and units are set alike, so a layout unit is one pixel here.
        harness.display.pixels = size;
        harness.display.units = size;
        harness.tree.set_viewport_size(size);
        harness.show("home");
        harness.step(1.0 / 60.0, 3);
        auto& home = harness.screen_as<ui::HomeScreen>();
        const tk::Rect column = harness.shell().column_rect();
        // Guards the test's premise: if the usual place missed the bubble, the checks below would
        // prove nothing. For a column 720 wide that place is 664 wide and reaches from y 78 to
        // 168.
        ASSERT_TRUE((tk::Rect{column.x + 28, 78, column.w - 56, 90}).overlaps(home.bubble().global_rect()))
            << "the usual place would cover the bubble";
        harness.services().game.toast("A toast");
        harness.services().game.announce(Moment{"Level up", "Level 3", "New in the shop: Snack Rug, Round Glasses"});
        std::vector<tk::Rect> places;
        // Must hold before the loop, which would pass without checking a thing if no place had
        // been recorded.
        ASSERT_EQ(watch_messages(harness, &places).size(), 2u);
        for (const tk::Rect& place : places) {
            EXPECT_FALSE(place.overlaps(home.bubble().global_rect())) << place.y;
            EXPECT_FALSE(place.overlaps(home.tap_zone().global_rect())) << place.y;
            EXPECT_LE(place.bottom(), size.h);
        }
    }
}

TEST_F(MomentsFixture, ABannerElsewhereKeepsItsPlaceAtTheTop) {
    harness.show("shop");
    harness.services().game.announce(Moment{"Level up", "Level 3", ""});
    harness.step(1.0 / 60.0, 2);
    // With an empty third field the label is the title alone, without the dot.
    EXPECT_EQ(harness.shell().toast_label().text(), "Level 3");
    EXPECT_EQ(harness.shell().toast_banner().global_rect().y, 78.0);
}

// Pictures to look at (written under the test temporary folder): the home screen with a
// banner, and a weak, sick creature asleep with its meters warning, in three window shapes.
TEST_F(MomentsFixture, Pictures) {
    const auto out = std::filesystem::path(::testing::TempDir()) / "velloran-pictures";
    std::filesystem::create_directories(out);
    // The display gets all its values before the tree and the shell are told of the new size;
    // three steps then let the layout settle before a picture is taken.
    const auto resize = [&](tk::Size pixels) {
        harness.display.pixels = pixels;
        harness.display.units = visible_units(pixels);
        harness.display.safe = {0, 0, pixels.w, pixels.h};
        harness.tree.set_viewport_size(harness.display.units);
        harness.shell().apply_safe_area();
        harness.step(1.0 / 60.0, 3);
    };
    for (const tk::Size pixels : {tk::Size{540, 960}, tk::Size{1080, 1920}, tk::Size{1280, 720}}) {
        // Goes into the file names, as in "540x960", so that one shape's pictures do not overwrite
        // another's.
        const std::string tag = std::to_string(static_cast<int>(pixels.w)) + "x" +
                                std::to_string(static_cast<int>(pixels.h));
        // Used for both pictures of a round, so nothing in between may replace the creature's
        // object in the document.
        Json& luma = harness.doc()["creatures"]["luma"];
        // The round before left the creature weak, sick and asleep, which would otherwise show in
        // this banner picture.
        luma["health"] = 90.0;
        luma["sick"] = false;
        luma["sleeping"] = false;
        harness.show("home");
        resize(pixels);
        harness.services().game.announce(Moment{"Achievement unlocked", "Regular Customer", "+40 coins, +1 gem"});
        harness.step(1.0 / 60.0, 2);
        EXPECT_TRUE(harness.render_png(out / ("moments_banner_" + tag + ".png"), pixels));
        // Six seconds pass here, for the banner to go before the next picture.
        harness.step(0.5, 12);

        for (const char* need : {"hunger", "happiness", "energy", "cleanliness"}) luma[need] = 14.0;
        luma["health"] = 10.0;
        luma["sick"] = true;
        luma["sleeping"] = true;
        // Shown again after the values are changed, so the picture is taken of a screen opened on
        // them.
        harness.show("home");
        resize(pixels);
        EXPECT_TRUE(harness.render_png(out / ("moments_weak_" + tag + ".png"), pixels));
    }
}

}  // namespace
}  // namespace velloran
