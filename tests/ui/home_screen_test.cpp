/*
 * Drives the home screen by button presses and taps and checks what it shows against the game
 * document. Tests write needs, bag and reports into that document, usually before build() lays the
 * screen out at a chosen viewport. After a later edit, captions, bars and chips need a step to
 * follow, while choices such as feed_choice() are asked for directly. The geometry tests compare
 * the rects of room, figure, panel and buttons over several viewport sizes.
 */
#include "ui/home_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "app/layout_scale.h"
#include "figures/creature_visual.h"
#include "services/services.h"
#include "screen_harness.h"
#include "gfx/recording_canvas.h"

namespace velloran::ui {
namespace {

using testing::TestGame;

// An onboarded game with Luma at home, and a home screen built over it on demand.
struct HomeFixture : ::testing::Test {
    HomeFixture() : harness(testing::ScreenHarness::Options{{}, "luma"}), game(harness.game) {
        // Start from an empty bag; each test stocks what it needs.
        game.doc()["inventory"] = Json::object();
        // An empty report and no pending evolutions mean no popup at the start, so labels found by
        // popup_titles() come from what a test put in.
        game.doc()["offline_report"] = Json::object();
        game.doc()["pending_evolutions"] = Json::array();
    }
    // Shows home at the given size. Pixels and units are set equal and the safe area covers the
    // whole viewport, so rects can be compared with the viewport directly. It may be called
    // repeatedly in a test, and the document carries over between calls.
    HomeScreen& build(tk::Size viewport = {720, 1280}) {
        harness.display.pixels = viewport;
        harness.display.units = viewport;
        harness.display.safe = {0, 0, viewport.w, viewport.h};
        harness.tree.set_viewport_size(viewport);
        // Sounds from earlier are dropped first, so count_sound() counts from this showing on.
        harness.clear_sounds();
        harness.show("home");
        harness.step();
        return harness.screen_as<HomeScreen>();
    }
    Json& luma() { return game.doc()["creatures"]["luma"]; }
    int count_sound(const std::string& name) {
        const auto sounds = harness.sounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // The texts of the food chips in row order, name and count together as in "Byte Berry 2".
    // Hidden children are passed over, so they do not count as food on offer.
    std::vector<std::string> chip_texts(HomeScreen& screen) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < screen.food_row().child_count(); ++i) {
            if (screen.food_row().child(i).is_visible()) {
                texts.push_back(screen.food_row().child(i).describe().text);
            }
        }
        return texts;
    }
    // Title and body of every open popup, bottom to top.
    std::vector<std::string> popup_titles(HomeScreen& screen) {
        // The children are walked in order, so a later popup's labels come later. Each popup gives
        // two, title then body: with three open, indices 4 and 5 belong to the topmost. The list
        // stops at ten labels, enough for five popups.
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < screen.child_count(); ++i) {
            if (screen.child(i).name() != "popup" || !screen.child(i).is_visible()) {
                continue;
            }
            tk::for_each_visible(screen.child(i), [&](tk::Widget& w, const tk::Rect&) {
                if (w.describe().kind == "Label" && titles.size() < 10) {
                    titles.push_back(w.describe().text);
                }
            });
        }
        return titles;
    }

    // Must stay the first member: game and driver refer into it, and members are initialised in
    // the order they are declared.
    testing::ScreenHarness harness;
    TestGame& game;
    testing::UiDriver& driver = harness.driver;
};

TEST_F(HomeFixture, MeterTurnsDangerBelowThirty) {
    // Just under the line: the caption truncates to 29. Rounding would print 30 on a bar already
    // in the danger colour. At exactly 30.0 the bar has its normal colour again.
    luma()["hunger"] = 29.9;
    HomeScreen& screen = build();
    EXPECT_EQ(screen.meter(0).caption->text(), "Hunger 29");
    EXPECT_EQ(screen.meter(0).bar->fill_color(), UIKit::DANGER);
    luma()["hunger"] = 30.0;
    harness.step();
    EXPECT_EQ(screen.meter(0).caption->text(), "Hunger 30");
    EXPECT_EQ(screen.meter(0).bar->fill_color(), UIKit::GOLD);
}

TEST_F(HomeFixture, EachFoodChipShowsItsSnacksPictureBesideItsName) {
    game.doc()["inventory"] = {{"kibble", 2}, {"golden_chip", 1}};
    HomeScreen& screen = build();
    std::vector<std::string> pictures;
    for (std::size_t i = 0; i < screen.food_row().child_count(); ++i) {
        tk::Widget& chip = screen.food_row().child(i);
        // Walks the chip's whole subtree, since the icon may sit at any depth. The rects passed in
        // are global, so they are held against the chip's global rect.
        tk::for_each_visible(chip, [&](tk::Widget& widget, const tk::Rect& rect) {
            if (widget.kind() != "ItemIcon") return;
            pictures.push_back(widget.describe().text);
            const tk::Rect box = chip.global_rect();
            EXPECT_GE(rect.x, box.x);
            // The small allowance absorbs floating-point error in the layout sums.
            EXPECT_LE(rect.bottom(), box.bottom() + 1e-9);
            EXPECT_GE(rect.y, box.y - 1e-9);
        });
    }
    // Comparing the whole list also catches a chip without an icon or with two, which the checks
    // inside the walk would let pass.
    EXPECT_EQ(pictures, (std::vector<std::string>{"kibble", "golden_chip"}));
}

TEST_F(HomeFixture, FoodRowListsSodaFirstButFeedGivesBerry) {
    // Soda stands first in the row, so a feed that simply took the first chip would use it up. The
    // counts afterwards tell the two apart: berry goes from 2 to 1 and soda stays at 1.
    game.doc()["inventory"] = Json{{"soda", 1}, {"berry", 2}};
    luma()["hunger"] = 40.0;
    HomeScreen& screen = build();
    EXPECT_EQ(chip_texts(screen), (std::vector<std::string>{"Fizz Soda 1", "Byte Berry 2"}));
    EXPECT_EQ(screen.feed_choice(), "berry");
    ASSERT_TRUE(driver.press("Feed"));
    EXPECT_EQ(game.services().economy.count_item("berry"), 1);
    EXPECT_EQ(game.services().economy.count_item("soda"), 1);
    // The bag has changed already; the chips show the new count after a step.
    harness.step();
    EXPECT_EQ(chip_texts(screen), (std::vector<std::string>{"Fizz Soda 1", "Byte Berry 1"}));
}

TEST_F(HomeFixture, FeedWithAnEmptyBagAsksForTheShop) {
    HomeScreen& screen = build();
    EXPECT_TRUE(chip_texts(screen).empty());
    ASSERT_TRUE(driver.press("Feed"));
    EXPECT_EQ(screen.bubble_label().text(), "No snacks. Visit the shop.");
    EXPECT_EQ(count_sound("error"), 1);
    // The refusal must leave the creature's record alone, not just show a message.
    EXPECT_EQ(get_int(luma(), "feeds"), 0);
}

TEST_F(HomeFixture, ChoicesOfToyAndSoap) {
    HomeScreen& screen = build();
    // An empty string stands for no toy owned. Of the two toys added next, marble is chosen
    // although clicker comes first in the list.
    EXPECT_EQ(screen.toy_choice(), "");
    game.doc()["owned_toys"] = Json::array({"clicker", "marble"});
    EXPECT_EQ(screen.toy_choice(), "marble");
    game.doc()["inventory"]["soap"] = 1;
    // Soap is used strictly below 70: exactly 70.0 keeps it in the bag, 69.9 takes it. Without
    // soap the answer is no, however low cleanliness is.
    luma()["cleanliness"] = 70.0;
    EXPECT_FALSE(screen.bath_uses_soap());
    luma()["cleanliness"] = 69.9;
    EXPECT_TRUE(screen.bath_uses_soap());
    game.doc()["inventory"].erase("soap");
    EXPECT_FALSE(screen.bath_uses_soap());
}

TEST_F(HomeFixture, TappingTheCreaturePetsItWithoutTheButtonSound) {
    HomeScreen& screen = build();
    const tk::Rect zone = screen.tap_zone().global_rect();
    // The zone sits over the creature, whatever size it has: centred on where it stands,
    // which is inside it.
    const tk::Rect room = screen.figure().parent()->global_rect();
    // The anchor is in the room's own coordinates, so the room's global position is added before
    // comparing it with the global tap zone.
    const tk::Vec2 stands = room.position() + screen.figure().anchor_pos();
    EXPECT_NEAR(zone.center().x, stands.x, 1e-9);
    EXPECT_TRUE(zone.contains(stands));
    // Five units left of the zone at its middle height: a miss must not count as a pet.
    driver.tap({zone.x - 5.0, zone.center().y});  // just outside
    EXPECT_EQ(get_int(luma(), "pets"), 0);
    driver.tap(zone.center());
    EXPECT_EQ(get_int(luma(), "pets"), 1);
    // A tap on the creature gives the pet sound alone, without the click a button adds.
    EXPECT_EQ(count_sound("ui"), 0);
    EXPECT_EQ(count_sound("pet"), 1);
    EXPECT_NE(screen.bubble_label().text(), "Tap your Zeradod to say hello.");
    EXPECT_EQ(screen.figure().react_kind(), "pet");
}

TEST_F(HomeFixture, TipsGoAwayAfterTheThirdGotIt) {
    HomeScreen& screen = build();
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(screen.tips_panel().is_visible());
        // The loop counter serves as the index of the tip, so the tips must appear in the order of
        // the list, one for each press.
        EXPECT_EQ(screen.tip_label().text(), HomeScreen::tips()[static_cast<std::size_t>(step)]);
        ASSERT_TRUE(driver.press("Got it"));
        harness.step();
    }
    EXPECT_FALSE(screen.tips_panel().is_visible());
    // The count is kept in the document, and at 3 the panel is gone.
    EXPECT_EQ(game.doc()["tutorial_step"], 3);
}

TEST_F(HomeFixture, WelcomeBackThresholdsAndText) {
    // One report and the popup it should open. An empty title list means no popup; the body is
    // compared by its ending, which leaves its opening words free.
    struct Case {
        double away;
        bool capped, clock_warning;
        std::vector<std::string> titles;
        std::string body_end;
    };
    // 59 seconds away is too short for a popup and 60 is enough. 5400 seconds divided by 3600
    // gives the 1.5 hours in the text. A clock warning adds its sentence to a real absence, but
    // with no time away it brings a popup of its own.
    const Case cases[] = {
        {59.0, false, false, {}, ""},
        {5400.0, false, false, {"The desk kept watch"}, "about 1.5 hours and stayed safe."},
        {60.0, false, true, {"The desk kept watch"}, "The clock jumped backward, so that time was ignored."},
        {43200.0,
         true,
         false,
         {"The desk kept watch"},
         "A long break only changes them a little, so nobody is in trouble."},
        {0.0, false, true, {"Confused clock"}, "Time moved backward, so the desk ignored it."},
    };
    for (const auto& c : cases) {
        game.doc()["offline_report"] = Json{
            {"away_seconds", c.away}, {"simulated_seconds", c.away}, {"capped", c.capped}};
        game.doc()["clock_warning"] = c.clock_warning;
        HomeScreen& screen = build();
        const auto labels = popup_titles(screen);
        // Nothing to index in this case, so the label checks below are skipped.
        if (c.titles.empty()) {
            EXPECT_TRUE(labels.empty()) << c.away;
            continue;
        }
        ASSERT_EQ(labels.size(), 2u) << c.away;  // one popup: title and body
        EXPECT_EQ(labels[0], c.titles[0]);
        EXPECT_TRUE(labels[1].ends_with(c.body_end)) << labels[1];
    }
}

TEST_F(HomeFixture, WelcomeBackNamesWhoWantsCareAndReassuresOnlyWhenAllIsWell) {
    // A second creature is needed to see that each one gets its own sentence, and that those who
    // are well are left out.
    game.doc()["creatures"]["pipbit"] = harness.services().creatures.blank_instance("pipbit");
    struct Case {
        std::map<std::string, double> luma, pipbit;
        bool capped;
        std::string body;
    };
    const std::map<std::string, double> fine = {
        {"hunger", 80.0}, {"happiness", 80.0}, {"energy", 80.0}, {"cleanliness", 80.0}, {"health", 90.0}};
    // Copies the healthy needs and replaces the named ones, so a case spells out just what is
    // wrong.
    const auto with = [&](std::map<std::string, double> changes) {
        std::map<std::string, double> needs = fine;
        for (const auto& [need, value] : changes) {
            needs[need] = value;
        }
        return needs;
    };
    // Remedies follow the same order as the complaints: hungry and sleepy, then a snack and a nap.
    // Health is already called unwell at 42, while the other needs named here are all below 30.
    // The closing words that nobody is in trouble appear when the break was capped and everyone is
    // well.
    const Case cases[] = {
        {fine, fine, false, "Welcome back. Your Dazudovi rested for about 2.0 hours and stayed safe."},
        {fine, fine, true,
         "Welcome back. Your Dazudovi rested for about 12.0 hours and stayed safe. A long break only changes them a "
         "little, so nobody is in trouble."},
        // A red meter, and a need sitting at its floor.
        {with({{"hunger", 12.0}, {"energy", 24.0}}), fine, true,
         "Welcome back. Your Dazudovi rested for about 12.0 hours. Luma is hungry and sleepy. A snack and a nap will "
         "help. A long break only changes them a little."},
        {with({{"cleanliness", 29.9}}), with({{"happiness", 5.0}, {"cleanliness", 24.0}, {"health", 42.0}}), false,
         "Welcome back. Your Dazudovi rested for about 2.0 hours. Luma is grubby. A bath will help. Pipbit is lonely, "
         "grubby and unwell. Some play, a bath and a potion will help."},
    };
    for (const Case& c : cases) {
        // Each case writes all five needs of both creatures, so a low value from the case before
        // cannot linger.
        for (const auto& [need, value] : c.luma) {
            luma()[need] = value;
        }
        for (const auto& [need, value] : c.pipbit) {
            game.doc()["creatures"]["pipbit"][need] = value;
        }
        // 43200 seconds are 12.0 hours and 7200 are 2.0, the figures in the expected texts.
        const double away = c.capped ? 43200.0 : 7200.0;
        game.doc()["offline_report"] = Json{{"away_seconds", away}, {"simulated_seconds", away}, {"capped", c.capped}};
        const auto labels = popup_titles(build());
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[1], c.body);
    }
}

TEST_F(HomeFixture, PopupsStackWithTheLastNoticeOnTop) {
    game.doc()["offline_report"] = Json{{"away_seconds", 7200.0}, {"capped", false}};
    // The middle entry is a plain string and must be passed over without losing the notice after
    // it. The last entry has no variant, which reads as the Classic form.
    game.doc()["pending_evolutions"] = Json::array({Json{{"id", "luma"}, {"stage", "Juvenile"}, {"variant", "cozy"}},
                                                    Json("not a notice"), Json{{"id", "luma"}, {"stage", "Adult"}}});
    HomeScreen& screen = build();
    const auto labels = popup_titles(screen);
    // Three popups with two labels each: the welcome first, then the two evolutions in the order
    // they were queued.
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0], "The desk kept watch");
    EXPECT_EQ(labels[3], "Luma is now a Juvenile.\nForm: Cozy.");
    EXPECT_EQ(labels[5], "Luma is now an Adult.\nForm: Classic.");
    // The newest is answered first.
    ASSERT_TRUE(driver.press("Wonderful"));
    harness.step();
    // Closing one popup takes away two labels, from six to four, and index 3 is then the body of
    // the popup now on top.
    EXPECT_EQ(popup_titles(screen).size(), 4u);
    EXPECT_EQ(popup_titles(screen)[3], "Luma is now a Juvenile.\nForm: Cozy.");
}

// The lowest edge of anything shown in the panel below (or beside) the room.
double content_bottom(HomeScreen& screen) {
    // Starting from the panel's top edge makes an empty panel give that edge.
    double bottom = screen.panel_area().global_rect().y;
    tk::for_each_visible(screen.panel_area(), [&](tk::Widget& widget, const tk::Rect& rect) {
        // The panel itself and its scroll bar are left out, because their height says nothing
        // about where the content ends.
        if (&widget != &screen.panel_area() && widget.kind() != "ScrollBar") bottom = std::max(bottom, rect.bottom());
    });
    return bottom;
}

// The envelope of every figure, as the room scales and places it, in the room's units.
tk::Rect figure_reach(HomeScreen& screen) {
    // The envelope is measured from the anchor, so its offset and size are scaled and the anchor
    // added. With an anchor at x 360, a scale of 0.5 and an envelope from -100 with width 200, the
    // reach runs from 310 to 410.
    const tk::Rect e = CreatureVisual::envelope();
    const double s = screen.figure().sprite_scale();
    const tk::Vec2 a = screen.figure().anchor_pos();
    return {a.x + e.x * s, a.y + e.y * s, e.w * s, e.h * s};
}

TEST_F(HomeFixture, APortraitRoomTakesTheHeightTheButtonsLeaveAndHoldsTheWholeFigure) {
    // 9:16 to 9:21, with and without the tips panel.
    for (const double height : {1280.0, 1440.0, 1560.0, 1680.0}) {
        // Step 0 shows the tips panel and step 3 hides it, so the room has to give up height in
        // one case and take it back in the other.
        for (const std::int64_t step : {0, 3}) {
            game.doc()["tutorial_step"] = step;
            game.doc()["inventory"] = {{"kibble", 2}};
            HomeScreen& screen = build({720, height});
            const std::string what = std::to_string(height) + " step " + std::to_string(step);
            const tk::Rect room = screen.room().rect();
            EXPECT_GT(room.h, HomeScreen::kRoomHeight) << what;
            const double screen_bottom = screen.panel_area().global_rect().bottom();
            // The empty space under the last widget may be at most a tenth of the viewport: 128
            // units at a height of 1280.
            EXPECT_LE(screen_bottom - content_bottom(screen), 0.1 * height) << what;
            EXPECT_LE(content_bottom(screen), screen_bottom + 1e-9) << what << ": nothing falls below the fold";
            const tk::Rect reach = figure_reach(screen);
            // The figure is tested in the room's own units, so the left edge is 0 and the right
            // one is the room's width.
            EXPECT_GE(reach.x, 0.0) << what;
            EXPECT_GE(reach.y, HomeScreen::kBubbleBand - 1e-9) << what << ": the bubble keeps its band";
            EXPECT_LE(reach.right(), room.w + 1e-9) << what;
            EXPECT_LE(reach.bottom(), room.h + 1e-9) << what;
        }
    }
}

TEST_F(HomeFixture, AShortOrNarrowRoomShrinksTheFigureRatherThanCutIt) {
    // Two short viewports and one narrow one. Unlike the portrait test, this one does not ask for
    // the bubble's band to stay free, just for the figure to fit inside the room.
    for (const tk::Size viewport : {tk::Size{720, 900}, tk::Size{420, 1280}, tk::Size{720, 600}}) {
        HomeScreen& screen = build(viewport);
        const tk::Rect room = screen.room().rect();
        const tk::Rect reach = figure_reach(screen);
        EXPECT_GE(reach.x, -1e-9) << viewport.w << "x" << viewport.h;
        EXPECT_GE(reach.y, -1e-9) << viewport.w << "x" << viewport.h;
        EXPECT_LE(reach.right(), room.w + 1e-9) << viewport.w << "x" << viewport.h;
        EXPECT_LE(reach.bottom(), room.h + 1e-9) << viewport.w << "x" << viewport.h;
    }
}

TEST_F(HomeFixture, ALandscapeRoomStandsBesideTheMetersAndTheCareButtons) {
    for (const tk::Size window : {tk::Size{1280, 720}, tk::Size{1920, 1080}, tk::Size{900, 600}}) {
        // With the tips panel showing, the column beside the room has the most to hold, and meters
        // and buttons must still fit.
        game.doc()["tutorial_step"] = 0;
        // The layout units such a window shows.
        const tk::Size viewport = visible_units(window);
        // The screen is built in layout units, not window pixels, so the rects below are compared
        // with the viewport and never with the window.
        HomeScreen& screen = build(viewport);
        const std::string what = std::to_string(window.w) + "x" + std::to_string(window.h);
        const tk::Rect visible{0, 0, viewport.w, viewport.h};
        const tk::Rect room = screen.room().global_rect();
        const tk::Rect panel = screen.panel_area().global_rect();
        EXPECT_LE(room.right(), panel.x) << what << ": side by side; room " << room.x << "," << room.y << " " << room.w
                                         << "x" << room.h << " panel " << panel.x << "," << panel.y << " " << panel.w
                                         << "x" << panel.h;
        EXPECT_GT(room.h, 0.6 * panel.h) << what;
        // Inside means wholly within the viewport and not below the panel's lower edge, where a
        // widget could be reached only by scrolling.
        const auto inside = [&](const tk::Rect& r) {
            return r.x >= visible.x && r.y >= visible.y && r.right() <= visible.right() &&
                   r.bottom() <= visible.bottom() && r.bottom() <= panel.bottom() + 1e-9;
        };
        EXPECT_TRUE(inside(screen.action_button(0).global_rect())) << what << ": Feed";
        EXPECT_TRUE(inside(screen.meter(0).caption->global_rect())) << what << ": Hunger";
        EXPECT_TRUE(inside(screen.meter(0).bar->global_rect())) << what << ": Hunger";
        // All six buttons and all five bars are checked; the index in the message tells which one
        // fell outside.
        for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(inside(screen.action_button(i).global_rect())) << what << i;
        for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(inside(screen.meter(i).bar->global_rect())) << what << i;
    }
}

TEST_F(HomeFixture, BubbleWidthFollowsTheRoom) {
    // The bubble is the room's width less 24, held between 160 and 420. A room of 300 gives 276;
    // 170 would give 146 and is raised to 160; 600 would give 576 and is cut to 420.
    const std::pair<double, double> cases[] = {{170.0, 160.0}, {600.0, 420.0}, {300.0, 276.0}};
    for (const auto& [room, bubble] : cases) {
        // The frame's side margins are 16 each.
        HomeScreen& screen = build({room + 32.0, 1280});
        // Confirms the margins first: if the room had another width, the expected bubble would
        // belong to a different case.
        EXPECT_EQ(screen.room().rect().w, room);
        EXPECT_EQ(screen.bubble().min_size().w, bubble) << room;
        EXPECT_EQ(screen.bubble().rect().x, 8.0);
    }
}

TEST_F(HomeFixture, NameAndStageLine) {
    luma()["bond"] = 2;
    // The nickname takes the place of the species name in the label, while the figure goes on
    // using the id.
    luma()["nickname"] = "Glowy";
    HomeScreen& screen = build();
    EXPECT_EQ(screen.name_label().text(), "Glowy");
    // Only the beginning is compared, so the number after the slash can change without breaking
    // this test.
    EXPECT_TRUE(screen.stage_label().text().starts_with("Baby  ·  Bond 2  ·  0/")) << screen.stage_label().text();
    EXPECT_EQ(screen.figure().creature_id(), "luma");
}

// Each of the five meters under its warning line: the look must differ from its normal one
// by an outline that stands out 3:1 from the bar's own colours and by a mark that is not
// there otherwise, whatever the meter's colour.
TEST_F(HomeFixture, EveryMeterShowsItsWarningByOutlineAndMarkNotColourAlone) {
    // Must keep the order of the screen's meters, since the same index picks both the need and its
    // bar.
    const std::array<const char*, 5> needs = {"hunger", "happiness", "energy", "cleanliness", "health"};
    HomeScreen& screen = build();
    for (std::size_t i = 0; i < needs.size(); ++i) {
        SCOPED_TRACE(needs[i]);
        // All needs go back to 80 in each round, so the one lowered next is the only one under its
        // line.
        for (const char* need : needs) luma()[need] = 80.0;
        harness.step();
        // Draws just this meter's bar on a fresh canvas. It is called once before and once after
        // the drop, and the two recordings are compared.
        const auto records = [&] {
            tk::RecordingCanvas canvas;
            screen.meter(i).bar->draw_tree(canvas);
            return canvas.records();
        };
        const std::vector<tk::DrawRecord> normal = records();
        luma()[needs[i]] = 12.0;
        harness.step();
        EXPECT_TRUE(screen.meter(i).bar->warning());
        const std::vector<tk::DrawRecord> warned = records();

        // The border colour of the first rounded rectangle with a border of at least 1.5, or
        // nothing. A thinner border does not count as a warning outline.
        const auto outlined = [](const std::vector<tk::DrawRecord>& drawn) -> std::optional<Color> {
            for (const tk::DrawRecord& r : drawn) {
                if (r.op == tk::DrawOp::rounded_rect && r.width >= 1.5) return r.border_color;
            }
            return std::nullopt;
        };
        // Counts circles and lines, the shapes the mark is made of. A normal bar must draw none,
        // so the mark alone tells the two looks apart.
        const auto marks = [](const std::vector<tk::DrawRecord>& drawn) {
            return std::count_if(drawn.begin(), drawn.end(), [](const tk::DrawRecord& r) {
                return r.op == tk::DrawOp::fill_circle || r.op == tk::DrawOp::line;
            });
        };
        EXPECT_FALSE(outlined(normal).has_value());
        EXPECT_EQ(marks(normal), 0);
        const std::optional<Color> outline = outlined(warned);
        // Stops here when there is no outline, because the contrast checks below read its value.
        ASSERT_TRUE(outline.has_value());
        EXPECT_GE(tk::contrast_ratio(*outline, UIKit::FIELD_BG), 3.0) << "against the empty bar";
        EXPECT_GE(tk::contrast_ratio(*outline, UIKit::BG), 3.0) << "against the page";
        EXPECT_GE(marks(warned), 2) << "the mark: a disc and its stroke";
        // The other meters keep their normal look.
        for (std::size_t j = 0; j < needs.size(); ++j) {
            // Lowering one need must not put a warning on the bars of the others.
            if (j != i) {
                EXPECT_FALSE(screen.meter(j).bar->warning()) << needs[j];
            }
        }
    }
}

TEST_F(HomeFixture, ASickCreatureTooWeakToWakeSaysSoAndPotionLeadsToTheShop) {
    // These three together make the state under test: very low health, sick and asleep. The sleep
    // button then carries the refusal as its label instead of an offer to wake.
    luma()["health"] = 10.0;
    luma()["sick"] = true;
    luma()["sleeping"] = true;
    HomeScreen& screen = build();
    EXPECT_EQ(screen.bubble_label().text(), "Too weak to wake: a Mini Potion will help");
    EXPECT_EQ(screen.action_button(4).text(), "Too weak to wake");
    EXPECT_TRUE(screen.room_dim().is_visible());

    // Pressing it again says the same and leaves it asleep.
    screen.bubble_label().set_text("");
    // The bubble was just emptied, so finding the sentence there again shows that this press wrote
    // it.
    ASSERT_TRUE(harness.press("Too weak to wake"));
    EXPECT_EQ(screen.bubble_label().text(), "Too weak to wake: a Mini Potion will help");
    EXPECT_TRUE(get_bool(luma(), "sleeping"));

    // No potion in the bag: the shop opens on its snacks, where one can be bought.
    ASSERT_TRUE(harness.press("Potion"));
    harness.step();
    EXPECT_EQ(harness.services().game.screen(), "shop");
    EXPECT_TRUE(harness.shows_text("Mini Potion"));
    // The list must hold something before its last entry is read.
    ASSERT_FALSE(harness.toasts().empty());
    EXPECT_EQ(harness.toasts().back(), "Buy a Mini Potion in the shop.");

    // With one, the potion mends it past the line, and the button offers to wake it.
    harness.doc()["inventory"] = Json{{"medicine", 1}};
    harness.show("home");
    harness.step();
    // The shop has been shown in between, so the home screen is fetched anew instead of using the
    // earlier reference.
    HomeScreen& again = harness.screen_as<HomeScreen>();
    ASSERT_TRUE(harness.press("Potion"));
    // The creature is still asleep at this point; the potion has changed only what the button
    // offers, and waking takes a press of its own.
    EXPECT_EQ(again.action_button(4).text(), "Wake");
    ASSERT_TRUE(harness.press("Wake"));
    EXPECT_FALSE(get_bool(luma(), "sleeping"));
    EXPECT_EQ(again.action_button(4).text(), "Sleep");
    // The dimming belongs to sleep, so it goes once the creature is awake.
    EXPECT_FALSE(again.room_dim().is_visible());
}

TEST_F(HomeFixture, PotionWithNoNeedForItStaysHome) {
    HomeScreen& screen = build();
    // The bag is empty here too, yet the shop does not open: a creature that needs no potion is
    // answered at home, whatever is in stock.
    ASSERT_TRUE(harness.press("Potion"));
    EXPECT_EQ(harness.services().game.screen(), "home");
    EXPECT_EQ(screen.bubble_label().text(), "They're already sparkling.");
}

}  // namespace
}  // namespace velloran::ui
