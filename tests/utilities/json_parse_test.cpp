/*
 * Checks parse_json against the library's own parser on ordinary text, and against stricter or
 * milder rules elsewhere. Text that is not one whole JSON value, holds a NUL byte or nests too
 * deeply gives no result. A single value the library cannot hold becomes null, and the rest of the
 * document survives. The last test checks the rule for repeated keys on RecordBuilder alone.
 */
#include "utilities/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace velloran {
namespace {

// Builds arrays inside each other, so a depth of 3 gives "[[[]]]".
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

TEST(ParseJson, ANulByteAnywhereRefusesTheText) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of each literal. As plain C strings they would end at the
    // first NUL, and the bytes after it would never reach the parser.
    for (const std::string& text : {"{\"coins\":5}\0garbage"s, "{\"coins\":5}\0"s, "\0{}"s, "[\"a\0b\"]"s}) {
        EXPECT_FALSE(parse_json(text)) << text.size();
    }
}

// Too large a number turns into null, but 1e-400 merely underflows to 0.0. One lone surrogate or
// invalid byte costs the whole string its value, while a proper surrogate pair is kept.
TEST(ParseJson, AValueTheLibraryCannotHoldReadsAsNullAndSpoilsNothingElse) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"a": 1e400, "b": 2})", R"({"a": null, "b": 2})"},
        {R"([-1e999, 1e-400, 5])", R"([null, 0.0, 5])"},
        {R"({"a": "x\ud800y", "b": "\ud83d\ude00"})", R"({"a": null, "b": "\ud83d\ude00"})"},
        {R"({"a": ["\udc00", "\ud800\u0041", "ok"]})", R"({"a": [null, null, "ok"]})"},
        {"{\"a\": \"\xff\", \"b\": \"\xed\xa0\x80\", \"c\": \"\xe2\x82\xac\"}",
         R"({"a": null, "b": null, "c": "\u20ac"})"},
        // As a key the text keeps its place; each bad part becomes U+FFFD.
        {R"({"k\ud800": 1, "z": 2})", R"({"k\ufffd": 1, "z": 2})"},
        {"{\"k\xc0\x80\": 1}", R"({"k\ufffd\ufffd": 1})"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_json(c.text);
        ASSERT_TRUE(parsed) << c.text;
        // The dumps are compared, so key order and the difference between 0 and 0.0 count as well.
        EXPECT_EQ(parsed->dump(), Json::parse(c.expected).dump()) << c.text;
    }
    // Mending never makes a broken text whole.
    // Nor a broken text inside a spoiled one: a bad escape or a bare control character still
    // refuses it, before or after the bad byte.
    for (const char* text :
         {R"({"a": 1e400,})", R"({"a": "\ud800)", R"([1e400 1])", "[1e400e5]", "[01e400]", "[1.e400]", "[-1e400.5]",
          "[\"\xff\\x\"]", "[\"\xff\t\"]", "[\"\t\xff\"]", "[\"\xff\\u12\"]", "[\"\xff\n\"]", "[\"\\ud800\\q\"]"}) {
        EXPECT_FALSE(parse_json(text)) << text;
    }
}

TEST(ParseJson, NestingIsLimited) {
    EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)));
    EXPECT_FALSE(parse_json(nested(kMaxJsonDepth + 1)));
    EXPECT_FALSE(parse_json(nested(200'000))) << "refused without recursing";
    // The object is a level of its own, so it pushes arrays at the limit one level over it.
    EXPECT_FALSE(parse_json("{\"a\": " + nested(kMaxJsonDepth) + "}"));
    EXPECT_TRUE(parse_json(nested(3), 3));
    EXPECT_FALSE(parse_json(nested(4), 3));
}

TEST(ParseJson, ManyKeysKeepTheirOrderAndARepeatedKeyItsFirstPlace) {
    std::string text = "{";
    for (int i = 0; i < 20'000; ++i) {
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    }
    // Both keys already exist, so the size stays at 20,000 and the walk below still meets k7 and
    // k19000 at their old places, now with the later value.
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
    // The result tells whether the key was new. False does not mean refused: the value is replaced
    // all the same.
    EXPECT_FALSE(builder.set("b", 3));
    EXPECT_EQ(builder.take().dump(), R"({"b":3,"a":2})");
}

}  // namespace
}  // namespace velloran
