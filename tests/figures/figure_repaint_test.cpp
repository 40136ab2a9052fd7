// The figure repaints every frame only inside the area it reports: whatever a species draws
// (any stage, form, mood, reaction, accessory, moment of its motion) must lie in that area,
// or moving figures would leave trails on screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "figure_fixture.h"

namespace velloran::testing {
namespace {

using tk::DrawOp;
using tk::DrawRecord;
using tk::Rect;
using tk::Vec2;

const char* const kRepaintedSpecies[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                         "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};

// Bounds of a record's geometry in tree coordinates, strokes included (antialiasing only
// shades pixels the geometry touches, and repainted areas are whole pixels).
Rect record_bounds(const DrawRecord& r) {
    Rect local;
    // A sliver of padding makes the check slightly strict: a shape that exactly reaches the edge
    // of the reported area already counts as outside.
    double pad = 1e-6;
    switch (r.op) {
        case DrawOp::fill_rect:
        case DrawOp::rounded_rect:
        case DrawOp::text:
            local = r.rect;
            break;
        case DrawOp::fill_circle:
            local = {r.points.at(0).x - r.radius, r.points.at(0).y - r.radius, 2 * r.radius, 2 * r.radius};
            break;
        default: {
            if (r.points.empty()) return {};
            double l = r.points[0].x, t = r.points[0].y, rr = l, b = t;
            for (const Vec2& p : r.points) {
                l = std::min(l, p.x);
                t = std::min(t, p.y);
                rr = std::max(rr, p.x);
                b = std::max(b, p.y);
            }
            local = {l, t, rr - l, b - t};
            pad += r.width * 0.5;
        }
    }
    // Padding is added before the transform, so a stroke's width is scaled along with the figure.
    return r.transform.apply_bounds(local.grown(pad));
}

// Shared edges count as inside.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

struct Case {
    std::string species;
    int stage;
    std::string form;
    std::string mood;
    std::string reaction;
    std::string accessory;
};

// Runs one combination in a game of its own, so no reaction, mood or motion carries over from the
// case before.
void expect_drawn_inside(const Case& c) {
    FigureGame game;
    game.own(c.species, {{"stage", c.stage}, {"variant", c.form}, {"accessory", c.accessory}});
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_creature_id(c.species);
    figure.set_use_live(true);
    figure.set_mood_override(c.mood);
    figure.set_sprite_scale(1.45);
    figure.place({360, 400});
    // One frame runs before the reaction starts, so the figure has been processed and laid out
    // once by then.
    stage.frame(0.1);
    if (!c.reaction.empty()) figure.react(c.reaction);
    // Through the reaction's peak and a few seconds of idle motion.
    for (int step = 0; step < 24; ++step) {
        // Eight short steps cover the first 0.4 seconds closely, then sixteen of 0.37 add about
        // 5.9 seconds of idle motion.
        stage.frame(step < 8 ? 0.05 : 0.37);
        stage.tree.collect_damage();
        // The area is read after the damage is collected and before drawing, with no frame
        // between, so it belongs to the same moment as the records checked against it.
        const Rect area = figure.painted_bounds();
        Drawing drawing = stage.draw();
        for (const DrawRecord& r : drawing.records()) {
            const Rect drawn = record_bounds(r);
            // A failed assertion leaves only this helper, so the remaining combinations still run
            // and report their own failures.
            ASSERT_TRUE(inside(drawn, area))
                << c.species << " stage " << c.stage << " " << c.form << " " << c.mood << " " << c.reaction << " "
                << c.accessory << " step " << step << ": op " << static_cast<int>(r.op) << " at " << drawn.x << ","
                << drawn.y << " " << drawn.w << "x" << drawn.h << " outside " << area.x << "," << area.y << " "
                << area.w << "x" << area.h;
        }
    }
}

TEST(FigureRepaint, EverySpeciesDrawsInsideItsRepaintedArea) {
    for (const char* species : kRepaintedSpecies) {
        // The full product of looks is not run. Every stage meets two contrasting combinations,
        // and the loops below add the other moods at stage 2 and the other accessories at stage 1,
        // which makes 8 + 5 + 2 = 15 cases a species.
        for (int stage = 0; stage <= 3; ++stage) {
            expect_drawn_inside({species, stage, "gleaming", "happy", "play", "pixel_crown"});
            expect_drawn_inside({species, stage, "cozy", "sleep", "feed", "scarf"});
        }
        for (const char* mood : {"idle", "sick", "hungry", "dirty", "sad"}) {
            expect_drawn_inside({species, 2, "sporty", mood, "pet", "mini_headset"});
        }
        for (const char* accessory : {"bow", "round_glasses"}) {
            expect_drawn_inside({species, 1, "classic", "happy", "bath", accessory});
        }
    }
}

TEST(FigureRepaint, TheFigureAsksForFramesAtItsIdleRateAndFullSpeedDuringAReaction) {
    FigureGame game;
    game.own("luma");
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.place({360, 400});
    tk::RecordingCanvas canvas;
    // One frame as the window runs it: process, then paint what changed.
    const auto frame = [&](double dt) {
        stage.frame(dt);
        return stage.tree.paint_changes(canvas, {720, 1280, 1.0});
    };
    // The first frame paints a tree that has never been painted, so the areas are counted on the
    // second, when only the figure's motion is left to repaint.
    frame(0.1);
    const auto painted = frame(0.1);
    ASSERT_EQ(painted.size(), 1u) << "an idle figure repaints its own box";
    EXPECT_DOUBLE_EQ(stage.tree.frame_interval(), 1.0 / CreatureVisual::IDLE_FPS);
    figure.react("pet");
    frame(0.1);
    EXPECT_DOUBLE_EQ(stage.tree.frame_interval(), 1.0 / tk::kFullFrameRate);
    // This frame alone spans the whole reaction. One more follows before the interval is read, so
    // the rate is judged on a frame that starts with the reaction's time used up.
    frame(CreatureVisual::REACT_SECONDS);
    frame(0.1);
    EXPECT_DOUBLE_EQ(stage.tree.frame_interval(), 1.0 / CreatureVisual::IDLE_FPS);
}

}  // namespace
}  // namespace velloran::testing
