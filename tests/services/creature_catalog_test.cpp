// The creature catalog: loading and its log lines, defaults, the shipped ten, ownership lists.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "creature_test_world.h"
#include "utilities/balance.h"

namespace velloran {
namespace {

using testing::CreatureWorld;
using testing::Names;
using testing::ShippedFiles;
using testing::TestGame;

struct LoadCase {
    const char* name;
    const char* text;  // nullptr: no file
    Names ids;
    const char* log;  // the one catalog line logged (perhaps more than once), nullptr for none
};

// Only a file that is absent, not JSON or not an object at its root earns a log line; a creatures
// key of the wrong type just gives an empty catalog. Single bad entries drop out without a word:
// the number 3, the record with no id and the one with an empty id go, while the numeric id 7
// stays and becomes text.
TEST(CreatureCatalog, LoadingKeepsGoodEntriesAndLogsOnlyMissingOrInvalidFiles) {
    const LoadCase cases[] = {
        {"missing", nullptr, {}, "creatures.json missing"},
        {"not json", "{creatures: oops", {}, "creatures.json invalid"},
        {"a list, not an object", R"([{"id": "a"}])", {}, "creatures.json invalid"},
        {"creatures not a list", R"({"creatures": {"id": "a"}})", {}, nullptr},
        {"bad entries skipped",
         R"({"creatures": [{"id": "a"}, 3, {"name": "x"}, {"id": ""}, {"id": 7}, {"id": "b"}]})",
         {"a", "7", "b"},
         nullptr},
        {"a repeated id keeps its place, the later wins",
         R"({"creatures": [{"id": "a", "name": "First"}, {"id": "b"},
            {"id": "a", "name": "Second"}]})",
         {"a", "b"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedFiles files(Json(nullptr));
        if (c.text != nullptr) {
            files.write("creatures.json", c.text);
        }
        TestGame game(TestGame::Options{{}, files.path(), false});
        game.start();
        // Only the catalog's own lines matter here.
        std::vector<std::string> catalog_lines;
        for (const auto& line : game.log.lines) {
            if (line.starts_with("creatures.json")) {
                catalog_lines.push_back(line);
            }
        }
        if (c.log == nullptr) {
            EXPECT_TRUE(catalog_lines.empty());
        } else {
            // An empty list would let the loop below pass without checking anything, so at least
            // one line is demanded first. Their number is left open because an empty catalog is
            // read again by each query and logs each time.
            ASSERT_FALSE(catalog_lines.empty());
            for (const auto& line : catalog_lines) {
                EXPECT_EQ(line, c.log);
            }
        }
        game.log.lines.clear();
        EXPECT_EQ(game.services().creatures.ids(), c.ids);
    }
}

// The table above settles that a repeated id is listed once, in its first place. This asks which
// of the two records answers a lookup.
TEST(CreatureCatalog, TheLaterOfTwoDefinitionsWithOneIdIsLookedUp) {
    ShippedFiles files(Json::parse(R"({"creatures": [{"id": "a", "name": "First"}, {"id": "a", "name": "Second"}]})"));
    TestGame game(TestGame::Options{{}, files.path(), true});
    EXPECT_EQ(game.services().creatures.display_name("a"), "Second");
}

TEST(CreatureCatalog, AnEmptyCatalogIsReadAgainByEachQuery) {
    ShippedFiles files(Json(nullptr));
    TestGame game(TestGame::Options{{}, files.path(), true});
    CreatureManager& creatures = game.services().creatures;
    // Lines logged during set-up are dropped, so the two expected below belong to ids() and
    // get_def() alone, one read each.
    game.log.lines.clear();
    EXPECT_TRUE(creatures.ids().empty());
    EXPECT_TRUE(creatures.get_def("pipbit").empty());
    EXPECT_EQ(game.log.lines, (std::vector<std::string>{"creatures.json missing", "creatures.json missing"}));
    // Once the file appears, the next query finds it.
    files.write("creatures.json", R"({"creatures": [{"id": "late"}]})");
    EXPECT_EQ(creatures.ids(), Names{"late"});
    EXPECT_EQ(creatures.completion_ratio(), 0.0);
}

TEST(CreatureCatalog, MissingKeysTakeTheirDefaults) {
    CreatureWorld w;
    CreatureManager& c = w.creatures();
    // The stored record comes back as written, with no defaults filled in. They are supplied by
    // the accessors below, so code that reads a definition directly has to cope with absent keys.
    EXPECT_EQ(c.get_def("plain"), Json::parse(R"({"id": "plain"})"));
    EXPECT_TRUE(c.get_def("nobody").empty());
    EXPECT_EQ(c.rarity_of("plain"), "common");
    EXPECT_EQ(c.rarity_of("nobody"), "common");
    EXPECT_EQ(c.display_name("plain"), "plain");
    EXPECT_EQ(c.stage_xps(c.get_def("plain")), (std::vector<std::int64_t>{0, 100, 280}));
    EXPECT_EQ(c.stage_names(c.get_def("plain")), (Names{"Baby", "Juvenile", "Adult"}));
    EXPECT_EQ(c.line("plain", "feed"), "...");
    EXPECT_EQ(c.line("pipbit", "empty"), "...");
    EXPECT_EQ(c.line("pipbit", "nope"), "...");
}

// The four entries of x give three stages: the junk text is skipped, the empty record becomes 9999
// and Form, and the last takes 9999 for its unreadable xp and turns the number 3 into text.
// Thresholds and names skip the same entry, so their indexes stay matched. The object given for y
// is not a list and adds nothing to the three base stages.
TEST(CreatureCatalog, ExtraStagesSkipNonRecordsAndDefaultTheirFields) {
    CreatureWorld w(Json::parse(R"({"creatures": [
        {"id": "x", "extra_stages": [{"xp": 500, "name": "Big"}, "junk", {}, {"xp": "soon", "name": 3}]},
        {"id": "y", "extra_stages": {"xp": 400}}]})"));
    CreatureManager& c = w.creatures();
    EXPECT_EQ(c.stage_xps(c.get_def("x")), (std::vector<std::int64_t>{0, 100, 280, 500, 9999, 9999}));
    EXPECT_EQ(c.stage_names(c.get_def("x")), (Names{"Baby", "Juvenile", "Adult", "Big", "Form", "3"}));
    EXPECT_EQ(c.stage_xps(c.get_def("y")).size(), 3u);
}

TEST(CreatureCatalog, OwnershipListsFollowCatalogOrder) {
    CreatureWorld w;
    CreatureManager& c = w.creatures();
    EXPECT_EQ(c.collection_count(), 0);
    EXPECT_EQ(c.locked_ids(), (Names{"plain", "pipbit", "tall"}));
    // The two are created in the reverse of their catalog order, so a list that followed the order
    // of creation would fail the check below.
    c.create_owned("tall", false);
    c.create_owned("plain", false);
    w.doc()["creatures"]["stray"] = Json::object();  // stored but not in the catalog
    EXPECT_EQ(c.owned_ids(), (Names{"plain", "tall"}));
    EXPECT_EQ(c.locked_ids(), Names{"pipbit"});
    EXPECT_EQ(c.collection_count(), 2);
    // The stray record is not counted, and the divisor is the three catalog species, hence 2 of 3.
    // is_owned() asks for a saved record and not for a catalog entry, which is why it still
    // accepts stray.
    EXPECT_DOUBLE_EQ(c.completion_ratio(), 2.0 / 3.0);
    EXPECT_TRUE(c.is_owned("stray"));
    EXPECT_EQ(c.ids_of_rarity("epic"), Names{"tall"});
    EXPECT_EQ(c.ids_of_rarity("common"), Names{"plain"});
    EXPECT_EQ(c.ids(), (Names{"plain", "pipbit", "tall"}));
}

TEST(ShippedCreatures, TheTenDazudoviLoadWithEveryKey) {
    TestGame game;
    CreatureManager& c = game.services().creatures;
    const Names expected = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                            "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};
    ASSERT_EQ(c.ids(), expected);
    const std::regex colour("#[0-9a-f]{6}");
    const std::set<std::string> rarities(Balance::RARITY_ORDER.begin(), Balance::RARITY_ORDER.end());
    std::set<std::string> names;
    std::map<std::string, int> per_rarity;
    for (const auto& id : expected) {
        SCOPED_TRACE(id);
        const Json& def = c.get_def(id);
        for (const char* key : {"name", "rarity", "personality", "bio", "growth_notes", "summary"}) {
            ASSERT_TRUE(def[key].is_string()) << key;
            EXPECT_FALSE(def[key].get<std::string>().empty()) << key;
        }
        names.insert(def["name"].get<std::string>());
        EXPECT_TRUE(rarities.count(def["rarity"].get<std::string>()));
        per_rarity[def["rarity"].get<std::string>()] += 1;
        for (const char* key : {"feed", "pet", "play", "bath", "sleep", "wake"}) {
            ASSERT_TRUE(def["lines"][key].is_array()) << key;
            EXPECT_GE(def["lines"][key].size(), 3u) << key;
            for (const auto& text : def["lines"][key]) {
                EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty());
            }
        }
        ASSERT_TRUE(def["extra_stages"].is_array());
        for (const auto& extra : def["extra_stages"]) {
            // Extra stages must start above 280, the last base threshold, because the last
            // threshold reached decides the stage. An extra one at 200 would be entered straight
            // from Juvenile, and Adult would never show.
            EXPECT_TRUE(extra["xp"].is_number_integer() && extra["xp"].get<int>() > 280);
            EXPECT_TRUE(extra["name"].is_string());
        }
        for (const char* key : {"hunger", "happiness_decay", "energy", "clean", "energy_recovery", "sleep_xp", "xp",
                                "health_recovery", "feed_xp", "play_happiness", "play_xp"}) {
            ASSERT_TRUE(def["rates"][key].is_number()) << key;
            // Growth runs slower than care: its rate paces days of growth, not hours.
            EXPECT_GT(def["rates"][key].get<double>(), std::string_view(key) == "xp" ? 0.25 : 0.4) << key;
            EXPECT_LT(def["rates"][key].get<double>(), 2.0) << key;
        }
        EXPECT_TRUE(def["loves_decor"].is_boolean());
        for (const char* key : {"body", "belly", "accent", "detail"}) {
            ASSERT_TRUE(def["colors"][key].is_string()) << key;
            EXPECT_TRUE(std::regex_match(def["colors"][key].get<std::string>(), colour)) << key;
        }
    }
    // The names went into a set, so ten entries mean that no two species share one.
    EXPECT_EQ(names.size(), 10u);
    // Every rarity is there, and the published odds of one Zeradod fall with each step of
    // rarity: an epic must never read as harder to get than the legendary.
    EXPECT_EQ(per_rarity.size(), 5u);
    EXPECT_EQ(per_rarity["legendary"], 3);
    double previous_each = 1.0;
    for (const std::string_view rarity : Balance::RARITY_ORDER) {
        const int members = per_rarity[std::string(rarity)];
        ASSERT_GT(members, 0) << rarity;
        // The chance of a rarity is split evenly among its members, so each of the three
        // legendaries gets a third of theirs. Adding or removing a species shifts these shares and
        // can break the falling order even with the chances untouched. The count is checked above
        // zero first because it is the divisor.
        const double each = Balance::rarity_chance(rarity) / members;
        EXPECT_LT(each, previous_each) << rarity;
        previous_each = each;
    }
}

}  // namespace
}  // namespace velloran
