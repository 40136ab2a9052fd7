// The browser build breaks lines with the game's own rules instead of libunibreak: over every
// text the game shows, and over the cases those rules are about, both must agree.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game_texts.h"
#include "gfx/text/line_breaks.h"

namespace velloran::ui {
namespace {

using gfx::text::BreakMark;

// Runs one text through both line breakers and compares the results. Each breaker fills one mark
// per byte of the UTF-8 text, and the marks are then written into the text itself, so a failed
// comparison shows where the two disagree. The tests feed in hand-picked cases and then the game's
// own texts. Both skip when libunibreak is not built in, because there is then no outside
// reference to compare with.
std::vector<BreakMark> marks(std::string_view text, bool rules) {
    std::vector<BreakMark> out(text.size(), BreakMark::none);
    if (rules) gfx::text::rule_line_breaks(text, out.data());
    else gfx::text::line_breaks(text, out.data());
    return out;
}

// "a|b" where a break is allowed, "a!b" where it is a must.
std::string shown(std::string_view text, const std::vector<BreakMark>& m) {
    // The sign for byte i follows that byte: an allowed break after the space of "a b" gives "a
    // |b". Marks other than allow and must leave no sign, so the comparison does not see them.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (m[i] == BreakMark::allow) out += '|';
        if (m[i] == BreakMark::must) out += '!';
    }
    return out;
}

void expect_same(const std::string& text) {
    const auto reference = marks(text, false);
    const auto rules = marks(text, true);
    EXPECT_EQ(shown(text, rules), shown(text, reference)) << "in \"" << text << '"';
}

TEST(LineBreakRules, AgreeWithUnicodeRulesOnHardCases) {
    if (!gfx::text::line_breaks_by_unibreak()) GTEST_SKIP() << "built without libunibreak";
    // Mostly signs whose neighbours decide the break: prices, brackets, quotes, dashes, combining
    // accents, special spaces, Japanese and emoji.
    const std::vector<std::string> cases{
        "Feed your pet now",
        "Hello, world! Again?",
        "Coins: 1,250 (x2)",
        "50% off, $5 each",
        "+25 XP",
        "\u2605 3 \u00b7 12 \u2605\u2605",
        "A\u2014B \u2014 C \u2014\u2014 D",
        "Wait\u2026 what?",
        "(Rare) item [new]",
        "\"Quoted\" text, 'single'",
        "it\u2019s fine",
        "a/b and 1/2",
        "e\u0301te\u0301",
        "non\u00a0breaking space",
        "x  y   z",
        " lead",
        "trail ",
        "-5 and 5-6",
        "well-known hand-made",
        "Zzz...",
        "A.B 3.14 Lv. 10!",
        "\u00d72 \u00d7 2",
        "\u00abhi\u00bb",
        "\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8",
        "cat \U0001F431 ok \U0001F431\U0001F431",
        "thin\u2009space",
        "en\u2013dash 1\u20132",
        "zero\u200bwidth",
        "10\u00b0C",
        "soft\u00adhyphen",
        "a\tb",
        "(\u201cmixed\u201d)",
        "end.) next",
        "x-(y)",
        "100%!",
        "#1 best",
        "@name",
        "a_b",
        "50 % 5 $",
    };
    for (const std::string& text : cases) expect_same(text);
}

TEST(LineBreakRules, AgreeWithUnicodeRulesOnEveryGameText) {
    if (!gfx::text::line_breaks_by_unibreak()) GTEST_SKIP() << "built without libunibreak";
    std::set<std::string> texts = screen_texts();
    // The set drops duplicates, so a text found in both sources is checked once.
    texts.merge(data_texts());
    // Guards against a collector that returns next to nothing, which would make the loop pass
    // without proof.
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& text : texts) expect_same(text);
}

}  // namespace
}  // namespace velloran::ui
