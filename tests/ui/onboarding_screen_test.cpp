/*
 * Walks a new player through the three onboarding pages by pressing buttons and reading the
 * visible texts, then checks what the choice leaves in the game. The fixture shows the screen
 * before each of its tests. Pages have to be passed in order, from the welcome through the care
 * page to the starter cards, with a frame stepped after a press so that the next page is there to
 * read. Other cases cover a choice the game refuses and a catalogue entry with fields left out.
 */
#include "ui/onboarding_screen.h"

#include <gtest/gtest.h>

#include "services/services.h"
#include "ui/ui_kit.h"
#include "screen_harness.h"

namespace velloran::ui {
namespace {

using testing::TestGame;

// The harness is declared first because the references below bind to its members. The screen
// pointer belongs to the screen shown last, so a test that shows the screen again has to fetch it
// anew.
struct OnboardingFixture : ::testing::Test {
    OnboardingFixture() : harness(testing::ScreenHarness::Options{{}, ""}) {
        harness.show("onboard");
        screen = &harness.screen_as<OnboardingScreen>();
    }
    // Lists the creature ids in the order the cards are visited, cutting off the five characters
    // of the prefix: "card:nibble" gives "nibble".
    std::vector<std::string> card_names() {
        std::vector<std::string> names;
        tk::for_each_visible(harness.tree.root(), [&](tk::Widget& w, const tk::Rect&) {
            if (w.name().starts_with("card:")) {
                names.push_back(w.name().substr(5));
            }
        });
        return names;
    }

    testing::ScreenHarness harness;
    TestGame& game = harness.game;
    testing::UiDriver& driver = harness.driver;
    tk::WidgetTree& tree = harness.tree;
    OnboardingScreen* screen = nullptr;
};

TEST_F(OnboardingFixture, FromTheFirstPageToAChosenStarter) {
    EXPECT_EQ(screen->page(), 0);
    EXPECT_NE(driver.find_text("VELLORAN"), nullptr);
    EXPECT_NE(driver.find_text("Dazudovi live here."), nullptr);
    int previews = 0;
    tk::for_each_visible(tree.root(),
                         [&](tk::Widget& w, const tk::Rect&) { previews += w.kind() == "CreatureVisual"; });
    EXPECT_EQ(previews, 3);

    ASSERT_TRUE(driver.press("Meet them"));
    harness.step();
    EXPECT_EQ(screen->page(), 1);
    EXPECT_NE(driver.find_text("Care is the game."), nullptr);
    EXPECT_EQ(driver.find_text("Dazudovi live here."), nullptr);
    ASSERT_TRUE(driver.press("Choose your starter"));
    harness.step();
    EXPECT_EQ(screen->page(), 2);
    // Compares order as well as content, which the test relies on below when it takes the second
    // button to belong to the second id.
    EXPECT_EQ(card_names(), game.services().creatures.ids());

    std::string screen_after;
    auto listening = game.services().game.screen_changed.connect([&](const std::string& s) { screen_after = s; });
    // The second card's Choose button opens the confirmation for that creature.
    int chooses = 0;
    tk::Widget* second_choose = nullptr;
    tk::for_each_visible(tree.root(), [&](tk::Widget& w, const tk::Rect&) {
        // The counter goes up only after the kind and the text have matched, so it counts "Choose"
        // buttons and reaches 2 at the second card.
        if (w.describe().kind == "Button" && w.describe().text == "Choose" && ++chooses == 2) {
            second_choose = &w;
        }
    });
    ASSERT_NE(second_choose, nullptr);
    driver.tap(driver.center_of(*second_choose));
    harness.step();
    const std::string second = game.services().creatures.ids()[1];
    const std::string name = get_text(game.services().creatures.get_def(second), "name");
    EXPECT_NE(driver.find_text("Take " + name + " home?"), nullptr);
    ASSERT_TRUE(driver.press("Yes"));
    harness.step();
    EXPECT_EQ(screen_after, "home");
    EXPECT_TRUE(get_bool(game.doc(), "onboarded"));
    // Exactly one creature is owned, the one confirmed, and it is also the active one.
    EXPECT_EQ(game.services().creatures.owned_ids(), std::vector<std::string>{second});
    EXPECT_EQ(game.services().creatures.active_id(), second);
}

TEST_F(OnboardingFixture, InfoShowsTheBioAndARefusalShowsNotYet) {
    driver.press("Meet them");
    harness.step();
    driver.press("Choose your starter");
    harness.step();
    ASSERT_TRUE(driver.press("Info"));
    harness.step();
    const Json& first = game.services().creatures.get_def(game.services().creatures.ids()[0]);
    // The popup shows one text built from three fields with blank lines between them, so it is
    // looked up as a whole, spacing included.
    const std::string body = get_text(first, "personality") + "\n\n" + get_text(first, "bio") +
                             "\n\nGrowth: " + get_text(first, "growth_notes");
    EXPECT_NE(driver.find_text(body), nullptr);
    ASSERT_TRUE(driver.press("Back"));
    harness.step();

    // Onboarded in the meantime: the screen is shown again and asked once more.
    ASSERT_TRUE(game.services().game.choose_starter("nibble").ok);
    harness.show("onboard");
    screen = &harness.screen_as<OnboardingScreen>();
    harness.press("Meet them");
    harness.press("Choose your starter");
    ASSERT_TRUE(driver.press("Choose"));
    harness.step();
    ASSERT_TRUE(driver.press("Yes"));
    harness.step();
    EXPECT_NE(driver.find_text("Not yet"), nullptr);
    EXPECT_NE(driver.find_text("You already chose a starter."), nullptr);
    EXPECT_EQ(screen->page(), 2);
}

TEST(OnboardingCatalog, MissingNamesAndRaritiesFallBack) {
    auto resources = std::make_unique<testing::TestResources>();
    // The entry has neither a name nor a rarity: the card falls back to the id "blob" and to
    // "Common" with its colour. The file is written before the harness takes ownership of the
    // resources.
    resources->write("creatures.json", R"({"creatures": [{"id": "blob", "personality": "Round."}]})");
    testing::ScreenHarness harness(testing::ScreenHarness::Options{{}, ""}, std::move(resources));
    harness.show("onboard");
    testing::UiDriver& driver = harness.driver;
    driver.press("Meet them");
    harness.step();
    driver.press("Choose your starter");
    harness.step();
    EXPECT_NE(driver.find_text("blob"), nullptr);
    tk::Widget* rarity = driver.find_text("Common");
    ASSERT_NE(rarity, nullptr);
    EXPECT_EQ(static_cast<tk::Label*>(rarity)->color(), UIKit::rarity_color("common"));
    ASSERT_TRUE(driver.press("Choose"));
    harness.step();
    EXPECT_NE(driver.find_text("Take  home?"), nullptr);
}

}  // namespace
}  // namespace velloran::ui
