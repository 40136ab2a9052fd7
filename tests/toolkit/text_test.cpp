/*
 * Checks how labels measure, wrap, cut, align, theme and cache their text inside a live widget
 * tree, and how the UTF-8 helpers count and clean strings. The fixture gives each label test a 400
 * by 400 tree with one box filling it. A test adds widgets, runs a frame so that layout happens,
 * and then reads sizes, rects or the text operations recorded by a canvas. Rects and the ellipsis
 * state follow the last layout, so a viewport change shows only after another frame. Rebuild
 * counters tell whether shaped text was reused between frames. The UTF-8 tests need no tree.
 */
#include <gtest/gtest.h>

#include "test_helpers.h"
#include "toolkit/utf8.h"

namespace velloran::tk {
namespace {

class TextTest : public ::testing::Test {
protected:
    // The box is anchored to the whole viewport, so later tests set the width of a label simply by
    // resizing the viewport.
    void SetUp() override {
        tree.set_viewport_size({400, 400});
        box = &tree.root().add<VBox>();
        box->set_anchor(Anchor::full_rect);
    }
    // Runs layout with no time passing and paints nothing; tests that look at text operations call
    // tree.draw afterwards.
    void frame() { tree.process_frame(0.0); }
    WidgetTree tree;
    // Borrowed from the tree, which holds the widget; it stays null until SetUp has run.
    VBox* box = nullptr;
};

// 59 characters: one line at a width of 2000, but at least three lines at 100.
constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog again and again";

TEST_F(TextTest, PlainLabelMinimumIsItsMeasuredText) {
    auto& short_label = box->add<Label>("Hi");
    auto& long_label = box->add<Label>(kSentence);
    frame();
    const Size s = short_label.minimum_size();
    const Size l = long_label.minimum_size();
    EXPECT_GT(s.w, 0);
    // 59 characters against 2, so a factor of 5 leaves ample room for differences in glyph width.
    EXPECT_GT(l.w, s.w * 5);
    EXPECT_EQ(s.h, l.h) << "both are one line";
    EXPECT_GE(s.h, 16.0);
    // A line is at least 16 high, so two lines would reach 32; staying below that proves the text
    // was not broken.
    EXPECT_LT(s.h, 32.0);
}

TEST_F(TextTest, WrappedLabelHeightFollowsTheWidthGiven) {
    auto& label = box->add<Label>(kSentence);
    label.set_wrap(TextWrap::word);
    frame();
    // The argument asks for the height at a trial width. 2000 is wide enough for a single line,
    // which gives the unit for the comparison below.
    const double one_line = label.minimum_size(2000).h;
    const double narrow = label.minimum_size(100).h;
    EXPECT_EQ(label.minimum_size().w, 0) << "a wrapping label has no width of its own";
    EXPECT_GE(narrow, one_line * 3);
    // Laid out at 400 wide in the box, it takes the height for 400.
    EXPECT_EQ(label.rect().w, 400);
    EXPECT_EQ(label.rect().h, label.minimum_size(400).h);
    EXPECT_LT(label.rect().h, narrow);
}

TEST_F(TextTest, WordLongerThanTheLineBreaksInsteadOfOverflowing) {
    auto& holder = box->add<MarginContainer>();
    // Start sizing with a minimum of 60 keeps the holder narrow; stretched by the box, it would be
    // 400 wide and the word might fit. The wrapping label adds no width of its own.
    holder.set_h_sizing(Sizing::start);
    holder.set_min_size({60, 0});
    auto& label = holder.add<Label>("Supercalifragilisticexpialidocious");
    label.set_wrap(TextWrap::word);
    frame();
    ASSERT_EQ(label.rect().w, 60);
    RecordingCanvas canvas;
    tree.draw(canvas);
    const auto texts = canvas.find(DrawOp::text);
    // The wrapped paragraph is recorded as one operation, however many lines it has, so its width
    // is that of the widest line.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LE(texts[0]->rect.w, 60.0);
    // More than twice the height of a single line means that the word was broken at least twice.
    EXPECT_GT(label.rect().h, label.minimum_size(2000).h * 2);
}

TEST_F(TextTest, OneLineEllipsisLabelNeedsNoWidthAndCutsText) {
    auto& row = box->add<HBox>();
    auto& label = row.add<Label>(kSentence);
    label.set_overflow(TextOverflow::ellipsis);
    // An ellipsis label asks for no width, so expanding is what gives it the width of the row.
    label.set_h_expand(true);
    tree.set_viewport_size({1200, 400});
    frame();
    const double line = label.minimum_size().h;
    EXPECT_EQ(label.minimum_size().w, 0);
    EXPECT_FALSE(label.is_ellipsized()) << "1200 wide is enough";

    tree.set_viewport_size({80, 400});
    frame();
    EXPECT_EQ(label.rect().w, 80);
    EXPECT_TRUE(label.is_ellipsized());
    EXPECT_EQ(label.rect().h, line) << "still a single line";
    EXPECT_EQ(label.minimum_size(80).h, line);
}

TEST_F(TextTest, SteadyFramesDoNotRebuildTextLayouts) {
    auto& wrapped = box->add<Label>(kSentence);
    wrapped.set_wrap(TextWrap::word);
    auto& clipped = box->add<Label>(kSentence);
    clipped.set_overflow(TextOverflow::ellipsis);
    auto& plain = box->add<Label>("plain");
    auto& button = box->add<Button>("Press");
    // At 120 the sentence is too wide for one line, so the wrapping and the ellipsis label both
    // have real work to cache.
    tree.set_viewport_size({120, 400});
    RecordingCanvas canvas;
    // Lays out and paints in one call, so the counts below include the shaping done for either
    // step.
    tree.frame(0.016, canvas);
    const int w0 = wrapped.layout_rebuild_count();
    const int c0 = clipped.layout_rebuild_count();
    const int p0 = plain.layout_rebuild_count();
    // Without this, a counter that never moved would satisfy the equalities below.
    EXPECT_GT(w0, 0);

    for (int i = 0; i < 3; ++i) tree.frame(0.016, canvas);
    // Even a forced layout pass with unchanged inputs must reuse the shaped text.
    tree.queue_layout();
    tree.frame(0.016, canvas);
    EXPECT_EQ(wrapped.layout_rebuild_count(), w0);
    EXPECT_EQ(clipped.layout_rebuild_count(), c0);
    EXPECT_EQ(plain.layout_rebuild_count(), p0);
    (void)button;

    plain.set_text("changed");
    tree.frame(0.016, canvas);
    // Only the label whose text changed may be shaped again; the wrapped one beside it keeps its
    // count.
    EXPECT_GT(plain.layout_rebuild_count(), p0);
    EXPECT_EQ(wrapped.layout_rebuild_count(), w0);
}

TEST_F(TextTest, MeasuringAtOtherWidthsLeavesTheDrawnShapeAlone) {
    // Fits its width: measuring it narrower on the way does not re-shape what is drawn.
    auto& fits = box->add<Label>("Short words");
    fits.set_wrap(TextWrap::word);
    // Wraps at its width: the shape measured there is the one drawn.
    auto& wraps = box->add<Label>(kSentence);
    wraps.set_wrap(TextWrap::word);
    tree.set_viewport_size({120, 400});
    frame();
    ASSERT_EQ(wraps.rect().w, 120);
    EXPECT_GT(wraps.rect().h, wraps.minimum_size(2000).h) << "it wraps";
    RecordingCanvas canvas;
    tree.draw(canvas);
    const int fits_drawn = fits.layout_rebuild_count();
    const int wraps_drawn = wraps.layout_rebuild_count();
    // Two widths below the 120 in use and one above it, so a cache holding only the latest
    // measurement would be overwritten.
    for (const double width : {40.0, 70.0, 2000.0}) {
        fits.minimum_size(width);
        wraps.minimum_size(width);
    }
    tree.queue_layout();
    frame();
    tree.draw(canvas);
    EXPECT_EQ(fits.layout_rebuild_count(), fits_drawn);
    EXPECT_EQ(wraps.layout_rebuild_count(), wraps_drawn);
}

TEST_F(TextTest, LabelAlignmentPlacesText) {
    auto& label = box->add<Label>("mid");
    label.set_h_align(TextAlign::center);
    frame();
    RecordingCanvas canvas;
    tree.draw(canvas);
    const auto texts = canvas.find(DrawOp::text);
    ASSERT_EQ(texts.size(), 1u);
    // The operation's rect is in local coordinates; mapped() takes its middle to the canvas, where
    // the centre of a 400 wide box is 200.
    const double centre = texts[0]->mapped({texts[0]->rect.x + texts[0]->rect.w / 2, 0}).x;
    EXPECT_NEAR(centre, 200.0, 1.0);
}

// A value comes from the widget itself first, then from the nearest theme that sets it, then from
// themes further out, and last from the defaults. Here "c" takes its own 9, "b" takes 30 from the
// inner theme, and "a" takes 20 from the outer one.
TEST_F(TextTest, ThemeValuesInheritUntilOverridden) {
    auto outer = std::make_shared<Theme>();
    outer->label_font_size = 20.0;
    outer->label_color = Color::hex(0x112233);
    outer->button_font_size = 22.0;
    outer->field_placeholder_color = Color::hex(0x445566);
    outer->field_corner_radius = 12.0;
    auto inner = std::make_shared<Theme>();
    inner->label_font_size = 30.0;
    tree.root().set_theme(outer);
    auto& nested = box->add<VBox>();
    nested.set_theme(inner);
    auto& top_label = box->add<Label>("a");
    auto& deep_label = nested.add<Label>("b");
    auto& own_label = nested.add<Label>("c");
    own_label.set_font_size(9.0);
    auto& button = nested.add<Button>("d");
    auto& field = nested.add<TextField>();
    frame();

    EXPECT_EQ(top_label.font_size(), 20.0);
    EXPECT_EQ(deep_label.font_size(), 30.0);
    EXPECT_EQ(deep_label.color(), Color::hex(0x112233)) << "inner theme leaves colour to the outer one";
    EXPECT_EQ(own_label.font_size(), 9.0);
    EXPECT_EQ(button.font_size(), 22.0);
    EXPECT_EQ(field.placeholder_color(), Color::hex(0x445566));
    EXPECT_EQ(field.background_style().corner_radius, 12.0);
    // Neither theme sets the caret colour, so the built-in default shows through.
    EXPECT_EQ(field.caret_color(), defaults::kCaretColor);
    EXPECT_GT(deep_label.minimum_size().h, top_label.minimum_size().h) << "font size reaches measurement";

    // Changing a theme re-measures the text below it.
    const double before = top_label.minimum_size().h;
    auto bigger = std::make_shared<Theme>(*outer);
    bigger->label_font_size = 40.0;
    tree.root().set_theme(bigger);
    frame();
    EXPECT_GT(top_label.minimum_size().h, before * 1.5);
}

struct Utf8Case {
    const char* text;
    std::size_t length;
};

TEST(Utf8, CountsCodePointsNotBytes) {
    // A code point of two, three or four bytes counts once, and a stray 0xFF byte also counts as
    // one, which makes 3 for the last case. Its literal is split because "b" is a hex digit and
    // would otherwise join the escape.
    const Utf8Case cases[] = {{"", 0},
                              {"abc", 3},
                              {"h\xC3\xA9llo", 5},
                              {"\xE6\x97\xA5\xE6\x9C\xAC", 2},
                              {"\xF0\x9F\x90\xBE!", 2},
                              {"a\xFF"
                               "b",
                               3}};
    for (const auto& c : cases) EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
    // The newline, the tab and the invalid byte are dropped, while the valid two-byte letter stays
    // whole.
    EXPECT_EQ(utf8::sanitize_single_line("a\nb\xFF\tc\xC3\xA9"), "abc\xC3\xA9");
    EXPECT_EQ(utf8::prefix("\xE6\x97\xA5\xE6\x9C\xAC", 1), "\xE6\x97\xA5");
    // Both positions are byte offsets: stepping back from the end at 5 crosses the whole four-byte
    // character and lands at 1.
    EXPECT_EQ(utf8::prev("a\xF0\x9F\x90\xBE", 5), 1u);
}

}  // namespace
}  // namespace velloran::tk
