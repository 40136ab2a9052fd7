#include "utilities/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace velloran {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseJson, GivesWhatTheLibraryParserGives) {
    for (const char* text : {R"({"b": 1, "a": [true, null, 2.5, -3, 18446744073709551615, "t\u00e9"]})", "[]", "{}",
                             "  7 ", R"("text")", R"({"k": 1, "j": 2, "k": 3})", R"({"": {"": []}})"}) {
        const auto parsed = parse_json(text);
        ASSERT_TRUE(parsed) << text;
        const Json expected = Json::parse(text);
        EXPECT_EQ(*parsed, expected) << text;
        EXPECT_EQ(parsed->dump(), expected.dump()) << text << ": the same key order";
    }
}

TEST(ParseJson, RefusesWhatIsNotOneJsonValue) {
    for (const char* text : {"", "{", R"({"a": 1,})", "[1] [2]", "{'a': 1}", "// c\n{}", "\xff", "nul"}) {
        EXPECT_FALSE(parse_json(text)) << text;
    }
}

TEST(ParseJson, NestingIsLimited) {
    EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)));
    EXPECT_FALSE(parse_json(nested(kMaxJsonDepth + 1)));
    EXPECT_FALSE(parse_json(nested(200'000))) << "refused without recursing";
    EXPECT_FALSE(parse_json("{\"a\": " + nested(kMaxJsonDepth) + "}"));
    EXPECT_TRUE(parse_json(nested(3), 3));
    EXPECT_FALSE(parse_json(nested(4), 3));
}

TEST(ParseJson, ManyKeysKeepTheirOrderAndARepeatedKeyItsFirstPlace) {
    std::string text = "{";
    for (int i = 0; i < 20'000; ++i) {
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    }
    text += "\"k7\": \"again\", \"k19000\": \"again\"}";
    const auto parsed = parse_json(text);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 20'000u);
    auto it = parsed->begin();
    for (int i = 0; i < 20'000; ++i, ++it) {
        ASSERT_EQ(it.key(), "k" + std::to_string(i));
    }
    EXPECT_EQ((*parsed)["k7"], "again");
    EXPECT_EQ((*parsed)["k19000"], "again");
    EXPECT_EQ((*parsed)["k8"], 8);
}

TEST(RecordBuilder, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLaterValue) {
    RecordBuilder builder;
    EXPECT_TRUE(builder.set("b", 1));
    EXPECT_TRUE(builder.set("a", 2));
    EXPECT_FALSE(builder.set("b", 3));
    EXPECT_EQ(builder.take().dump(), R"({"b":3,"a":2})");
}

}  // namespace
}  // namespace velloran
