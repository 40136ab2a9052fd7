// Painting only what changed: which areas a change damages, how they become pixel
// rectangles, that an unchanged frame paints nothing, and that pictures painted piece by
// piece equal pictures painted whole.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <limits>
#include <span>
#include <vector>

#include "test_helpers.h"

namespace velloran::tk {
namespace {

using testing::Probe;

// --- Pixel rectangles ------------------------------------------------------------------

TEST(DamageRegion, GrowsToWholePixelsAndStaysInsideThePicture) {
    // At scale 2 the first box spans 20.4 to 30.4 across and 41.4 to 51.4 down. Near edges round
    // down and far edges round up, so it takes pixels 20 to 31 and 41 to 52, 11 each way. The
    // second starts at -8 and is cut to 0, and the third would end at 230 and is cut at 200.
    DamageRegion region;
    region.add({10.2, 20.7, 5.0, 5.0});
    region.add({-4, -4, 8, 8});
    region.add({95, 95, 20, 20});
    region.add({30, 30, 0, 10});  // empty: nothing
    const auto rects = region.to_pixels(2.0, 200, 200, 8);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (PixelRect{20, 41, 11, 11}));
    EXPECT_EQ(rects[1], (PixelRect{0, 0, 8, 8}));
    EXPECT_EQ(rects[2], (PixelRect{190, 190, 10, 10}));
}

// Once everything is damaged, the small box added earlier no longer shows as a piece of its own,
// and the answer is the picture's size in pixels whatever the scale. Clearing has to drop that
// state as well as the boxes, or the next frame would paint whole again.
TEST(DamageRegion, EverythingIsTheWholePicture) {
    DamageRegion region;
    region.add({1, 1, 2, 2});
    region.add_everything();
    EXPECT_EQ(region.to_pixels(1.5, 300, 400), (std::vector<PixelRect>{{0, 0, 300, 400}}));
    region.clear();
    EXPECT_TRUE(region.is_empty());
    EXPECT_TRUE(region.to_pixels(1.5, 300, 400).empty());
}

// Each case gives the boxes, the most pieces allowed and the expected result in its exact order,
// since the vectors are compared element by element.
TEST(DamageRegion, MergesNeighboursButNotFarCorners) {
    struct Case {
        std::vector<PixelRect> in;
        std::size_t max;
        std::vector<PixelRect> out;
    };
    const Case cases[] = {
        // A widget's old and new place, one pixel apart: one rectangle.
        {{{10, 10, 50, 50}, {11, 12, 50, 50}}, 8, {{10, 10, 51, 52}}},
        // Inside another: swallowed.
        {{{0, 0, 100, 100}, {20, 20, 10, 10}}, 8, {{0, 0, 100, 100}}},
        // Opposite corners of a big picture: painting the bounds would waste most of it.
        {{{0, 0, 10, 10}, {990, 990, 10, 10}}, 8, {{0, 0, 10, 10}, {990, 990, 10, 10}}},
        // Too many pieces: the closest pair goes together first.
        {{{0, 0, 10, 10}, {500, 0, 10, 10}, {520, 0, 10, 10}}, 2, {{0, 0, 10, 10}, {500, 0, 30, 10}}},
    };
    // In the first case the bounds run from 10 to 61 and from 10 to 62, hence 51 by 52. Joining
    // the far corners would paint 1,000,000 pixels for the sake of 200. In the last case three
    // boxes must become two: the pair 10 pixels apart is joined into 500 to 530, and the box 490
    // pixels away stays alone.
    for (const Case& c : cases) {
        EXPECT_EQ(merge_pixel_rects(c.in, c.max), c.out);
    }
}

// Pieces that overlapped would blend a see-through colour twice, and a gap would leave old pixels,
// so the count for a point must be exactly one and not merely more than zero.
TEST(RectsOutside, CoverTheAreaLeftByTheHolesOnceEach) {
    struct Case {
        Rect area;
        std::vector<Rect> holes;
    };
    const Case cases[] = {
        {{0, 0, 100, 80}, {}},
        {{0, 0, 100, 80}, {{10, 10, 30, 20}}},
        {{0, 0, 100, 80}, {{10, 10, 30, 20}, {20, 20, 40, 40}, {90, -5, 30, 100}}},  // overlapping, sticking out
        {{0, 0, 100, 80}, {{-10, -10, 200, 200}}},                                   // all of it
        {{0, 0, 100, 80}, {{30, 10, 20, 60}, {60, 10, 20, 60}, {0, 75, 100, 5}}},
    };
    for (const Case& c : cases) {
        // The order and shape of the pieces are left open; only what they cover together is
        // checked.
        const std::vector<Rect> pieces = rects_outside(c.area, c.holes);
        // Every whole unit of the area lies in exactly one piece unless a hole holds it.
        for (double y = c.area.y + 0.5; y < c.area.bottom(); y += 1.0) {
            // The edges in the cases are whole numbers, so a sample at the middle of a unit is
            // never on an edge of the area or of a hole. For the 100 by 80 area that makes 8000
            // samples a case.
            for (double x = c.area.x + 0.5; x < c.area.right(); x += 1.0) {
                bool in_hole = false;
                for (const Rect& h : c.holes) in_hole = in_hole || h.contains({x, y});
                int in_pieces = 0;
                for (const Rect& p : pieces) in_pieces += p.contains({x, y}) ? 1 : 0;
                EXPECT_EQ(in_pieces, in_hole ? 0 : 1) << x << "," << y;
            }
        }
    }
}

// Keeps the covers its canvas was told are drawn after it.
class CoverWitness final : public Widget {
public:
    // What was still to come when the widget drew itself, in the tree's coordinates and in drawing
    // order.
    std::vector<Rect> ahead_of_self;
    // The same list taken after the children were drawn, so covers among the children must be gone
    // from it.
    std::vector<Rect> ahead_of_children;

protected:
    void draw_self(Canvas& canvas) override {
        // The boxes are copied out because the canvas shows its list only while the tree is being
        // drawn; after that it is empty.
        ahead_of_self.assign(canvas.covers_ahead().begin(), canvas.covers_ahead().end());
    }
    void draw_over_children(Canvas& canvas) override {
        ahead_of_children.assign(canvas.covers_ahead().begin(), canvas.covers_ahead().end());
    }
};

// Covers let a repaint leave out what will be painted over anyway. One cover too many would leave
// a hole in the picture, so a box that is see-through, faded or turned must not count, and a
// counted one may only claim the pixels it fills completely.
TEST(OpaqueCovers, OnlyOpaqueBoxesUnturnedAndUnfadedCountCutToTheirClipsAndEachWidgetSeesThoseDrawnLater) {
    WidgetTree tree;
    tree.set_viewport_size({400, 400});
    const auto place = [](Widget& w, const Rect& r) {
        w.set_position(r.position());
        w.set_size(r.size());
    };
    // Returns the new panel so that a caller can still fade it or put children on it. Boxes are
    // added in drawing order, which is also the order the covers are expected in.
    const auto box = [&](Widget& parent, const Rect& r, Color fill, double radius = 0.0) -> Panel& {
        auto& panel = parent.add<Panel>();
        panel.set_style(StyleBox::filled(fill, radius));
        place(panel, r);
        return panel;
    };
    const Color solid = Color::hex(0x241a4a);
    box(tree.root(), {0, 0, 50, 50}, solid);
    auto& background = tree.root().add<CoverWitness>();
    place(background, {0, 0, 400, 400});
    // A radius of 10 takes 10 units off each side of the cover: {20, 20, 100, 60} becomes {30, 30,
    // 80, 40}, a box that does not touch the rounded corners.
    auto& card = box(tree.root(), {20, 20, 100, 60}, solid, 10.0);
    auto& on_card = card.add<CoverWitness>();
    place(on_card, {0, 0, 10, 10});
    box(tree.root(), {200, 20, 100, 60}, Color::hex(0x241a4a, 0.5));  // see-through
    box(tree.root(), {200, 200, 100, 60}, solid).set_opacity(0.9);    // faded
    auto& grown = tree.root().add<DrawingWidget>();
    place(grown, {100, 100, 40, 40});
    // With the pivot at its own corner, doubling leaves the widget's origin at {100, 100}, so the
    // child of 20 by 10 covers {100, 100, 40, 20}.
    grown.set_draw_scale({2.0, 2.0});
    grown.set_pivot({0.0, 0.0});
    box(grown, {0, 0, 20, 10}, solid);
    auto& turned = tree.root().add<DrawingWidget>();
    place(turned, {300, 100, 40, 40});
    turned.set_rotation(0.3);
    box(turned, {0, 0, 20, 10}, solid);
    auto& window = tree.root().add<CoverWitness>();
    place(window, {0, 300, 400, 50});
    // The window ends at y 350. Its child reaches from 330 to 390, so only 20 of its 60 units
    // remain as a cover.
    window.set_clip_children(true);
    box(window, {10, 30, 80, 60}, solid);

    // The early box, the card inside its rounded corners, the scaled box as drawn, and the
    // boxed widget cut to its window's clip.
    const std::vector<Rect> all{{0, 0, 50, 50}, {30, 30, 80, 40}, {100, 100, 40, 20}, {10, 330, 80, 20}};
    EXPECT_EQ(tree.opaque_covers(), all);
    RecordingCanvas canvas;
    tree.draw(canvas);
    // The background is added after the 50 by 50 box, so that box lies beneath it and the list it
    // sees starts at the second cover.
    EXPECT_EQ(background.ahead_of_self, std::vector<Rect>(all.begin() + 1, all.end()));
    // Drawn on the card: the card itself is beneath.
    EXPECT_EQ(on_card.ahead_of_self, std::vector<Rect>(all.begin() + 2, all.end()));
    // What a widget draws over its children comes after the covers among them.
    EXPECT_EQ(window.ahead_of_self, std::vector<Rect>{all[3]});
    EXPECT_TRUE(window.ahead_of_children.empty());
    // Once the tree is drawn the canvas holds no covers.
    EXPECT_TRUE(canvas.covers_ahead().empty());
}

// --- What a change damages -------------------------------------------------------------

class DamageTest : public ::testing::Test {
protected:
    // The viewport is as many units wide and high as the picture is in pixels, so widget
    // rectangles can be compared with pixel rectangles directly.
    void SetUp() override { tree.set_viewport_size({200, 200}); }
    // A frame as the window runs it, at one pixel per unit.
    std::vector<PixelRect> frame(double dt = 1.0 / 60.0) {
        // Layout, animations and waiting removals have to be settled before painting, because the
        // damage is worked out from where the widgets stand now against where they were painted
        // last.
        tree.process_frame(dt);
        // Records of the frame before are dropped, so after this call the canvas holds only what
        // the latest frame drew, and an empty list means that nothing was drawn.
        canvas.clear_records();
        return tree.paint_changes(canvas, {200, 200, 1.0});
    }
    // The smallest whole-pixel box around a rectangle, used where layout may put a widget between
    // pixels. A box from 10.4 to 15.4 starts at 10 and ends at 16, so it is 6 wide, although the
    // widget is only 5.
    static PixelRect pixels(const Rect& r) {
        return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.right()) - std::floor(r.x)),
                static_cast<int>(std::ceil(r.bottom()) - std::floor(r.y))};
    }
    WidgetTree tree;
    RecordingCanvas canvas;
};

TEST_F(DamageTest, TheFirstFramePaintsEverythingAndAnUnchangedFrameNothing) {
    auto& label = tree.root().add<Label>("Hello");
    label.set_position({20, 20});
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{0, 0, 200, 200}}));
    EXPECT_FALSE(canvas.records().empty());
    // The second frame has the same tree and the same picture, so neither a rectangle nor a
    // drawing call may come out of it.
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(canvas.records().empty()) << "nothing changed, nothing drawn";
    // An infinite interval means that no further frame is wanted, so the window can sleep until
    // something happens.
    EXPECT_EQ(tree.frame_interval(), std::numeric_limits<double>::infinity());
}

TEST_F(DamageTest, ALabelWhoseTextChangesRepaintsOnlyItself) {
    auto& label = tree.root().add<Label>("Hello");
    label.set_position({20, 20});
    auto& other = tree.root().add<Label>("Far away");
    other.set_position({20, 150});
    // The first frame is whole in any case. It has to be out of the way before a later frame can
    // show what one change damages.
    frame();
    label.set_text("Hallo");
    const auto rects = frame();
    ASSERT_EQ(rects.size(), 1u);
    const PixelRect r = rects[0];
    // Only bounds are checked, since the exact size of the text depends on the font: the damage
    // must reach the label's corner at {20, 20} and must end above the second label at y 150.
    EXPECT_LE(r.x, 20);
    EXPECT_LE(r.y, 20);
    EXPECT_LT(r.y + r.h, 150) << "the other label is not repainted";
    // The clip keeps every drawing call inside the repainted rectangle.
    for (const DrawRecord& record : canvas.records()) {
        ASSERT_TRUE(record.clip.has_value());
        EXPECT_EQ(*record.clip, (Rect{double(r.x), double(r.y), double(r.w), double(r.h)}));
    }
    // The same text again changes nothing.
    label.set_text("Hallo");
    EXPECT_TRUE(frame().empty());
}

// A fill that moves by less than a pixel would cost a repaint nobody can see. The bar therefore
// keeps the exact value apart from the value it shows, and compares new values with the shown one,
// so that small steps add up instead of being lost.
TEST_F(DamageTest, ABarRepaintsOnlyWhenItsFillMovesByAPixel) {
    struct Step {
        double value;
        bool repaints;
        double shown;
    };
    // A 100-unit bar at one pixel per unit, then at two: a pixel is 1 %, then 0.5 %.
    const Step at_one[] = {{0.505, false, 0.5},    {0.509, false, 0.5},  {0.511, true, 0.511},   {0.505, false, 0.511},
                           {0.4995, true, 0.4995}, {1.0, true, 1.0},     {0.9995, true, 0.9995}, {0.0, true, 0.0},
                           {0.004, true, 0.004},   {0.012, false, 0.004}};
    // On 200 pixels, 0.503 is 0.6 of a pixel away from 0.5 and waits, while 0.506 is 1.2 pixels
    // away and is shown.
    const Step at_two[] = {{0.503, false, 0.5}, {0.506, true, 0.506}};
    for (const double scale : {1.0, 2.0}) {
        // Each scale gets a tree of its own, so nothing shown at one scale carries over into the
        // other. The fixture's canvas only takes the drawing calls here.
        WidgetTree bar_tree;
        bar_tree.set_viewport_size({200, 200});
        auto& bar = bar_tree.root().add<ProgressBar>();
        bar.set_position({10, 10});
        bar.set_size({100, 10});
        bar.set_value(0.5);
        const auto paint = [&] {
            bar_tree.process_frame(1.0 / 60.0);
            return bar_tree.paint_changes(canvas, {400, 400, scale});
        };
        // This uses up the whole-picture paint of a new tree, with 0.5 as the value shown. Without
        // it the first step would repaint whatever its value.
        paint();
        // The steps build on each other. From 0.5, the value 0.509 is 0.9 of a pixel away and
        // waits, 0.511 is 1.1 away and is shown, and 0.505 is then only 0.6 from 0.511 and waits.
        // Leaving the full or the empty bar shows at once, even for the 0.05 of a pixel from 1.0
        // to 0.9995, so a bar looks full or empty only when it is.
        for (const Step& step : scale == 1.0 ? std::span<const Step>(at_one) : std::span<const Step>(at_two)) {
            bar.set_value(step.value);
            EXPECT_EQ(bar.ratio(), step.value);
            // The shown value is already settled here, before the paint below, so painting merely
            // follows it.
            EXPECT_EQ(bar.shown_ratio(), step.shown) << step.value << " at " << scale;
            EXPECT_EQ(!paint().empty(), step.repaints) << step.value << " at " << scale;
        }
    }
}

TEST_F(DamageTest, SettersThatChangeNothingDamageNothing) {
    auto& bar = tree.root().add<ProgressBar>();
    bar.set_size({100, 10});
    bar.set_value(0.5);
    auto& button = tree.root().add<Button>("Go");
    button.set_position({0, 50});
    button.set_styles(defaults::button_styles());
    auto& panel = tree.root().add<Panel>();
    panel.set_position({0, 120});
    panel.set_size({50, 50});
    panel.set_style(defaults::kPanelStyle);
    frame();
    // Each setter gets the value the widget already has, several of them read back from the widget
    // itself. A setter that marked damage without comparing would make the next frame paint.
    bar.set_value(0.5);
    bar.set_fill_color(bar.fill_color());
    button.set_text("Go");
    button.set_styles(button.styles());
    panel.set_style(panel.style());
    panel.set_opacity(1.0);
    EXPECT_TRUE(frame().empty());
    // A real change after all the idle ones shows that the tree still notices. The fill grows by
    // 10 pixels, yet the bar repaints its whole rectangle, not just the added strip.
    bar.set_value(0.6);
    const auto rects = frame();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], pixels(bar.global_rect()));
}

TEST_F(DamageTest, MovingHidingAndRemovingRepaintTheOldAndTheNewPlace) {
    auto& probe = tree.root().add<Probe>("p", nullptr, Size{20, 20});
    probe.set_position({10, 10});
    auto& gone = tree.root().add<Probe>("gone", nullptr, Size{20, 20});
    gone.set_position({150, 150});
    frame();

    // The old place must be painted too, or the probe would stay visible there. The two boxes are
    // 70 pixels apart, too far to be worth joining, and the old one comes first.
    probe.set_position({100, 10});
    auto rects = frame();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (PixelRect{10, 10, 20, 20}));
    EXPECT_EQ(rects[1], (PixelRect{100, 10, 20, 20}));

    // A hidden widget keeps its place, so hiding and showing damage the same rectangle: once to
    // uncover what is behind, once to draw the probe again.
    probe.set_visible(false);
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{100, 10, 20, 20}}));
    probe.set_visible(true);
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{100, 10, 20, 20}}));

    // The probe is no longer in the tree when the frame runs, so the place to repaint must come
    // from where it was last painted.
    tree.root().remove_child(gone);
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{150, 150, 20, 20}}));
}

TEST_F(DamageTest, APressedButtonRepaintsOnlyItselfAndHoverOverABoxNothing) {
    auto& box = tree.root().add<Panel>();
    // The panel fills the viewport, so hover damage on it would show up as a repaint of the whole
    // picture.
    box.set_anchor(Anchor::full_rect);
    box.set_pointer_filter(PointerFilter::pass);
    auto& button = box.add<Button>("Press");
    button.set_h_sizing(Sizing::center);
    button.set_v_sizing(Sizing::center);
    frame();
    tree.handle_event(testing::pointer(PointerAction::move, 5, 5, PointerKind::mouse));
    EXPECT_TRUE(frame().empty()) << "the box under the mouse looks the same";
    // The button is centred by layout, so its rectangle is known only after a frame has run.
    // Centring can also put it between pixels, hence the rounding by pixels() below.
    const Rect r = button.global_rect();
    tree.handle_event(testing::pointer(PointerAction::down, r.center().x, r.center().y));
    const auto rects = frame();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], pixels(r));
    EXPECT_TRUE(frame().empty()) << "held still: nothing more";
}

TEST_F(DamageTest, ScrollingRepaintsTheScrollArea) {
    auto& area = tree.root().add<ScrollArea>();
    area.set_position({0, 50});
    area.set_size({200, 100});
    auto& list = area.add<VBox>();
    // Ten rows of 40 units stand in an area 100 units high, so a scroll of 30 is within range. The
    // moved rows reach far beyond the area, but only its own rectangle may be repainted.
    for (int i = 0; i < 10; ++i) list.add<Probe>("row", nullptr, Size{50, 40});
    frame();
    area.set_scroll(30);
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{0, 50, 200, 100}})) << "clipped to the area";
}

// A frame interval answers when the next frame is needed: a change asks for one at the full rate,
// animating and ticking at the rate they name, a timer at its remaining time, and infinity stands
// for none.
TEST_F(DamageTest, AnimationsAskForFramesAtTheirRate) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    auto& probe = tree.root().add<Probe>("p", nullptr, Size{20, 20});
    frame();
    EXPECT_DOUBLE_EQ(tree.frame_interval(), 1.0 / kFullFrameRate) << "a change is soon followed by another frame";
    frame();
    EXPECT_EQ(tree.frame_interval(), kNever) << "nothing changed: no frame needed";

    // Animating damages the widget in every frame, without any call to invalidate it. The second
    // of the two frames shows the steady state after the switch.
    probe.set_animating(true, 30.0);
    frame();
    frame();
    EXPECT_DOUBLE_EQ(tree.frame_interval(), 1.0 / 30.0);
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{0, 0, 20, 20}})) << "an animating widget repaints every frame";
    probe.set_animating(false);
    frame();
    frame();
    EXPECT_EQ(tree.frame_interval(), kNever);

    // Ticking asks for frames at its rate, here every 0.025 seconds, but leaves it to the widget
    // to say whether anything looks different, so no damage comes with it.
    probe.set_ticking(true, 40.0);
    frame();
    EXPECT_DOUBLE_EQ(tree.frame_interval(), 1.0 / 40.0);
    EXPECT_TRUE(frame().empty()) << "ticking repaints nothing";
    probe.set_ticking(false);
    frame();
    EXPECT_EQ(tree.frame_interval(), kNever);

    // The first two calls answer running and the third finished. The first frame therefore still
    // asks for another at the full rate, and the three frames after it cover the remaining steps
    // and one quiet frame.
    int steps = 0;
    probe.add_animation([&](double) { return ++steps < 3 ? AnimationStep::running : AnimationStep::finished; });
    frame();
    EXPECT_DOUBLE_EQ(tree.frame_interval(), 1.0 / kFullFrameRate);
    frame();
    frame();
    frame();
    EXPECT_EQ(tree.frame_interval(), kNever);

    // Of the 2 seconds, 0.5 pass in the first frame and leave 1.5. The next frame brings the total
    // to 2.1, so the timer is over, and it does not start again by itself.
    probe.wake_in(2.0);
    frame(0.5);
    EXPECT_DOUBLE_EQ(tree.frame_interval(), 1.5);
    frame(1.6);
    EXPECT_EQ(tree.frame_interval(), kNever);
}

TEST_F(DamageTest, ADrawingRepaintsWhenToldOrWhatItCoversWhenMeasured) {
    auto& drawing = tree.root().add<DrawingWidget>();
    drawing.set_size({100, 100});
    Vec2 dot{20, 20};
    // The callback reads the dot through a reference, so changing the dot changes the picture
    // without the widget knowing. That is why invalidate() has to be called.
    drawing.on_draw = [&](Canvas& c, Size) { c.fill_circle(dot, 5, Color::hex(0xffffff)); };
    frame();
    dot = {60, 60};
    EXPECT_TRUE(frame().empty()) << "nobody said the drawing changed";
    drawing.invalidate();
    EXPECT_EQ(frame(), (std::vector<PixelRect>{{0, 0, 100, 100}}));

    // Measured bounds replace the widget's box by what its calls cover. The frame right after this
    // measures the dot at {60, 60}, so that the next change has an old place to repaint.
    drawing.set_measured_bounds(true);
    frame();
    dot = {20, 20};
    drawing.invalidate();
    const auto rects = frame();
    ASSERT_EQ(rects.size(), 2u) << "the dot's old and new place, not the whole box";
    // The dot of radius 5 at {60, 60} covers 55 to 65. One more pixel on every side gives 54 to
    // 66, and likewise 14 to 26 for the new place.
    EXPECT_EQ(rects[0], (PixelRect{54, 54, 12, 12}));
    EXPECT_EQ(rects[1], (PixelRect{14, 14, 12, 12}));
}

TEST_F(DamageTest, ARepaintInsideAnOpaqueWidgetSkipsWhatLiesBeneath) {
    auto& behind = tree.root().add<DrawingWidget>();
    behind.set_anchor(Anchor::full_rect);
    behind.on_draw = [](Canvas& c, Size s) { c.fill_rect({0, 0, s.w, s.h}, Color::hex(0x223344)); };
    auto& room = tree.root().add<DrawingWidget>();
    room.set_position({20, 20});
    room.set_size({100, 100});
    // This is the widget's word that it fills its whole box, from 20 to 120 both ways. The tree
    // relies on it to skip the background, so the callback must really paint every pixel of the
    // box.
    room.set_opaque(true);
    room.on_draw = [](Canvas& c, Size s) { c.fill_rect({0, 0, s.w, s.h}, Color::hex(0x445566)); };
    auto& dot = tree.root().add<Probe>("dot", nullptr, Size{10, 10});
    dot.set_position({50, 50});
    frame();
    dot.set_position({60, 50});
    // The old and the new place touch, from 50 to 60 and from 60 to 70. Their bounds hold nothing
    // but the two, so they are painted as one rectangle, which lies wholly inside the room.
    ASSERT_EQ(frame().size(), 1u);
    EXPECT_TRUE(canvas.find(DrawOp::clear).empty());
    const auto fills = canvas.find(DrawOp::fill_rect);
    ASSERT_EQ(fills.size(), 1u) << "only the room, not what it hides";
    EXPECT_EQ(fills[0]->color, Color::hex(0x445566));
    // Where it reaches past the room, the repaint draws everything again: the old place
    // (inside) only the room, the new one (across the edge) both.
    dot.set_position({115, 50});
    ASSERT_EQ(frame().size(), 2u);
    EXPECT_EQ(canvas.find(DrawOp::fill_rect).size(), 3u);
    EXPECT_EQ(canvas.find(DrawOp::clear).size(), 1u);
}

TEST_F(DamageTest, AFadedOrTurnedOpaqueWidgetHidesNothingBeneathIt) {
    const std::function<void(DrawingWidget&)> changes[] = {
        [](DrawingWidget& room) { room.set_opacity(0.9); },
        [](DrawingWidget& room) { room.set_rotation(0.3); },
    };
    for (const auto& change : changes) {
        // Each change starts from an empty tree. The frame with no time passing lets the freed
        // widgets go before new ones are added.
        tree.root().free_children();
        tree.process_frame(0.0);
        auto& behind = tree.root().add<DrawingWidget>();
        behind.set_anchor(Anchor::full_rect);
        behind.on_draw = [](Canvas& c, Size s) { c.fill_rect({0, 0, s.w, s.h}, Color::hex(0x223344)); };
        auto& room = tree.root().add<DrawingWidget>();
        room.set_position({20, 20});
        room.set_size({100, 100});
        // The room turns about its centre at {70, 70}. The dot's corner at {30, 30} is 40 units
        // off both ways; turned back by 0.3 it is about 50.03 units off along one side, just past
        // the room's half width of 50, so the background shows there.
        room.set_pivot({50, 50});
        room.set_opaque(true);
        room.on_draw = [](Canvas& c, Size s) { c.fill_rect({0, 0, s.w, s.h}, Color::hex(0x445566)); };
        change(room);
        auto& dot = tree.root().add<Probe>("dot", nullptr, Size{4, 4});
        dot.set_position({30, 30});  // near a corner the turned room leaves open
        frame();
        dot.set_position({32, 30});
        ASSERT_EQ(frame().size(), 1u);
        // Both the clear and the background have to be painted again, since the room no longer
        // hides all that lies beneath it.
        EXPECT_EQ(canvas.find(DrawOp::clear).size(), 1u);
        EXPECT_EQ(canvas.find(DrawOp::fill_rect).size(), 2u) << "the background and the room";
    }
}

// --- Painting piece by piece equals painting whole --------------------------------------

// An image the tree is painted into frame after frame, and a fresh whole painting to compare.
struct Pictures {
    explicit Pictures(int w, int h) { resize(w, h); }
    void resize(int w, int h) {
        width = w;
        height = h;
        // The bytes start as a grey no paint here asks for, so a pixel the painter forgets in the
        // first frame differs from the whole painting. Attaching comes last because assigning may
        // move the bytes to another address.
        pixels.assign(static_cast<std::size_t>(w) * h * 4, 0x55);
        painter.attach(pixels.data(), w, h, w * 4, PixelFormat::argb32, 1.0);
    }
    // The background colour must be the same as in matches_whole, or every uncovered pixel would
    // differ.
    std::vector<PixelRect> paint(WidgetTree& tree) { return painter.paint(tree, Color::hex(0x102030)); }
    // True when the kept picture equals one painted whole now.
    ::testing::AssertionResult matches_whole(WidgetTree& tree) {
        std::vector<unsigned char> whole(pixels.size(), 0);
        cairo_surface_t* s = cairo_image_surface_create_for_data(whole.data(), CAIRO_FORMAT_ARGB32, width, height,
                                                                 width * 4);
        cairo_t* cr = cairo_create(s);
        {
            // The canvas lives in a scope of its own so that it is gone before the Cairo context
            // it draws with is destroyed.
            CairoCanvas canvas(cr);
            canvas.clear(Color::hex(0x102030));
            tree.draw(canvas);
        }
        cairo_destroy(cr);
        // Destroying the last reference finishes the surface, after which the bytes in the vector
        // are complete and may be read.
        cairo_surface_destroy(s);
        // Every byte has to be equal, with no tolerance: both pictures come from the same drawing
        // calls, and the clips lie on whole pixels.
        int differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != pixels[i]) ++differing;
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " bytes differ";
    }
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    FramePainter painter;
};

TEST(DamagePictures, PaintingOnlyChangesGivesTheSamePictureAsPaintingWhole) {
    WidgetTree tree;
    tree.set_viewport_size({240, 320});
    Pictures pictures(240, 320);
    auto& column = tree.root().add<VBox>();
    column.set_anchor(Anchor::full_rect);
    auto& title = column.add<Label>("A title");
    title.set_font_size(22);
    auto& area = column.add<ScrollArea>();
    // The area takes the height the title and the bar leave over, so the twelve rows have to
    // scroll.
    area.set_v_expand(true);
    auto& list = area.add<VBox>();
    list.set_spacing(4);
    std::vector<Button*> buttons;
    for (int i = 0; i < 12; ++i) buttons.push_back(&list.add<Button>("Row " + std::to_string(i)));
    auto& bar = column.add<ProgressBar>();
    bar.set_min_size({0, 12});

    // The kept picture is never cleared between steps, so a missed area stays wrong and is still
    // found by later steps.
    const auto step = [&](const char* what) {
        tree.process_frame(1.0 / 60.0);
        pictures.paint(tree);
        EXPECT_TRUE(pictures.matches_whole(tree)) << "after " << what;
    };
    step("the first frame");
    area.set_scroll(37.5);
    step("a scroll");
    bar.set_value(0.7);
    title.set_text("Another, longer title");
    step("a text and a value");
    auto& cover = tree.root().add<Panel>();
    cover.set_anchor(Anchor::full_rect, Insets::all(30));
    cover.set_style(StyleBox{Color::hex(0x000000, 0.6), 12, 2, Color::hex(0xffffff), {}});
    cover.add<Label>("A popup over everything");
    step("a popup opening");
    cover.set_opacity(0.5);
    step("a fading popup");
    // The removal waits for the frame inside step(), so the reference to the popup must not be
    // used after that.
    cover.queue_free();
    step("the popup closing");
    // Two changes fall into one frame: the row changes its look and also its place, and the scroll
    // area has to be painted with both.
    buttons[3]->set_disabled(true);
    area.set_scroll(80);
    step("a disabled button scrolled");
    // Viewport and image must change together before the next step, at one pixel per unit. The new
    // image holds nothing of the old picture, so it has to be painted whole.
    tree.set_viewport_size({300, 260});
    pictures.resize(300, 260);
    step("a resize");
    // From here on the references to the column, the title, the area and the bar, and the pointers
    // to the buttons, must not be used.
    tree.root().clear_children();
    tree.root().add<Label>("A new screen");
    step("a new screen");
}

}  // namespace
}  // namespace velloran::tk

namespace velloran::tk {
namespace {

// A 200 x 100 image, cleared to a dark blue, and a canvas scaled like a phone's.
struct Image {
    // The context is made from the surface, which works because members are set up in the order
    // they are declared, surface first. At 1.5 pixels a unit the image shows about 133 by 67
    // units.
    Image() : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100)), cr(cairo_create(surface)) {
        cairo_scale(cr, 1.5, 1.5);
        canvas = std::make_unique<CairoCanvas>(cr);
        canvas->clear(Color::hex(0x102040));
    }
    ~Image() {
        // The canvas draws through the context, and the context onto the surface, so they are
        // released in the opposite order to how they were made.
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    int largest_difference(const Image& other) {
        cairo_surface_flush(surface);
        const unsigned char* a = cairo_image_surface_get_data(surface);
        const unsigned char* b = cairo_image_surface_get_data(other.surface);
        int largest = 0;
        // Only the colour bytes count. The fourth byte of an RGB24 pixel is unused and may hold
        // anything. The result is the largest difference in a single channel, from 0 for equal
        // pictures to 255.
        for (int i = 0; i < cairo_image_surface_get_stride(surface) * 100; ++i)
            if (i % 4 != 3) largest = std::max(largest, std::abs(a[i] - b[i]));
        return largest;
    }
    cairo_surface_t* surface;
    cairo_t* cr;
    std::unique_ptr<CairoCanvas> canvas;
};

TEST(BoxPictures, ABoxDrawnAgainIsCopiedFromItsPictureAndLooksTheSame) {
    const StyleBox button{Color::hex(0x3a2a72), 18, 3, Color::hex(0xffc857), {}};
    Image cached;
    Image direct;
    // Two units apart is three whole pixels: the same box on the pixel grid.
    draw_style_box(*cached.canvas, button, {10, 10, 80, 40});
    draw_style_box(*cached.canvas, button, {12, 12, 80, 40});
    EXPECT_EQ(cached.canvas->cached_box_count(), 1u);
    draw_style_box(*direct.canvas, button, {10, 10, 80, 40});
    // A new canvas starts without kept pictures, so the second box is really drawn here and can
    // serve as the measure for the copied one.
    direct.canvas.reset();
    direct.canvas = std::make_unique<CairoCanvas>(direct.cr);
    draw_style_box(*direct.canvas, button, {12, 12, 80, 40});
    EXPECT_LE(cached.largest_difference(direct), 1);

    // A box that differs in anything gets its own picture.
    draw_style_box(*cached.canvas, StyleBox{Color::hex(0x3a2a72), 18, 3, Color::hex(0xff0000), {}}, {12, 12, 80, 40});
    // Half a unit is 0.75 of a pixel. The edges then fall differently on the pixel grid, and a
    // copy would be visibly off, so this box makes a third picture after the first one and the red
    // border's.
    draw_style_box(*cached.canvas, button, {12, 12.5, 80, 40});
    EXPECT_EQ(cached.canvas->cached_box_count(), 3u);
}

TEST(BoxPictures, BoxesCopiedAgainMatchDrawingWhateverTheirFillAndBorder) {
    // An opaque fill is filled plainly past its corners; a see-through one is copied whole.
    // (Boxes without a border are laid on as coverage and keep no picture.)
    const StyleBox looks[] = {
        {Color::hex(0x241a4a), 4, 6, Color::hex(0xcbb7ff), {}},
        {Color::hex(0x241a4a), 30, 1, Color::hex(0x5ee6b0), {}},
        {Color{0.9, 0.2, 0.4, 0.5}, 12, 2, Color::hex(0xffc857), {}},
        {Color{0, 0, 0, 0}, 12, 2, Color::hex(0x5ee6b0), {}},
    };
    for (const StyleBox& look : looks) {
        Image cached;
        Image direct;
        // Stripes behind show any pixel the copy gets wrong.
        for (double x = 0; x < 140; x += 7) {
            cached.canvas->fill_rect({x, 0, 3, 70}, Color::hex(0xff7ab2));
            direct.canvas->fill_rect({x, 0, 3, 70}, Color::hex(0xff7ab2));
        }
        // The corner falls at 12.6 and 9.3 pixels, and two units later at 15.6 and 12.3. The
        // fractions are the same, so the second box can be copied even though neither lies on
        // whole pixels.
        draw_style_box(*cached.canvas, look, {8.4, 6.2, 110, 52});
        draw_style_box(*cached.canvas, look, {10.4, 8.2, 110, 52});
        draw_style_box(*direct.canvas, look, {8.4, 6.2, 110, 52});
        direct.canvas.reset();
        direct.canvas = std::make_unique<CairoCanvas>(direct.cr);
        draw_style_box(*direct.canvas, look, {10.4, 8.2, 110, 52});
        EXPECT_EQ(cached.canvas->cached_box_count(), 1u) << look.corner_radius;
        EXPECT_LE(cached.largest_difference(direct), 1) << look.corner_radius << " " << look.border_width;
    }
}

}  // namespace
}  // namespace velloran::tk

namespace velloran::tk {
namespace {

TEST(CachedDrawing, AKeptDrawingMatchesTheDrawingAndIsRedrawnOnlyWhenItChanges) {
    // A room-like drawing at a place that falls between pixels at this scale.
    WidgetTree tree;
    tree.set_viewport_size({200.0 / 1.5, 100.0 / 1.5});
    auto& room = tree.root().add<DrawingWidget>();
    // At this scale the corner falls at 4.95 and 8.55 pixels, so the edges are shaded and a copy
    // laid in the wrong place would show.
    room.set_position({3.3, 5.7});
    room.set_size({90, 40});
    Color wall = Color::hex(0x241656);
    room.on_draw = [&](Canvas& c, Size s) {
        c.fill_rect({0, 0, s.w, s.h}, Color::hex(0x1a1240));
        c.fill_rect({0, 0, s.w, s.h * 0.6}, wall);
        c.fill_circle({60, 12}, 7, Color::hex(0xf4e7b0));
    };
    Image direct;
    Image kept;
    // No frame is processed in this test, so the layout has to be asked for before the first
    // drawing.
    tree.layout_if_needed();
    {
        // Clipped to whole pixels (less than the image, or Cairo drops the clip), as every
        // repaint is.
        CanvasScope scope(*direct.canvas);
        direct.canvas->clip_rect({0, 0, 150.0 / 1.5, 99.0 / 1.5});
        tree.draw(*direct.canvas);
    }
    // Switched on only after the direct picture is drawn, so that one is sure to come from the
    // callback. The loop then draws twice: once to build the kept drawing and once to reuse it.
    room.set_cached(true);
    for (int i = 0; i < 2; ++i) {
        // Every repaint starts from what lies behind, as the tree's repaints do.
        kept.canvas->clear(Color::hex(0x102040));
        CanvasScope scope(*kept.canvas);
        kept.canvas->clip_rect({0, 0, 150.0 / 1.5, 99.0 / 1.5});
        tree.draw(*kept.canvas);
    }
    EXPECT_EQ(room.cache_builds(), 1);
    // Inside, the very same pixels; the rows between pixels are drawn again under one more
    // clip, which Cairo may shade one or two steps apart.
    EXPECT_LE(kept.largest_difference(direct), 2);

    // The callback reads the wall colour through a reference, so the kept drawing is now out of
    // date. Only invalidate() makes the next draw build it again.
    wall = Color::hex(0x3a1858);
    tree.draw(*kept.canvas);
    EXPECT_EQ(room.cache_builds(), 1) << "kept until told";
    room.invalidate();
    tree.draw(*kept.canvas);
    EXPECT_EQ(room.cache_builds(), 2);
}

}  // namespace
}  // namespace velloran::tk

namespace velloran::tk {
namespace {

// Overlapping see-through shapes: a picture laid on must blend as they do drawn one by one.
void draw_shared_shapes(Canvas& c) {
    c.fill_circle({20, 20}, 14, Color{0.9, 0.3, 0.5, 0.8});
    c.fill_circle({30, 24}, 10, Color::hex(0x2a2140));
    c.line({6, 40}, {44, 8}, 3, Color{1, 1, 1, 0.6});
}

TEST(SharedPictures, APictureIsLaidWhereverTheDrawingStandsInWholePixels) {
    const SharedLook look{7, 1};
    Image shared;
    // At 1.5 pixels a unit, two units are three whole pixels: the same picture; a third of a
    // unit is half a pixel: a picture of its own.
    const Vec2 places[] = {{10.3, 8.7}, {12.3, 10.7}, {30.3, 6.7}, {10.63, 8.7}};
    const bool made[] = {true, false, false, true};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        Image direct;
        for (Image* image : {&shared, &direct}) {
            // Both images start afresh at each place, so the comparison sees just the one drawing,
            // and what earlier places left behind does not count.
            image->canvas->clear(Color::hex(0x5ee6b0));
            CanvasScope scope(*image->canvas);
            image->canvas->translate(places[i]);
            if (image == &shared) {
                // The answer is true when the call had to make a picture and false when it could
                // do without making one.
                EXPECT_EQ(shared.canvas->draw_shared(look, draw_shared_shapes), made[i]) << i;
            } else {
                draw_shared_shapes(*direct.canvas);
            }
        }
        EXPECT_LE(shared.largest_difference(direct), 2) << i;
    }
    EXPECT_EQ(shared.canvas->shared_picture_count(), 2u);

    // Another look, or the drawing faded, is never laid from these pictures.
    EXPECT_TRUE(shared.canvas->draw_shared(SharedLook{7, 2}, draw_shared_shapes));
    {
        CanvasScope scope(*shared.canvas);
        // The false answer here does not mean a copy was laid: faded shapes that overlap must be
        // blended one by one, and the count below shows that no picture was added for them.
        shared.canvas->multiply_alpha(0.5);
        EXPECT_FALSE(shared.canvas->draw_shared(look, draw_shared_shapes));
    }
    EXPECT_EQ(shared.canvas->shared_picture_count(), 3u);
    // An empty drawing is kept too, without pixels.
    const std::size_t bytes = shared.canvas->shared_picture_bytes();
    // The first call makes the entry and the second finds it, so an empty drawing is not run again
    // and again to learn that it is empty.
    EXPECT_TRUE(shared.canvas->draw_shared(SharedLook{8}, [](Canvas&) {}));
    EXPECT_FALSE(shared.canvas->draw_shared(SharedLook{8}, [](Canvas&) {}));
    EXPECT_EQ(shared.canvas->shared_picture_bytes(), bytes);
}

}  // namespace
}  // namespace velloran::tk
