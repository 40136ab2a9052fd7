// Granting rewards: the summary parts in their fixed order, the weekend boost on gems,
// random tokens by rarity weight, and rewards that grant nothing.
#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;

// With no achievements or challenges, nothing else pays out, and the balances show the granted
// reward alone.
Json no_progression() { return progression_data(Json::array(), Json::array(), Json::array()); }

TEST(GrantReward, WeekendBoostsGemsToTheNearestWhole) {
    struct Case {
        LocalDate date;
        std::int64_t gems;
        std::int64_t granted;
    };
    // The weekend cases fit a factor of 1.2: 3 gives 3.6 and so 4, 2 gives 2.4 and so 2, and 24
    // gives 28.8 and so 29. Wednesday and Friday leave the amount alone.
    const Case cases[] = {
        {{2027, 1, 16, 6}, 5, 6}, {{2027, 1, 16, 6}, 3, 4},   {{2027, 1, 16, 6}, 2, 2},   {{2027, 1, 17, 0}, 5, 6},
        {{2027, 1, 13, 3}, 5, 5}, {{2027, 1, 15, 5}, 24, 24}, {{2027, 1, 16, 6}, 24, 29},
    };
    for (const auto& c : cases) {
        ProgressionGame p(no_progression());
        // Set after the start, so the boost must look at the date when the reward is granted.
        p.game.clock.date = c.date;
        EXPECT_EQ(p.flow().grant_reward(Json{{"gems", c.gems}}), std::to_string(c.granted) + " gems");
        EXPECT_EQ(p.doc()["gems"], c.granted);
        EXPECT_EQ(p.doc()["stats"]["gems_earned"], c.granted);
    }
}

TEST(GrantReward, NothingGrantedReadsAQuietWin) {
    ProgressionGame p(no_progression());
    const Json rewards[] = {
        Json::object(),
        Json{{"coins", 0}, {"gems", -3}, {"dust", 0}, {"tokens", -2}, {"happiness", -5}},
        Json{{"items", {{"kibble", 0}, {"berry", -2}, {"medicine", "three"}}}},
        Json{{"items", "kibble"}, {"xp", 40}, {"sparkle", 9}},
        Json{{"happiness", 15}},  // nobody is active
        Json("not a record"),
    };
    // Negative amounts must not take anything away, so the document has to stay exactly the same,
    // without even an empty entry for an item.
    const Json before = p.doc();
    for (const auto& reward : rewards) {
        EXPECT_EQ(p.flow().grant_reward(reward), "A quiet win.") << reward.dump();
    }
    EXPECT_EQ(p.doc(), before);
}

TEST(GrantReward, ItemsInTheirOrderWithCatalogNamesOrTheirIds) {
    ProgressionGame p(no_progression());
    // 2.9 is cut down to 2, while 0 and -1 are left out. Items keep the order in which they are
    // written; sorted by id, "crumb" would come before "mystery_bolt". Both show their ids, one
    // having no name in the catalog and the other no entry.
    const Json reward = Json::parse(R"({"items": {"berry": 2, "mystery_bolt": 1, "kibble": 0, "crumb": 2.9,
                                                  "medicine": -1}})");
    EXPECT_EQ(p.flow().grant_reward(reward), "Byte Berry x2, mystery_bolt x1, crumb x2");
    EXPECT_EQ(p.doc()["inventory"], (Json{{"berry", 2}, {"mystery_bolt", 1}, {"crumb", 2}}));
}

TEST(GrantReward, PartsComeInTheirFixedOrder) {
    ProgressionGame p(no_progression());
    // Each token takes a roll of its own, so two are queued.
    p.game.random.reals.assign({0.0, 0.0});
    // Keys in a scrambled order; the summary follows coins, gems, dust, items, tokens.
    const Json reward = Json::parse(R"({"tokens": 2, "items": {"kibble": 3}, "dust": 10, "gems": 4, "coins": 50})");
    EXPECT_EQ(p.flow().grant_reward(reward),
              "50 coins, 4 gems, 10 Spark Dust, Bit Kibble x3, +1 Pipbit token, +1 Pipbit token");
    EXPECT_EQ(p.doc()["coins"], 50);
    EXPECT_EQ(p.doc()["gems"], 4);
    // Dust has no balance of its own; it is kept in the inventory beside the items.
    EXPECT_EQ(p.doc()["inventory"], (Json{{"spark_dust", 10}, {"kibble", 3}}));
    EXPECT_EQ(p.doc()["tokens"], (Json{{"pipbit", 2}}));
}

TEST(GrantReward, HappinessGoesToTheActiveZeradodClamped) {
    ProgressionGame p(no_progression());
    Json& pipbit = p.game.services().creatures.create_owned("pipbit", true);
    pipbit["happiness"] = 95.0;
    // 95 + 10 stops at 100, yet the summary still names the full 10.
    EXPECT_EQ(p.flow().grant_reward(Json{{"coins", 5}, {"happiness", 10}}), "5 coins, +10 joy");
    EXPECT_EQ(p.doc()["creatures"]["pipbit"]["happiness"], 100.0);
    p.doc()["creatures"]["pipbit"]["happiness"] = 40.0;
    EXPECT_EQ(p.flow().grant_reward(Json{{"happiness", 7}}), "+7 joy");
    EXPECT_EQ(p.doc()["creatures"]["pipbit"]["happiness"], 47.0);
}

TEST(RandomToken, RarityWeightsPickAlongTheLockedList) {
    // Locked in catalog order: pipbit 8.0, luma 3.0, volt 1.6, aetheron 0.8 (sum 13.4).
    struct Case {
        double roll;
        const char* picked;
    };
    // The roll is scaled by the sum and walked along the weights. 0.5 gives 6.7, inside the first
    // 8.0; 0.6 gives 8.04, just past it and so luma; 0.85 gives 11.39, beyond 11.0 and so volt;
    // 0.95 gives 12.73, beyond 12.6 and so aetheron.
    const Case cases[] = {{0.0, "pipbit"}, {0.5, "pipbit"},    {0.6, "luma"},      {0.8, "luma"},
                          {0.85, "volt"},  {0.95, "aetheron"}, {0.999, "aetheron"}};
    for (const auto& c : cases) {
        ProgressionGame p(no_progression());
        p.game.random.reals.push_back(c.roll);
        p.flow().grant_reward(Json{{"tokens", 1}});
        EXPECT_EQ(p.doc()["tokens"], (Json{{c.picked, 1}})) << c.roll;
    }
}

TEST(RandomToken, OwnedDazudoviAreNeverPicked) {
    ProgressionGame p(no_progression());
    p.game.services().creatures.create_owned("pipbit", true);
    p.game.services().creatures.create_owned("volt", false);
    // Locked: luma 3.0, aetheron 0.8 (sum 3.8); 0.75 of it is 2.85, still luma.
    p.game.random.reals.assign({0.75, 0.8});
    // The second roll gives 0.8 x 3.8 = 3.04, just past luma's 3.0.
    EXPECT_EQ(p.flow().grant_reward(Json{{"tokens", 2}}), "+1 Luma token, +1 Aetheron token");
}

TEST(RandomToken, WithEveryoneOwnedEachTokenIsDust) {
    ProgressionGame p(no_progression());
    for (const char* id : {"pipbit", "luma", "volt", "aetheron"}) {
        p.game.services().creatures.create_owned(id, false);
    }
    // Each token turns into 8 dust and is listed separately, while the inventory holds the sum. A
    // single coin is written without the plural.
    EXPECT_EQ(p.flow().grant_reward(Json{{"coins", 1}, {"tokens", 2}}), "1 coin, 8 Spark Dust, 8 Spark Dust");
    EXPECT_EQ(p.doc()["inventory"]["spark_dust"], 16);
    EXPECT_FALSE(p.doc()["tokens"].contains("pipbit"));
}

TEST(GrantReward, CoinsAndGemsReachThePumpButTheRestMarksNothing) {
    ProgressionGame p(no_progression());
    p.record_events();
    int state_changes = 0;
    auto on_state = p.flow().state_changed.connect([&] { ++state_changes; });
    // Dust and items change the document without raising an event or signalling a change, so a
    // caller granting only these cannot count on listeners being told.
    p.flow().grant_reward(Json{{"dust", 3}, {"items", {{"kibble", 1}}}});
    EXPECT_TRUE(p.events.empty());
    EXPECT_EQ(state_changes, 0);
    p.flow().grant_reward(Json{{"coins", 9}, {"gems", 2}});
    using Event = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(p.events, (std::vector<Event>{{"coins", 9}, {"gems", 2}}));
}

}  // namespace
}  // namespace velloran
