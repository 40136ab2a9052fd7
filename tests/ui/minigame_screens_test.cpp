// Button Rush and Snack Match as the player meets them: labels, hits, picks, sounds, the
// popup at the end, and what the save holds after a finished round or one left early.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "screen_harness.h"
#include "services/services.h"
#include "ui/button_rush_screen.h"
#include "ui/snack_match_screen.h"

namespace velloran::ui {
namespace {

using testing::ScreenHarness;

// Sixty of these steps make one second of game time, so the frame counts below divide by 60: 1200
// frames are 20 s and 41 are about 0.68 s.
constexpr double kFrame = 1.0 / 60.0;

// Adds the two places a finished round is counted, the minigames section and the stats. One
// finished round raises each to 1, so the sum is 2; a test that expects 0 catches a count in
// either place.
std::int64_t plays_counted(ScreenHarness& h) {
    return get_int(field(h.doc(), "minigames"), "count") + get_int(field(h.doc(), "stats"), "minigames");
}

bool shows(ScreenHarness& h, const std::string& text) {
    const auto texts = h.visible_texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The last visible button with the text: a popup's lies above the screen's own.
void press_topmost(ScreenHarness& h, const std::string& text) {
    // Overwritten at each match, so the widget visited last wins.
    tk::Widget* last = nullptr;
    tk::for_each_visible(h.tree.root(), [&](tk::Widget& widget, const tk::Rect&) {
        if (widget.describe().kind == "Button" && widget.describe().text == text) {
            last = &widget;
        }
    });
    // A fatal assertion in a helper returns from the helper alone. The calling test carries on,
    // and fails at its own next expectation about the screen.
    ASSERT_NE(last, nullptr) << text;
    h.driver.tap(h.driver.center_of(*last));
    h.step();
}

int count_of(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

struct RushTest : ::testing::Test {
    // Clears the sounds made by showing the screen, so later counts hold just those of the round.
    // Tests that play several rounds call this once per round and use the newly returned
    // reference.
    ButtonRushScreen& start() {
        h.show("tap");
        h.clear_sounds();
        return h.screen_as<ButtonRushScreen>();
    }
    ScreenHarness h;
};

TEST_F(RushTest, LabelsFromTheFirstFrameToTheEnd) {
    ButtonRushScreen& rush = start();
    EXPECT_EQ(rush.score_label().text(), "Score 0  x1");
    EXPECT_EQ(rush.time_label().text(), "20s");
    // 0.8 s in: 19.2 s left still reads 20.
    h.step(kFrame, 47);
    EXPECT_EQ(rush.time_label().text(), "20s");
    // The time left is rounded up to whole seconds. By the count above, 47 steps bring the round
    // to 0.8 s, which is 48 frames; these 12 complete the first 60, so a full second is gone and
    // 19 is shown.
    h.step(kFrame, 12);
    EXPECT_EQ(rush.time_label().text(), "19s");
    EXPECT_TRUE(h.popup_titles().empty());
    // Runs past the end of the 20 s round: the label must stop at 0 instead of going negative, and
    // a single popup must appear.
    h.step(kFrame, 1200);
    EXPECT_EQ(rush.time_label().text(), "0s");
    EXPECT_EQ(h.popup_titles(), std::vector<std::string>{"Rush clear"});
    // A round without a hit still pays a base of 16 coins and 8 gems.
    EXPECT_TRUE(shows(h, "Score 0.\n16 coins, 8 gems"));
}

// Each hit adds the combo it has reached, so four hits in time give 1 + 2 + 3 + 4 = 10 and leave
// the combo at x4. The 29 frames and the frame of the press itself make the half second.
TEST_F(RushTest, TapsHalfASecondApartScoreOneTwoThreeFour) {
    ButtonRushScreen& rush = start();
    for (int tap = 0; tap < 4; ++tap) {
        ASSERT_TRUE(h.press("TAP"));
        h.step(kFrame, 29);
    }
    EXPECT_EQ(rush.score_label().text(), "Score 10  x4");
    // Each hit: the kit's "ui" and the hit's own.
    EXPECT_EQ(count_of(h.sounds(), "ui"), 8);
    // Four hits were made but one floating text is left, so the texts of earlier hits do not pile
    // up.
    EXPECT_EQ(rush.effects().text_count(), 1u);
}

TEST_F(RushTest, HitsFloatNoPointsWhileMotionIsReduced) {
    // Set before the screen is shown, so the round runs with reduced motion from its first frame.
    // The hit must still score; the floating points alone are dropped.
    h.doc()["settings"]["reduce_motion"] = true;
    ButtonRushScreen& rush = start();
    ASSERT_TRUE(h.press("TAP"));
    EXPECT_EQ(rush.score_label().text(), "Score 1  x1");
    EXPECT_FALSE(rush.effects().is_active());
}

TEST_F(RushTest, AGapOfSevenTenthsStartsTheComboAgain) {
    ButtonRushScreen& rush = start();
    ASSERT_TRUE(h.press("TAP"));
    // With the frame of the press this is 42 frames, 0.7 s, which is already too long: the second
    // hit counts as x1 again and the score is 1 + 1 = 2.
    h.step(kFrame, 41);
    ASSERT_TRUE(h.press("TAP"));
    EXPECT_EQ(rush.score_label().text(), "Score 2  x1");
    // One frame less, 41 in all or about 0.68 s, keeps the combo alive. The third hit is worth 2,
    // which takes the score from 2 to 4.
    h.step(kFrame, 40);
    ASSERT_TRUE(h.press("TAP"));
    EXPECT_EQ(rush.score_label().text(), "Score 4  x2");
}

// The sideways speed has a floor of 160 in size. A slow draw keeps its direction, so -50.4 becomes
// -160, and a draw of exactly 0 goes to the right at 160.
TEST_F(RushTest, AHitSendsTheKeyOffFastSideways) {
    struct Case {
        double x_draw;  // the real drawn for the sideways speed
        double x_speed;
    };
    // -280 + 560 * 0.41 = -50.4 and -280 + 560 * 0.5 = 0; the upward speed is 0 in both.
    for (const Case c : {Case{0.41, -160.0}, Case{0.5, 160.0}}) {
        ButtonRushScreen& rush = start();
        // The kit's "ui" sound draws its pitch first; then the hit draws x and y.
        h.game.random.reals = {0.5, c.x_draw, 0.5};
        ASSERT_TRUE(h.press("TAP"));
        // Taken after the press, so that just the 0.1 s step below is measured: 16 units to the
        // left in the first case and 16 to the right in the second.
        const tk::Rect before = rush.key().global_rect();
        h.step(0.1);
        const tk::Rect after = rush.key().global_rect();
        EXPECT_NEAR(after.x - before.x, c.x_speed * 0.1, 1e-6) << c.x_draw;
        EXPECT_NEAR(after.y, before.y, 1e-9) << c.x_draw;
    }
}

// The first hit leaves the combo at x1, which the label already showed, so nothing swells. The
// second comes well within the time allowed, raises it to x2 and starts the motion, which is over
// half a second later.
TEST_F(RushTest, TheScoreSwellsOnlyWhenTheComboRises) {
    ButtonRushScreen& rush = start();
    ASSERT_TRUE(h.press("TAP"));
    EXPECT_FALSE(rush.score_motion().is_moving());
    h.step(kFrame, 10);
    ASSERT_TRUE(h.press("TAP"));
    EXPECT_TRUE(rush.score_motion().is_moving());
    h.step(kFrame, 30);
    EXPECT_FALSE(rush.score_motion().is_moving());
}

TEST_F(RushTest, TheKeyStaysInsideThePlayArea) {
    ButtonRushScreen& rush = start();
    for (int frame = 0; frame < 600; ++frame) {
        // A hit every 0.75 s gives the key a new speed again and again, 14 times in the 600
        // frames. The whole run takes about half of the round, so the end popup does not get in
        // the way of the presses.
        if (frame % 45 == 0) {
            ASSERT_TRUE(h.press("TAP"));
        }
        h.step();
        const tk::Rect area = rush.play_area().global_rect();
        const tk::Rect key = rush.key().global_rect();
        ASSERT_GE(key.x, area.x);
        ASSERT_GE(key.y, area.y);
        // The right and bottom edges get a tiny slack for floating-point rounding; the left and
        // top edges are compared exactly.
        ASSERT_LE(key.right(), area.right() + 1e-9);
        ASSERT_LE(key.bottom(), area.bottom() + 1e-9);
    }
}

TEST_F(RushTest, AFinishedRoundIsPaidOnceAndLeadsBack) {
    ButtonRushScreen& rush = start();
    const std::int64_t coins = get_int(h.doc(), "coins");
    ASSERT_TRUE(h.press("TAP"));
    // About 21.7 s, well past the end of the round, so a reward paid again on later frames would
    // show in the coins and in the sound count.
    h.step(kFrame, 1300);
    // The base of 16 coins and one more for the single point scored.
    EXPECT_EQ(get_int(h.doc(), "coins"), coins + 17);
    EXPECT_EQ(count_of(h.sounds(), "reward"), 1);
    EXPECT_TRUE(rush.key().is_disabled());
    EXPECT_EQ(h.doc()["stats"]["minigames"], 1);
    EXPECT_EQ(h.doc()["minigames"]["count"], 1);
    // The back action leaves as the popup's "Back" does and pays nothing more.
    EXPECT_TRUE(h.back());
    EXPECT_TRUE(h.popup_titles().empty());
    EXPECT_EQ(h.services().game.screen(), "activities");
    // Two more seconds after leaving, to show that the closed round neither pays nor counts again.
    h.step(kFrame, 120);
    EXPECT_EQ(h.doc()["minigames"]["count"], 1);
    EXPECT_EQ(get_int(h.doc(), "coins"), coins + 17);
}

TEST_F(RushTest, ThePopupsBackReturnsToActivities) {
    start();
    h.step(kFrame, 1210);
    // The screen has a "Back" button of its own under the popup, so a press by text alone could
    // reach the wrong one.
    press_topmost(h, "Back");
    EXPECT_EQ(h.services().game.screen(), "activities");
    EXPECT_EQ(h.doc()["minigames"]["count"], 1);
}

// Leaves halfway through by each of the two ways out, then lets more time pass than the round had
// left. A round that kept running after its screen was left would pay, count and sound its reward
// in that time.
TEST_F(RushTest, LeavingEarlyPaysAndCountsNothing) {
    for (const bool by_back_action : {false, true}) {
        start();
        const std::int64_t coins = get_int(h.doc(), "coins");
        const std::int64_t gems = get_int(h.doc(), "gems");
        ASSERT_TRUE(h.press("TAP"));
        h.step(kFrame, 600);
        if (by_back_action) {
            EXPECT_TRUE(h.back());
        } else {
            ASSERT_TRUE(h.press("Back"));
        }
        h.step(kFrame, 1300);
        EXPECT_EQ(h.services().game.screen(), "activities");
        EXPECT_EQ(plays_counted(h), 0);
        EXPECT_EQ(get_int(h.doc(), "coins"), coins);
        EXPECT_EQ(get_int(h.doc(), "gems"), gems);
        EXPECT_EQ(count_of(h.sounds(), "reward"), 0);
    }
}

struct SortTest : ::testing::Test {
    SnackMatchScreen& start() {
        h.show("sort");
        h.clear_sounds();
        return h.screen_as<SnackMatchScreen>();
    }
    // The option showing the order, or another one.
    static std::size_t option_for(const SnackMatchScreen& sort, bool right) {
        const auto& options = sort.rules().options();
        const auto at = static_cast<std::size_t>(std::find(options.begin(), options.end(), sort.rules().target()) -
                                                 options.begin());
        return right ? at : (at + 1) % options.size();
    }
    // Looks the option up at the moment of the tap, because a pick moves on to a new deal and an
    // index from the last one may no longer be right.
    void pick(SnackMatchScreen& sort, bool right) {
        h.driver.tap(h.driver.center_of(sort.option(option_for(sort, right))));
        h.step();
    }
    ScreenHarness h;
};

// Checks each of the twelve deals before picking from it. The set of captions proves the three
// differ, and exactly one must match the order, in text as well as in picture.
TEST_F(SortTest, EveryDealShowsTheOrderAndThreeDifferentSnacks) {
    SnackMatchScreen& sort = start();
    EXPECT_EQ(sort.time_label().text(), "Score 0   \u00b7   32s");
    for (int turn = 0; turn < 12; ++turn) {
        const std::string order = sort.order_label().text();
        std::set<std::string> captions;
        int matching = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            captions.insert(sort.option(i).text());
            matching += sort.option(i).text() == order ? 1 : 0;
        }
        ASSERT_EQ(captions.size(), 3u);
        ASSERT_EQ(matching, 1) << order;
        const Snack& ordered = SnackMatch::snacks()[sort.rules().target()];
        ASSERT_EQ(order, ordered.name);
        ASSERT_EQ(sort.order_label().color(), ordered.color);
        // The player sees the order as the snack's picture, the options as pictures with
        // their names; only the right option shows the order's picture.
        EXPECT_FALSE(sort.order_label().is_visible());
        ASSERT_TRUE(sort.order_picture().is_visible());
        ASSERT_EQ(sort.order_picture().item(), ordered.item);
        ASSERT_TRUE(has_item_picture(ordered.item));
        int same_picture = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const Snack& offered = SnackMatch::snacks()[sort.rules().options()[i]];
            ASSERT_EQ(sort.option_picture(i).item(), offered.item);
            same_picture += offered.item == ordered.item ? 1 : 0;
        }
        ASSERT_EQ(same_picture, 1);
        // Picks wrong on turns 0, 3, 6 and 9, so new deals are checked after both kinds of pick.
        pick(sort, turn % 3 != 0);
    }
}

// A wrong pick uses up a turn without changing the score: two turns are played and the score stays
// at 1.
TEST_F(SortTest, RightPicksScoreWithRewardWrongOnesErr) {
    SnackMatchScreen& sort = start();
    pick(sort, true);
    EXPECT_EQ(h.sounds(), (std::vector<std::string>{"ui", "reward"}));
    EXPECT_EQ(sort.time_label().text(), "Score 1   \u00b7   32s");
    h.clear_sounds();
    pick(sort, false);
    EXPECT_EQ(h.sounds(), (std::vector<std::string>{"ui", "error"}));
    EXPECT_EQ(sort.time_label().text(), "Score 1   \u00b7   32s");
    EXPECT_EQ(sort.rules().turns_played(), 2);
}

TEST_F(SortTest, AWrongPickShakesItsButtonForAFifthOfASecond) {
    SnackMatchScreen& sort = start();
    // Remembered before the pick, since afterwards the rules hold a new deal while the shaking
    // button is the one that was tapped.
    const std::size_t wrong = option_for(sort, false);
    pick(sort, false);
    // A fifth of a second is 12 frames. With the frame inside pick this makes 9, so the button
    // still shakes; the 4 below make 13, so it has stopped.
    h.step(kFrame, 8);
    EXPECT_TRUE(sort.option_motion(wrong).is_moving());
    h.step(kFrame, 4);
    EXPECT_FALSE(sort.option_motion(wrong).is_moving());
    pick(sort, true);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(sort.option_motion(i).is_moving()) << i;
    }
}

TEST_F(SortTest, TwelvePicksFinishBeforeTheTime) {
    SnackMatchScreen& sort = start();
    const std::int64_t coins = get_int(h.doc(), "coins");
    for (int turn = 0; turn < 12; ++turn) {
        // Also checked before the twelfth pick, so the round cannot have ended early.
        ASSERT_TRUE(h.popup_titles().empty()) << turn;
        pick(sort, true);
    }
    EXPECT_EQ(h.popup_titles(), std::vector<std::string>{"Order up"});
    EXPECT_TRUE(shows(h, "Matched 12.\n64 coins, 24 gems"));
    // The coins fit a base of 16 and 4 for each match: 16 + 4 * 12 = 64. The same sum gives the 32
    // coins for four matches in the next test.
    EXPECT_EQ(get_int(h.doc(), "coins"), coins + 64);
    // More than the 32 s of the round, so the clock would run out if it still ran. The finished
    // round must not end a second time.
    h.step(kFrame, 2000);
    EXPECT_EQ(h.doc()["minigames"]["count"], 1);
    EXPECT_EQ(h.popup_titles().size(), 1u);
    press_topmost(h, "Back");
    EXPECT_EQ(h.services().game.screen(), "activities");
}

TEST_F(SortTest, TimeRunningOutFirstCountsThePicksMade) {
    SnackMatchScreen& sort = start();
    for (int turn = 0; turn < 5; ++turn) {
        // Turn 2 is the one wrong pick, which leaves four matches out of five.
        pick(sort, turn != 2);
    }
    h.step(kFrame, 32 * 60);
    EXPECT_EQ(sort.time_label().text(), "Score 4   \u00b7   0s");
    EXPECT_EQ(h.popup_titles(), std::vector<std::string>{"Order up"});
    EXPECT_TRUE(shows(h, "Matched 4.\n32 coins, 13 gems"));
    EXPECT_EQ(h.doc()["minigames"]["count"], 1);
}

TEST_F(SortTest, LeavingEarlyPaysAndCountsNothing) {
    for (const bool by_back_action : {false, true}) {
        SnackMatchScreen& sort = start();
        const std::int64_t coins = get_int(h.doc(), "coins");
        // One pick short of the twelve that end a round, so the closest unfinished round still
        // pays nothing. The 40 s below then outlast its clock.
        for (int turn = 0; turn < 11; ++turn) {
            pick(sort, true);
        }
        if (by_back_action) {
            EXPECT_TRUE(h.back());
        } else {
            ASSERT_TRUE(h.press("Back"));
        }
        h.step(kFrame, 40 * 60);
        EXPECT_EQ(h.services().game.screen(), "activities");
        EXPECT_EQ(plays_counted(h), 0);
        EXPECT_EQ(get_int(h.doc(), "coins"), coins);
    }
}

// Back on the popup that ends a round does what its "Back" does: no frozen game is left.
TEST(FinishedGameTest, TheBackActionOnTheEndPopupLeavesForActivities) {
    struct Case {
        const char* screen;
        const char* title;
        int frames;
    };
    // Both frame counts run a little past the round: 1300 frames for 20 s and 33 s for 32 s. Each
    // case has a harness of its own, so the count of 1 belongs to that game alone.
    for (const Case& c : {Case{"tap", "Rush clear", 1300}, Case{"sort", "Order up", 33 * 60}}) {
        ScreenHarness h;
        h.show(c.screen);
        h.step(kFrame, c.frames);
        ASSERT_EQ(h.popup_titles(), std::vector<std::string>{c.title}) << c.screen;
        EXPECT_TRUE(h.back());
        EXPECT_EQ(h.services().game.screen(), "activities") << c.screen;
        EXPECT_TRUE(h.popup_titles().empty()) << c.screen;
        EXPECT_EQ(h.doc()["minigames"]["count"], 1) << c.screen;
    }
}

}  // namespace
}  // namespace velloran::ui
