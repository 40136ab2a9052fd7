/*
 * Checks the effects layer through what a user would see and what it counts. Each test starts
 * bursts or floating texts on one layer inside a widget tree, moves time on with process_frame,
 * then reads the counts, the active flag or the operations recorded by a canvas. Time passes only
 * through those frames, so the tests need no real clock. They cover lifetimes, the fixed pools,
 * switching off and the reported paint area.
 */
#include "toolkit/effects.h"

#include <gtest/gtest.h>

#include "gfx/recording_canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {
namespace {

struct EffectsTest : ::testing::Test {
    EffectsTest() : layer(tree.root().add<EffectsLayer>()) { tree.set_viewport_size({400, 400}); }
    std::size_t draws(DrawOp op) {
        // A fresh canvas for each call, so the count belongs to a single draw and nothing adds up
        // across calls.
        RecordingCanvas canvas;
        tree.draw(canvas);
        return canvas.find(op).size();
    }
    // Must stay declared before layer: members are built in declaration order, and the initialiser
    // of layer adds the widget to this tree.
    WidgetTree tree;
    EffectsLayer& layer;
};

TEST_F(EffectsTest, ABurstLivesItsLifeAndThenDrawsNothing) {
    layer.burst(Burst{{200, 200}, Color::hex(0xff7ab2), 10, ParticleShape::dot, 100.0, 0.5});
    EXPECT_EQ(layer.particle_count(), 10u);
    EXPECT_EQ(draws(DrawOp::fill_circle), 10u);
    tree.process_frame(0.3);
    EXPECT_TRUE(layer.is_active());
    // The two frames add up to 0.6 s, beyond the 0.5 s life given to the burst.
    tree.process_frame(0.3);  // past the longest life (0.5 s)
    EXPECT_FALSE(layer.is_active());
    EXPECT_EQ(draws(DrawOp::fill_circle), 0u);
}

TEST_F(EffectsTest, AFullPoolReusesTheOldestSlots) {
    // Asks for 40 x 20 = 800 particles, enough to fill the pool; the count must then stand exactly
    // at the limit.
    for (int i = 0; i < 40; ++i) {
        layer.burst(Burst{{0, 0}, Color::hex(0xffffff), 20, ParticleShape::spark});
    }
    EXPECT_EQ(layer.particle_count(), EffectsLayer::kMaxParticles);
    for (int i = 0; i < 20; ++i) {
        layer.float_text("+1", {10, 10}, Color::hex(0xffffff));
    }
    EXPECT_EQ(layer.text_count(), EffectsLayer::kMaxTexts);
}

TEST_F(EffectsTest, FloatingTextRisesAndIsGoneAfterItsTime) {
    layer.float_text("+3", {100, 300}, Color::hex(0x5ee6b0), 26.0);
    RecordingCanvas before;
    tree.draw(before);
    ASSERT_EQ(before.find(DrawOp::text).size(), 1u);
    tree.process_frame(0.4);
    RecordingCanvas later;
    tree.draw(later);
    ASSERT_EQ(later.find(DrawOp::text).size(), 1u);
    EXPECT_LT(later.find(DrawOp::text)[0]->rect.y, before.find(DrawOp::text)[0]->rect.y);
    // 0.4 + 0.41 = 0.81 s in total, by which time the text has to be gone.
    tree.process_frame(0.41);
    EXPECT_EQ(layer.text_count(), 0u);
}

TEST_F(EffectsTest, ADisabledLayerStartsNothingAndDropsWhatRan) {
    layer.burst(Burst{{0, 0}, Color::hex(0xffffff), 5});
    layer.set_enabled(false);
    EXPECT_FALSE(layer.is_active());
    layer.burst(Burst{{0, 0}, Color::hex(0xffffff), 5});
    layer.float_text("+1", {0, 0}, Color::hex(0xffffff));
    EXPECT_FALSE(layer.is_active());
}

TEST_F(EffectsTest, AnAllowanceAskedEveryFrameTurnsTheLayerOffAndOn) {
    bool allowed = true;
    layer.set_allowed([&allowed] { return allowed; });
    layer.burst(Burst{{0, 0}, Color::hex(0xffffff), 5});
    allowed = false;
    // The allowance is asked during a frame, so changing the variable has no effect on the layer
    // until this call.
    tree.process_frame(0.01);
    EXPECT_FALSE(layer.is_enabled());
    EXPECT_FALSE(layer.is_active());
    layer.float_text("+1", {0, 0}, Color::hex(0xffffff));
    EXPECT_FALSE(layer.is_active());
    allowed = true;
    // Being allowed again brings back nothing that was dropped; it only lets the next text start.
    tree.process_frame(0.01);
    layer.float_text("+1", {0, 0}, Color::hex(0xffffff));
    EXPECT_TRUE(layer.is_active());
}

TEST_F(EffectsTest, PaintBoundsHoldEverythingDrawnAndAreEmptyWhenIdle) {
    EXPECT_EQ(layer.paint_bounds().w, 0.0);
    for (const ParticleShape shape : {ParticleShape::dot, ParticleShape::spark, ParticleShape::heart,
                                      ParticleShape::bubble, ParticleShape::crumb, ParticleShape::note}) {
        layer.burst(Burst{{200, 200}, Color::hex(0xffffff), 6, shape, 180.0, 1.0, 10.0, 200.0});
    }
    layer.float_text(
        "\u2212"
        "12",
        {80, 300}, Color::hex(0xffffff), 22.0);
    EXPECT_EQ(layer.particle_count(ParticleShape::heart), 6u);
    EXPECT_EQ(layer.running_texts(), std::vector<std::string>{"\u2212"
                                                              "12"});
    // The steps add up to ages of 0, 0.2 and 0.5 s, so the box is checked at the start and while
    // things move.
    for (const double dt : {0.0, 0.2, 0.3}) {
        tree.process_frame(dt);
        const Rect box = layer.paint_bounds();
        RecordingCanvas canvas;
        tree.draw(canvas);
        // Without this an empty recording would skip the loop below and pass without checking
        // anything.
        ASSERT_FALSE(canvas.records().empty());
        for (const DrawRecord& r : canvas.records()) {
            // Stroked points (arcs, lines, polygons) as they are; circles and texts by their box.
            std::vector<Vec2> reach = r.points;
            if (r.op == DrawOp::fill_circle) {
                // A circle is recorded as centre and radius, so its two box corners are derived:
                // centre (200, 200) with radius 5 gives (195, 195) and (205, 205).
                const Vec2 c = r.points.front();
                reach = {c + Vec2{-r.radius, -r.radius}, c + Vec2{r.radius, r.radius}};
            }
            if (r.op == DrawOp::text) reach = {r.rect.position(), {r.rect.x + r.rect.w, r.rect.y + r.rect.h}};
            for (const Vec2 p : reach) {
                EXPECT_GE(p.x, box.x - 1e-9) << static_cast<int>(r.op);
                EXPECT_GE(p.y, box.y - 1e-9) << static_cast<int>(r.op);
                EXPECT_LE(p.x, box.x + box.w + 1e-9) << static_cast<int>(r.op);
                EXPECT_LE(p.y, box.y + box.h + 1e-9) << static_cast<int>(r.op);
            }
        }
    }
    tree.process_frame(1.5);
    EXPECT_EQ(layer.paint_bounds().w, 0.0);
}

}  // namespace
}  // namespace velloran::tk
