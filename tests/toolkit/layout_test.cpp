/*
 * Builds small widget trees and compares the rectangles they end up with against numbers worked
 * out by hand, after a table of cases for the arithmetic that shares out leftover space. The
 * fixture owns one tree; a test adds widgets, changes their settings and then runs a frame,
 * because rectangles are brought up to date by the frame and not by the setters. Minimum sizes are
 * checked beside the rectangles, since containers add them up from their children and divide only
 * what is left over.
 */
#include <gtest/gtest.h>

#include "test_helpers.h"

namespace velloran::tk {
namespace {

using testing::Probe;

// The entries of mins and expands pair up by index, and expected holds final sizes, not the shares
// added to the minimums.
struct DistributeCase {
    const char* name;
    std::vector<double> mins;
    std::vector<bool> expands;
    double available;
    std::vector<double> expected;
};

class DistributeSizes : public ::testing::TestWithParam<DistributeCase> {};

TEST_P(DistributeSizes, SharesLeftoverAmongExpanders) {
    const DistributeCase& c = GetParam();
    // The doubles are compared exactly, so expected values should be ones binary fractions can
    // hold, such as 5.5.
    EXPECT_EQ(distribute_sizes(c.mins, c.expands, c.available), c.expected);
}

// Shares are whole units: 11 among three gives 3 each, and the 2 left over go one each to the
// first two, making 4, 4, 3. A fraction is kept apart: 10.5 between two gives 5 each, and the last
// takes the 0.5. The names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistributeSizes,
    ::testing::Values(DistributeCase{"no_expanders_keep_minimums", {10, 20}, {false, false}, 100, {10, 20}},
                      DistributeCase{"even_share", {10, 20}, {true, true}, 100, {45, 55}},
                      DistributeCase{
                          "remainder_one_unit_each_from_first", {0, 0, 0}, {true, true, true}, 11, {4, 4, 3}},
                      DistributeCase{"only_expanders_grow", {5, 5, 5}, {false, true, false}, 30, {5, 20, 5}},
                      DistributeCase{"fraction_goes_to_last_expander", {0, 0}, {true, true}, 10.5, {5, 5.5}},
                      DistributeCase{"too_small_keeps_minimums", {30, 30}, {true, true}, 40, {30, 30}}),
    [](const auto& test) { return std::string(test.param.name); });

class LayoutTest : public ::testing::Test {
protected:
    // The expected numbers below derive from this 200 by 100 viewport unless a test resizes it.
    void SetUp() override { tree.set_viewport_size({200, 100}); }
    void layout() { tree.process_frame(0.0); }
    WidgetTree tree;
};

TEST_F(LayoutTest, VBoxStacksWithSpacingAndExpandsIntoLeftover) {
    auto& box = tree.root().add<VBox>();
    box.set_anchor(Anchor::full_rect);
    box.set_spacing(5);
    auto& a = box.add<Probe>("a", nullptr, Size{10, 10});
    auto& b = box.add<Probe>("b", nullptr, Size{10, 20});
    auto& c = box.add<Probe>("c", nullptr, Size{10, 30});
    b.set_v_expand(true);
    c.set_v_expand(true);
    // Centring keeps c at its minimum width instead of filling the box: x is (200 - 10) / 2 = 95.
    c.set_h_sizing(Sizing::center);
    layout();
    // 100 - 60 (mins) - 10 (spacing) = 30 left, 15 each for b and c.
    EXPECT_EQ(a.rect(), (Rect{0, 0, 200, 10}));
    EXPECT_EQ(b.rect(), (Rect{0, 15, 200, 35}));
    EXPECT_EQ(c.rect(), (Rect{95, 55, 10, 45}));
    // The minimum leaves out the expanded space: widest child 10, heights 60 plus two gaps of 5.
    EXPECT_EQ(box.minimum_size(), (Size{10, 70}));
}

TEST_F(LayoutTest, HBoxSharesWidthAndAlignsWhenNothingExpands) {
    auto& box = tree.root().add<HBox>();
    box.set_anchor(Anchor::full_rect);
    box.set_spacing(10);
    auto& a = box.add<Probe>("a", nullptr, Size{30, 10});
    auto& b = box.add<Probe>("b", nullptr, Size{40, 50});
    b.set_v_sizing(Sizing::end);
    layout();
    EXPECT_EQ(a.rect(), (Rect{0, 0, 30, 100}));
    // End sizing keeps b's own height of 50 and puts it at 100 - 50, while a fills the height by
    // default.
    EXPECT_EQ(b.rect(), (Rect{40, 50, 40, 50}));

    box.set_alignment(BoxAlign::end);
    layout();
    // The content is 30 + 10 + 40 = 80 wide, so end alignment moves it right by the spare 120.
    EXPECT_EQ(a.rect().x, 120);
    EXPECT_EQ(b.rect().x, 160);

    // Once a expands it takes the spare 120 itself, growing to 150, and alignment has nothing left
    // to move.
    a.set_h_expand(true);
    layout();
    EXPECT_EQ(a.rect(), (Rect{0, 0, 150, 100}));
    EXPECT_EQ(b.rect().x, 160);
    EXPECT_EQ(box.minimum_size(), (Size{80, 50}));
}

TEST_F(LayoutTest, MarginContainerInsetsChildrenAndAddsToMinimum) {
    auto& margin = tree.root().add<MarginContainer>(Insets{1, 2, 3, 4});
    margin.set_anchor(Anchor::full_rect);
    auto& inner = margin.add<Probe>("inner", nullptr, Size{20, 10});
    layout();
    // The insets run left, top, right, bottom: width 200 - 1 - 3, height 100 - 2 - 4.
    EXPECT_EQ(inner.rect(), (Rect{1, 2, 196, 94}));
    EXPECT_EQ(margin.minimum_size(), (Size{24, 16}));
}

TEST_F(LayoutTest, FullRectAnchorAppliesOffsetsAndCenterAnchorCentres) {
    auto& filled = tree.root().add<Probe>("filled");
    filled.set_anchor(Anchor::full_rect, Insets{10, 5, 20, 15});
    auto& centred = tree.root().add<Probe>("centred", nullptr, Size{40, 20});
    centred.set_anchor(Anchor::center);
    auto& manual = tree.root().add<Probe>("manual", nullptr, Size{8, 8});
    // Without an anchor, a widget sits at its set position with its minimum size.
    manual.set_position({3, 4});
    layout();
    EXPECT_EQ(filled.rect(), (Rect{10, 5, 170, 80}));
    EXPECT_EQ(centred.rect(), (Rect{80, 40, 40, 20}));
    EXPECT_EQ(manual.rect(), (Rect{3, 4, 8, 8}));
}

TEST_F(LayoutTest, GridSizesColumnsByWidestCellAndRowsByTallest) {
    auto& grid = tree.root().add<Grid>(3);
    grid.set_h_spacing(2);
    grid.set_v_spacing(4);
    std::vector<Probe*> cells;
    // Five cells in three columns leave the second row short: the last two fall in columns 0 and
    // 1.
    const Size mins[] = {{10, 5}, {20, 6}, {30, 7}, {15, 8}, {5, 9}};
    for (int i = 0; i < 5; ++i) cells.push_back(&grid.add<Probe>("c" + std::to_string(i), nullptr, mins[i]));
    layout();
    // Columns 15, 20, 30; rows 7, 9.
    EXPECT_EQ(grid.minimum_size(), (Size{69, 20}));
    EXPECT_EQ(cells[0]->rect(), (Rect{0, 0, 15, 7}));
    // Two columns and two gaps come before it: 15 + 2 + 20 + 2 = 39.
    EXPECT_EQ(cells[2]->rect(), (Rect{39, 0, 30, 7}));
    EXPECT_EQ(cells[3]->rect(), (Rect{0, 11, 15, 9}));
    EXPECT_EQ(cells[4]->rect(), (Rect{17, 11, 20, 9}));

    // An expanding cell makes its whole column take the spare width.
    grid.set_anchor(Anchor::full_rect);
    cells[4]->set_h_expand(true);
    layout();
    // This cell does not expand itself, but shares column 1 with the one that does.
    EXPECT_EQ(cells[1]->rect().w, 200 - 15 - 30 - 4);
    EXPECT_EQ(cells[2]->rect().x, 200 - 30);
}

TEST_F(LayoutTest, FlowRowWrapsWhenTheNextChildDoesNotFit) {
    auto& flow = tree.root().add<FlowRow>();
    flow.set_anchor(Anchor::full_rect);
    flow.set_h_spacing(10);
    flow.set_v_spacing(5);
    std::vector<Probe*> items;
    for (int i = 0; i < 5; ++i) items.push_back(&flow.add<Probe>("i", nullptr, Size{40, 10.0 + i}));
    tree.set_viewport_size({100, 100});
    layout();
    // 40 + 10 + 40 = 90 fits, a third would need 140.
    EXPECT_EQ(items[1]->rect(), (Rect{50, 0, 40, 11}));
    // Row heights are 11, 13 and 14, from the tallest item in each. This item asks for 12 and is
    // stretched to 13; its row starts at 11 + 5 = 16.
    EXPECT_EQ(items[2]->rect(), (Rect{0, 16, 40, 13}));
    EXPECT_EQ(items[4]->rect(), (Rect{0, 34, 40, 14}));
    // The height depends on the width given, as that decides the wrapping: 11 + 13 + 14 plus two
    // gaps of 5 is 48. The width is just the widest child.
    EXPECT_EQ(flow.minimum_size(100), (Size{40, 48}));

    flow.set_alignment(BoxAlign::center);
    layout();
    // Each row is aligned by itself; the last holds one item, so x is (100 - 40) / 2.
    EXPECT_EQ(items[4]->rect().x, 30);
}

TEST_F(LayoutTest, HiddenChildrenTakeNoSpace) {
    auto& box = tree.root().add<VBox>();
    box.set_spacing(3);
    box.add<Probe>("a", nullptr, Size{10, 10});
    auto& hidden = box.add<Probe>("b", nullptr, Size{10, 10});
    auto& c = box.add<Probe>("c", nullptr, Size{10, 10});
    hidden.set_visible(false);
    layout();
    // The hidden child drops its spacing as well as its height: 10 + 3, not 10 + 3 + 3.
    EXPECT_EQ(c.rect().y, 13);
    EXPECT_EQ(box.minimum_size().h, 23);
}

TEST_F(LayoutTest, PanelUsesThemeStyleMarginUnlessOverridden) {
    auto theme = std::make_shared<Theme>();
    theme->panel_style = StyleBox{Color::hex(0x102030), 4, 0, {}, Insets::all(6)};
    tree.root().set_theme(theme);
    auto& panel = tree.root().add<Panel>();
    panel.set_anchor(Anchor::full_rect);
    auto& inner = panel.add<Probe>("inner");
    layout();
    EXPECT_EQ(panel.style().fill, Color::hex(0x102030));
    EXPECT_EQ(inner.rect(), (Rect{6, 6, 188, 88}));

    // The panel's own style replaces the theme's margin of 6 rather than adding to it.
    panel.set_style(StyleBox{Color::hex(0xffffff), 0, 0, {}, Insets::all(1)});
    layout();
    EXPECT_EQ(inner.rect(), (Rect{1, 1, 198, 98}));
}

TEST_F(LayoutTest, LayoutRunsOncePerFrameAndOnlyWhenSomethingChanged) {
    auto& probe = tree.root().add<Probe>("p", nullptr, Size{10, 10});
    layout();
    const int passes = tree.layout_pass_count();
    layout();
    EXPECT_EQ(tree.layout_pass_count(), passes);
    // Several changes before one frame must cost a single pass.
    probe.set_min_size({20, 20});
    probe.set_position({5, 5});
    probe.set_visible(true);
    EXPECT_EQ(probe.rect().w, 10) << "layout must wait for the frame";
    layout();
    EXPECT_EQ(tree.layout_pass_count(), passes + 1);
    EXPECT_EQ(probe.rect(), (Rect{5, 5, 20, 20}));
}

TEST_F(LayoutTest, ResizeHookRunsAfterLayoutWithFinalRect) {
    auto& probe = tree.root().add<Probe>("p");
    probe.set_anchor(Anchor::full_rect);
    std::vector<Size> sizes;
    probe.on_resized = [&](Widget& w) { sizes.push_back(w.rect().size()); };
    layout();
    tree.set_viewport_size({50, 60});
    layout();
    layout();
    // The third layout adds no entry because the size did not change.
    EXPECT_EQ(sizes, (std::vector<Size>{{200, 100}, {50, 60}}));
}

TEST_F(LayoutTest, ParentKindQueries) {
    auto& row = tree.root().add<HBox>();
    auto& label = row.add<Label>("x");
    auto& col = tree.root().add<VBox>();
    auto& other = col.add<Label>("y");
    EXPECT_TRUE(label.parent_is<HBox>());
    EXPECT_FALSE(other.parent_is<HBox>());
    EXPECT_EQ(other.parent()->kind(), "VBox");
    // The search starts above the label, so the nearest widget is its row.
    EXPECT_EQ(label.ancestor_of_type<Widget>(), &row);
}

// A widget sized before it joined a tree had no fonts to measure with: joining must not keep
// that measure (a food chip built off the tree was laid out as wide as its margins).
TEST_F(LayoutTest, AWidgetMeasuredOffTheTreeIsMeasuredAgainWhenItJoins) {
    auto& flow = tree.root().add<FlowRow>();
    flow.set_anchor(Anchor::full_rect);
    auto chip = std::make_unique<Button>("Bit Kibble 3");
    chip->set_text_overflow(TextOverflow::visible);
    const double off_tree = chip->minimum_size().w;
    // Taken before the move, which empties chip but leaves the button at the same address.
    Button& placed = *chip;
    flow.add_child(std::move(chip));
    layout();
    EXPECT_GT(placed.minimum_size().w, off_tree + 20.0);
    EXPECT_EQ(placed.rect().w, placed.minimum_size().w);
    EXPECT_FALSE(placed.is_text_ellipsized());
}

}  // namespace

}  // namespace velloran::tk
