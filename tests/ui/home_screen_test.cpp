#include "ui/home_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "creatures/creature_visual.h"
#include "services/services.h"
#include "screen_harness.h"

namespace velloran::ui {
namespace {

using testing::TestGame;

// An onboarded game with Luma at home, and a home screen built over it on demand.
struct HomeFixture : ::testing::Test {
    HomeFixture() : harness(testing::ScreenHarness::Options{{}, "luma"}), game(harness.game) {
        // Start from an empty bag; each test stocks what it needs.
        game.doc()["inventory"] = Json::object();
        game.doc()["offline_report"] = Json::object();
        game.doc()["pending_evolutions"] = Json::array();
    }
    HomeScreen& build(tk::Size viewport = {720, 1280}) {
        harness.display.pixels = viewport;
        harness.display.units = viewport;
        harness.tree.set_viewport_size(viewport);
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

    testing::ScreenHarness harness;
    TestGame& game;
    testing::UiDriver& driver = harness.driver;
};

TEST_F(HomeFixture, MeterTurnsDangerBelowThirty) {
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
        tk::for_each_visible(chip, [&](tk::Widget& widget, const tk::Rect& rect) {
            if (widget.kind() != "ItemIcon") return;
            pictures.push_back(widget.describe().text);
            const tk::Rect box = chip.global_rect();
            EXPECT_GE(rect.x, box.x);
            EXPECT_LE(rect.bottom(), box.bottom() + 1e-9);
            EXPECT_GE(rect.y, box.y - 1e-9);
        });
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"kibble", "golden_chip"}));
}

TEST_F(HomeFixture, FoodRowListsSodaFirstButFeedGivesBerry) {
    game.doc()["inventory"] = Json{{"soda", 1}, {"berry", 2}};
    luma()["hunger"] = 40.0;
    HomeScreen& screen = build();
    EXPECT_EQ(chip_texts(screen), (std::vector<std::string>{"Fizz Soda 1", "Byte Berry 2"}));
    EXPECT_EQ(screen.feed_choice(), "berry");
    ASSERT_TRUE(driver.press("Feed"));
    EXPECT_EQ(game.services().economy.count_item("berry"), 1);
    EXPECT_EQ(game.services().economy.count_item("soda"), 1);
    harness.step();
    EXPECT_EQ(chip_texts(screen), (std::vector<std::string>{"Fizz Soda 1", "Byte Berry 1"}));
}

TEST_F(HomeFixture, FeedWithAnEmptyBagAsksForTheShop) {
    HomeScreen& screen = build();
    EXPECT_TRUE(chip_texts(screen).empty());
    ASSERT_TRUE(driver.press("Feed"));
    EXPECT_EQ(screen.bubble_label().text(), "No snacks. Visit the shop.");
    EXPECT_EQ(count_sound("error"), 1);
    EXPECT_EQ(get_int(luma(), "feeds"), 0);
}

TEST_F(HomeFixture, ChoicesOfToyAndSoap) {
    HomeScreen& screen = build();
    EXPECT_EQ(screen.toy_choice(), "");
    game.doc()["owned_toys"] = Json::array({"clicker", "marble"});
    EXPECT_EQ(screen.toy_choice(), "marble");
    game.doc()["inventory"]["soap"] = 1;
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
    EXPECT_EQ(zone.w, 180.0);
    EXPECT_EQ(zone.h, 180.0);
    driver.tap({zone.x - 5.0, zone.y + 90.0});  // just outside
    EXPECT_EQ(get_int(luma(), "pets"), 0);
    driver.tap({zone.x + 90.0, zone.y + 90.0});
    EXPECT_EQ(get_int(luma(), "pets"), 1);
    EXPECT_EQ(count_sound("ui"), 0);
    EXPECT_EQ(count_sound("pet"), 1);
    EXPECT_NE(screen.bubble_label().text(), "Tap your Zeradod to say hello.");
    EXPECT_EQ(screen.figure().react_kind(), "pet");
}

TEST_F(HomeFixture, TipsGoAwayAfterTheThirdGotIt) {
    HomeScreen& screen = build();
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(screen.tips_panel().is_visible());
        EXPECT_EQ(screen.tip_label().text(), HomeScreen::tips()[static_cast<std::size_t>(step)]);
        ASSERT_TRUE(driver.press("Got it"));
        harness.step();
    }
    EXPECT_FALSE(screen.tips_panel().is_visible());
    EXPECT_EQ(game.doc()["tutorial_step"], 3);
}

TEST_F(HomeFixture, WelcomeBackThresholdsAndText) {
    struct Case {
        double away;
        bool capped, clock_warning;
        std::vector<std::string> titles;
        std::string body_end;
    };
    const Case cases[] = {
        {59.0, false, false, {}, ""},
        {5400.0, false, false, {"The desk kept watch"}, "about 1.5 hours and stayed safe."},
        {60.0, false, true, {"The desk kept watch"}, "The clock jumped backward, so that time was ignored."},
        {43200.0, true, false, {"The desk kept watch"}, "A long break only changes them a little, so nobody is in trouble."},
        {0.0, false, true, {"Confused clock"}, "Time moved backward, so the desk ignored it."},
    };
    for (const auto& c : cases) {
        game.doc()["offline_report"] = Json{{"away_seconds", c.away}, {"simulated_seconds", c.away}, {"capped", c.capped}};
        game.doc()["clock_warning"] = c.clock_warning;
        HomeScreen& screen = build();
        const auto labels = popup_titles(screen);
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
    game.doc()["creatures"]["pipbit"] = harness.services().creatures.blank_instance("pipbit");
    struct Case {
        std::map<std::string, double> luma, pipbit;
        bool capped;
        std::string body;
    };
    const std::map<std::string, double> fine = {
        {"hunger", 80.0}, {"happiness", 80.0}, {"energy", 80.0}, {"cleanliness", 80.0}, {"health", 90.0}};
    const auto with = [&](std::map<std::string, double> changes) {
        std::map<std::string, double> needs = fine;
        for (const auto& [need, value] : changes) {
            needs[need] = value;
        }
        return needs;
    };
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
        for (const auto& [need, value] : c.luma) {
            luma()[need] = value;
        }
        for (const auto& [need, value] : c.pipbit) {
            game.doc()["creatures"]["pipbit"][need] = value;
        }
        const double away = c.capped ? 43200.0 : 7200.0;
        game.doc()["offline_report"] = Json{{"away_seconds", away}, {"simulated_seconds", away}, {"capped", c.capped}};
        const auto labels = popup_titles(build());
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[1], c.body);
    }
}

TEST_F(HomeFixture, PopupsStackWithTheLastNoticeOnTop) {
    game.doc()["offline_report"] = Json{{"away_seconds", 7200.0}, {"capped", false}};
    game.doc()["pending_evolutions"] = Json::array({Json{{"id", "luma"}, {"stage", "Juvenile"}, {"variant", "cozy"}},
                                                    Json("not a notice"),
                                                    Json{{"id", "luma"}, {"stage", "Adult"}}});
    HomeScreen& screen = build();
    const auto labels = popup_titles(screen);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0], "The desk kept watch");
    EXPECT_EQ(labels[3], "Luma is now a Juvenile.\nForm: Cozy.");
    EXPECT_EQ(labels[5], "Luma is now an Adult.\nForm: Classic.");
    // The newest is answered first.
    ASSERT_TRUE(driver.press("Wonderful"));
    harness.step();
    EXPECT_EQ(popup_titles(screen).size(), 4u);
    EXPECT_EQ(popup_titles(screen)[3], "Luma is now a Juvenile.\nForm: Cozy.");
}

TEST_F(HomeFixture, BubbleWidthFollowsTheRoom) {
    const std::pair<double, double> cases[] = {{170.0, 160.0}, {600.0, 420.0}, {300.0, 276.0}};
    for (const auto& [room, bubble] : cases) {
        // The frame's side margins are 16 each.
        HomeScreen& screen = build({room + 32.0, 1280});
        EXPECT_EQ(screen.room().rect().w, room);
        EXPECT_EQ(screen.bubble().min_size().w, bubble) << room;
        EXPECT_EQ(screen.bubble().rect().x, 8.0);
    }
}

TEST_F(HomeFixture, NameAndStageLine) {
    luma()["bond"] = 2;
    luma()["nickname"] = "Glowy";
    HomeScreen& screen = build();
    EXPECT_EQ(screen.name_label().text(), "Glowy");
    EXPECT_TRUE(screen.stage_label().text().starts_with("Baby  ·  Bond 2  ·  0/")) << screen.stage_label().text();
    EXPECT_EQ(screen.figure().creature_id(), "luma");
}

}  // namespace
}  // namespace velloran::ui
