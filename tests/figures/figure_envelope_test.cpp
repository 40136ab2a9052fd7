// Every figure, at any stage, form and moment of its idle motion or a reaction, stays
// inside the envelope the screens size their rooms and cards by.

#include <gtest/gtest.h>

#include <cstdio>

#include "figure_fixture.h"

namespace velloran::testing {
namespace {

using tk::Rect;
using tk::Vec2;

// What the figure covers in its parent, relative to its anchor, at its current frame.
Rect drawn_about_anchor(CreatureVisual& figure) {
    const Rect local = figure.paint_bounds();
    const Vec2 scale = figure.draw_scale();
    const Vec2 pivot = figure.pivot();
    const Vec2 origin = figure.rect().position() - figure.anchor_pos();
    const Vec2 a = origin + pivot + Vec2{(local.x - pivot.x) * scale.x, (local.y - pivot.y) * scale.y};
    return {a.x, a.y, local.w * scale.x, local.h * scale.y};
}

TEST(FigureEnvelope, EveryFigureStaysInsideTheEnvelopeAtEveryMoment) {
    const char* const species[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                   "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};
    TestGame game;
    const Rect envelope = CreatureVisual::envelope();
    Rect seen;
    for (const char* id : species) {
        for (int stage_number = 0; stage_number <= 2; ++stage_number) {
            for (const char* form : {"classic", "gleaming", "cozy", "sporty"}) {
                for (const char* react : {"", "pet", "play"}) {
                    Stage stage;
                    auto& figure = stage.add<CreatureVisual>(game.services());
                    figure.set_creature_id(id);
                    figure.set_use_live(false);
                    figure.set_preview_stage(stage_number);
                    figure.set_preview_variant(form);
                    figure.set_mood_override("sleep");
                    figure.place({400, 400});
                    if (*react != '\0') figure.react(react);
                    // The bobs and sways repeat within a few seconds; a reaction within 0.7.
                    for (int step = 0; step < 48; ++step) {
                        stage.frame(*react != '\0' ? 0.7 / 48 : 0.13);
                        const Rect drawn = drawn_about_anchor(figure);
                        seen = seen.united(drawn);
                        EXPECT_GE(drawn.x, envelope.x) << id << " " << stage_number << " " << form << " " << react;
                        EXPECT_GE(drawn.y, envelope.y) << id << " " << stage_number << " " << form << " " << react;
                        EXPECT_LE(drawn.right(), envelope.right()) << id << " " << stage_number << " " << form;
                        EXPECT_LE(drawn.bottom(), envelope.bottom()) << id << " " << stage_number << " " << form;
                    }
                }
            }
        }
    }
    // The envelope is tight enough that rooms sized by it show the figure large.
    std::printf("drawn %.1f %.1f %.1f %.1f\n", seen.x, seen.y, seen.right(), seen.bottom());
    EXPECT_LE(envelope.h, seen.h + 24.0);
    EXPECT_LE(envelope.w, seen.w + 24.0);
}

}  // namespace
}  // namespace velloran::testing
