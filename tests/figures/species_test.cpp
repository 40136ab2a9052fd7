// The ten species drawings: silhouette rules, stage details, and the moving parts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "figure_fixture.h"

namespace velloran::testing {
namespace {

using tk::Color;
using tk::DrawOp;
using tk::DrawRecord;
using tk::Vec2;

constexpr double kPi = std::numbers::pi;
// A silhouette may use only these two colours, apart from the white of nibble's teeth. They are
// fixed here rather than read from the figure's palette, so a change to the silhouette colours
// must be repeated here.
constexpr Color kInk = Color::hex(0x3e3466);
constexpr Color kRing = Color::hex(0xb8aee0);
constexpr Color kWhite = Color::hex(0xffffff);
const char* const kSpecies[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};

// Expected points are recomputed from formulas, so a tiny rounding difference is accepted. A real
// shift in a drawing is far larger than 1e-9.
bool near(Vec2 a, Vec2 b) { return (a - b).length() < 1e-9; }

// A preview figure of `id` at `stage` whose clock reads `t`.
struct Preview {
    // The stage is new, so one frame of length `t` brings the clock to `t`. Tests that want a
    // silhouette switch it on afterwards and then draw without another frame.
    Preview(const std::string& id, int stage_number, double t, const std::string& mood = "") {
        figure = &stage.add<CreatureVisual>(game.services());
        figure->set_creature_id(id);
        figure->set_use_live(false);
        figure->set_preview_stage(stage_number);
        figure->set_mood_override(mood);
        stage.frame(t);
    }
    Drawing draw() { return figure_records(*figure); }

    // The order of these members matters: they are destroyed in reverse, so the stage goes before
    // the game whose services the figure was given.
    FigureGame game;
    Stage stage;
    // This points at the figure added to the stage above, so it must not be used once the Preview
    // is gone.
    CreatureVisual* figure = nullptr;
};

TEST(Species, SilhouettesAreInkWithRingsAndOnlyNibbleKeepsWhiteTeeth) {
    for (const char* id : kSpecies) {
        for (int stage = 0; stage <= 2; ++stage) {
            for (const char* mood : {"happy", "hungry", "sad"}) {
                Preview p(id, stage, 0.3, mood);
                p.figure->set_silhouette(true);
                const auto canvas = p.draw();
                int white = 0;
                for (const DrawRecord& r : canvas.records()) {
                    if (same_color(r.color, kWhite)) {
                        ++white;
                        // White is accepted only as a filled rectangle, the shape of a tooth, so
                        // an eye left white in a silhouette fails here.
                        EXPECT_EQ(r.op, DrawOp::fill_rect) << id;
                        continue;
                    }
                    EXPECT_TRUE(same_color(r.color, kInk) || same_color(r.color, kRing))
                        << id << " stage " << stage << " " << mood << " op " << static_cast<int>(r.op);
                    EXPECT_EQ(r.color.a, 1.0) << id;
                }
                // The three moods tried are all waking ones, so nibble shows both teeth each time.
                // Asleep it would show none, as the next test checks.
                EXPECT_EQ(white, std::string(id) == "nibble" ? 2 : 0) << id << " " << mood;
            }
        }
    }
}

TEST(Species, NibbleChewsWithWhiteTeethUnlessAsleep) {
    struct Case {
        double t;
        const char* mood;
        bool silhouette;
        // The expected height of a tooth. It switches between 4 and 1 with the sign of sin(6 t)
        // and takes no value in between.
        double chew;  // 0: no teeth
    };
    const Case cases[] = {
        {0.1, "happy", false, 4},  // sin(0.6) > 0
        {0.6, "happy", false, 1},  // sin(3.6) < 0
        {0.1, "idle", true, 4},   {0.6, "hungry", true, 1}, {0.1, "sleep", false, 0}, {0.1, "sleep", true, 0},
    };
    for (const Case& c : cases) {
        Preview p("nibble", 0, c.t, c.mood);
        p.figure->set_silhouette(c.silhouette);
        const auto canvas = p.draw();
        const auto teeth = find_colored(canvas, DrawOp::fill_rect, kWhite);
        const std::string what = std::string(c.mood) + " at " + std::to_string(c.t);
        // A sleeping figure must have no white rectangles at all, and the checks below need two
        // teeth to index.
        if (c.chew == 0) {
            EXPECT_TRUE(teeth.empty()) << what;
            continue;
        }
        ASSERT_EQ(teeth.size(), 2u) << what;
        // Only the height changes while chewing. Both teeth hang from y = 22 and are 5 wide, the
        // left from -6 to -1 and the right from 1 to 6, which leaves a gap of 2.
        EXPECT_EQ(teeth[0]->rect, (tk::Rect{-6, 22, 5, c.chew})) << what;
        EXPECT_EQ(teeth[1]->rect, (tk::Rect{1, 22, 5, c.chew})) << what;
        // The eyes are ink in silhouette, white otherwise.
        const auto eye = circles_at(canvas, {-15, 0}, 8);
        ASSERT_EQ(eye.size(), 1u) << what;
        EXPECT_TRUE(colors_match(eye[0]->color, c.silhouette ? kInk : kWhite)) << what;
    }
}

TEST(Species, SprocketGearGrowsWithStageAndGainsACentreDot) {
    struct Case {
        int stage;
        double radius;
        bool dot;
    };
    // The last row shows that a stage above 2 keeps the look of stage 2: neither the radius nor
    // the dot changes again.
    const Case cases[] = {{0, 36, false}, {1, 46, false}, {2, 46, true}, {3, 46, true}};
    const double t = 0.9;
    const Vec2 centre{8, -8};
    for (const Case& c : cases) {
        Preview p("sprocket", c.stage, t);
        const auto canvas = p.draw();
        const Palette pal = p.figure->palette();
        const auto polys = canvas.find(DrawOp::fill_polygon);
        // The gear must be the only polygon in the figure, since the checks below take the first
        // one as the gear.
        ASSERT_EQ(polys.size(), 1u);
        const DrawRecord& gear = *polys[0];
        EXPECT_EQ(index_of(canvas, &gear), 0) << "the gear is behind everything";
        ASSERT_EQ(gear.points.size(), 16u);
        // The sixteen points alternate between tip and notch, which makes eight teeth. At stage 0
        // they lie 36 and 0.72 × 36 = 25.92 from the centre, and at t = 0.9 the whole gear has
        // turned by 0.45 radians.
        for (std::size_t i = 0; i < 16; ++i) {
            const double a = 0.5 * t + static_cast<double>(i) * kPi / 8;
            const double d = i % 2 == 0 ? c.radius : 0.72 * c.radius;
            EXPECT_TRUE(near(gear.points[i], centre + Vec2{std::cos(a), std::sin(a)} * d)) << c.stage << " tooth " << i;
        }
        EXPECT_TRUE(colors_match(gear.color, pal.accent));
        // The hub grows with the gear, from 12.24 at radius 36 to 15.64 at 46, so it can't be
        // taken for the dot of radius 8 looked up next.
        const auto hub = circles_at(canvas, centre, 0.34 * c.radius);
        ASSERT_EQ(hub.size(), 1u) << c.stage;
        EXPECT_TRUE(colors_match(hub[0]->color, pal.outline));
        const auto dot = circles_at(canvas, centre, 8);
        ASSERT_EQ(dot.size(), c.dot ? 1u : 0u) << c.stage;
        if (c.dot) {
            // The gear's centre is about 34 units from the body's, inside its radius of 40. A dot
            // drawn before the body would therefore be covered by it.
            const auto body = circles_at(canvas, {-4, 24}, 40);
            ASSERT_EQ(body.size(), 1u);
            EXPECT_GT(index_of(canvas, dot[0]), index_of(canvas, body[0])) << "the dot lies on the body";
            EXPECT_TRUE(colors_match(dot[0]->color, pal.outline));
        }
    }
}

TEST(Species, AetheronOrbitLightsKeepFivePlacesAndVanishInSilhouette) {
    struct Case {
        int stage;
        bool silhouette;
        std::size_t lights;
    };
    // Three lights are expected below stage 2 and five from there on, while a silhouette has none
    // at either stage.
    const Case cases[] = {{0, false, 3}, {1, false, 3}, {2, false, 5}, {4, false, 5}, {1, true, 0}, {2, true, 0}};
    const double t = 1.3;
    for (const Case& c : cases) {
        Preview p("aetheron", c.stage, t);
        p.figure->set_silhouette(c.silhouette);
        const auto canvas = p.draw();
        const auto lights = find_colored(canvas, DrawOp::fill_circle, Color::hex(0xfff1b0));
        ASSERT_EQ(lights.size(), c.lights) << c.stage;
        for (std::size_t i = 0; i < lights.size(); ++i) {
            // The angle is always split into five places, even with three lights. Those fill the
            // first three places and leave a gap, so the later two can join without moving the
            // others.
            const double a = 1.2 * t + static_cast<double>(i) * 2 * kPi / 5;
            // The distance swings between 66 and 74, and adding the index to the phase keeps the
            // lights from moving in and out together.
            const double d = 70 + std::sin(t + static_cast<double>(i)) * 4;
            EXPECT_TRUE(near(lights[i]->points[0], Vec2{std::cos(a), std::sin(a)} * d)) << c.stage << " light " << i;
            EXPECT_EQ(lights[i]->radius, 3);
        }
    }
}

TEST(Species, AetheronWingTipsFlapBetweenTheirHeights) {
    // These times make sin(3 t) equal 1, -1 and 0. The flap is then 1, 0.1 and 0.55, which puts
    // the wing tips at y = -10, -1 and -5.5.
    for (const double t : {kPi / 6, kPi / 2, 0.0}) {
        Preview p("aetheron", 0, t);
        const auto canvas = p.draw();
        const double flap = 0.55 + std::sin(3 * t) * 0.45;
        const auto& recs = canvas.records();
        // The wings are looked up by position in the drawing, left then right, so this also
        // requires them to be drawn before everything else.
        ASSERT_GE(recs.size(), 2u);
        EXPECT_EQ(recs[0].points, (std::vector<Vec2>{{-16, -4}, {-78, -10 * flap}, {-24, 24}}));
        EXPECT_EQ(recs[1].points, (std::vector<Vec2>{{16, -4}, {78, -10 * flap}, {24, 24}}));
    }
}

TEST(Species, GlitchkitBodyBallsJumpApartAndTheFaceFollowsPartWay) {
    struct Case {
        double t;
        double slice;
    };
    // The jump is all or nothing: at t = 0.2 the sine is not zero, yet the balls stay in place
    // because it is still too small to set them off.
    const Case cases[] = {{kPi / 28, 8}, {0.0, 0}, {0.2, 0}};  // |sin(14 t)| = 1, 0, 0.33
    for (const Case& c : cases) {
        Preview p("glitchkit", 1, c.t);
        const auto canvas = p.draw();
        // The larger ball moves left and the smaller one right by the same amount. The eyes follow
        // the smaller ball by 0.4 of the jump, so a slice of 8 shifts them by 3.2, to x = -10.8
        // and 17.2.
        EXPECT_EQ(circles_at(canvas, {-c.slice, 22}, 40).size(), 1u) << c.t;
        EXPECT_EQ(circles_at(canvas, {c.slice, 8}, 34).size(), 1u) << c.t;
        EXPECT_EQ(circles_at(canvas, {0.4 * c.slice - 14, -4}, 9).size(), 1u) << c.t;
        EXPECT_EQ(circles_at(canvas, {0.4 * c.slice + 14, -4}, 9).size(), 1u) << c.t;
    }
}

TEST(Species, StageDetailsAppearFromTheirStage) {
    // At t = 0.15: glitchkit's slice is 8 (|sin 2.1| > 0.75) and volt's spark is lit (sin 1.5 > 0.6).
    const double t = 0.15;
    // Marks on moving parts need their place at this moment. The cap's bob puts it at about
    // -17.58, and nyxloop's face has drifted about 0.38 to the right.
    const double cap_y = -18 + std::sin(1.4 * t) * 2;
    const double nyx_x = 40 * std::sin(0.8 * t) * 0.08;
    enum class Kind { circle, eye, rect, line };  // eye: a white circle
    struct Mark {
        const char* id;
        const char* what;
        Kind kind;
        Vec2 a;
        Vec2 b;  // circle: (radius, 0); rect: size; line: end point
        // Both ends of the stage range are included. An `until` of 9 lies above the highest stage
        // tried, so such a mark must stay once it has appeared.
        int from;
        int until;
    };
    // Eyes that shrink with age take two rows, one for each size, and their ranges must not
    // overlap or leave a gap. Glitchkit's rows use 3.2 - 14 because its face is shifted by 0.4 × 8
    // at this time.
    const Mark marks[] = {
        {"pipbit", "panel", Kind::rect, {34, 10}, {22, 16}, 1, 9},
        {"pipbit", "panel light", Kind::rect, {38, 14}, {14, 8}, 1, 9},
        {"pipbit", "dot", Kind::circle, {-18, 20}, {4, 0}, 2, 9},
        {"pipbit", "dot", Kind::circle, {18, 18}, {4, 0}, 2, 9},
        {"pipbit", "big eye", Kind::eye, {-16, -2}, {12, 0}, 0, 0},
        {"pipbit", "eye", Kind::eye, {-16, -2}, {10, 0}, 1, 9},
        {"nibble", "dot", Kind::circle, {-20, 18}, {3, 0}, 2, 9},
        {"nibble", "dot", Kind::circle, {24, 26}, {2.4, 0}, 2, 9},
        {"glitchkit", "big eye", Kind::eye, {3.2 - 14, -4}, {11, 0}, 0, 0},
        {"glitchkit", "eye", Kind::eye, {3.2 - 14, -4}, {9, 0}, 1, 9},
        {"glitchkit", "bar", Kind::rect, {-18, 16}, {36, 4}, 2, 9},
        {"bytebunny", "tail", Kind::circle, {0, 58}, {7, 0}, 1, 9},
        {"bytebunny", "line", Kind::line, {-22, 40}, {-36, 52}, 2, 9},
        {"sprocket", "centre dot", Kind::circle, {8, -8}, {8, 0}, 2, 9},
        {"luma", "eye", Kind::eye, {-12, -10}, {9, 0}, 0, 1},
        {"luma", "small eye", Kind::eye, {-12, -10}, {8, 0}, 2, 9},
        {"luma", "dot", Kind::circle, {0, -30}, {6, 0}, 2, 9},
        {"volt", "spark", Kind::line, {20, -60}, {30, -48}, 2, 9},
        {"mossbyte", "third spot", Kind::circle, {0, cap_y - 16}, {5, 0}, 2, 9},
        {"nyxloop", "big eye", Kind::eye, {nyx_x - 15, 4}, {13, 0}, 0, 0},
        {"nyxloop", "eye", Kind::eye, {nyx_x - 15, 4}, {11, 0}, 1, 9},
        {"nyxloop", "side circle", Kind::circle, {34, 8}, {12, 0}, 1, 9},
        {"nyxloop", "dot", Kind::circle, {-30, -8}, {3, 0}, 2, 9},
    };
    for (const Mark& m : marks) {
        // Every mark is looked for at all four stages, so one that appears too early or fails to
        // go away is caught as well as one that is absent.
        for (int stage = 0; stage <= 3; ++stage) {
            Preview p(m.id, stage, t);
            const auto canvas = p.draw();
            std::size_t found = 0;
            if (m.kind == Kind::circle) found = circles_at(canvas, m.a, m.b.x).size();
            if (m.kind == Kind::eye) {
                for (const DrawRecord* r : circles_at(canvas, m.a, m.b.x)) {
                    // Only white circles count for an eye, so one of another colour at the same
                    // place and size can't stand in for it. Plain circle marks accept any colour.
                    found += same_color(r->color, kWhite) ? 1 : 0;
                }
            }
            if (m.kind == Kind::rect)
                for (const DrawRecord* r : canvas.find(DrawOp::fill_rect))
                    found += r->rect == tk::Rect{m.a.x, m.a.y, m.b.x, m.b.y} ? 1 : 0;
            if (m.kind == Kind::line)
                for (const DrawRecord* r : canvas.find(DrawOp::line))
                    found += near(r->points[0], m.a) && near(r->points[1], m.b) ? 1 : 0;
            const bool present = stage >= m.from && stage <= m.until;
            // The count must be exactly one, so a mark drawn twice fails too.
            EXPECT_EQ(found, present ? 1u : 0u) << m.id << " " << m.what << " at stage " << stage;
        }
    }
}

TEST(Species, VoltSparkFlickersOnlyWhileSinTenTIsHigh) {
    for (const double t : {0.15, 0.0, 0.4}) {  // sin(10 t): 0.997, 0, -0.76
        // Stage 2 is the first with a spark, so any absence here comes from the flicker and not
        // from the stage.
        Preview p("volt", 2, t);
        std::size_t sparks = 0;
        const auto canvas = p.draw();
        // Only the start point is compared here; the end point is covered by the stage details
        // test.
        for (const DrawRecord* r : canvas.find(DrawOp::line)) sparks += near(r->points[0], {20, -60}) ? 1 : 0;
        EXPECT_EQ(sparks, std::sin(10 * t) > 0.6 ? 1u : 0u) << t;
    }
}

TEST(Species, BytebunnyEarsAreMirroredOutlinedBlades) {
    const double t = 0.4;
    // At t = 0.4 this is about 0.335. Added to the left ear's lean and taken from the right one's,
    // it gives about -0.115 and 0.115, so the ears stay mirrored while they move.
    const double flop = std::sin(3.2 * t) * 0.35;
    Preview p("bytebunny", 0, t);
    const auto canvas = p.draw();
    const Palette pal = p.figure->palette();
    const auto polys = canvas.find(DrawOp::fill_polygon);
    ASSERT_EQ(polys.size(), 4u);
    const auto expect_ear = [&](const DrawRecord& outer, const DrawRecord& inner, Vec2 b, double a) {
        // `d` points along the ear, with an angle of 0 meaning straight up, and `s` points across
        // it with half the base width. For an angle of 0 they are (0, -1) and (12, 0), and the tip
        // lies 74 above the base.
        const Vec2 d{std::sin(a), -std::cos(a)};
        const Vec2 s = Vec2{-d.y, d.x} * 12;
        const Vec2 tip = b + d * 74;
        // The corners run from the base along one side to the tip and back down the other. The
        // blade narrows from a half width of 12 to 4.2.
        const std::vector<Vec2> o{b + s, tip + s * 0.35, tip - s * 0.35, b - s};
        const Vec2 si = s * 0.55;
        // The inner blade shares the outer one's base and tip centres, so it is narrower but just
        // as long. Its half width goes from 6.6 to 1.98.
        const std::vector<Vec2> in{b + si, tip + si * 0.3, tip - si * 0.3, b - si};
        // A failed size check leaves only this lambda, before the points are indexed, and the test
        // then carries on with the other ear.
        ASSERT_EQ(outer.points.size(), 4u);
        ASSERT_EQ(inner.points.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(outer.points[i], o[i])) << i;
            EXPECT_TRUE(near(inner.points[i], in[i])) << i;
        }
        EXPECT_TRUE(colors_match(outer.color, pal.outline));
        EXPECT_TRUE(colors_match(inner.color, pal.accent));
    };
    expect_ear(*polys[0], *polys[1], {-16, -36}, -0.45 + flop);
    expect_ear(*polys[2], *polys[3], {16, -36}, 0.45 - flop);
    // Mirror images: the right ear's tip is the left one's reflected in x.
    EXPECT_NEAR(polys[0]->points[1].x, -polys[2]->points[2].x, 1e-9);
    // Point 1 of one ear pairs with point 2 of the other because both list their corners in the
    // same order, while a reflection swaps the sides.
    EXPECT_NEAR(polys[0]->points[1].y, polys[2]->points[2].y, 1e-9);
}

TEST(Species, LumaTentaclesSwayWidestAtTheTipAndGoInkInSilhouette) {
    const double t = 0.4;
    for (const bool silhouette : {false, true}) {
        Preview p("luma", 2, t);
        p.figure->set_silhouette(silhouette);
        const auto canvas = p.draw();
        const Palette pal = p.figure->palette();
        const auto tentacles = canvas.find(DrawOp::polyline);
        ASSERT_EQ(tentacles.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const DrawRecord& r = *tentacles[i];
            // The index sets both where a tentacle starts, at x = -24, -8, 8 or 24, and how far
            // its sway runs ahead of the first one's.
            const double phase = static_cast<double>(i);
            const Vec2 o{-24.0 + 16 * phase, 28};
            ASSERT_EQ(r.points.size(), 7u);
            EXPECT_EQ(r.width, 5);
            for (std::size_t k = 0; k < 7; ++k) {
                // `u` runs from 0 at the root to 1 at the tip. The sway widens with it from 6 to
                // 16 units while y goes from 28 to 64, so even the root moves a little.
                const double u = static_cast<double>(k) / 6;
                EXPECT_TRUE(near(r.points[k], {o.x + std::sin(2 * t + phase + 3 * u) * (6 + 10 * u), o.y + 36 * u}));
            }
            EXPECT_TRUE(colors_match(r.color, silhouette ? kInk : (i % 2 == 0 ? pal.accent : pal.body))) << i;
        }
        // The glow must be gone from a silhouette altogether, not just recoloured.
        const auto glow = circles_at(canvas, {0, -6}, 58);
        ASSERT_EQ(glow.size(), silhouette ? 0u : 1u);
        if (!silhouette) {
            // The glow's alpha pulses between 0.17 and 0.33 and is about 0.31 at this time.
            EXPECT_NEAR(glow[0]->color.a, 0.25 + std::sin(2 * t) * 0.08, 1e-12);
        }
    }
}

TEST(Species, CapsGearsAndWingsAreDrawnBehindTheBody) {
    struct Case {
        const char* id;
        // A std::function is needed because one of the checks captures the cap's height, which a
        // plain function pointer can't hold. That value is captured by reference, so it must be
        // declared before the table.
        std::function<bool(const DrawRecord&)> first;
    };
    const double t = 0.5;
    const double cap_y = -18 + std::sin(1.4 * t) * 2;
    const Case cases[] = {
        {"mossbyte",
         [&](const DrawRecord& r) {
             return r.radius == 53 && near(r.points[0], {0, cap_y});
         }},
        {"sprocket", [](const DrawRecord& r) { return r.op == DrawOp::fill_polygon && r.points.size() == 16; }},
        {"pipbit", [](const DrawRecord& r) { return r.op == DrawOp::line && r.width == 6; }},
        {"nibble",
         [](const DrawRecord& r) {
             return r.radius == 19 && near(r.points[0], {-28, -36});
         }},
        {"volt",
         [](const DrawRecord& r) {
             return r.op == DrawOp::fill_polygon && near(r.points[1], {-34, -78});
         }},
        {"nyxloop",
         [](const DrawRecord& r) {
             return r.op == DrawOp::fill_polygon && near(r.points[1], {-8, -70});
         }},
    };
    for (const Case& c : cases) {
        // Stage 2 brings in the later details as well, and none of them may slip in behind the
        // part that belongs at the back.
        Preview p(c.id, 2, t);
        const auto canvas = p.draw();
        ASSERT_FALSE(canvas.records().empty());
        // Only the first record is examined, and it is known by its shape and place, not by its
        // colour. Adding anything behind one of these parts makes this fail.
        EXPECT_TRUE(c.first(canvas.records().front())) << c.id;
    }
}

}  // namespace
}  // namespace velloran::testing
