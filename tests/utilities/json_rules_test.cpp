/*
 * Checks the conversions that bring loosely typed JSON into the shapes the game works with. A
 * value of the wrong kind gives zero, the caller's fallback or an empty list, or is left out.
 */
#include "utilities/json_rules.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

TEST(JsonRules, CounterRuleTruncatesAndRaisesNegatives) {
    const std::pair<Json, std::int64_t> cases[] = {
        {12.9, 12}, {-4, 0}, {-0.5, 0}, {"7", 0}, {true, 0}, {nullptr, 0}, {Json::array({3}), 0}, {1e300, INT64_MAX},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(rule_n(value), expected) << value.dump();
    }
}

TEST(JsonRules, KindsAndFallbacks) {
    EXPECT_EQ(num("3", 5.0), 5.0);
    EXPECT_EQ(need_value(150), 100.0);
    EXPECT_EQ(need_value(-5), 0.0);
    EXPECT_TRUE(bool_form(2));
    EXPECT_FALSE(bool_form(0.0, true));
    // Text does not decide a flag, whatever it says; the fallback does.
    EXPECT_TRUE(bool_form("no", true));
    EXPECT_EQ(text_form(12), "12");
    EXPECT_EQ(text_form(nullptr), "");
    EXPECT_EQ(get_int(Json("not a record"), "coins", 9), 9);
}

TEST(JsonRules, ListsAndRecords) {
    // Empty and repeated texts are dropped, and the number 3 becomes text.
    EXPECT_EQ(string_list(Json::array({"a", "", "a", 3, "b"})), Json::array({"a", "3", "b"}));
    EXPECT_EQ(string_list(Json("a")), Json::array());
    EXPECT_EQ(int_dict(Json{{"kibble", 2.7}, {"berry", "x"}, {"soda", 0}}),
              (Json{{"kibble", 2}, {"berry", 0}, {"soda", 0}}));

    Json records = Json::array();
    for (int i = 0; i < 40; ++i) {
        // Entry 35 lies within the last 30, which are 10 to 39. The cut comes before the filter;
        // the other way round, 30 records starting at 9 would remain.
        records.push_back(i == 35 ? Json(5) : Json{{"n", i}});
    }
    const Json kept = history(records);
    ASSERT_EQ(kept.size(), 29u);  // the last 30, less the one that is not a record
    EXPECT_EQ(kept.front()["n"], 10);

    const Json merged = merge_dict(Json{{"a", 1}, {"b", 2}}, Json{{"b", "text"}, {"extra", true}});
    EXPECT_EQ(merged, (Json{{"a", 1}, {"b", "text"}, {"extra", true}}));
    // Progress is truncated, unknown fields go, a missing done becomes false, and an entry that is
    // not a record disappears.
    EXPECT_EQ(achievements(Json{{"x", Json{{"progress", 3.5}, {"junk", 1}}}, {"y", 4}}),
              (Json{{"x", Json{{"progress", 3}, {"done", false}}}}));
}

}  // namespace
}  // namespace velloran
