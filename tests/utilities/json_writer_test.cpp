/*
 * Checks that the save writer gives sorted, tab-indented JSON that the library parser can read
 * back.
 */
#include "utilities/json_writer.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

TEST(JsonWriter, SortsKeysAndIndentsWithTabs) {
    // Keys are added out of order on both levels, so the sorting has to reach nested objects too.
    // An empty object stays on one line.
    Json doc = Json::object();
    doc["zeta"] = 1;
    doc["alpha"] = Json{{"b", true}, {"a", Json::array({1, "x"})}};
    doc["empty"] = Json::object();
    EXPECT_EQ(write_sorted_json(doc),
              "{\n\t\"alpha\": {\n\t\t\"a\": [\n\t\t\t1,\n\t\t\t\"x\"\n\t\t],\n\t\t\"b\": true\n\t},"
              "\n\t\"empty\": {},\n\t\"zeta\": 1\n}");
}

TEST(JsonWriter, RoundTripsNumbersAndStrings) {
    const Json doc{{"real", 68.0},
                   {"third", 1.0 / 3.0},
                   {"big", 1.8e9 + 0.25},
                   {"int", -42},
                   {"text", "quote\" slash\\ tab\t bell\x07 é ★"},
                   {"null", nullptr}};
    const std::string text = write_sorted_json(doc);
    EXPECT_NE(text.find("\"real\": 68.0"), std::string::npos) << "reals keep a decimal point";
    const Json back = Json::parse(text);
    // The writer sorts keys while the document keeps them as inserted. Converting both to the
    // library's sorted type leaves only the values to compare.
    EXPECT_EQ(nlohmann::json(back), nlohmann::json(doc));
    EXPECT_TRUE(back["real"].is_number_float());
}

// Each of the two bad bytes becomes its own U+FFFD, the three bytes EF BF BD. Without the
// replacement the file could not be parsed again.
TEST(JsonWriter, MalformedUtf8IsReplacedSoTheFileStaysValid) {
    const Json doc{{"name", std::string("ok\xff\xfe")}};
    const Json back = Json::parse(write_sorted_json(doc));
    EXPECT_EQ(back["name"], "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace velloran
