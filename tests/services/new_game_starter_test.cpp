// Starting a game with the starter kit, and starting over.
#include <gtest/gtest.h>

#include <fstream>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;
using Event = std::pair<std::string, std::int64_t>;

// The goal hangs on "pet", an event the starter kit does not raise, so choosing a starter leaves
// this challenge at zero progress.
Json one_challenge() { return Json::array({{{"id", "only"}, {"event", "pet"}, {"goal", 1}, {"coins", 5}}}); }

// Reads the file on disk rather than the live document, which is what proves that a save took
// place. With exceptions turned off, a missing or malformed file parses to a discarded value
// instead of throwing here.
Json saved_file(const ProgressionGame& p) {
    std::ifstream in(p.game.save_path());
    return Json::parse(in, nullptr, false);
}

TEST(ChooseStarter, FreshSaveGetsTheWholeKit) {
    ProgressionGame p(progression_data(Json::array(), one_challenge(), Json::array()));
    p.record_events();
    std::vector<std::string> screens;
    auto on_screen = p.flow().screen_changed.connect([&](const std::string& name) { screens.push_back(name); });

    const ActionResult result = p.flow().choose_starter("luma");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Luma came home with you.");
    Json& doc = p.doc();
    EXPECT_TRUE(doc["onboarded"].get<bool>());
    EXPECT_EQ(doc["active_creature_id"], "luma");
    ASSERT_TRUE(doc["creatures"].contains("luma"));
    EXPECT_EQ(doc["creatures"].size(), 1u);
    EXPECT_EQ(doc["theme"], "desk_night");
    EXPECT_EQ(doc["owned_decor"], Json::array({"pixel_poster", "desk_lamp"}));
    EXPECT_EQ(doc["placed_decor"], Json::array({"pixel_poster", "desk_lamp"}));
    EXPECT_EQ(doc["inventory"], (Json{{"kibble", 4}, {"berry", 1}, {"medicine", 1}}));
    EXPECT_EQ(doc["coins"], 150);
    EXPECT_EQ(doc["gems"], 40);
    // The kit's coins and gems count as earned, not just as balance, so the statistics have to
    // match the two amounts above.
    EXPECT_EQ(doc["stats"]["coins_earned"], 150);
    EXPECT_EQ(doc["stats"]["gems_earned"], 40);
    // The order matters as well as the amounts: the currencies are applied before the "collect" of
    // the new creature.
    EXPECT_EQ(p.events, (std::vector<Event>{{"coins", 150}, {"gems", 40}, {"collect", 1}}));

    EXPECT_EQ(p.flow().screen(), "home");
    EXPECT_EQ(screens, std::vector<std::string>{"home"});
    // The reward, the two notes of the voice, and the music (already playing from the start).
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"reward", "blip", "blip"}));
    EXPECT_TRUE(p.game.audio.is_playing(p.game.services().audio.music_player()));

    // No save is requested by the test, so the choice itself must have written the file.
    const Json saved = saved_file(p);
    EXPECT_EQ(saved["onboarded"], true);
    EXPECT_EQ(saved["active_creature_id"], "luma");
}

TEST(ChooseStarter, StarterGemsTakeNoWeekendBoost) {
    ProgressionGame p(progression_data(Json::array(), Json::array(), Json::array()), Json(), false);
    // A Saturday, set before the start. The weekend cases of the reward tests fit a factor of 1.2,
    // which would turn the kit's 40 gems into 48.
    p.set_date(2027, 1, 16, 6);
    p.start();
    ASSERT_TRUE(p.flow().choose_starter("pipbit").ok);
    EXPECT_EQ(p.doc()["gems"], 40);
}

TEST(ChooseStarter, RefusalsChangeNothing) {
    struct Case {
        bool onboard_first;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        {true, "volt", "You already chose a starter."},
        {true, "pipbit", "You already chose a starter."},
        {false, "gloopzilla", "That Zeradod isn't part of this season."},
        {false, "", "That Zeradod isn't part of this season."},
    };
    for (const auto& c : cases) {
        ProgressionGame p(progression_data(Json::array(), Json::array(), Json::array()));
        // Once onboarded, both another starter and the one already owned are refused with the same
        // message.
        if (c.onboard_first) {
            ASSERT_TRUE(p.flow().choose_starter("pipbit").ok);
        }
        const std::string screen = p.flow().screen();
        // The first choice has played its own sounds; they are dropped so that the list below
        // holds only what the refusal plays.
        p.game.audio.plays.clear();
        // A copy, not a reference: a reference would follow the document and the comparison below
        // could never fail.
        const Json before = p.doc();
        const ActionResult result = p.flow().choose_starter(c.id);
        EXPECT_FALSE(result.ok) << c.id;
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(p.doc(), before) << c.id;
        EXPECT_EQ(p.flow().screen(), screen);
        EXPECT_TRUE(p.sounds().empty());
    }
    // On a save that has not been onboarded, an unknown id leaves the player on the onboarding
    // screen and writes no file.
    ProgressionGame fresh(progression_data(Json::array(), Json::array(), Json::array()));
    fresh.flow().choose_starter("gloopzilla");
    EXPECT_EQ(fresh.flow().screen(), "onboard");
    EXPECT_FALSE(std::filesystem::exists(fresh.game.save_path()));
}

TEST(ChooseStarter, DecorAlreadyThereIsNotRepeated) {
    ProgressionGame p(progression_data(Json::array(), Json::array(), Json::array()));
    // The two lists are filled differently on purpose of coverage: the owned one lacks the poster,
    // which is appended after the lamp, while the placed one has both and keeps its own order
    // instead of the kit's.
    p.doc()["owned_decor"] = Json::array({"desk_lamp"});
    p.doc()["placed_decor"] = Json::array({"desk_lamp", "pixel_poster"});
    ASSERT_TRUE(p.flow().choose_starter("pipbit").ok);
    EXPECT_EQ(p.doc()["owned_decor"], Json::array({"desk_lamp", "pixel_poster"}));
    EXPECT_EQ(p.doc()["placed_decor"], Json::array({"desk_lamp", "pixel_poster"}));
}

TEST(ChooseStarter, AchievementsOnTheKitCompleteAtOnce) {
    const Json achievements = Json::array(
        {{{"id", "hello"}, {"event", "collect"}, {"goal", 1}, {"coins", 25}, {"name", "Hello There"}},
         {{"id", "rich"}, {"event", "coins"}, {"goal", 150}, {"gems", 5}, {"name", "Seed Money"}}});
    // The kit's 150 coins meet the second goal and its "collect" the first, so the totals are 150
    // + 25 = 175 coins and 40 + 5 = 45 gems. "Seed Money" is announced first although it is listed
    // second, because the coins event is applied before "collect".
    ProgressionGame p(progression_data(Json::array(), Json::array(), achievements));
    ASSERT_TRUE(p.flow().choose_starter("pipbit").ok);
    EXPECT_EQ(p.doc()["coins"], 175);
    EXPECT_EQ(p.doc()["gems"], 45);
    EXPECT_EQ(testing::moment_texts(p.flow()),
              (std::vector<std::string>{"Seed Money \u00b7 +5 gems", "Hello There \u00b7 +25 coins"}));
}

TEST(ResetGame, StartsOverOnOnboardingWithTodaysChallenge) {
    ProgressionGame p(progression_data(Json::array({{{"coins", 10}}}), one_challenge(), Json::array()));
    GameManager& flow = p.flow();
    // The steps up to the reset fill the save with a creature, a claimed gift, a claimed challenge
    // and a changed setting, so that each has something to lose.
    ASSERT_TRUE(flow.choose_starter("pipbit").ok);
    ASSERT_TRUE(flow.claim_daily().ok);
    flow.note("pet", 1);
    ASSERT_TRUE(flow.claim_challenge().ok);
    p.doc()["settings"]["music"] = false;
    p.game.audio.plays.clear();

    std::vector<std::string> screens;
    int state_changes = 0;
    auto on_screen = flow.screen_changed.connect([&](const std::string& name) { screens.push_back(name); });
    auto on_state = flow.state_changed.connect([&] { ++state_changes; });
    flow.reset_game();

    Json& doc = p.doc();
    EXPECT_FALSE(doc["onboarded"].get<bool>());
    EXPECT_EQ(doc["creatures"], Json::object());
    EXPECT_EQ(doc["coins"], 0);
    EXPECT_EQ(doc["achievements"], Json::object());
    // Settings are part of what starts over: the music switched off above is on again.
    EXPECT_EQ(doc["settings"]["music"], true);
    // The reset picks today's challenge itself, without waiting for an event. It is the same id as
    // before, but unclaimed and back at zero.
    EXPECT_EQ(doc["challenge"], (Json{{"date", "2027-01-15"}, {"id", "only"}, {"progress", 0}, {"claimed", false}}));
    EXPECT_EQ(flow.screen(), "onboard");
    EXPECT_EQ(screens, std::vector<std::string>{"onboard"});
    // However many parts of the save are replaced, listeners hear of the reset once.
    EXPECT_EQ(state_changes, 1);
    EXPECT_TRUE(p.sounds().empty());
    EXPECT_TRUE(flow.toast_queue().empty());

    const Json saved = saved_file(p);
    EXPECT_EQ(saved["onboarded"], false);
    EXPECT_EQ(saved["daily"]["last_claim"], "");
    // The gift was already claimed on this same day before the reset; that claim is forgotten, so
    // it can be taken again.
    EXPECT_TRUE(flow.has_unclaimed_daily());
    EXPECT_TRUE(flow.claim_daily().ok);
    EXPECT_EQ(flow.daily_rewards().size(), 1u);  // the data stays loaded
}

}  // namespace
}  // namespace velloran
