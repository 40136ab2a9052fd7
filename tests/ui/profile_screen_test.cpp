// The profile page: level and counters, the switches saved and heard at once, the
// achievements, and starting over.
#include "ui/profile_screen.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace velloran::ui {
namespace {

using testing::PageGame;

TEST(ProfileScreen, LevelCountersAndDefaultSwitches) {
    PageGame p;
    p.doc()["player_xp"] = 0;
    // Each counter has a different number, so two that were swapped on the page would be noticed.
    p.doc()["stats"] = Json{
        {"pulls", 7}, {"duplicates", 2}, {"minigames", 5}, {"explorations", 3}, {"dailies_claimed", 4}};
    p.show("profile");
    EXPECT_TRUE(p.shows("Level 1"));
    EXPECT_TRUE(p.shows("0 / 50 xp to next level"));
    EXPECT_TRUE(p.shows("Collection 10%   \u00b7   Pulls 7   \u00b7   Duplicates 2"));
    EXPECT_TRUE(p.shows("Mini-games 5   \u00b7   Explorations 3   \u00b7   Dailies 4"));
    EXPECT_NE(p.button("Music: On", "switches"), nullptr);
    EXPECT_NE(p.button("Sounds: On", "switches"), nullptr);
    EXPECT_NE(p.button("Motion: Full", "switches"), nullptr);
}

// Each button names the present state, and pressing it switches to the other one. The choice has
// to reach both the running game and the save file, and outlive a restart.
TEST(ProfileScreen, MotionSwitchIsStoredAndSavedAtOnceAndFollowsTheDesktopUntilChosen) {
    PageGame p;
    p.show("profile");
    // With the old file gone, whatever is read back below was written by the press itself.
    std::filesystem::remove(p.game.save_path());
    ASSERT_TRUE(p.press("Motion: Full", "switches"));
    EXPECT_EQ(field(field(p.saved_file(), "settings"), "reduce_motion"), Json(true));
    EXPECT_TRUE(p.services().motion.reduced());
    EXPECT_EQ(field(p.doc()["settings"], "music"), Json(true)) << "the other switches stay";
    // Kept across a restart.
    p.harness.restart();
    EXPECT_TRUE(p.services().motion.reduced());
    p.show("profile");
    ASSERT_TRUE(p.press("Motion: Reduced", "switches"));
    EXPECT_EQ(field(p.doc()["settings"], "reduce_motion"), Json(false));
    EXPECT_NE(p.button("Motion: Full", "switches"), nullptr);

    // A desktop that asks for less motion is followed while the player has not chosen.
    PageGame desk;
    desk.game.platform().desktop_reduces_motion = true;
    // A missing key means the player has not chosen, which is when the desktop's wish counts. It
    // is removed before the page is shown, so the button is built from that wish.
    desk.doc()["settings"].erase("reduce_motion");
    desk.show("profile");
    EXPECT_NE(desk.button("Motion: Reduced", "switches"), nullptr);
}

// Covers three states of a row: no stored entry, which reads as 0; done, which gets the star; and
// still under way. Progress beyond the goal is cut to it, so 45 of 30 reads 30/30.
TEST(ProfileScreen, EveryAchievementWithItsProgress) {
    PageGame p;
    p.doc()["achievements"] = Json{{"snack_chef", Json{{"progress", 45}, {"done", true}}},
                                   {"soft_touch", Json{{"progress", 4}, {"done", false}}}};
    p.doc()["achievements"].erase("first_crumb");
    p.show("profile");
    EXPECT_EQ(p.texts("achievement:first_crumb"),
              (std::vector<std::string>{"\u00b7  First Crumb   0/1", "Feed a Zeradod for the first time."}));
    EXPECT_EQ(p.texts("achievement:snack_chef").front(), "\u2605  Snack Chef   30/30");
    EXPECT_EQ(p.texts("achievement:soft_touch").front(), "\u00b7  Soft Touch   4/15");
    int rows = 0;
    // Looks up a row for each definition by its id, so an achievement added to the data without a
    // row on the page makes the counts differ.
    for (const auto& definition : p.services().game.achievement_defs()) {
        rows += p.tree.root().find("achievement:" + get_text(definition, "id")) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(rows, static_cast<int>(p.services().game.achievement_defs().size()));
}

TEST(ProfileScreen, FollowsTheGameWhileOpen) {
    PageGame p;
    p.show("profile");
    EXPECT_EQ(p.texts("achievement:first_crumb").front(), "\u00b7  First Crumb   0/1");
    // The first level needs 50 xp, so 60 is enough to show level 2.
    p.services().game.add_player_xp(60);
    // One feeding moves two achievements at once, completing the one with goal 1 and taking the
    // other to 1 of 30.
    p.services().game.note("feed", 1);  // completes First Crumb, whose reward is noted too
    // The page catches up when a frame is processed, so the new texts can be read only after this
    // step.
    p.step();
    EXPECT_EQ(p.texts("achievement:first_crumb").front(), "\u2605  First Crumb   1/1");
    EXPECT_EQ(p.texts("achievement:snack_chef").front(), "\u00b7  Snack Chef   1/30");
    EXPECT_TRUE(p.shows("Level 2"));
}

// Asks the audio whether the music player is running, as well as reading the setting, since a
// stored switch that left the music playing would otherwise pass.
TEST(ProfileScreen, MusicSwitchStopsAndStartsAtOnceAndSaves) {
    PageGame p;
    p.show("profile");
    AudioManager& audio = p.services().audio;
    ASSERT_TRUE(p.game.audio.is_playing(audio.music_player()));
    std::filesystem::remove(p.game.save_path());
    ASSERT_TRUE(p.press("Music: On", "switches"));
    EXPECT_FALSE(p.game.audio.is_playing(audio.music_player()));
    EXPECT_EQ(field(field(p.saved_file(), "settings"), "music"), Json(false));
    ASSERT_NE(p.button("Music: Off", "switches"), nullptr);

    // Forgets the earlier start of the music, so the count of 1 below stands for the restart
    // alone.
    p.game.audio.plays.clear();
    ASSERT_TRUE(p.press("Music: Off", "switches"));
    EXPECT_TRUE(p.game.audio.is_playing(audio.music_player()));
    EXPECT_EQ(p.count_sound("bgm"), 1);
    EXPECT_NE(p.button("Music: On", "switches"), nullptr);
}

// The press sound comes before the switch takes effect. Turning off is therefore still heard as
// one "ui", while turning on is silent because sounds were off at the moment of the press.
TEST(ProfileScreen, SoundsSwitchHearsItsOwnPressOnlyWhenTurningOff) {
    PageGame p;
    p.show("profile");
    ASSERT_TRUE(p.press("Sounds: On", "switches"));
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"ui"}));
    EXPECT_EQ(field(p.doc()["settings"], "sfx"), Json(false));
    p.game.audio.plays.clear();
    ASSERT_TRUE(p.press("Sounds: Off", "switches"));
    EXPECT_TRUE(p.sounds().empty());
    EXPECT_NE(p.button("Sounds: On", "switches"), nullptr);
}

TEST(ProfileScreen, EraseLeavesAFreshSaveOnOnboarding) {
    PageGame p;
    p.show("profile");
    ASSERT_TRUE(p.press("Start a new desk"));
    EXPECT_EQ(p.harness.popup_titles(), (std::vector<std::string>{"Start over?"}));
    ASSERT_TRUE(p.press("Erase save"));
    EXPECT_EQ(p.harness.screen().screen_name(), "onboard");
    // The page is gone from the widget tree, not merely hidden behind the onboarding screen.
    EXPECT_EQ(p.tree.root().find("screen:profile"), nullptr);
    EXPECT_FALSE(get_bool(p.doc(), "onboarded"));
    EXPECT_EQ(get_int(p.doc(), "coins"), 0);
    EXPECT_TRUE(p.doc()["creatures"].empty());
    // The fallback is true, so a missing file or a missing key fails here: the save on disk has to
    // say false itself.
    EXPECT_FALSE(get_bool(p.saved_file(), "onboarded", true));
}

// Tries both ways out with the question open, going to another screen and the back action. In
// either case the popup must close and count as a no. An erased game would have 0 coins and not be
// onboarded, so 150 coins and the flag show that nothing was lost.
TEST(ProfileScreen, LeavingWithTheConfirmationOpenErasesNothing) {
    PageGame p;
    p.show("profile");
    ASSERT_TRUE(p.press("Start a new desk"));
    p.show("home");
    EXPECT_TRUE(p.harness.popup_titles().empty());

    p.show("profile");
    ASSERT_TRUE(p.press("Start a new desk"));
    EXPECT_TRUE(p.harness.back());
    EXPECT_TRUE(p.harness.popup_titles().empty());
    EXPECT_TRUE(get_bool(p.doc(), "onboarded"));
    EXPECT_EQ(get_int(p.doc(), "coins"), 150);
}

TEST(ProfileScreen, TheEraseQuestionIsDrawnAsDangerAndKeepMyDeskCancels) {
    PageGame p;
    p.show("profile");
    ASSERT_TRUE(p.press("Start a new desk"));
    // The cast gives null both when the button is missing and when the widget is of another type,
    // so the assertion below covers both before the style is read.
    auto* erase = dynamic_cast<tk::Button*>(p.button("Erase save", "popup"));
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(erase->current_style().border_color, UIKit::DANGER);
    ASSERT_NE(p.button("Keep my desk", "popup"), nullptr);
    // Limited to the popup, so the press cannot land on a button of the page underneath.
    ASSERT_TRUE(p.press("Keep my desk", "popup"));
    EXPECT_TRUE(p.harness.popup_titles().empty());
    EXPECT_EQ(p.harness.screen().screen_name(), "profile");
    EXPECT_TRUE(get_bool(p.doc(), "onboarded"));
    EXPECT_EQ(get_int(p.doc(), "coins"), 150);
}

}  // namespace
}  // namespace velloran::ui
