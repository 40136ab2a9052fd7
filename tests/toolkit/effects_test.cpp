#include "toolkit/effects.h"

#include <gtest/gtest.h>

#include "toolkit/recording_canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {
namespace {

struct EffectsTest : ::testing::Test {
    EffectsTest() : layer(tree.root().add<EffectsLayer>()) { tree.set_viewport_size({400, 400}); }
    std::size_t draws(DrawOp op) {
        RecordingCanvas canvas;
        tree.draw(canvas);
        return canvas.find(op).size();
    }
    WidgetTree tree;
    EffectsLayer& layer;
};

TEST_F(EffectsTest, ABurstLivesItsLifeAndThenDrawsNothing) {
    layer.burst(Burst{{200, 200}, Color::hex(0xff7ab2), 10, ParticleShape::dot, 100.0, 0.5});
    EXPECT_EQ(layer.particle_count(), 10u);
    EXPECT_EQ(draws(DrawOp::fill_circle), 10u);
    tree.process_frame(0.3);
    EXPECT_TRUE(layer.is_active());
    tree.process_frame(0.3);  // past the longest life (0.5 s)
    EXPECT_FALSE(layer.is_active());
    EXPECT_EQ(draws(DrawOp::fill_circle), 0u);
}

TEST_F(EffectsTest, AFullPoolReusesTheOldestSlots) {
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

}  // namespace
}  // namespace velloran::tk
