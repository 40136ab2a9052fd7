/*
 * Checks drawing from the single colour up to a finished image file. Most tests lay out a small
 * widget tree, draw it into a recording canvas and read the records, which carry the transform,
 * clip and alpha in force at each call, so that positions can be compared as numbers without
 * looking at pixels. Layout has to run before drawing, through process_frame or frame. Where Cairo
 * itself matters, a test draws with the real canvas: one counts the text shapes it keeps, and the
 * last renders a whole tree to a PNG and reads single pixels back.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "test_helpers.h"

namespace velloran::tk {
namespace {

TEST(Color, HexAndShading) {
    const Color c = Color::hex(0x5ee6b0);
    EXPECT_DOUBLE_EQ(c.r, 0x5e / 255.0);
    EXPECT_DOUBLE_EQ(c.g, 0xe6 / 255.0);
    EXPECT_DOUBLE_EQ(c.b, 0xb0 / 255.0);
    EXPECT_EQ(c.a, 1.0);
    struct Case {
        Color in;
        double amount;
        Color dark;
        Color light;
    };
    // Darkening moves each channel towards 0 and lightening towards 1 by the given share of the
    // way: at 0.5, a channel of 0.5 becomes 0.25 or 0.75, and one that is already 1.0 stays there
    // when lightened. Alpha is left alone, so shading never makes a colour more see-through.
    const Case cases[] = {
        {{0.5, 1.0, 0.0, 0.4}, 0.5, {0.25, 0.5, 0.0, 0.4}, {0.75, 1.0, 0.5, 0.4}},
        {{0.2, 0.4, 0.8, 1.0}, 0.0, {0.2, 0.4, 0.8, 1.0}, {0.2, 0.4, 0.8, 1.0}},
        {{0.2, 0.4, 0.8, 1.0}, 1.0, {0.0, 0.0, 0.0, 1.0}, {1.0, 1.0, 1.0, 1.0}},
    };
    for (const Case& k : cases) {
        const Color d = k.in.darkened(k.amount);
        const Color l = k.in.lightened(k.amount);
        EXPECT_NEAR(d.r, k.dark.r, 1e-12);
        EXPECT_NEAR(d.g, k.dark.g, 1e-12);
        EXPECT_NEAR(d.b, k.dark.b, 1e-12);
        EXPECT_EQ(d.a, k.in.a);
        EXPECT_NEAR(l.r, k.light.r, 1e-12);
        EXPECT_NEAR(l.g, k.light.g, 1e-12);
        EXPECT_NEAR(l.b, k.light.b, 1e-12);
        EXPECT_EQ(l.a, k.in.a);
    }
    EXPECT_EQ(c.with_alpha(0.3).a, 0.3);
}

TEST(RecordingCanvas, ArcIsAPolylineOfTheRequestedPoints) {
    RecordingCanvas canvas;
    canvas.arc({10, 10}, 5, 0.0, std::numbers::pi / 2, 7, 2.0, Color::hex(0xff0000));
    const auto arcs = canvas.find(DrawOp::arc);
    ASSERT_EQ(arcs.size(), 1u);
    const DrawRecord& r = *arcs[0];
    // Seven points include both ends, so the quarter circle is made of six pieces of 15 degrees
    // each. It runs from the right of the centre to {10, 15}, which is below it, as y grows
    // downwards.
    ASSERT_EQ(r.points.size(), 7u);
    EXPECT_NEAR(r.points.front().x, 15, 1e-9);
    EXPECT_NEAR(r.points.front().y, 10, 1e-9);
    EXPECT_NEAR(r.points.back().x, 10, 1e-9);
    EXPECT_NEAR(r.points.back().y, 15, 1e-9);
    for (const Vec2& p : r.points) EXPECT_NEAR((p - Vec2{10, 10}).length(), 5, 1e-9);
}

TEST(RecordingCanvas, TracksTransformClipAndAlphaStack) {
    RecordingCanvas canvas;
    canvas.push();
    canvas.translate({10, 0});
    canvas.clip_rect({0, 0, 20, 20});
    canvas.multiply_alpha(0.5);
    canvas.push();
    canvas.scale_about({2, 2}, {5, 5});
    canvas.multiply_alpha(0.5);
    canvas.fill_circle({6, 5}, 1, Color::hex(0xffffff));
    canvas.pop();
    canvas.fill_rect({0, 0, 1, 1}, Color::hex(0xffffff));
    canvas.pop();
    // Two pushes meet three pops. The third must leave the starting state as it is, so the line
    // drawn next has no clip and no transform, and the depth ends at 0 rather than below.
    canvas.pop();  // unbalanced pop is ignored
    canvas.line({0, 0}, {1, 1}, 1, Color::hex(0));

    const auto& recs = canvas.records();
    ASSERT_EQ(recs.size(), 3u);
    // The inner scale works first: x 6 lies 1 from the pivot at 5 and moves to 7, and the shift by
    // 10 makes it 17. The two halvings of alpha multiply to 0.25.
    EXPECT_EQ(recs[0].mapped({6, 5}), (Vec2{17, 5}));
    EXPECT_DOUBLE_EQ(recs[0].alpha, 0.25);
    // The clip was given before the scale and is recorded in the canvas's outermost coordinates,
    // so it is shifted by 10 but not doubled.
    EXPECT_EQ(recs[0].clip, (Rect{10, 0, 20, 20}));
    EXPECT_DOUBLE_EQ(recs[1].alpha, 0.5);
    EXPECT_EQ(recs[1].mapped({0, 0}), (Vec2{10, 0}));
    EXPECT_FALSE(recs[2].clip.has_value());
    EXPECT_EQ(recs[2].transform, Affine{});
    EXPECT_EQ(canvas.depth(), 0);
}

TEST(CairoCanvas, RepeatedTextReusesItsShape) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    {
        // The canvas has a scope of its own because it must be gone before its context is
        // destroyed.
        CairoCanvas canvas(cr);
        for (int frame = 0; frame < 3; ++frame) {
            canvas.text("12", {0, 0}, 14, Color::hex(0xffffff));
            canvas.text("12", {0, 10}, 14, Color::hex(0xff0000), TextAlign::center);
        }
        // Six draws that differ in place, colour and alignment share one shaped text. The font
        // size is part of what tells shapes apart, so size 18 adds a second one.
        EXPECT_EQ(canvas.cached_text_count(), 1u);
        canvas.text("12", {0, 0}, 18, Color::hex(0xffffff));
        EXPECT_EQ(canvas.cached_text_count(), 2u);
        EXPECT_GT(canvas.measure_text("12", 18).w, canvas.measure_text("12", 14).w);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(DrawingWidget, ScaleAboutPivotAppliesToItsDrawingAndChildren) {
    WidgetTree tree;
    tree.set_viewport_size({200, 200});
    auto& art = tree.root().add<DrawingWidget>();
    art.set_position({10, 20});
    art.set_size({40, 40});
    art.set_draw_scale({2.0, 3.0});
    art.set_pivot({20, 20});
    art.on_draw = [](Canvas& c, Size size) {
        c.fill_polygon(std::vector<Vec2>{{0, 0}, {size.w, 0}, {size.w / 2, size.h}}, Color::hex(0x00ff00));
    };
    auto& child = art.add<DrawingWidget>();
    child.set_position({20, 20});
    child.set_size({4, 4});
    child.on_draw = [](Canvas& c, Size) { c.fill_circle({0, 0}, 2, Color::hex(0xff00ff)); };
    tree.process_frame(0);

    RecordingCanvas canvas;
    tree.draw(canvas);
    const auto polys = canvas.find(DrawOp::fill_polygon);
    const auto circles = canvas.find(DrawOp::fill_circle);
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    // The pivot stays put; everything else spreads from it by the scale.
    EXPECT_EQ(polys[0]->mapped({20, 20}), (Vec2{30, 40}));
    // Each point goes to pivot plus offset times scale, then by the widget's position. For {0, 0}
    // that is 20 - 40 + 10 = -10 across and 20 - 60 + 20 = -20 down.
    EXPECT_EQ(polys[0]->mapped({0, 0}), (Vec2{-10, -20}));
    EXPECT_EQ(polys[0]->mapped({40, 40}), (Vec2{70, 100}));
    EXPECT_EQ(circles[0]->mapped({0, 0}), (Vec2{30, 40})) << "the child sits on the pivot";
    // The child's {1, 1} is {21, 21} in its parent, one unit from the pivot, so it lands 2 across
    // and 3 down from {30, 40}.
    EXPECT_EQ(circles[0]->mapped({1, 1}), (Vec2{32, 43}));
}

TEST(DrawingWidget, OpacityMultipliesDownTheTree) {
    WidgetTree tree;
    tree.set_viewport_size({50, 50});
    auto& outer = tree.root().add<DrawingWidget>();
    outer.set_size({10, 10});
    outer.set_opacity(0.5);
    auto& inner = outer.add<DrawingWidget>();
    inner.set_size({10, 10});
    inner.set_opacity(0.4);
    inner.on_draw = [](Canvas& c, Size) { c.fill_rect({0, 0, 1, 1}, Color::hex(0xffffff)); };
    auto& gone = tree.root().add<DrawingWidget>();
    gone.set_size({10, 10});
    gone.set_opacity(0.0);
    gone.on_draw = [](Canvas& c, Size) { c.fill_rect({0, 0, 1, 1}, Color::hex(0x000000)); };
    RecordingCanvas canvas;
    tree.frame(0, canvas);
    // Only the inner widget leaves a record, with alpha 0.5 times 0.4. A widget at opacity 0 is
    // skipped altogether and not drawn invisibly.
    ASSERT_EQ(canvas.records().size(), 1u);
    EXPECT_DOUBLE_EQ(canvas.records()[0].alpha, 0.2);
}

TEST(ProgressBar, FillFollowsValueAndRecoloursAtOnce) {
    WidgetTree tree;
    tree.set_viewport_size({200, 50});
    auto& bar = tree.root().add<ProgressBar>();
    bar.set_size({100, 12});
    bar.set_range(0, 50);
    bar.set_value(20);
    bar.set_corner_radius(6);
    // A value beyond the range is brought back to its end at 50. The value is then set to 20
    // again, which is 40 % of the range and so 40 of the bar's 100 units.
    bar.set_value(80);
    EXPECT_EQ(bar.value(), 50) << "clamped to the range";
    bar.set_value(20);
    tree.process_frame(0);
    EXPECT_EQ(bar.rect().h, 12);

    RecordingCanvas canvas;
    tree.draw(canvas);
    auto boxes = canvas.find(DrawOp::rounded_rect);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->rect, (Rect{0, 0, 100, 12}));
    EXPECT_EQ(boxes[1]->rect, (Rect{0, 0, 40, 12}));
    EXPECT_EQ(boxes[1]->color, Color::hex(0x5ee6b0));

    bar.set_fill_color(Color::hex(0xff5040));
    canvas.clear_records();
    tree.draw(canvas);
    // The boxes have to be looked up again, since the earlier results belong to records that have
    // been cleared.
    boxes = canvas.find(DrawOp::rounded_rect);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->color, Color::hex(0xff5040));
    EXPECT_EQ(tree.layout_pass_count(), 1) << "recolouring needs no layout";
}

TEST(Button, NarrowEllipsisButtonCutsItsText) {
    WidgetTree tree;
    tree.set_viewport_size({60, 100});
    auto& box = tree.root().add<VBox>();
    box.set_anchor(Anchor::full_rect);
    auto& wide = box.add<Button>("A much longer caption than fits");
    wide.set_text_overflow(TextOverflow::ellipsis);
    auto& small = box.add<Button>("OK");
    tree.process_frame(0);
    // The button takes the 60 units of its column although its caption needs more, and the text is
    // cut instead. The short caption fits the same width and stays whole.
    EXPECT_EQ(wide.rect().w, 60);
    EXPECT_TRUE(wide.is_text_ellipsized());
    EXPECT_FALSE(small.is_text_ellipsized());
    EXPECT_EQ(wide.rect().h, small.rect().h) << "still one line";
}

TEST(RenderToPng, WritesTheTreeAtTheRequestedScale) {
    WidgetTree tree;
    auto theme = std::make_shared<Theme>();
    theme->panel_style = StyleBox{Color::hex(0x203040), 10, 2, Color::hex(0x5ee6b0), Insets::all(12)};
    theme->label_color = Color::hex(0xf0f0f0);
    tree.root().set_theme(theme);
    auto& panel = tree.root().add<Panel>();
    panel.set_anchor(Anchor::full_rect, Insets::all(8));
    auto& col = panel.add<VBox>();
    col.set_spacing(8);
    auto& title = col.add<Label>("Velloran \xE2\x98\x85 toolkit \xC2\xB7 check \xE2\x80\x94 ok");
    title.set_font_size(18);
    auto& body = col.add<Label>("A wrapped paragraph of text that needs more than one line here.");
    body.set_wrap(TextWrap::word);
    auto& row = col.add<HBox>();
    row.set_spacing(8);
    auto& yes = row.add<Button>("Feed");
    yes.set_h_expand(true);
    auto& no = row.add<Button>("Play");
    no.set_h_expand(true);
    no.set_disabled(true);
    auto& bar = col.add<ProgressBar>();
    bar.set_value(0.65);
    auto& field = col.add<TextField>();
    field.set_placeholder("Name your pet");
    auto& art = col.add<DrawingWidget>();
    art.set_min_size({0, 60});
    art.on_draw = [](Canvas& c, Size s) {
        c.fill_circle({s.w / 2, s.h / 2}, 24, Color::hex(0xffcc66));
        c.arc({s.w / 2, s.h / 2}, 28, 0, std::numbers::pi, 16, 3, Color::hex(0xffffff));
    };

    const std::string path = std::string(VELLORAN_TOOLKIT_TEST_OUT) + "/toolkit_render.png";
    // A file left from an earlier run could otherwise be read back as if this run had written it.
    std::filesystem::remove(path);
    ASSERT_TRUE(render_to_png(tree, 480, 600, 1.5, path));
    // The tree was given no viewport size; rendering sets it from the pixels and the scale, 480 /
    // 1.5 by 600 / 1.5.
    EXPECT_EQ(tree.viewport_size(), (Size{320, 400}));

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 480);
    EXPECT_EQ(cairo_image_surface_get_height(png), 600);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Rows are counted in bytes by the stride, so the row is found before the pointer is treated
    // as 32-bit pixels. The mask drops the top byte, leaving red, green and blue as in a hex
    // colour.
    auto pixel = [&](int x, int y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
        return *p & 0xffffffu;
    };
    // Inside the panel near its bottom-right corner: panel fill. Outside it: background.
    const Rect pr = panel.global_rect();
    // Six units above the bottom lies within the padding of 12, clear of the border of 2 and of
    // any child, and 20 units from the right is past the rounded corner of 10.
    EXPECT_EQ(pixel(static_cast<int>((pr.right() - 20) * 1.5), static_cast<int>((pr.bottom() - 6) * 1.5)), 0x203040u);
    EXPECT_EQ(pixel(2, 2), 0x000000u);
    // The middle of the drawn circle.
    const Rect ar = art.global_rect();
    EXPECT_EQ(pixel(static_cast<int>(ar.center().x * 1.5), static_cast<int>(ar.center().y * 1.5)), 0xffcc66u);
    cairo_surface_destroy(png);
}

}  // namespace
}  // namespace velloran::tk
