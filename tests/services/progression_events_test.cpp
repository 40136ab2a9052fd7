// The pump's effects per game event: statistics, achievements in both modes with their
// rewards and toasts, and the order in which rewards feed back into the drain.
#include <gtest/gtest.h>

#include <algorithm>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;

// In mode "add" the amounts of the events are summed up to the goal; in "max" only the largest
// single amount counts. The name is derived from the id, so the banner texts below can be told
// apart.
Json achievement(const char* id, const char* event, std::int64_t goal, std::int64_t coins, std::int64_t gems,
                 const char* mode = "add") {
    return Json{{"id", id},
                {"event", event},
                {"mode", mode},
                {"goal", goal},
                {"coins", coins},
                {"gems", gems},
                {"name", std::string("Ach ") + id}};
}

TEST(ProgressionEvents, EachEventBumpsItsOwnCounterOnly) {
    ProgressionGame p(progression_data(Json::array(), Json::array(), Json::array()));
    struct Case {
        const char* event;
        const char* counter;  // nullptr: the event keeps no counter
    };
    const Case cases[] = {
        {"feed", "feeds"},           {"pet", "pets"},
        {"play", "plays"},           {"bath", "baths"},
        {"sleep", "sleeps"},         {"purchase", "purchases"},
        {"pull", "pulls"},           {"minigame", "minigames"},
        {"explore", "explorations"}, {"daily", "dailies_claimed"},
        {"medicine", nullptr},       {"evolve", nullptr},
        {"adult", nullptr},          {"collect", nullptr},
        {"coins", nullptr},          {"gems", nullptr},
        {"rush_score", nullptr},     {"no_such_event", nullptr},
    };
    for (const auto& c : cases) {
        // The whole statistics record is compared, not just one counter, so an event that bumps a
        // second counter fails too. Counts carry over from case to case, which is why the
        // expectation is copied afresh each time.
        Json expected = p.doc()["stats"];
        if (c.counter != nullptr) {
            expected[c.counter] = get_int(expected, c.counter) + 3;
        }
        // An amount of 3 shows that the counter grows by the amount and not by one for each call.
        p.flow().note(c.event, 3);
        EXPECT_EQ(p.doc()["stats"], expected) << c.event;
    }
    EXPECT_EQ(p.doc()["coins"], 0);  // noting "coins" reports a gain; it grants nothing
}

TEST(ProgressionEvents, StatsThatAreNotARecordStartOverFromTheEvent) {
    ProgressionGame p(progression_data(Json::array(), Json::array(), Json::array()));
    p.doc()["stats"] = "broken";
    p.flow().note("collect", 1);
    EXPECT_EQ(p.doc()["stats"], "broken");  // no counter, nothing to repair
    // "pet" does keep a counter, so now the text is replaced by a record that holds nothing but
    // this event's count.
    p.flow().note("pet", 2);
    EXPECT_EQ(p.doc()["stats"], (Json{{"pets", 2}}));
    // A counter that is not a number reads as zero, so the next event gives 0 + 1 = 1.
    p.doc()["stats"]["pets"] = "two";
    p.flow().note("pet", 1);
    EXPECT_EQ(p.doc()["stats"]["pets"], 1);
}

TEST(ProgressionEvents, AddAchievementCompletesOnceWithRewardAndToast) {
    ProgressionGame p(
        progression_data(Json::array(), Json::array(), Json::array({achievement("snack_fan", "feed", 3, 20, 5)})));
    GameManager& flow = p.flow();
    flow.note("feed", 1);
    flow.note("feed", 1);
    EXPECT_EQ(p.doc()["achievements"]["snack_fan"], (Json{{"progress", 2}, {"done", false}}));
    EXPECT_TRUE(flow.moment_queue().empty());
    EXPECT_EQ(p.doc()["coins"], 0);

    // 2 + 4 would be 6, but the stored progress stops at the goal of 3. Reaching it pays the
    // reward and announces the moment within this same call.
    flow.note("feed", 4);
    EXPECT_EQ(p.doc()["achievements"]["snack_fan"], (Json{{"progress", 3}, {"done", true}}));
    EXPECT_EQ(p.doc()["coins"], 20);
    EXPECT_EQ(p.doc()["gems"], 5);
    EXPECT_EQ(testing::moment_texts(flow), std::vector<std::string>{"Ach snack_fan \u00b7 +20 coins, +5 gems"});
    EXPECT_EQ(flow.moment_queue().front().kicker, "Achievement unlocked");
    EXPECT_TRUE(flow.toast_queue().empty()) << "the banner is the unlock's one message";

    // Once done, further events change neither the progress nor the coins, and no second banner is
    // queued.
    flow.note("feed", 10);
    EXPECT_EQ(p.doc()["achievements"]["snack_fan"], (Json{{"progress", 3}, {"done", true}}));
    EXPECT_EQ(p.doc()["coins"], 20);
    EXPECT_EQ(flow.moment_queue().size(), 1u);
}

TEST(ProgressionEvents, MaxAchievementKeepsTheBestSingleAmount) {
    ProgressionGame p(progression_data(Json::array(), Json::array(),
                                       Json::array({achievement("quick", "rush_score", 30, 0, 9, "max")})));
    // This reference is kept across several events, so it relies on them changing the document in
    // place.
    Json& state_holder = p.doc();
    // The best single score is 25, short of 30. Summed up, 12 + 25 would already have completed
    // the achievement. The lower 7 at the end must not replace the best.
    for (const std::int64_t score : {12, 25, 7}) {
        p.flow().note("rush_score", score);
    }
    EXPECT_EQ(state_holder["achievements"]["quick"], (Json{{"progress", 25}, {"done", false}}));
    // 31 passes the goal and is stored as 30, the same cap as in "add" mode.
    p.flow().note("rush_score", 31);
    EXPECT_EQ(state_holder["achievements"]["quick"], (Json{{"progress", 30}, {"done", true}}));
    EXPECT_EQ(state_holder["gems"], 9);
}

TEST(ProgressionEvents, UnknownModeCountsAsAdd) {
    // One definition has a mode nobody knows and the other has none. Four events of 1 add up to 4,
    // where "max" would leave 1, and the goal of 5 keeps the cap out of the way.
    ProgressionGame p(progression_data(Json::array(), Json::array(),
                                       Json::array({achievement("odd", "pet", 5, 0, 0, "sideways"),
                                                    Json{{"id", "plain"}, {"event", "pet"}, {"goal", 5}}})));
    for (int i = 0; i < 4; ++i) {
        p.flow().note("pet", 1);
    }
    EXPECT_EQ(p.doc()["achievements"]["odd"]["progress"], 4);
    EXPECT_EQ(p.doc()["achievements"]["plain"]["progress"], 4);
}

TEST(ProgressionEvents, ZeroRewardAndMissingNameToasts) {
    ProgressionGame p(progression_data(
        Json::array(), Json::array(),
        Json::array({achievement("quiet", "bath", 1, 0, 0), Json{{"id", "nameless"}, {"event", "bath"}}})));
    // One event completes both. An achievement without rewards reads "A quiet win.", and one
    // without a name is announced as "Achievement".
    p.flow().note("bath", 1);
    EXPECT_EQ(testing::moment_texts(p.flow()),
              (std::vector<std::string>{"Ach quiet \u00b7 A quiet win.", "Achievement \u00b7 A quiet win."}));
    EXPECT_TRUE(get_bool(p.doc()["achievements"]["nameless"], "done"));  // a missing goal is 1
}

TEST(ProgressionEvents, RewardsFeedTheSameDrainInOrder) {
    // The feed achievement pays coins; the coins complete a coin achievement whose gems
    // complete a gem achievement: all in one outer note, one state_changed.
    ProgressionGame p(progression_data(
        Json::array(), Json::array(),
        Json::array({achievement("first_bite", "feed", 1, 100, 0), achievement("purse", "coins", 100, 0, 7),
                     achievement("purse_big", "coins", 1000, 0, 0), achievement("shiny", "gems", 7, 3, 0)})));
    p.record_events();
    int state_changes = 0;
    auto on_state = p.flow().state_changed.connect([&] { ++state_changes; });
    // The feed pays 100 coins, which complete "purse"; its 7 gems complete "shiny", which pays 3
    // coins more. Those last coins complete nothing, because "purse" is already done, so the chain
    // ends there.
    p.flow().note("feed", 1);
    using Event = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(p.events, (std::vector<Event>{{"feed", 1}, {"coins", 100}, {"gems", 7}, {"coins", 3}}));
    // Rewards are worked off inside the drain that is already running, so listeners are told once,
    // after the chain, and not once for each reward.
    EXPECT_EQ(state_changes, 1);
    EXPECT_EQ(p.doc()["coins"], 103);
    EXPECT_EQ(p.doc()["gems"], 7);
    // Both payments count towards it: 100 from the feed and 3 from the gems.
    EXPECT_EQ(p.doc()["achievements"]["purse_big"]["progress"], 103);
    EXPECT_EQ(testing::moment_texts(p.flow()),
              (std::vector<std::string>{"Ach first_bite \u00b7 +100 coins", "Ach purse \u00b7 +7 gems",
                                        "Ach shiny \u00b7 +3 coins"}));
}

TEST(ProgressionEvents, SeveralAchievementsOnOneEventGoInListOrder) {
    ProgressionGame p(progression_data(
        Json::array(), Json::array(),
        Json::array({achievement("b_second", "play", 2, 5, 0), achievement("a_first", "play", 1, 6, 0)})));
    // An amount of 2 completes both at once. They are paid in the order of the data file, not
    // sorted by id, which would put "a_first" first.
    p.flow().note("play", 2);
    EXPECT_EQ(testing::moment_texts(p.flow()),
              (std::vector<std::string>{"Ach b_second \u00b7 +5 coins", "Ach a_first \u00b7 +6 coins"}));
    EXPECT_EQ(p.doc()["coins"], 11);
}

TEST(ProgressionEvents, DistrustedDefinitionsAndStatesAreHandledCalmly) {
    // Entries that are not records are passed over without stopping the ones after them, and a
    // definition lacking an event is never matched.
    ProgressionGame p(progression_data(
        Json::array(), Json::array(),
        Json::array({"not a record", 42, Json{{"id", "no_event"}, {"goal", 1}, {"coins", 50}},
                     achievement("kept_done", "pet", 1, 50, 0), achievement("was_text", "pet", 3, 0, 0)})));
    // One state is done although its progress is 0, the other is text. The done flag alone decides
    // whether an achievement is finished, so "kept_done" neither counts nor pays again, while the
    // text starts over from zero.
    p.doc()["achievements"] = Json{{"kept_done", {{"progress", 0}, {"done", true}}}, {"was_text", "junk"}};
    p.flow().note("pet", 1);
    EXPECT_EQ(p.doc()["achievements"], (Json{{"kept_done", {{"progress", 0}, {"done", true}}},
                                             {"was_text", {{"progress", 1}, {"done", false}}}}));
    // Neither the 50 coins of "kept_done" nor those of "no_event" may turn up here.
    EXPECT_EQ(p.doc()["coins"], 0);

    p.doc()["achievements"] = Json::array();
    p.flow().note("purchase", 1);  // no achievement counts it; the map is still repaired
    EXPECT_EQ(p.doc()["achievements"], Json::object());
    p.flow().note("", 1);  // a definition without an event never counts
    EXPECT_EQ(p.doc()["coins"], 0);
}

TEST(ProgressionData, MissingOrMalformedFilesGiveEmptyLists) {
    struct Case {
        Json progression;
        Json exploration;
    };
    // The cases are files left out altogether, files whose top level is not a record, and records
    // whose lists have the wrong type. A record under "challenges" is not accepted as a list
    // either.
    const Case cases[] = {
        {Json(), Json()},
        {Json::array({1, 2}), Json("text")},
        {Json{{"daily", "x"}, {"challenges", {{"a", 1}}}, {"achievements", 3}}, Json{{"events", Json::object()}}},
    };
    for (const auto& c : cases) {
        ProgressionGame p(c.progression, c.exploration);
        // Callers get an empty array and not null, so they can loop over it without checking
        // first.
        EXPECT_EQ(p.flow().daily_rewards(), Json::array());
        EXPECT_EQ(p.flow().challenge_list(), Json::array());
        EXPECT_EQ(p.flow().achievement_defs(), Json::array());
        EXPECT_EQ(p.flow().exploration_events(), Json::array());
        // These data files are optional, so neither their absence nor odd contents may leave a log
        // line that names them.
        EXPECT_TRUE(std::none_of(p.game.log.lines.begin(), p.game.log.lines.end(), [](const std::string& line) {
            return line.find("progression") != std::string::npos || line.find("exploration") != std::string::npos;
        }));
    }
}

TEST(ProgressionData, ListsAreReadFromTheirKeys) {
    const Json events = Json::array({{{"text", "A stop"}, {"choices", Json::array()}}});
    // The records carry a single key each and come back exactly so: loading does not fill in
    // missing goals or rewards.
    ProgressionGame p(
        progression_data(Json::array({{{"coins", 5}}}), Json::array({{{"id", "c"}}}), Json::array({{{"id", "a"}}})),
        Json{{"events", events}});
    EXPECT_EQ(p.flow().daily_rewards(), Json::array({{{"coins", 5}}}));
    EXPECT_EQ(p.flow().challenge_list(), Json::array({{{"id", "c"}}}));
    EXPECT_EQ(p.flow().achievement_defs(), Json::array({{{"id", "a"}}}));
    EXPECT_EQ(p.flow().exploration_events(), events);
}

}  // namespace
}  // namespace velloran
