// The text engine on its own: lines, ellipsis, alignment, caret stops and font fallback,
// checked against the shaped widths of the pieces rather than fixed numbers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gfx/text/font_set.h"
#include "gfx/text/layout.h"

namespace velloran::gfx::text {
namespace {

constexpr std::string_view kParagraph =
    "Your first Zeradod is free. The other nine hatch from eggs you win in the arcade, the gacha and the "
    "daily challenge, and a long-winded moth waits by the lamp.";
// Shaped widths are kept to 1/1024 of a unit.
constexpr double kSlack = 1e-6;

class TextEngineTest : public ::testing::Test {
protected:
    Layout lay_out(std::string_view text, double width = -1.0, bool ellipsis = false, Align align = Align::left,
                   double size = 20.0, Weight weight = Weight::regular) {
        LayoutRequest request;
        request.text = text;
        request.size = size;
        request.weight = weight;
        request.width = width;
        request.ellipsis = ellipsis;
        request.align = align;
        return Layout(*fonts, request);
    }
    double width_of(std::string_view text) { return lay_out(text).width(); }
    static std::string shown(std::string_view text, const Line& line) {
        return std::string(text.substr(line.start, line.end - line.start));
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    std::shared_ptr<const FontSet> fonts = FontSet::game_fonts();
};

TEST_F(TextEngineTest, TheGameFontsAreFoundInBothWeights) {
    ASSERT_GE(fonts->size(Weight::regular), 2u);
    ASSERT_GE(fonts->size(Weight::bold), 2u);
    EXPECT_EQ(fonts->face(Weight::regular, 0).family, "Comfortaa");
    EXPECT_EQ(fonts->face(Weight::bold, 0).family, "Comfortaa");
    EXPECT_NE(fonts->face(Weight::regular, 0).path, fonts->face(Weight::bold, 0).path) << "a real bold face";
    EXPECT_EQ(fonts->description().substr(0, 22), "Comfortaa, DejaVu Sans");
}

TEST_F(TextEngineTest, WrappedLinesFitAndEachTakesAsManyWordsAsFit) {
    // The widths paragraphs get on the screens, and narrower ones for many lines.
    for (const double width : {688.0, 660.0, 300.0, 120.0}) {
        SCOPED_TRACE(width);
        const Layout layout = lay_out(kParagraph, width);
        ASSERT_GE(layout.lines().size(), 2u);
        std::string joined;
        for (std::size_t i = 0; i < layout.lines().size(); ++i) {
            const Line& line = layout.lines()[i];
            const std::string text = shown(kParagraph, line);
            EXPECT_LE(line.width, width + kSlack) << text;
            EXPECT_NEAR(line.width, width_of(trimmed(text)), 0.01) << "a space at the break takes no room";
            if (i + 1 < layout.lines().size()) {
                EXPECT_TRUE(text.back() == ' ' || text.back() == '-') << "broken between words: " << text;
                // The next word would not have fitted.
                const std::string rest = shown(kParagraph, layout.lines()[i + 1]);
                const std::size_t cut = rest.find_first_of(" -");
                const std::string next_word = rest.substr(0,
                                                          cut == std::string::npos || rest[cut] == ' ' ? cut : cut + 1);
                EXPECT_GT(width_of(text + next_word), width) << text << "|" << next_word;
            }
            joined += text;
            EXPECT_EQ(line.top, i == 0 ? 0.0 : layout.lines()[i - 1].top + layout.lines()[i - 1].height());
        }
        EXPECT_EQ(joined, kParagraph) << "nothing added, nothing lost";
        EXPECT_DOUBLE_EQ(layout.height(), layout.lines().size() * layout.lines().front().height());
    }
}

TEST_F(TextEngineTest, TextThatFitsStaysOneLineAndNewlinesStartLines) {
    const Layout fits = lay_out("Feed", 688.0);
    ASSERT_EQ(fits.lines().size(), 1u);
    EXPECT_FALSE(fits.is_ellipsized());
    EXPECT_NEAR(fits.width(), width_of("Feed"), kSlack);

    const Layout unbounded = lay_out(kParagraph);
    EXPECT_EQ(unbounded.lines().size(), 1u) << "no width, no wrapping";

    const std::string_view two = "Day 2\nCome back tomorrow\n";
    const Layout lines = lay_out(two);
    ASSERT_EQ(lines.lines().size(), 3u) << "a final newline leaves an empty last line";
    EXPECT_EQ(shown(two, lines.lines()[0]), "Day 2");
    EXPECT_EQ(shown(two, lines.lines()[1]), "Come back tomorrow");
    EXPECT_EQ(lines.lines()[2].width, 0.0);
    EXPECT_GT(lines.lines()[2].height(), 0.0);
}

TEST_F(TextEngineTest, ALongWordIsCutBetweenLettersWithoutAHyphen) {
    constexpr std::string_view word = "Supercalifragilisticexpialidocious";
    const Layout layout = lay_out(word, 60.0);
    ASSERT_GE(layout.lines().size(), 4u);
    std::string joined;
    for (std::size_t i = 0; i < layout.lines().size(); ++i) {
        const std::string text = shown(word, layout.lines()[i]);
        EXPECT_LE(layout.lines()[i].width, 60.0 + kSlack) << text;
        if (i + 1 < layout.lines().size()) {
            const std::string next = shown(word, layout.lines()[i + 1]).substr(0, 1);
            EXPECT_GT(width_of(text + next), 60.0) << "as many letters as fit: " << text;
        }
        joined += text;
    }
    EXPECT_EQ(joined, word);
    EXPECT_EQ(layout.glyphs().size(), word.size()) << "no hyphen glyphs";

    // Narrower than one letter: still one letter a line, never an empty line.
    const Layout thin = lay_out("abc", 1.0);
    EXPECT_EQ(thin.lines().size(), 3u);

    // A long word after a short one moves to its own line first.
    const std::string after = std::string("Hi ") + std::string(word);
    const Layout moved = lay_out(after, 120.0);
    EXPECT_EQ(shown(after, moved.lines()[0]), "Hi ");
}

TEST_F(TextEngineTest, ALineCutInsideAWordStillFitsOnceShapedAlone) {
    // Cut before "o", "r" loses the kerning that made "bubble_bar" fit in 120: the line gives
    // up a letter instead of running past the width.
    struct Case {
        const char* text;
        double width;
        Weight weight;
    };
    for (const Case c : {Case{"bubble_baron", 120.0, Weight::bold}, Case{"bubble_baron", 120.0, Weight::regular},
                         Case{"Supercalifragilisticexpialidocious", 97.0, Weight::bold}}) {
        SCOPED_TRACE(c.text);
        const Layout layout = lay_out(c.text, c.width, false, Align::left, 20.0, c.weight);
        ASSERT_GE(layout.lines().size(), 2u);
        for (const Line& line : layout.lines()) EXPECT_LE(line.width, c.width + kSlack) << shown(c.text, line);
    }
}

TEST_F(TextEngineTest, EllipsisKeepsTheLongestPrefixThatFitsWithTheMark) {
    const double full = width_of(kParagraph);
    for (const double width : {500.0, 200.0, 61.5}) {
        SCOPED_TRACE(width);
        const Layout layout = lay_out(kParagraph, width, true);
        ASSERT_EQ(layout.lines().size(), 1u);
        EXPECT_TRUE(layout.is_ellipsized());
        const Line& line = layout.lines().front();
        EXPECT_NEAR(line.width, width, kSlack) << "the mark takes up the room left";
        const std::string kept = shown(kParagraph, line);
        ASSERT_LT(kept.size(), kParagraph.size());
        // The mark is shaped on its own, as no letter kerns with it.
        EXPECT_LE(width_of(kept) + width_of("\u2026"), width + kSlack) << kept;
        // One more letter would not have fitted with the mark.
        const std::string more(kParagraph.substr(0, kept.size() + 1));
        EXPECT_GT(width_of(more + "\u2026"), width) << kept;
    }
    const Layout roomy = lay_out(kParagraph, full + 1.0, true);
    EXPECT_FALSE(roomy.is_ellipsized());
    EXPECT_EQ(roomy.lines().front().end, kParagraph.size());
    // On one line a newline is a space, and no width at all leaves only the mark.
    EXPECT_EQ(lay_out("a\nb", 500.0, true).lines().size(), 1u);
    // A cut line fills its width, so it stays in place however it is aligned.
    for (const Align align : {Align::center, Align::right})
        EXPECT_EQ(lay_out(kParagraph, 200.0, true, align).lines().front().x, 0.0);
    const Layout none = lay_out("Coins", 0.0, true);
    EXPECT_TRUE(none.is_ellipsized());
    EXPECT_EQ(none.lines().front().end, 0u);
    EXPECT_EQ(none.glyphs().size(), 1u);
}

TEST_F(TextEngineTest, LinesAlignInTheWidthOrInTheWidestLine) {
    struct Case {
        Align align;
        double share;
    };
    for (const Case c : {Case{Align::left, 0.0}, Case{Align::center, 0.5}, Case{Align::right, 1.0}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const Layout bounded = lay_out(kParagraph, 300.0, false, c.align);
        for (const Line& line : bounded.lines()) EXPECT_NEAR(line.x, (300.0 - line.width) * c.share, 0.001);
        const Layout block = lay_out("A short line\nand a somewhat longer line", -1.0, false, c.align);
        ASSERT_EQ(block.lines().size(), 2u);
        EXPECT_NEAR(block.lines()[0].x, (block.width() - block.lines()[0].width) * c.share, 0.001);
        EXPECT_EQ(block.lines()[1].x, 0.0) << "the widest line sets the block";
        // The caret follows the line.
        EXPECT_NEAR(bounded.x_of(0), bounded.lines()[0].x, 1e-9);
    }
}

TEST_F(TextEngineTest, CaretStopsOverMixedWidthsMatchTheShapedPrefixes) {
    // Narrow and wide letters, a space, digits and a fallback star.
    const std::string text = "iWil mM 10 \u2605x";
    const Layout layout = lay_out(text, -1.0, false, Align::left, 20.0);
    std::vector<std::size_t> boundaries;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) boundaries.push_back(i);
    double previous = -1.0;
    for (const std::size_t index : boundaries) {
        const double x = layout.x_of(index);
        EXPECT_GT(x, previous) << index;
        // Kerning between a letter and the next one moves the stop a little from the prefix's own end.
        EXPECT_NEAR(x, width_of(text.substr(0, index)), 0.3) << index;
        EXPECT_EQ(layout.index_at(x), index) << "a stop maps back to itself";
        previous = x;
    }
    // Between two stops the nearer one wins; past the ends, the ends.
    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
        const double a = layout.x_of(boundaries[k]);
        const double b = layout.x_of(boundaries[k + 1]);
        EXPECT_EQ(layout.index_at(a + (b - a) * 0.3), boundaries[k]);
        EXPECT_EQ(layout.index_at(a + (b - a) * 0.7), boundaries[k + 1]);
    }
    EXPECT_EQ(layout.index_at(-50.0), 0u);
    EXPECT_EQ(layout.index_at(1e6), text.size());
    // The wide letters take more room than the narrow ones: a selection over "mM" is wider
    // than one over "il".
    const double il = layout.x_of(4) - layout.x_of(2);
    const double mm = layout.x_of(7) - layout.x_of(5);
    EXPECT_GT(mm, il * 2);
}

TEST_F(TextEngineTest, AnEmptyTextIsOneEmptyLineOfTheFontsHeight) {
    const Layout empty = lay_out("");
    const Layout letter = lay_out("A");
    ASSERT_EQ(empty.lines().size(), 1u);
    EXPECT_EQ(empty.width(), 0.0);
    EXPECT_EQ(empty.height(), letter.height());
    EXPECT_TRUE(empty.glyphs().empty());
    EXPECT_TRUE(empty.ink(*fonts).empty());
    EXPECT_EQ(empty.x_of(0), 0.0);
    EXPECT_EQ(empty.index_at(10.0), 0u);
    EXPECT_FALSE(lay_out("", 0.0, true).is_ellipsized());
}

TEST_F(TextEngineTest, CombiningMarksStayWithTheirLetter) {
    // "é" written as e + U+0301, twice; and a letter with two marks.
    const std::string text = "e\u0301e\u0301 a\u0308\u0323";
    const Layout layout = lay_out(text);
    EXPECT_EQ(layout.missing_glyphs(), 0u);
    EXPECT_EQ(layout.x_of(1), layout.x_of(0)) << "no stop between a letter and its mark";
    EXPECT_EQ(layout.x_of(4), layout.x_of(3));
    EXPECT_GT(layout.x_of(3), layout.x_of(0));
    const double first = layout.x_of(0);
    const double second = layout.x_of(3);
    EXPECT_EQ(layout.index_at(first + (second - first) * 0.4), 0u);
    EXPECT_EQ(layout.index_at(first + (second - first) * 0.6), 3u);
    // Cut letter by letter, each line keeps whole graphemes.
    const Layout thin = lay_out(text, 1.0);
    for (const Line& line : thin.lines()) {
        const std::string piece = trimmed(shown(text, line));
        EXPECT_TRUE(piece == "e\u0301" || piece == "a\u0308\u0323") << piece;
    }
    // The mark's ink stands above the letter's.
    EXPECT_LT(lay_out("e\u0301").ink(*fonts).y, lay_out("e").ink(*fonts).y);
}

TEST_F(TextEngineTest, CharactersComfortaaLacksComeFromTheNextFace) {
    for (const Weight weight : {Weight::regular, Weight::bold}) {
        SCOPED_TRACE(static_cast<int>(weight));
        EXPECT_FALSE(fonts->has_glyph(weight, 0, U'\u2605')) << "Comfortaa has no star";
        const Layout star = lay_out("\u2605 5", -1.0, false, Align::left, 20.0, weight);
        ASSERT_EQ(star.glyphs().size(), 3u);
        EXPECT_EQ(star.missing_glyphs(), 0u);
        EXPECT_EQ(fonts->face(weight, star.glyphs()[0].face).family, "DejaVu Sans");
        EXPECT_EQ(star.glyphs()[1].face, 0u) << "the space and the digit stay in Comfortaa";
        EXPECT_EQ(star.glyphs()[2].face, 0u);
        // A line holding both faces is as tall as the taller of the two.
        const Line& mixed = star.lines().front();
        const Layout five = lay_out("5", -1.0, false, Align::left, 20.0, weight);
        const Line& plain = five.lines().front();
        EXPECT_GE(mixed.ascent, plain.ascent);
        EXPECT_GE(mixed.descent, plain.descent);
        EXPECT_GT(mixed.height(), plain.height());
    }
    // Bold text is set in the bold face, with its own advances.
    EXPECT_NE(lay_out("Adopt", -1.0, false, Align::left, 20.0, Weight::bold).width(), width_of("Adopt"));
    // A character no face has is counted.
    EXPECT_EQ(lay_out("\U0010FFFD").missing_glyphs(), 1u);
}

TEST_F(TextEngineTest, KerningAndLigaturesAreApplied) {
    // A kerned pair is narrower together than its letters apart.
    double apart = 0.0;
    for (const char* letter : {"A", "V"}) apart += width_of(letter);
    EXPECT_LT(width_of("AV"), apart - 0.1);
}

TEST_F(TextEngineTest, FontsGivenAsFilesShapeAsTheFoundOnes) {
    std::vector<FontFile> files;
    for (const Weight weight : {Weight::regular, Weight::bold})
        for (std::size_t i = 0; i < fonts->size(weight); ++i) files.push_back({fonts->face(weight, i).path, weight});
    files.push_back({"/nonexistent/font.ttf", Weight::regular});
    const FontSet given(files);
    EXPECT_EQ(given.size(Weight::regular), fonts->size(Weight::regular)) << "a missing file is left out";
    LayoutRequest request;
    request.text = kParagraph;
    request.size = 20.0;
    request.width = 300.0;
    const Layout a(given, request);
    const Layout b(*fonts, request);
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_EQ(a.lines().size(), b.lines().size());
    // With no faces at all nothing is shaped, and nothing breaks.
    const FontSet nothing(std::vector<FontFile>{});
    EXPECT_TRUE(nothing.empty());
    EXPECT_TRUE(Layout(nothing, request).glyphs().empty());
}

}  // namespace
}  // namespace velloran::gfx::text
