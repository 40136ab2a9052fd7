// The Night Desk Crawl as the player walks it: its stops, the loot and notes read back,
// leaving and cashing out, and the daily limit.

#include "ui/desk_crawl_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gfx/bounds_canvas.h"
#include "screen_harness.h"
#include "services/services.h"
#include "ui/desk_crawl_prop.h"

namespace velloran::ui {
namespace {

using testing::ScreenHarness;
using testing::TestResources;

Json stop(const std::string& text, Json choices) { return Json{{"text", text}, {"choices", std::move(choices)}}; }

// The file is written before the fixture's constructor hands the resources to the harness, so the
// services built there already find these events in it.
std::unique_ptr<TestResources> with_events(const Json& events) {
    auto resources = std::make_unique<TestResources>();
    resources->write("exploration.json", Json{{"events", events}}.dump());
    return resources;
}

// The default argument lets plain tests run on the stock resources, while derived fixtures pass in
// their own event list. It is fixed once the harness has been built.
struct CrawlTest : ::testing::Test {
    explicit CrawlTest(std::unique_ptr<TestResources> resources = std::make_unique<TestResources>())
        : h(ScreenHarness::Options{}, std::move(resources)) {}

    DeskCrawlScreen& start() {
        h.show("explore");
        return h.screen_as<DeskCrawlScreen>();
    }
    // Replaces the whole explore record with a count dated by the game's own day. The tests rest
    // on a limit of four crawls a day: a count of 3 leaves one, 4 leaves none.
    void set_explored_today(std::int64_t count) {
        h.doc()["explore"] = Json{{"date", h.services().game.today_string()}, {"count", count}};
    }
    // Presses the stop's choice `index` by its caption.
    void choose(DeskCrawlScreen& crawl, std::size_t index = 0) {
        // The caption is read from the running crawl because the order of the stops is not fixed.
        // A failed ASSERT here ends this helper but not the test that called it.
        ASSERT_TRUE(h.press(crawl.crawl().stop_choices().at(index).label));
    }
    bool shows(const std::string& text) {
        const auto texts = h.visible_texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::int64_t explores_left() { return h.services().game.explores_left(); }
    std::int64_t coins() { return get_int(h.doc(), "coins"); }

    ScreenHarness h;
};

TEST_F(CrawlTest, ThreeStopsThenTheSummaryWithTheLastCrawlOfTheDay) {
    set_explored_today(3);
    DeskCrawlScreen& crawl = start();
    std::vector<std::string> notes;
    std::set<std::string> texts;
    for (int at = 1; at <= 3; ++at) {
        EXPECT_TRUE(shows("Stop " + std::to_string(at) + " of 3"));
        EXPECT_EQ(h.visible_texts().front(), "Leave");
        texts.insert(crawl.crawl().stop_text());
        // The note has to be read before the choice is pressed, because pressing moves the crawl
        // on to the next stop.
        notes.push_back(crawl.crawl().stop_choices().front().note);
        choose(crawl);
    }
    // A set drops repeats, so three entries mean that no stop came up twice in the crawl.
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_TRUE(shows("Back at the desk"));
    const auto shown = h.visible_texts();
    // The first note marks where the run starts. Comparing from there checks that the three notes
    // stand next to each other in the order in which the stops were visited.
    const auto first = std::find(shown.begin(), shown.end(), notes[0]);
    ASSERT_NE(first, shown.end());
    EXPECT_TRUE(std::equal(notes.begin(), notes.end(), first));
    EXPECT_EQ(explores_left(), 0);
    EXPECT_EQ(h.doc()["stats"]["explorations"], 1);
    ASSERT_TRUE(h.press("Home"));
    EXPECT_EQ(h.services().game.screen(), "home");
    h.show("activities");
    EXPECT_TRUE(h.shows_text("A short exploration. 0 left today."));
    EXPECT_TRUE(h.shows_text("Resting"));
}

TEST_F(CrawlTest, EveryStopShowsItsOwnDrawnProp) {
    // Every shipped stop names a prop that has a drawing of its own.
    for (const Json& event : h.services().game.exploration_events()) {
        EXPECT_TRUE(DeskCrawlProp::is_drawn(get_text(event, "prop"))) << get_text(event, "text");
    }
    DeskCrawlScreen& crawl = start();
    for (int at = 1; at <= 3; ++at) {
        tk::Widget* prop = h.tree.root().find("stop_prop");
        ASSERT_NE(prop, nullptr);
        EXPECT_TRUE(prop->is_visible_in_tree());
        EXPECT_EQ(prop->describe().text, crawl.crawl().stop_prop());
        EXPECT_FALSE(crawl.crawl().stop_prop().empty());
        EXPECT_GE(prop->rect().h, 100.0);
        choose(crawl);
    }
}

TEST(DeskCrawlProp, EachSceneDrawsInsideItsBoxAndAnUnknownOneIsACoin) {
    // One box is wide and sits at the origin, the other is tall and shifted by (20, 10), so a prop
    // that ignores the position or assumes one shape can be caught crossing an edge.
    const tk::Rect boxes[] = {{0, 0, 480, 150}, {20, 10, 120, 200}};
    for (const char* id : {"sticky_note", "desk_lamp", "cable", "drawer", "mouse", "mug", "crumbs", "monitor", "duck",
                           "note_tower", "key_cave", "earbuds", "cactus", "usb_stick", "calendar", "", "spaceship"}) {
        DeskCrawlProp prop(id);
        for (const tk::Rect& box : boxes) {
            tk::BoundsCanvas bounds;
            prop.paint(bounds, box);
            const tk::Rect drawn = bounds.bounds();
            EXPECT_GE(drawn.x, box.x - 1e-9) << id;
            EXPECT_GE(drawn.y, box.y - 1e-9) << id;
            EXPECT_LE(drawn.right(), box.right() + 1e-9) << id;
            EXPECT_LE(drawn.bottom(), box.bottom() + 1e-9) << id;
            // Not a speck on the desk: in the wide box of the stop card, even a flat prop stands tall.
            if (box.w > box.h) {
                // In the 480 by 150 box the drawing must be at least 60 high. The tall box has no
                // such rule, since a flat prop can fill its width of 120 and still be low.
                EXPECT_GE(drawn.h, 0.4 * box.h) << id;
            }
        }
    }
    // The loop above has just painted this id, so paint has a fallback while is_drawn still tells
    // known ids from unknown ones.
    EXPECT_FALSE(DeskCrawlProp::is_drawn("spaceship"));
}

TEST_F(CrawlTest, LeavingTheFirstStopCostsNothing) {
    start();
    ASSERT_TRUE(h.press("Leave"));
    EXPECT_EQ(h.services().game.screen(), "activities");
    EXPECT_EQ(explores_left(), 4);
}

TEST_F(CrawlTest, LeavingLaterAsksOnceAndKeepsWhatWasFound) {
    DeskCrawlScreen& crawl = start();
    const std::int64_t before = coins();
    const std::int64_t found = get_int(crawl.crawl().stop_choices().front().gains, "coins");
    choose(crawl);
    ASSERT_TRUE(h.press("Leave"));
    EXPECT_EQ(h.popup_titles(), std::vector<std::string>{"Head home?"});
    // Back on the question closes it and the crawl goes on at the same stop.
    EXPECT_TRUE(h.back());
    EXPECT_TRUE(h.popup_titles().empty());
    EXPECT_EQ(h.services().game.screen(), "explore");
    EXPECT_TRUE(shows("Stop 2 of 3"));
    ASSERT_TRUE(h.press("Leave"));
    ASSERT_TRUE(h.press("Keep rewards"));
    EXPECT_EQ(h.services().game.screen(), "activities");
    // A stop can cost coins, but the expected payout does not go below zero: gains of 10 pay 10,
    // gains of -4 leave the balance as it was.
    EXPECT_EQ(coins(), before + std::max<std::int64_t>(found, 0));
    // One choice is enough to use up a crawl, unlike leaving at the first stop.
    EXPECT_EQ(explores_left(), 3);
}

TEST_F(CrawlTest, TheBackActionMidCrawlAsksLikeLeave) {
    DeskCrawlScreen& crawl = start();
    const std::int64_t before = coins();
    std::int64_t found = 0;
    for (int i = 0; i < 2; ++i) {
        found += get_int(crawl.crawl().stop_choices().front().gains, "coins");
        choose(crawl);
    }
    EXPECT_TRUE(h.back());
    EXPECT_EQ(h.popup_titles(), std::vector<std::string>{"Head home?"});
    EXPECT_EQ(h.services().game.screen(), "explore");
    EXPECT_TRUE(h.back());
    EXPECT_TRUE(h.popup_titles().empty());
    EXPECT_TRUE(shows("Stop 3 of 3"));
    EXPECT_TRUE(h.back());
    ASSERT_TRUE(h.press("Keep rewards"));
    EXPECT_EQ(h.services().game.screen(), "activities");
    // The floor applies to the sum of both stops, not to each: 10 and -4 pay 6, while -4 and 2 pay
    // nothing.
    EXPECT_EQ(coins(), before + std::max<std::int64_t>(found, 0));
    EXPECT_EQ(explores_left(), 3);
    EXPECT_EQ(get_int(field(h.doc(), "stats"), "explorations"), 1);
}

TEST_F(CrawlTest, TheBackActionOnTheFirstStopOrTheSummaryJustLeaves) {
    start();
    EXPECT_TRUE(h.back());
    EXPECT_EQ(h.services().game.screen(), "activities");
    EXPECT_EQ(explores_left(), 4);

    // A second crawl starts after the first was abandoned, so the final count of one also shows
    // that the abandoned one was not recorded.
    DeskCrawlScreen& crawl = start();
    for (int i = 0; i < 3; ++i) {
        choose(crawl);
    }
    ASSERT_TRUE(shows("Back at the desk"));
    EXPECT_TRUE(h.back());
    EXPECT_TRUE(h.popup_titles().empty());
    EXPECT_EQ(h.services().game.screen(), "activities");
    EXPECT_EQ(get_int(field(h.doc(), "stats"), "explorations"), 1);
}

TEST_F(CrawlTest, NoCrawlsLeftShowsOnlyAllQuiet) {
    set_explored_today(4);
    start();
    EXPECT_EQ(h.popup_titles(), std::vector<std::string>{"All quiet"});
    // No stop may be built behind the popup, so neither the Leave button nor the title of the
    // crawl is visible.
    EXPECT_FALSE(shows("Leave"));
    EXPECT_FALSE(shows("Night Desk Crawl"));
    ASSERT_TRUE(h.press("Back"));
    EXPECT_EQ(h.services().game.screen(), "activities");
}

TEST_F(CrawlTest, TheBackActionOnAllQuietGoesWhereItsButtonGoes) {
    set_explored_today(4);
    start();
    EXPECT_TRUE(h.back());
    EXPECT_TRUE(h.popup_titles().empty());
    EXPECT_EQ(h.services().game.screen(), "activities");
}

TEST_F(CrawlTest, TheLimitReachedMeanwhileGrantsNothing) {
    set_explored_today(3);
    DeskCrawlScreen& crawl = start();
    choose(crawl);
    choose(crawl);
    // The limit is reached between the second and the third choice, as if another crawl had
    // finished meanwhile. The last choice still leads to the summary, but the settlement looks at
    // the allowance again and pays nothing.
    set_explored_today(4);
    const std::int64_t before = coins();
    choose(crawl);
    EXPECT_TRUE(shows("Back at the desk"));
    EXPECT_TRUE(shows("The night desk is quiet until tomorrow."));
    EXPECT_EQ(coins(), before);
}

// Two stops with known loot: 10 - 4 = 6 coins and 1 + 2 = 3 berries. The pen's choice has neither
// label nor note, which makes the screen use its fallback texts.
struct SmallDeskTest : CrawlTest {
    SmallDeskTest()
        : CrawlTest(with_events(Json::array({
              stop("A mug.",
                   Json::array({Json{
                       {"label", "Sip"}, {"coins", 10}, {"items", {{"berry", 1}}}, {"note", "Cold, but nice."}}})),
              stop("A pen.", Json::array({Json{{"coins", -4}, {"items", {{"berry", 2}}}}})),
          }))) {}
};

// The stops may come in either order, so the checks use the sums and both notes. With fewer than
// three events the crawl shrinks to their number.
TEST_F(SmallDeskTest, TwoEventsMakeTwoStopsAndTheirLootAddsUp) {
    DeskCrawlScreen& crawl = start();
    EXPECT_TRUE(shows("Stop 1 of 2"));
    const std::int64_t before = coins();
    const std::int64_t berries = get_int(field(h.doc(), "inventory"), "berry");
    choose(crawl);
    EXPECT_TRUE(shows("Stop 2 of 2"));
    choose(crawl);
    EXPECT_TRUE(shows("You move on."));
    EXPECT_TRUE(shows("Cold, but nice."));
    EXPECT_TRUE(shows("6 coins, Byte Berry x3"));
    EXPECT_EQ(coins(), before + 6);
    EXPECT_EQ(get_int(field(h.doc(), "inventory"), "berry"), berries + 3);
}

TEST_F(SmallDeskTest, AChoiceWithoutLabelReadsContinue) {
    DeskCrawlScreen& crawl = start();
    // If the mug comes first it has to be passed to reach the pen, the stop whose choice has no
    // label.
    if (crawl.crawl().stop_text() == "A mug.") {
        choose(crawl);
    }
    EXPECT_TRUE(h.shows_text("Continue"));
}

struct EmptyDeskTest : CrawlTest {
    EmptyDeskTest() : CrawlTest(with_events(Json::array())) {}
};

TEST_F(EmptyDeskTest, AnEmptyDeskSettlesAtOnce) {
    // With no stops to play, showing the screen already settles the crawl and uses one of the
    // four. Leaving the summary must not charge another, hence the same count at the end.
    start();
    EXPECT_TRUE(shows("Back at the desk"));
    EXPECT_TRUE(shows("A quiet win."));
    EXPECT_EQ(explores_left(), 3);
    ASSERT_TRUE(h.press("Leave"));
    EXPECT_EQ(h.services().game.screen(), "activities");
    EXPECT_EQ(explores_left(), 3);
}

struct BareStopTest : CrawlTest {
    BareStopTest() : CrawlTest(with_events(Json::array({stop("Nothing here.", Json::array())}))) {}
};

TEST_F(BareStopTest, AStopWithoutChoicesShowsItsTextAndLeave) {
    start();
    const auto texts = h.visible_texts();
    // The exact list also proves that no choice button is shown, so Leave is the visible way out
    // of such a stop.
    EXPECT_EQ(texts, (std::vector<std::string>{"Leave", "Night Desk Crawl", "Stop 1 of 1", "Nothing here."}));
}

}  // namespace
}  // namespace velloran::ui
