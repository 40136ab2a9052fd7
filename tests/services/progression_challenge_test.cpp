// The daily challenge: the date key, the stable pick, progress across events and days,
// and claiming with its refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "progression_fixture.h"
#include "utilities/stable_hash.h"

namespace velloran {
namespace {

using testing::progression_data;
using testing::ProgressionGame;

// Rewards default to zero, so a challenge states only what it pays, yet the record always carries
// the three reward keys.
Json challenge(const char* id, const char* event, std::int64_t goal, std::int64_t coins = 0, std::int64_t gems = 0,
               std::int64_t tokens = 0) {
    return Json{{"id", id}, {"event", event}, {"goal", goal}, {"coins", coins}, {"gems", gems}, {"tokens", tokens}};
}

// Five challenges, so the pick is spread over them.
Json five_challenges() {
    return Json::array({challenge("c_coins", "coins", 50, 0, 5), challenge("c_pet", "pet", 2, 30, 5),
                        challenge("c_feed", "feed", 3, 40, 10), challenge("c_play", "play", 1, 20, 0, 1),
                        challenge("c_bath", "bath", 1, 25, 5)});
}

// Goes to the disk, so it shows what was saved and not what the document holds in memory. Parsing
// does not throw on a missing or malformed file; it gives a discarded value.
Json saved_file(const ProgressionGame& p) {
    std::ifstream in(p.game.save_path());
    return Json::parse(in, nullptr, false);
}

// The daily pick is derived from this hash, so its values must stay the same on each platform and
// in each build. A different result would move players to other challenges.
TEST(StableHash, KnownFnv1aValues) {
    EXPECT_EQ(stable_hash(""), 0x811c9dc5u);
    EXPECT_EQ(stable_hash("a"), 0xe40c292cu);
    EXPECT_EQ(stable_hash("foobar"), 0xbf9cf968u);
    // A literal and a string object with the same characters must hash alike.
    EXPECT_EQ(stable_hash("2027-01-15"), stable_hash(std::string("2027-01-15")));
}

TEST(DateKey, PaddedTextOfTheLocalDate) {
    ProgressionGame p(progression_data(Json::array(), Json::array(), Json::array()));
    struct Case {
        LocalDate date;
        const char* key;
    };
    const Case cases[] = {
        {{2027, 1, 15, 5}, "2027-01-15"}, {{2027, 12, 3, 5}, "2027-12-03"}, {{987, 7, 9, 1}, "0987-07-09"}};
    for (const auto& c : cases) {
        // The date is changed after the game has started, so the key must be worked out from the
        // clock at the call and not kept from the start. Years are padded to four digits: 987
        // gives "0987".
        p.game.clock.date = c.date;
        EXPECT_EQ(p.flow().today_string(), c.key);
    }
}

TEST(DailyChallenge, AFixedDateAlwaysPicksTheSameChallenge) {
    struct Case {
        LocalDate date;
        const char* id;
    };
    // Fixed once from the hash; a change here means every player's challenge changed.
    const Case cases[] = {{{2027, 1, 15, 5}, "c_coins"}, {{2027, 1, 16, 6}, "c_play"}, {{2027, 1, 17, 0}, "c_feed"}};
    for (const auto& c : cases) {
        // The second run uses a new game with the same date, which shows that the pick depends on
        // neither random numbers nor anything left over from an earlier game.
        for (int run = 0; run < 2; ++run) {
            // The start is held back because starting picks the challenge; the case's date has to
            // be on the clock by then.
            ProgressionGame p(progression_data(Json::array(), five_challenges(), Json::array()), Json(), false);
            p.game.clock.date = c.date;
            p.start();
            const std::string key = p.flow().today_string();
            EXPECT_EQ(p.doc()["challenge"], (Json{{"date", key}, {"id", c.id}, {"progress", 0}, {"claimed", false}}))
                << key;
        }
    }
}

// The expected id belongs to the shipped list as it stands. Editing that list can move the pick,
// and then this value has to follow.
TEST(DailyChallenge, TheShippedListPicksAFixedChallenge) {
    testing::TestGame game;  // the source tree's data
    EXPECT_EQ(game.doc()["challenge"]["date"], "2027-01-15");
    EXPECT_EQ(game.doc()["challenge"]["id"], "arcade_triple");
}

TEST(DailyChallenge, SameDayKeepsTheRecordAndANewDayReplacesIt) {
    ProgressionGame p(progression_data(Json::array(), five_challenges(), Json::array()));
    GameManager& flow = p.flow();
    flow.note("coins", 20);
    // Calling this again on the same day must be harmless: a fresh pick would throw away the 20
    // coins of progress.
    flow.ensure_challenge();
    flow.ensure_challenge();
    EXPECT_EQ(p.doc()["challenge"]["progress"], 20);

    // Past midnight the first event replaces the challenge, and counts for the new one.
    p.set_date(2027, 1, 16, 6);
    flow.note("play", 1);
    EXPECT_EQ(p.doc()["challenge"],
              (Json{{"date", "2027-01-16"}, {"id", "c_play"}, {"progress", 1}, {"claimed", false}}));
}

TEST(DailyChallenge, ProgressStopsAtTheGoalAndAfterTheClaim) {
    ProgressionGame p(progression_data(Json::array(), five_challenges(), Json::array()));
    GameManager& flow = p.flow();
    flow.note("feed", 5);  // not today's event
    EXPECT_EQ(p.doc()["challenge"]["progress"], 0);
    // Today's goal is 50, so 150 coins are stored as 50 and the surplus is dropped.
    flow.note("coins", 150);
    EXPECT_EQ(p.doc()["challenge"]["progress"], 50);
    ASSERT_TRUE(flow.claim_challenge().ok);
    // Progress is put below the goal by hand. Left at 50 it would stay there because of the cap,
    // and the test could not tell whether the claim stops the counting.
    p.doc()["challenge"]["progress"] = 7;
    flow.note("coins", 10);
    EXPECT_EQ(p.doc()["challenge"]["progress"], 7);
}

TEST(DailyChallenge, AStoredIdWithoutDefinitionCountsNothing) {
    ProgressionGame p(progression_data(Json::array(), five_challenges(), Json::array()));
    // The date still matches, so the record is kept and not picked anew. With no definition behind
    // the id there is no event or goal to count towards.
    p.doc()["challenge"]["id"] = "retired_challenge";
    p.flow().note("coins", 50);
    EXPECT_EQ(p.doc()["challenge"]["progress"], 0);
    EXPECT_EQ(p.doc()["challenge"]["id"], "retired_challenge");
}

TEST(DailyChallenge, GetChallengeFindsTheFirstRecordWithTheId) {
    // The lookup has to step over the entry that is not a record, and of the two twins the one
    // paying 1 coin comes first. An unknown id gives an empty record, not null.
    const Json list = Json::array({"junk", challenge("twin", "pet", 1, 1), challenge("twin", "pet", 9, 2)});
    ProgressionGame p(progression_data(Json::array(), list, Json::array()));
    EXPECT_EQ(p.flow().get_challenge("twin")["coins"], 1);
    EXPECT_EQ(p.flow().get_challenge("nope"), Json::object());
}

TEST(ClaimChallenge, RefusalsChangeNothing) {
    struct Case {
        Json challenges;
        std::int64_t progress;
        bool claimed;
        const char* message;
    };
    // The last case has reached its goal of 50, so the claimed flag alone is what refuses it.
    const Case cases[] = {
        {Json::array(), 0, false, "No challenge today."},
        {five_challenges(), 0, false, "Keep going. 0/50."},
        {five_challenges(), 49, false, "Keep going. 49/50."},
        {five_challenges(), 50, true, "Already claimed."},
    };
    for (const auto& c : cases) {
        ProgressionGame p(progression_data(Json::array(), c.challenges, Json::array()));
        // With no challenges on offer there is no record to adjust, and assigning through the keys
        // would create one and spoil the case.
        if (!c.challenges.empty()) {
            p.doc()["challenge"]["progress"] = c.progress;
            p.doc()["challenge"]["claimed"] = c.claimed;
        }
        const Json before = p.doc();
        int state_changes = 0;
        auto on_state = p.flow().state_changed.connect([&] { ++state_changes; });
        const ActionResult result = p.flow().claim_challenge();
        EXPECT_FALSE(result.ok) << c.message;
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(p.doc(), before) << c.message;
        EXPECT_TRUE(p.sounds().empty());
        EXPECT_EQ(state_changes, 0);
        // Neither the start nor the refused claim may write a save, so the file must not exist at
        // all.
        EXPECT_FALSE(std::filesystem::exists(p.game.save_path()));
    }
}

TEST(ClaimChallenge, PaysTheRewardAndSavesAtOnce) {
    ProgressionGame p(progression_data(Json::array(), five_challenges(), Json::array()), Json(), false);
    p.set_date(2027, 1, 16, 6);  // a Saturday, picking "c_play": 20 coins, one token
    p.start();
    p.game.random.reals.push_back(0.0);  // the token goes to the first Zeradod not owned
    p.flow().note("play", 1);
    int state_changes = 0;
    auto on_state = p.flow().state_changed.connect([&] { ++state_changes; });

    const ActionResult result = p.flow().claim_challenge();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "20 coins, +1 Pipbit token");
    EXPECT_EQ(p.doc()["coins"], 20);
    EXPECT_EQ(p.doc()["tokens"], (Json{{"pipbit", 1}}));
    EXPECT_TRUE(p.doc()["challenge"]["claimed"].get<bool>());
    EXPECT_EQ(p.sounds(), std::vector<std::string>{"reward"});
    // Only a lower bound is held here; how many signals a claim sends is left open.
    EXPECT_GE(state_changes, 1);
    EXPECT_EQ(saved_file(p)["challenge"]["claimed"], true);

    // The claim is good for one payment: the second attempt is refused and the coins stay at 20.
    EXPECT_EQ(p.flow().claim_challenge().message, "Already claimed.");
    EXPECT_EQ(p.doc()["coins"], 20);
}

TEST(ClaimChallenge, GemsOfTheChallengeTakeTheWeekendBoost) {
    ProgressionGame p(progression_data(Json::array(), Json::array({challenge("only", "pet", 1, 0, 5)}), Json::array()),
                      Json(), false);
    p.set_date(2027, 1, 17, 0);  // a Sunday
    p.start();
    p.flow().note("pet", 1);
    // The 5 gems grow by a fifth to 6, and the message names the amount after the boost, the same
    // one that reaches the balance.
    const ActionResult result = p.flow().claim_challenge();
    EXPECT_EQ(result.message, "6 gems");
    EXPECT_EQ(p.doc()["gems"], 6);
}

}  // namespace
}  // namespace velloran
