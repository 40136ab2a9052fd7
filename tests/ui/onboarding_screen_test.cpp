#include "ui/onboarding_screen.h"

#include <gtest/gtest.h>

#include "services/services.h"
#include "ui/ui_kit.h"
#include "ui_fixture.h"

namespace velloran::ui {
namespace {

using testing::TestGame;

struct OnboardingFixture : ::testing::Test {
    OnboardingFixture() : game(TestGame::Options{{}, resources.path(), true}), driver(tree) {
        screen = &static_cast<OnboardingScreen&>(tree.set_root(std::make_unique<OnboardingScreen>(game.services())));
        tree.root().set_theme(UIKit::theme());
        tree.set_viewport_size({720, 1100});
        driver.frame();
    }
    std::vector<std::string> card_names() {
        std::vector<std::string> names;
        tk::for_each_visible(tree.root(), [&](tk::Widget& w, const tk::Rect&) {
            if (w.name().starts_with("card:")) {
                names.push_back(w.name().substr(5));
            }
        });
        return names;
    }

    testing::UiResources resources;
    TestGame game;
    tk::WidgetTree tree;
    testing::UiDriver driver;
    OnboardingScreen* screen = nullptr;
};

TEST_F(OnboardingFixture, FromTheFirstPageToAChosenStarter) {
    EXPECT_EQ(screen->page(), 0);
    EXPECT_NE(driver.find_text("VELLORAN"), nullptr);
    EXPECT_NE(driver.find_text("Dazudovi live here."), nullptr);
    int previews = 0;
    tk::for_each_visible(tree.root(), [&](tk::Widget& w, const tk::Rect&) { previews += w.kind() == "CreatureVisual"; });
    EXPECT_EQ(previews, 3);

    ASSERT_TRUE(driver.press("Meet them"));
    driver.frame();
    EXPECT_EQ(screen->page(), 1);
    EXPECT_NE(driver.find_text("Care is the game."), nullptr);
    EXPECT_EQ(driver.find_text("Dazudovi live here."), nullptr);
    ASSERT_TRUE(driver.press("Choose your starter"));
    driver.frame();
    EXPECT_EQ(screen->page(), 2);
    EXPECT_EQ(card_names(), game.services().creatures.ids());

    std::string screen_after;
    auto listening = game.services().game.screen_changed.connect([&](const std::string& s) { screen_after = s; });
    // The second card's Choose button opens the confirmation for that creature.
    int chooses = 0;
    tk::Widget* second_choose = nullptr;
    tk::for_each_visible(tree.root(), [&](tk::Widget& w, const tk::Rect&) {
        if (w.describe().kind == "Button" && w.describe().text == "Choose" && ++chooses == 2) {
            second_choose = &w;
        }
    });
    ASSERT_NE(second_choose, nullptr);
    driver.tap(driver.center_of(*second_choose));
    driver.frame();
    const std::string second = game.services().creatures.ids()[1];
    const std::string name = get_text(game.services().creatures.get_def(second), "name");
    EXPECT_NE(driver.find_text("Take " + name + " home?"), nullptr);
    ASSERT_TRUE(driver.press("Yes"));
    driver.frame();
    EXPECT_EQ(screen_after, "home");
    EXPECT_TRUE(get_bool(game.doc(), "onboarded"));
    EXPECT_EQ(game.services().creatures.owned_ids(), std::vector<std::string>{second});
    EXPECT_EQ(game.services().creatures.active_id(), second);
}

TEST_F(OnboardingFixture, InfoShowsTheBioAndARefusalShowsNotYet) {
    driver.press("Meet them");
    driver.frame();
    driver.press("Choose your starter");
    driver.frame();
    ASSERT_TRUE(driver.press("Info"));
    driver.frame();
    const Json& first = game.services().creatures.get_def(game.services().creatures.ids()[0]);
    const std::string body = get_text(first, "personality") + "\n\n" + get_text(first, "bio") +
                             "\n\nGrowth: " + get_text(first, "growth_notes");
    EXPECT_NE(driver.find_text(body), nullptr);
    ASSERT_TRUE(driver.press("Back"));
    driver.frame();

    ASSERT_TRUE(game.services().game.choose_starter("nibble").ok);  // onboarded behind the screen's back
    ASSERT_TRUE(driver.press("Choose"));
    driver.frame();
    ASSERT_TRUE(driver.press("Yes"));
    driver.frame();
    EXPECT_NE(driver.find_text("Not yet"), nullptr);
    EXPECT_NE(driver.find_text("You already chose a starter."), nullptr);
    EXPECT_EQ(screen->page(), 2);
}

TEST(OnboardingCatalog, MissingNamesAndRaritiesFallBack) {
    testing::UiResources resources;
    std::ofstream(resources.path() / "data" / "creatures.json")
        << R"({"creatures": [{"id": "blob", "personality": "Round."}]})";
    TestGame game(TestGame::Options{{}, resources.path(), true});
    tk::WidgetTree tree;
    testing::UiDriver driver(tree);
    tree.set_root(std::make_unique<OnboardingScreen>(game.services()));
    tree.root().set_theme(UIKit::theme());
    tree.set_viewport_size({720, 1100});
    driver.frame();
    driver.press("Meet them");
    driver.frame();
    driver.press("Choose your starter");
    driver.frame();
    EXPECT_NE(driver.find_text("blob"), nullptr);
    tk::Widget* rarity = driver.find_text("Common");
    ASSERT_NE(rarity, nullptr);
    EXPECT_EQ(static_cast<tk::Label*>(rarity)->color(), UIKit::rarity_color("common"));
    ASSERT_TRUE(driver.press("Choose"));
    driver.frame();
    EXPECT_NE(driver.find_text("Take  home?"), nullptr);
}

}  // namespace
}  // namespace velloran::ui
