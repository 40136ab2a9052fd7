// The rules of the two mini-games and the crawl, without a screen: clocks, combo, the
// key's flight, deals, loot and notes.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "fakes.h"
#include "platform/random.h"
#include "ui/button_rush.h"
#include "ui/desk_crawl.h"
#include "ui/snack_match.h"

namespace velloran::ui {
namespace {

// Plays the three games through their public calls, so each rule shows up as a returned value or a
// getter. Every game is built on a random source that is seeded or scripted, which makes a run
// repeatable. The two timed games move on only when advance is called with a time step, and hits
// or picks come between the steps. The crawl has no clock: choose leads from stop to stop up to
// the summary and gathers loot and notes on the way.
constexpr tk::Size kArea{600.0, 800.0};
constexpr double kFrame = 1.0 / 60.0;

// Runs the game for `seconds` in frames of 1/60 s (the last one shorter).
void run_for(ButtonRush& rush, double seconds) {
    // Repeated subtraction can leave a tiny remainder instead of zero; the limit of 1e-12 keeps it
    // from becoming one more frame.
    while (seconds > 1e-12) {
        const double dt = std::min(kFrame, seconds);
        rush.advance(dt, kArea);
        seconds -= dt;
    }
}

TEST(ButtonRushRules, QuickTapsBuildTheCombo) {
    SeededRandom random(3);
    ButtonRush rush(random);
    std::vector<std::int64_t> points;
    for (int tap = 0; tap < 4; ++tap) {
        run_for(rush, 0.5);
        points.push_back(rush.hit());
    }
    // Taps 0.5 s apart stay within the combo, so each pays one point more than the last: 1 + 2 + 3
    // + 4 = 10.
    EXPECT_EQ(points, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(rush.score(), 10);
    EXPECT_EQ(rush.multiplier_shown(), 4);
}

TEST(ButtonRushRules, AGapOfSevenTenthsResetsTheCombo) {
    struct Case {
        double gap;
        std::int64_t second_tap_points;
    };
    // The limit itself already resets: after 0.69 s the second tap pays 2, after exactly 0.7 s it
    // pays 1 again.
    for (const Case c : {Case{0.69, 2}, Case{0.7, 1}, Case{0.71, 1}, Case{3.0, 1}}) {
        SeededRandom random(5);
        ButtonRush rush(random);
        run_for(rush, 1.0);
        rush.hit();
        run_for(rush, c.gap);
        EXPECT_EQ(rush.hit(), c.second_tap_points) << "gap " << c.gap;
    }
}

TEST(ButtonRushRules, TimeShownRoundsUpAndStopsAtZero) {
    SeededRandom random(1);
    ButtonRush rush(random);
    EXPECT_EQ(rush.seconds_shown(), 20);
    EXPECT_EQ(rush.multiplier_shown(), 1);
    run_for(rush, 0.8);
    EXPECT_NEAR(rush.time_left(), 19.2, 1e-9);
    // 19.2 s left is shown as 20; only when a full second has passed does the display go to 19.
    EXPECT_EQ(rush.seconds_shown(), 20);
    run_for(rush, 0.2);
    EXPECT_EQ(rush.seconds_shown(), 19);
    int ends = 0;
    // 1300 frames are about 21.7 s, more than the 19 s left. The frames after the end must not
    // report it again, so the sum of true results is 1.
    for (int frame = 0; frame < 1300; ++frame) {
        ends += rush.advance(kFrame, kArea) ? 1 : 0;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(rush.finished());
    EXPECT_EQ(rush.seconds_shown(), 0);
    // A hit after the end pays nothing and leaves the score alone.
    EXPECT_EQ(rush.hit(), 0);
    EXPECT_EQ(rush.score(), 0);
}

TEST(ButtonRushRules, SlowSidewaysDrawsAreNudged) {
    struct Case {
        tk::Vec2 drawn;
        tk::Vec2 settled;
    };
    // A sideways speed under 120 becomes 160 in the same direction, and zero goes right. Exactly
    // 120 is kept, as -120 shows, and the vertical speed is never changed.
    for (const Case c : {Case{{-50, 30}, {-160, 30}}, Case{{0, -200}, {160, -200}}, Case{{119.9, 0}, {160, 0}},
                         Case{{-120, 5}, {-120, 5}}, Case{{250, -260}, {250, -260}}}) {
        const tk::Vec2 settled = ButtonRush::settle_velocity(c.drawn);
        EXPECT_EQ(settled, c.settled) << c.drawn.x << "," << c.drawn.y;
    }
}

TEST(ButtonRushRules, AHitDrawsANewVelocityAndKeepsThePlace) {
    testing::ScriptedRandom random;
    // x: -280 + 560 * 0.5 = 0, nudged to +160; y: -260 + 520 * 0.75 = 130.
    random.reals = {0.5, 0.75};
    ButtonRush rush(random);
    // Flying first moves the key off its starting place, so the check below proves that a hit
    // keeps the current place and not just the first one. Both scripted numbers are still unused
    // when the hit comes.
    run_for(rush, 0.25);
    const tk::Vec2 before = rush.position();
    rush.hit();
    EXPECT_EQ(rush.velocity(), (tk::Vec2{160.0, 130.0}));
    EXPECT_EQ(rush.position(), before);
}

TEST(ButtonRushRules, TheKeyBouncesOffTheRightEdge) {
    SeededRandom random(2);
    ButtonRush rush(random);
    const double right = ButtonRush::bounce_box(kArea).w;
    ASSERT_EQ(right, 480.0);
    // From x 180 at 240 px/s the key reaches x 468 after 1.2 s; the next 0.1 s overshoots.
    rush.advance(1.2, kArea);
    ASSERT_LT(rush.position().x, right);
    // 24 px more would put the key at 492. It is set on the edge at 480 rather than mirrored back
    // inside, and only its direction turns.
    rush.advance(0.1, kArea);
    EXPECT_EQ(rush.position().x, right);
    EXPECT_LT(rush.velocity().x, 0.0);
    rush.advance(kFrame, kArea);
    EXPECT_LT(rush.position().x, right);
}

TEST(ButtonRushRules, BounceBoxOfNarrowAndShortAreas) {
    // The box is the area less 120 on each side length: 600 by 800 gives 480 by 680. A width of
    // 160 still leaves 40, while 159 switches to the fixed 400 by 500.
    EXPECT_EQ(ButtonRush::bounce_box({600, 800}), (tk::Size{480, 680}));
    EXPECT_EQ(ButtonRush::bounce_box({160, 900}), (tk::Size{40, 780}));
    EXPECT_EQ(ButtonRush::bounce_box({159, 900}), (tk::Size{400, 500}));
    // Only the width is tested: a short area leaves the key pinned to the top.
    SeededRandom random(4);
    ButtonRush rush(random);
    for (int frame = 0; frame < 120; ++frame) {
        // A height of 100 less 120 is negative, so the key has no vertical room in any of these
        // frames.
        rush.advance(kFrame, {600, 100});
        ASSERT_EQ(rush.position().y, 0.0);
    }
}

TEST(SnackMatchRules, EveryDealOffersThreeSnacksOneOfThemTheOrder) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SeededRandom random(seed);
        SnackMatch match(random);
        std::set<std::size_t> targets;
        while (!match.finished()) {
            const auto& options = match.options();
            const std::set<std::size_t> distinct(options.begin(), options.end());
            ASSERT_EQ(distinct.size(), 3u);
            ASSERT_EQ(std::count(options.begin(), options.end(), match.target()), 1);
            for (std::size_t snack : options) {
                ASSERT_LT(snack, SnackMatch::snacks().size());
            }
            // The order is noted before the pick, because a pick moves the game on to another
            // deal.
            targets.insert(match.target());
            // Each seed keeps to one column, right or wrong. Wrong picks use up turns too, so the
            // loop ends although the clock never runs.
            match.pick(static_cast<std::size_t>(seed % 3));
        }
        EXPECT_GE(targets.size(), 2u) << "seed " << seed;
    }
}

TEST(SnackMatchRules, TwelvePicksEndTheGameBeforeTheTime) {
    SeededRandom random(9);
    SnackMatch match(random);
    std::int64_t right = 0;
    for (int turn = 0; turn < 12; ++turn) {
        ASSERT_FALSE(match.finished());
        match.advance(1.0);
        const auto& options = match.options();
        const auto at = std::find(options.begin(), options.end(), match.target()) - options.begin();
        // Every other pick is the order.
        const auto choice = turn % 2 == 0 ? static_cast<std::size_t>(at) : (static_cast<std::size_t>(at) + 1) % 3;
        const SnackMatch::Pick pick = match.pick(choice);
        EXPECT_EQ(pick, turn % 2 == 0 ? SnackMatch::Pick::right : SnackMatch::Pick::wrong);
        right += turn % 2 == 0 ? 1 : 0;
    }
    EXPECT_TRUE(match.finished());
    EXPECT_EQ(match.score(), right);
    // Twelve steps of 1 s have gone from the 32 s, which leaves 20.
    EXPECT_EQ(match.seconds_shown(), 20);
    EXPECT_EQ(match.pick(0), SnackMatch::Pick::ignored);
    // The game ended by its picks, so time running past the limit must not report a second end.
    EXPECT_FALSE(match.advance(30.0));
    EXPECT_EQ(match.turns_played(), 12);
}

TEST(SnackMatchRules, TimeRunningOutKeepsThePicksMade) {
    SeededRandom random(11);
    SnackMatch match(random);
    for (int turn = 0; turn < 5; ++turn) {
        const auto& options = match.options();
        match.pick(
            static_cast<std::size_t>(std::find(options.begin(), options.end(), match.target()) - options.begin()));
    }
    // 0.1 s is left and rounds up to 1 on the display; the next 0.1 s brings the end, and only
    // that call returns true.
    EXPECT_FALSE(match.advance(31.9));
    EXPECT_EQ(match.seconds_shown(), 1);
    EXPECT_TRUE(match.advance(0.1));
    EXPECT_EQ(match.seconds_shown(), 0);
    EXPECT_EQ(match.score(), 5);
    EXPECT_EQ(match.pick(0), SnackMatch::Pick::ignored);
    EXPECT_EQ(match.turns_played(), 5);
}

Json stop(const std::string& text, Json choices) { return Json{{"text", text}, {"choices", std::move(choices)}}; }

Json numbered_events(int count) {
    Json events = Json::array();
    for (int i = 0; i < count; ++i) {
        // Each stop has its own number in its text, so tests can tell stops apart by text alone.
        events.push_back(stop("stop " + std::to_string(i), Json::array({Json{{"label", "Go"}, {"coins", i}}})));
    }
    return events;
}

TEST(DeskCrawlRules, DealsUpToThreeDifferentStops) {
    struct Case {
        int events;
        std::size_t stops;
    };
    // Fewer than three events give a shorter crawl, and with none it starts at the summary.
    for (const Case c : {Case{15, 3}, Case{3, 3}, Case{2, 2}, Case{0, 0}}) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SeededRandom random(seed);
            DeskCrawl crawl(numbered_events(c.events), random);
            ASSERT_EQ(crawl.stop_count(), c.stops);
            std::set<std::string> seen;
            while (!crawl.at_summary()) {
                seen.insert(crawl.stop_text());
                ASSERT_TRUE(crawl.choose(0));
            }
            // A stop dealt twice would add its text only once and leave the set smaller than the
            // number of stops.
            EXPECT_EQ(seen.size(), c.stops) << c.events << " events, seed " << seed;
        }
    }
}

TEST(DeskCrawlRules, ShuffledDecksVary) {
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SeededRandom random(seed);
        firsts.insert(DeskCrawl(numbered_events(15), random).stop_text());
    }
    // Twenty seeds must open with at least five different stops; a deck left in file order would
    // give just one.
    EXPECT_GE(firsts.size(), 5u);
}

TEST(DeskCrawlRules, ChoicesAddLootAndNotes) {
    const Json events = Json::array({
        stop("a",
             Json::array({Json{{"label", "Take"}, {"coins", 10}, {"items", {{"berry", 1}}}, {"note", "Took it."}}})),
        stop("b", Json::array({Json{{"coins", -4}, {"gems", 2.9}, {"items", {{"berry", 2}, {"soap", 1}}}}})),
    });
    SeededRandom random(1);
    DeskCrawl crawl(events, random);
    // Both orders of the two stops give the same totals.
    while (!crawl.at_summary()) {
        ASSERT_TRUE(crawl.choose(0));
    }
    // Losses count as well: 10 - 4 = 6. The 2.9 gems are cut to 2, not rounded to 3, and berries
    // from both stops add up to 3.
    EXPECT_EQ(crawl.loot()["coins"], 6);
    EXPECT_EQ(crawl.loot()["gems"], 2);
    EXPECT_EQ(crawl.loot()["items"], (Json{{"berry", 3}, {"soap", 1}}));
    EXPECT_EQ(crawl.notes().size(), 2u);
    // The second choice has no note of its own, so the default one is recorded; every choice
    // leaves exactly one note.
    EXPECT_TRUE(std::find(crawl.notes().begin(), crawl.notes().end(), "You move on.") != crawl.notes().end());
    EXPECT_TRUE(std::find(crawl.notes().begin(), crawl.notes().end(), "Took it.") != crawl.notes().end());
    EXPECT_FALSE(crawl.choose(0));
}

TEST(DeskCrawlRules, HugeNumbersSaturateInsteadOfOverflowing) {
    // 9e18 fits in a signed 64-bit number, whose largest value is about 9.22e18, but twice that
    // does not. The sum must stop at the maximum, both for coins and for an item count nested in
    // the loot.
    const Json greedy = Json::array({Json{{"coins", 9e18}, {"items", {{"berry", 9e18}}}}});
    SeededRandom random(1);
    DeskCrawl crawl(Json::array({stop("a", greedy), stop("b", greedy)}), random);
    while (!crawl.at_summary()) {
        ASSERT_TRUE(crawl.choose(0));
    }
    EXPECT_EQ(crawl.loot()["coins"], std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(crawl.loot()["items"]["berry"], std::numeric_limits<std::int64_t>::max());
}

TEST(DeskCrawlRules, ReadsChoicesWithTheirDefaults) {
    const Json event = stop(
        "x",
        Json::array({Json::object(), 7, Json{{"label", "Hop"}, {"note", "Hopped."}, {"items", "berry"}, {"dust", 3}}}));
    const std::vector<CrawlChoice> choices = DeskCrawl::choices_of(event);
    // The bare 7 is no record and is dropped, while the empty record stays and takes the defaults.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].label, "Continue");
    EXPECT_EQ(choices[0].note, "You move on.");
    EXPECT_EQ(choices[1].label, "Hop");
    // A key without a meaning of its own, such as "dust", is kept as a gain, whereas "items" that
    // is not an object becomes an empty one.
    EXPECT_EQ(choices[1].gains["dust"], 3);
    EXPECT_EQ(choices[1].gains["items"], Json::object());
    EXPECT_TRUE(DeskCrawl::choices_of(Json{{"text", "y"}, {"choices", "none"}}).empty());
}

TEST(DeskCrawlRules, AStopWithoutChoicesWaitsAndOddEventsAreNeverDealt) {
    SeededRandom random(2);
    DeskCrawl crawl(Json::array({"not a record", stop("empty", Json::array()), 42}), random);
    // The string and the number are dropped before the deal, so the one record left is the only
    // stop.
    ASSERT_EQ(crawl.stop_count(), 1u);
    EXPECT_EQ(crawl.stop_text(), "empty");
    EXPECT_TRUE(crawl.stop_choices().empty());
    // With no choice to take, index 0 is out of range: the call is refused and the step stays at
    // 0.
    EXPECT_FALSE(crawl.choose(0));
    EXPECT_EQ(crawl.step(), 0u);
}

TEST(DeskCrawlRules, SettlesOnceAndThenTakesNoChoice) {
    SeededRandom random(3);
    DeskCrawl crawl(numbered_events(4), random);
    ASSERT_TRUE(crawl.choose(0));
    // Settling works before the summary, here after one of three stops. Only the first call
    // returns true, which lets a caller pay out once.
    EXPECT_TRUE(crawl.settle());
    EXPECT_FALSE(crawl.settle());
    // Two stops are still open, but a settled crawl refuses choices and its step stays at 1.
    EXPECT_FALSE(crawl.choose(0));
    EXPECT_EQ(crawl.step(), 1u);
}

}  // namespace
}  // namespace velloran::ui
