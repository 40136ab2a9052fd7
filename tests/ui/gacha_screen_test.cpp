// The gacha screen as a player uses it: pulls and their refusal, the reveals one by one,
// what a reveal says, the history afterwards, and leaving in the middle of a reveal.
#include "ui/gacha_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "page_fixture.h"
#include "toolkit/effects.h"
#include "gfx/recording_canvas.h"
#include "ui/ui_kit.h"

namespace velloran::ui {
namespace {

using testing::PageGame;

// The captions must match the buttons exactly, double spaces included. They also carry the prices
// the tests rely on: 70 gems for one pull and 320 for five, 30 less than five single ones.
constexpr const char* kPullOne = "Pull  70 gems";
constexpr const char* kPullFive = "5 pulls  320";

GachaScreen& gacha(PageGame& p) { return p.harness.screen_as<GachaScreen>(); }

// Lines of the history list, top to bottom.
std::vector<std::string> history_lines(PageGame& p) { return p.texts("gacha_history"); }

// The next pull draws a common (Nibble, the only one) unless a rule forces it.
void script_common(PageGame& p) {
    // One pull reads both numbers: the real decides the rarity, and the integer is an index into
    // the ids of that rarity.
    p.game.random.reals.push_back(0.1);
    p.game.random.integers.push_back(0);
}

// Writes blank instances straight into the save, so that the next draw of this rarity must be a
// duplicate whichever creature comes up.
void own_all_of(PageGame& p, const std::string& rarity) {
    for (const std::string& id : p.services().creatures.ids_of_rarity(rarity)) {
        p.doc()["creatures"][id] = p.services().creatures.blank_instance(id);
    }
}

// Waits out the build-up before a card, so the card is in sight.
void see_card(PageGame& p) { p.harness.step(GachaScreen::kSuspenseSeconds, 1); }

// Presses a reveal's button once the card is in sight and takes presses (after its first
// quarter second).
bool press_on_reveal(PageGame& p, const std::string& text) {
    // Waits for the build-up and the guard time together. A press during the build-up would show
    // the card instead of using the button, and one within the guard time would be ignored.
    p.harness.step(GachaScreen::kSuspenseSeconds + GachaScreen::kRevealPressGuardSeconds, 1);
    return p.press(text, "reveal");
}

TEST(GachaScreen, SixtyNineGemsOpenTheRefusalWithTheHintAndSeventyPull) {
    PageGame p;
    // One gem below the price. The refusal must leave the gems untouched, play the error sound and
    // open no reveal.
    p.doc()["gems"] = 69;
    p.show("gacha");
    ASSERT_TRUE(p.press(kPullOne));
    EXPECT_EQ(p.harness.popup_titles(), (std::vector<std::string>{"Not enough gems"}));
    EXPECT_TRUE(p.shows("Need 70 gems. You have 69.\nPlay activities, claim the daily gift, or finish the challenge."));
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"ui", "error"}));
    EXPECT_EQ(p.doc()["gems"], 69);
    EXPECT_EQ(gacha(p).reveal(), nullptr);

    ASSERT_TRUE(p.press("OK"));
    p.doc()["gems"] = 70;
    script_common(p);
    ASSERT_TRUE(p.press(kPullOne));
    ASSERT_NE(gacha(p).reveal(), nullptr);
    // The document is charged at once and the labels alone lag behind, so the counters on screen
    // do not give the result away before the card does.
    EXPECT_EQ(p.doc()["gems"], 0);
    // Until the card is in sight the header and the top bar keep what they showed.
    EXPECT_TRUE(gacha(p).reveal()->in_suspense());
    EXPECT_FALSE(p.shows("New Zeradod", "reveal"));
    EXPECT_TRUE(p.shows("Gems 70\nEpic pity 0/12    Legendary pity 0/30\nDuplicate streak 0/7", "gacha_header"));
    EXPECT_EQ(p.harness.shell().gems_label().text(), "Gems 70");
    see_card(p);
    EXPECT_TRUE(p.shows("New Zeradod", "reveal"));
    EXPECT_TRUE(p.shows("Nibble", "reveal"));
    // A new Zeradod without saved tokens is introduced by its personality.
    EXPECT_TRUE(p.shows(get_text(p.services().creatures.get_def("nibble"), "personality"), "reveal"));
    EXPECT_NE(p.button("Done", "reveal"), nullptr);
    // The card in sight, the header and the top bar follow the pull under the reveal.
    EXPECT_TRUE(p.shows("Gems 0\nEpic pity 1/12    Legendary pity 1/30\nDuplicate streak 0/7", "gacha_header"));
    EXPECT_EQ(p.harness.shell().gems_label().text(), "Gems 0");
}

TEST(GachaScreen, AFivePullRevealsInPullOrderAndTheHistoryListsThemNewestFirst) {
    PageGame p;
    p.doc()["gems"] = 320;
    p.show("gacha");
    EXPECT_EQ(history_lines(p), (std::vector<std::string>{"No pulls yet. Your starter did not cost gems."}));
    ASSERT_TRUE(p.press(kPullFive));
    // A copy of the saved history, oldest pull first. No draw is scripted here, so names,
    // duplicates and reasons are taken from it instead of being fixed in the test.
    const Json history = p.doc()["gacha_history"];
    ASSERT_EQ(history.size(), 5u);
    std::vector<std::string> expected_lines;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string id = history[i]["id"];
        SCOPED_TRACE(i);
        see_card(p);
        EXPECT_EQ(gacha(p).reveal_index(), i);
        EXPECT_TRUE(p.shows(p.services().creatures.get_def(id)["name"].get<std::string>(), "reveal"));
        EXPECT_TRUE(p.shows(history[i]["duplicate"] ? "Duplicate" : "New Zeradod", "reveal"));
        ASSERT_TRUE(press_on_reveal(p, i < 4 ? "Next" : "Done"));
    }
    EXPECT_EQ(gacha(p).reveal(), nullptr);
    for (std::size_t i = 5; i-- > 0;) {
        const std::string id = history[i]["id"];
        const std::string rarity = history[i]["rarity"];
        // Builds the line in the screen's format: name, capitalised rarity, duplicate or new, and
        // a reason only if the pull was forced, as in "Aetheron  ·  Legendary  ·  new  ·
        // Legendary pity".
        std::string line = p.services().creatures.get_def(id)["name"].get<std::string>() + "  ·  " +
                           static_cast<char>(std::toupper(rarity[0])) + rarity.substr(1) + "  ·  " +
                           (history[i]["duplicate"] ? "duplicate" : "new");
        if (!history[i]["forced"].get<std::string>().empty()) {
            line += "  ·  " + history[i]["forced"].get<std::string>();
        }
        expected_lines.push_back(line);
    }
    EXPECT_EQ(history_lines(p), expected_lines);
}

TEST(GachaScreen, ALegendaryPityRevealSoundsEvolveAndTurnsSavedTokensIntoDust) {
    PageGame p;
    // 140 gems pay for both pulls of this test. With the legendary counter at 29, the first of
    // them is the thirtieth, which pity forces.
    p.doc()["gems"] = 140;
    p.doc()["pity_legend"] = 29;
    p.doc()["tokens"] = Json{{"aetheron", 5}};
    p.show("gacha");
    // The pity picks Aetheron among the legendaries.
    const std::vector<std::string> legendaries = p.services().creatures.ids_of_rarity("legendary");
    // The index is looked up by name, so the test holds even if the order of the legendaries
    // changes.
    const auto aetheron = std::find(legendaries.begin(), legendaries.end(), "aetheron");
    ASSERT_NE(aetheron, legendaries.end());
    // On its own 0.1 would give a common, as in script_common. The pity overrides the rarity, and
    // the integer still picks which legendary comes.
    p.game.random.reals.push_back(0.1);
    p.game.random.integers.push_back(static_cast<std::uint64_t>(aetheron - legendaries.begin()));
    ASSERT_TRUE(p.press(kPullOne));
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"ui", "gacha"})) << "the fanfare waits for the card";
    see_card(p);
    EXPECT_TRUE(p.shows("Aetheron", "reveal"));
    EXPECT_TRUE(p.shows("Legendary", "reveal"));
    EXPECT_TRUE(p.shows("Legendary pity", "reveal"));
    EXPECT_TRUE(p.shows("Saved tokens became 5 Spark Dust.", "reveal"));
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"ui", "gacha", "evolve"}));
    ASSERT_TRUE(press_on_reveal(p, "Done"));
    EXPECT_EQ(history_lines(p).front(), "Aetheron  ·  Legendary  ·  new  ·  Legendary pity");

    // An epic duplicate by pity next: its compensation, and no sound of its own.
    p.harness.clear_sounds();
    // The counter at 11 makes this the twelfth pull, an epic by pity. With the epics owned it is a
    // duplicate whichever one is drawn, so no random numbers are scripted.
    p.doc()["pity_epic"] = 11;
    own_all_of(p, "epic");
    // With a single Zeradod still missing, its three tokens all go to it.
    const std::vector<std::string> missing = p.services().creatures.locked_ids();
    for (std::size_t i = 1; i < missing.size(); ++i) {
        p.services().creatures.create_owned(missing[i], false);
    }
    ASSERT_TRUE(p.press(kPullOne));
    see_card(p);
    EXPECT_TRUE(p.shows("Duplicate", "reveal"));
    EXPECT_TRUE(p.shows("Epic pity", "reveal"));
    EXPECT_TRUE(p.shows(
        "+140 coins, +12 gems, +36 dust\n+3 " + p.services().creatures.display_name(missing.front()) + " tokens",
        "reveal"));
    EXPECT_EQ(p.services().economy.token_count(missing.front()), 3);
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"ui", "gacha"}));
}

TEST(GachaScreen, AHistoryLineOfAForcedDrawEndsWithItsReason) {
    PageGame p;
    // The second entry has no rarity and an id that yields no name. Both parts stay empty but the
    // separators remain, and its empty reason adds nothing. Being last in the array makes it the
    // first line.
    p.doc()["gacha_history"] = Json::array({
        Json{{"id", "nibble"}, {"rarity", "common"}, {"duplicate", false}, {"forced", "New friend guarantee"}},
        Json{{"id", "ghost"}, {"duplicate", true}, {"forced", ""}},
    });
    p.show("gacha");
    EXPECT_EQ(history_lines(p),
              (std::vector<std::string>{"  ·    ·  duplicate", "Nibble  ·  Common  ·  new  ·  New friend guarantee"}));
}

TEST(GachaScreen, ATapWhileTheCardComesInFinishesItAndNextWorksAtOnce) {
    PageGame p;
    p.doc()["gems"] = 320;
    p.show("gacha");
    p.harness.driver.tap(p.harness.driver.center_of(*p.button(kPullFive)));
    RevealOverlay* reveal = gacha(p).reveal();
    ASSERT_NE(reveal, nullptr);
    p.harness.step(1.0 / 60.0);
    EXPECT_TRUE(reveal->is_entering());
    const tk::Rect dim = reveal->global_rect();
    p.harness.driver.tap({dim.x + 4.0, dim.y + 4.0});  // the dim layer, away from the card's button
    // One tap ends both the build-up and the entrance, and it does not move on to the next card.
    EXPECT_FALSE(reveal->is_entering());
    EXPECT_EQ(gacha(p).reveal_index(), 0u);

    // "Next" in the card's first quarter second is the tail of the tap that opened it: ignored.
    p.harness.driver.tap(p.harness.driver.center_of(*p.button("Next", "reveal")));
    EXPECT_EQ(gacha(p).reveal_index(), 0u);
    p.harness.step(0.1, 3);
    p.harness.driver.tap(p.harness.driver.center_of(*p.button("Next", "reveal")));
    EXPECT_EQ(gacha(p).reveal_index(), 1u);
    ASSERT_NE(gacha(p).reveal(), nullptr);
    EXPECT_TRUE(gacha(p).reveal()->is_entering());
}

TEST(GachaScreen, ADoubleClickOnNextShowsTheFollowingRevealInsteadOfSkippingIt) {
    PageGame p;
    p.doc()["gems"] = 320;
    p.show("gacha");
    p.harness.driver.tap(p.harness.driver.center_of(*p.button(kPullFive)));
    // 0.9 seconds cover the build-up of about half a second and a quarter second after it, so the
    // first click counts.
    p.harness.step(0.1, 9);
    // The point is measured once and tapped three times, like a finger that stays in place.
    const tk::Vec2 next = p.harness.driver.center_of(*p.button("Next", "reveal"));
    p.harness.driver.tap(next);
    p.harness.step(1.0 / 60.0, 6);  // a tenth of a second later, the second click
    p.harness.driver.tap(next);
    EXPECT_EQ(gacha(p).reveal_index(), 1u);
    EXPECT_FALSE(gacha(p).reveal()->in_suspense()) << "it skipped the build-up: the card is in sight";
    // By now 0.3 seconds have been stepped since the second card opened but only 0.2 since its
    // build-up was skipped, so the guard has to be counted from the opening.
    p.harness.step(1.0 / 60.0, 12);  // a quarter second after the reveal showed, presses count
    p.harness.driver.tap(next);
    EXPECT_EQ(gacha(p).reveal_index(), 2u);
}

TEST(GachaScreen, WithMotionReducedACardStandsStillFromItsFirstFrameWithoutSparks) {
    PageGame p;
    p.doc()["gems"] = 320;
    p.doc()["settings"]["reduce_motion"] = true;
    p.show("gacha");
    p.harness.driver.tap(p.harness.driver.center_of(*p.button(kPullFive)));
    // Two rounds, because the card that follows Next has to obey the setting as well as the first
    // one.
    for (int card = 0; card < 2; ++card) {
        RevealOverlay* reveal = gacha(p).reveal();
        ASSERT_NE(reveal, nullptr);
        EXPECT_FALSE(reveal->is_entering());
        EXPECT_EQ(reveal->entrance(), 1.0);
        p.harness.step(1.0 / 60.0, 3);
        tk::Widget* card_widget = reveal->find("reveal_card");
        ASSERT_NE(card_widget, nullptr);
        bool sparks = false;
        // Walks the visible widgets of the card and looks for a running effects layer. Three
        // frames were stepped first, so sparks that start a little late are noticed too.
        tk::for_each_visible(*card_widget, [&](tk::Widget& w, const tk::Rect&) {
            if (const auto* fx = dynamic_cast<const tk::EffectsLayer*>(&w)) sparks = sparks || fx->is_active();
        });
        EXPECT_FALSE(sparks);
        p.harness.step(0.1, 3);
        p.harness.driver.tap(p.harness.driver.center_of(*p.button("Next", "reveal")));
    }
}

TEST(GachaScreen, EachCardBuildsUpInACapsuleOfItsRarityThatATapSkips) {
    PageGame p;
    // The gems cover an epic by pity and a common after it, whose capsules are compared with their
    // rarity colours.
    p.doc()["gems"] = 140;
    p.doc()["pity_epic"] = 11;  // the next pull is an epic
    p.show("gacha");
    const std::vector<std::string> header_before = p.texts("gacha_header");
    ASSERT_TRUE(p.press(kPullOne));
    RevealOverlay* reveal = gacha(p).reveal();
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(reveal->in_suspense());
    tk::Widget* capsule = reveal->find("reveal_capsule");
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->is_visible());
    EXPECT_FALSE(reveal->find("reveal_card")->is_visible()) << "the card waits behind the build-up";
    // The capsule is drawn into a recording canvas and the first rounded box is taken as its body,
    // so the check depends on the drawing order.
    tk::RecordingCanvas canvas;
    capsule->draw_tree(canvas);
    const auto boxes = canvas.find(tk::DrawOp::rounded_rect);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front()->color, UIKit::rarity_color("epic"));
    p.harness.step(GachaScreen::kSuspenseSeconds * 0.5);
    EXPECT_TRUE(reveal->in_suspense()) << "about half a second";
    EXPECT_EQ(p.texts("gacha_header"), header_before);
    EXPECT_EQ(p.harness.shell().gems_label().text(), "Gems 140");

    // A tap anywhere shows the card at once, and the header follows.
    const tk::Rect dim = reveal->global_rect();
    p.harness.driver.tap({dim.x + 4.0, dim.y + 4.0});
    EXPECT_FALSE(reveal->in_suspense());
    EXPECT_FALSE(reveal->is_entering());
    EXPECT_FALSE(capsule->is_visible());
    // The tap ends the build-up at once, but the header and the gems label are compared after one
    // more frame.
    p.harness.step();
    EXPECT_TRUE(p.shows("Epic pity", "reveal"));
    EXPECT_NE(p.texts("gacha_header"), header_before);
    EXPECT_NE(p.harness.shell().gems_label().text(), "Gems 140");

    // A common pull builds up too, in a capsule that does not tell its rarity.
    ASSERT_TRUE(press_on_reveal(p, "Done"));
    script_common(p);
    ASSERT_TRUE(p.press(kPullOne));
    tk::RecordingCanvas plain;
    gacha(p).reveal()->find("reveal_capsule")->draw_tree(plain);
    ASSERT_FALSE(plain.find(tk::DrawOp::rounded_rect).empty());
    EXPECT_NE(plain.find(tk::DrawOp::rounded_rect).front()->color, UIKit::rarity_color("common"));
}

TEST(GachaScreen, WithMotionReducedThereIsNoBuildUpAndTheHeaderFollowsAtOnce) {
    PageGame p;
    p.doc()["gems"] = 70;
    p.doc()["settings"]["reduce_motion"] = true;
    p.show("gacha");
    script_common(p);
    ASSERT_TRUE(p.press(kPullOne));
    RevealOverlay* reveal = gacha(p).reveal();
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(reveal->in_suspense());
    // The capsule is not even created here, whereas after a normal build-up it is merely hidden.
    EXPECT_EQ(reveal->find("reveal_capsule"), nullptr);
    EXPECT_NE(p.button("Done", "reveal"), nullptr) << "the card from the first frame";
    EXPECT_EQ(p.harness.shell().gems_label().text(), "Gems 0");
}

TEST(GachaScreen, TheRatesAreAtLeastTwelvePixelsOnASmallPhone) {
    PageGame p;
    p.show("gacha");
    auto* rates = dynamic_cast<tk::Label*>(gacha(p).find("gacha_rates"));
    ASSERT_NE(rates, nullptr);
    // 540 x 960 shows the 720 x 1280 layout at three quarters.
    EXPECT_GE(rates->font_size() * 540.0 / 720.0, 12.0);
}

TEST(GachaScreen, LeavingDuringARevealDropsTheRestButThePullsAreSaved) {
    PageGame p;
    p.doc()["gems"] = 320;
    p.show("gacha");
    ASSERT_TRUE(p.press(kPullFive));
    ASSERT_TRUE(press_on_reveal(p, "Next"));
    EXPECT_TRUE(p.harness.back());
    EXPECT_EQ(p.services().game.screen(), "home");
    // The file is read as well as the document in memory: the five pulls and the paid gems must be
    // saved although four cards were not finished.
    const Json saved = p.saved_file();
    EXPECT_EQ(saved["gacha_history"].size(), 5u);
    EXPECT_EQ(saved["gems"], p.doc()["gems"]);
    p.show("gacha");
    EXPECT_EQ(gacha(p).reveal(), nullptr);
    EXPECT_EQ(history_lines(p).size(), 5u);
}

// Pictures of the screen to look at, in a phone-shaped window: between pulls, and a
// legendary card coming in (written under the test temporary folder).
TEST(GachaScreen, Pictures) {
    testing::ScreenHarness h(testing::ScreenHarness::Options{{}, "luma", {720, 1280}});
    const auto out = std::filesystem::path(::testing::TempDir()) / "velloran-pictures";
    std::filesystem::create_directories(out);
    h.doc()["offline_report"] = Json::object();
    // 800 gems cover the five pulls for 320 and the single pull for 70 later on.
    h.doc()["gems"] = 800;
    // Unless a legendary comes sooner, the five pulls start from 25, 26, 27, 28 and 29 and the
    // last is forced, so the history picture contains a legendary in either case.
    h.doc()["pity_legend"] = 25;
    h.show("gacha");
    ASSERT_TRUE(h.press(kPullFive));
    h.step(0.1, 8);
    // Ends when the last card shows Done, and also when Next cannot be pressed, so a missing
    // button cannot make it loop forever.
    while (h.find_text("Done", "Button") == nullptr && h.press("Next")) {
        h.step(0.1, 8);
    }
    h.step(0.1, 8);
    ASSERT_TRUE(h.press("Done"));
    h.step(1.0 / 60.0, 2);
    EXPECT_TRUE(h.render_png(out / "gacha_history_540.png", {540, 960}));
    // Makes the next pull a legendary by pity, whose card the later pictures show.
    h.doc()["pity_legend"] = 29;
    h.driver.tap(h.driver.center_of(*h.find_text(kPullOne, "Button")));
    // 15 frames are 0.25 seconds, about the middle of the build-up.
    h.step(1.0 / 60.0, 15);
    ASSERT_NE(h.screen_as<GachaScreen>().reveal(), nullptr);
    EXPECT_TRUE(h.screen_as<GachaScreen>().reveal()->in_suspense());
    EXPECT_TRUE(h.render_png(out / "gacha_suspense_540.png", {540, 960}));
    EXPECT_TRUE(h.render_png(out / "gacha_suspense_1080.png", {1080, 1920}));
    EXPECT_TRUE(h.render_png(out / "gacha_suspense_1280x720.png", {1280, 720}));
    // That makes 38 frames since the tap, about 0.63 seconds: the build-up is over and the card is
    // still moving in.
    h.step(1.0 / 60.0, 23);
    EXPECT_TRUE(h.screen_as<GachaScreen>().reveal()->is_entering());
    EXPECT_FALSE(h.screen_as<GachaScreen>().reveal()->in_suspense());
    EXPECT_TRUE(h.render_png(out / "gacha_reveal_540.png", {540, 960}));
    EXPECT_TRUE(h.render_png(out / "gacha_reveal_1080.png", {1080, 1920}));
    // Half a second more gives the entrance time to finish before the last picture.
    h.step(1.0 / 60.0, 30);
    EXPECT_TRUE(h.render_png(out / "gacha_revealed_540.png", {540, 960}));
}

}  // namespace
}  // namespace velloran::ui
