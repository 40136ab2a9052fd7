/*
 * Checks GameManager through a TestGame built fresh in each test: levels derived from XP, the
 * toast queue, screen changes, the event queue behind note(), reading JSON resources, and starting
 * from a save. Tests write into the save document or call the manager, then read state back or
 * collect signals in a lambda. A connection lasts as long as its handle, so the handles are kept
 * in named variables. Tests about loading put a save on disk before calling start().
 */
#include "services/game_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;

TEST(GameFlow, LevelCurveTable) {
    TestGame game;
    struct Case {
        std::int64_t xp, level, into, need;
    };
    // Level 1 needs 50 XP; from level 2 on, the need is 96 plus 28 for each further level, so 270
    // = 50 + 96 + 124 opens level 4. At level 40 the climb stops: with 30000 XP, into is 30000 -
    // 23382 = 6618 and may exceed need.
    const Case cases[] = {
        {0, 1, 0, 50},        {49, 1, 49, 50},         {50, 2, 0, 96},      {146, 3, 0, 124},
        {270, 4, 0, 152},     {1000, 7, 190, 236},     {5000, 18, 54, 544}, {23381, 39, 1131, 1132},
        {23382, 40, 0, 1160}, {30000, 40, 6618, 1160},
    };
    for (const auto& c : cases) {
        game.doc()["player_xp"] = c.xp;
        const LevelState state = game.services().game.level_state();
        EXPECT_EQ(state.level, c.level) << c.xp;
        EXPECT_EQ(state.into, c.into) << c.xp;
        EXPECT_EQ(state.need, c.need) << c.xp;
        EXPECT_EQ(state.xp, c.xp);
    }
    // A missing value counts like 0 XP, which is level 1.
    game.doc().erase("player_xp");
    EXPECT_EQ(game.services().game.player_level(), 1);
}

TEST(GameFlow, PlayerXpIgnoresNonPositiveAmounts) {
    TestGame game;
    GameManager& flow = game.services().game;
    flow.add_player_xp(0);
    flow.add_player_xp(-5);
    EXPECT_EQ(game.doc()["player_xp"], 0);
    flow.add_player_xp(7);
    EXPECT_EQ(game.doc()["player_xp"], 7);
}

TEST(GameFlow, ToastsQueueOnlyWhileNobodyListens) {
    TestGame game;
    GameManager& flow = game.services().game;
    std::vector<std::string> shown;
    flow.toast("");
    flow.toast("before");
    EXPECT_EQ(flow.toast_queue(), std::vector<std::string>{"before"});
    {
        // The handle dies with this block. Connecting doesn't deliver the queued text, so it stays
        // in the queue until take_toast_queue hands it over and empties the queue.
        auto listening = flow.toast_requested.connect([&](const std::string& text) { shown.push_back(text); });
        flow.toast("");
        flow.toast("after");
    }
    EXPECT_EQ(shown, std::vector<std::string>{"after"});
    EXPECT_EQ(flow.take_toast_queue(), std::vector<std::string>{"before"});
    EXPECT_TRUE(flow.toast_queue().empty());
}

TEST(GameFlow, GoSetsTheScreenAndAnnouncesIt) {
    TestGame game;
    GameManager& flow = game.services().game;
    std::vector<std::string> screens;
    auto listening = flow.screen_changed.connect([&](const std::string& name) { screens.push_back(name); });
    flow.go("shop");
    // Names are not checked against a list; an unknown one is stored and announced like the other.
    flow.go("no-such-screen");
    EXPECT_EQ(flow.screen(), "no-such-screen");
    EXPECT_EQ(screens, (std::vector<std::string>{"shop", "no-such-screen"}));
}

TEST(EventPump, NestedEventsJoinTheSameDrainInOrder) {
    TestGame game;
    GameManager& flow = game.services().game;
    std::vector<std::string> applied;
    int state_changes = 0;
    auto on_state = flow.state_changed.connect([&] { ++state_changes; });
    auto on_note = flow.note_applied.connect([&](const std::string& name, const std::int64_t& amount) {
        applied.push_back(name + ":" + std::to_string(amount));
        if (name == "first") {
            // Called while the first event is still being applied, so these two are queued and
            // return at once. The outer note() applies them and emits state_changed a single time
            // after the last.
            flow.note("second", 10);  // an effect that causes other events
            flow.note("third", 1);
            EXPECT_EQ(state_changes, 0) << "a nested note emits nothing";
        }
    });
    flow.note("first");
    EXPECT_EQ(applied, (std::vector<std::string>{"first:1", "second:10", "third:1"}));
    EXPECT_EQ(state_changes, 1);
    EXPECT_TRUE(game.services().save.is_dirty());

    flow.note("fourth", 2);
    EXPECT_EQ(state_changes, 2);
}

TEST(EventPump, EventsQueuedBeforeANestedOneAreAppliedFirst) {
    TestGame game;
    GameManager& flow = game.services().game;
    std::vector<std::string> applied;
    auto on_note = flow.note_applied.connect([&](const std::string& name, const std::int64_t&) {
        applied.push_back(name);
        if (name == "a") {
            flow.note("a-child");
        }
        if (name == "outer") {
            flow.note("a");
            flow.note("b");
        }
    });
    flow.note("outer");
    // First in, first out: outer queues a and b, then applying a adds a-child behind b. Running
    // nested events at once would give outer, a, a-child, b.
    EXPECT_EQ(applied, (std::vector<std::string>{"outer", "a", "b", "a-child"}));
}

TEST(GameFlow, TutorialStepHasNoUpperBoundUntilTheNextLoad) {
    TestGame game;
    int state_changes = 0;
    auto on_state = game.services().game.state_changed.connect([&] { ++state_changes; });
    for (int i = 0; i < 10; ++i) {
        game.services().game.advance_tutorial();
    }
    EXPECT_EQ(game.doc()["tutorial_step"], 10);
    EXPECT_EQ(state_changes, 10);
    // start() loads from disk, so the 10 has to be saved first; the load then cuts it to 8.
    ASSERT_TRUE(game.services().save.save_now());
    game.start();
    EXPECT_EQ(game.doc()["tutorial_step"], 8);
}

TEST(GameFlow, ReadJsonGivesNothingForMissingOrBrokenFiles) {
    testing::TempDir resources;
    std::filesystem::create_directory(resources.path() / "data");
    std::ofstream(resources.path() / "data" / "broken.json") << "{ nope";
    std::ofstream(resources.path() / "data" / "list.json") << "[1, 2]";
    TestGame game(TestGame::Options{{}, resources.path(), true});
    GameManager& flow = game.services().game;
    // Drops what startup logged, so the final check covers these three reads alone.
    game.log.lines.clear();
    EXPECT_FALSE(flow.read_json("data/missing.json"));
    EXPECT_FALSE(flow.read_json("data/broken.json"));
    EXPECT_EQ(flow.read_json("data/list.json"), Json::array({1, 2}));
    EXPECT_TRUE(game.log.lines.empty());
}

TEST(GameFlow, OnboardedSaveStartsOnHome) {
    // The false holds back the start until the save file exists.
    TestGame game(TestGame::Options{{}, {}, false});
    std::ofstream(game.save_path())
        << R"({"onboarded": true, "active_creature_id": "pipbit", "creatures": {"pipbit": {}}})";
    game.start();
    EXPECT_EQ(game.services().game.screen(), "home");
    EXPECT_TRUE(game.services().game.is_sim_enabled());
    EXPECT_FALSE(game.services().game.is_test_mode());
}

}  // namespace
}  // namespace velloran
