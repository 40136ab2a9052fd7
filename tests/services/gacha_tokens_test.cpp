// Tokens of a Zeradod already owned can never unlock anything, so a duplicate's tokens, and
// tokens an older save kept for owned Dazudovi, go to Dazudovi still missing.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "economy_fixture.h"
#include "services/gacha_manager.h"

namespace velloran {
namespace {

using testing::FixtureResources;
using testing::TestGame;

const char* const kCatalogIds[] = {"pipbit", "nibble", "glitchkit", "luma", "sprocket", "volt", "aetheron"};

struct TokenGame {
    TokenGame() : game(TestGame::Options{{}, resources.path(), false}) {}

    // Starts on a save that owns the given Dazudovi and holds the given tokens.
    void start_with(const std::set<std::string>& owned, const Json& tokens) {
        Json creatures = Json::object();
        for (const std::string& id : owned) {
            creatures[id] = Json::object();
        }
        Json save{
            {"onboarded", true}, {"active_creature_id", *owned.begin()}, {"creatures", creatures}, {"tokens", tokens}};
        std::ofstream(game.save_path()) << save.dump();
        game.start();
    }
    std::set<std::string> all_but(const std::set<std::string>& missing) {
        std::set<std::string> owned;
        for (const char* id : kCatalogIds) {
            if (missing.count(id) == 0) {
                owned.insert(id);
            }
        }
        return owned;
    }
    EconomyManager& economy() { return game.services().economy; }
    std::int64_t tokens_of(const std::string& id) { return economy().token_count(id); }

    FixtureResources resources;
    TestGame game;
};

TEST(DuplicateTokens, GoToDazudoviStillMissingByTheirWeights) {
    TokenGame t;
    t.start_with(t.all_but({"luma", "volt"}), Json::object());
    // Luma (uncommon, weight 5) and Volt (epic, 1.6): a low roll picks Luma, a high one Volt.
    t.game.random.integers = {0};
    t.game.random.reals = {0.0, 0.99};
    const PullResult result = t.game.services().gacha.resolve_pull(0.0);
    ASSERT_TRUE(result.duplicate);
    EXPECT_EQ(result.id, "pipbit");
    EXPECT_EQ(result.tokens, 2);
    EXPECT_EQ(result.token_text, "+1 luma token, +1 Volt token");
    EXPECT_EQ(t.tokens_of("pipbit"), 0);
    EXPECT_EQ(t.tokens_of("luma"), 1);
    EXPECT_EQ(t.tokens_of("volt"), 1);
}

TEST(DuplicateTokens, TokensEnoughForAMissingOneUnlockIt) {
    // The dead-token case: duplicates alone bring the last common within reach of a token unlock.
    TokenGame t;
    t.start_with(t.all_but({"nibble"}), Json::object());
    for (int pull = 0; pull < 4; ++pull) {
        t.game.random.integers = {0};  // Pipbit again
        ASSERT_TRUE(t.game.services().gacha.resolve_pull(0.0).duplicate);
    }
    EXPECT_EQ(t.tokens_of("nibble"), 8);
    EXPECT_TRUE(t.game.services().creatures.unlock_with_tokens("nibble").ok);
}

TEST(SpareTokens, AnOlderSavesTokensForOwnedDazudoviGoToMissingOnesOnce) {
    TokenGame t;
    t.start_with({"pipbit", "nibble"}, Json{{"pipbit", 3}, {"nibble", 2}, {"volt", 4}});
    std::int64_t held = 0;
    for (const char* id : kCatalogIds) {
        held += t.tokens_of(id);
    }
    EXPECT_EQ(held, 9);  // nothing lost
    EXPECT_EQ(t.tokens_of("pipbit"), 0);
    EXPECT_EQ(t.tokens_of("nibble"), 0);
    EXPECT_GE(t.tokens_of("volt"), 4);
    ASSERT_EQ(t.game.services().game.toast_queue().size(), 1u);
    EXPECT_EQ(t.game.services().game.toast_queue().front().rfind("Spare tokens went to Dazudovi still missing: +", 0),
              0u);

    std::vector<std::int64_t> counts;
    for (const char* id : kCatalogIds) {
        counts.push_back(t.tokens_of(id));
    }
    ASSERT_TRUE(t.game.services().save.save_now());
    t.game.start();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(t.tokens_of(kCatalogIds[i]), counts[i]) << kCatalogIds[i];
    }
    EXPECT_TRUE(t.game.services().game.toast_queue().empty());
}

TEST(SpareTokens, BecomeSparkDustWhenEveryZeradodHasJoined) {
    TokenGame t;
    t.start_with(t.all_but({}), Json{{"pipbit", 3}});
    EXPECT_EQ(t.tokens_of("pipbit"), 0);
    EXPECT_EQ(t.economy().dust(), 24);
    EXPECT_EQ(t.game.services().game.toast_queue(), (std::vector<std::string>{"Spare tokens became 24 Spark Dust."}));
}

TEST(SpareTokens, AHugeStoredCountIsHandedOutWithoutLosingAny) {
    TokenGame t;
    t.start_with(t.all_but({"luma"}), Json{{"pipbit", 1'000'000'000}});
    EXPECT_EQ(t.tokens_of("luma"), 1'000'000'000);
}

}  // namespace
}  // namespace velloran
