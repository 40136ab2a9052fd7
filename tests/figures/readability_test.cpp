// What keeps each Zeradod readable in every room: body colours that stand out from the
// walls and desks, light rims behind the dark outlines, ears that grow out of the head;
// and a figure that keeps still when the player asks for reduced motion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "figure_fixture.h"
#include "habitat/habitat_view.h"

namespace velloran::testing {
namespace {

using tk::Color;
using tk::DrawOp;
using tk::DrawRecord;
using tk::Vec2;

// The three loops over shipped creatures below take their ids from here, so a creature left out of
// this list gets no backdrop, rim or accessory check in these tests.
const char* const kReadable[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                 "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};

// The contrast ratio as the web's accessibility guidelines define it.
double contrast(Color a, Color b) { return tk::contrast_ratio(a, b); }

// The pairs pin both ends of the scale: white on black gives (1 + 0.05) / (0 + 0.05) = 21, and a
// colour on itself gives 1. The middle pair is given to two decimals, hence its wider tolerance of
// 0.01.
TEST(Readability, ContrastRatioMatchesKnownPairs) {
    EXPECT_NEAR(contrast(Color::hex(0xffffff), Color::hex(0x000000)), 21.0, 1e-9);
    EXPECT_NEAR(contrast(Color::hex(0x777777), Color::hex(0xffffff)), 4.48, 0.01);
    EXPECT_NEAR(contrast(Color::hex(0x241656), Color::hex(0x241656)), 1.0, 1e-12);
}

TEST(Readability, EveryShippedBodyStandsOutFromEveryWallAndDesk) {
    TestGame game;
    for (const char* id : kReadable) {
        const Json& colors = field(game.services().creatures.get_def(id), "colors");
        const auto body = parse_hex_color(get_text(colors, "body"));
        // This has to stop the test rather than just record a failure, because the colour is
        // dereferenced for each area below.
        ASSERT_TRUE(body.has_value()) << id << " ships no body colour";
        std::string row = id;
        for (const std::string_view theme : HabitatView::kThemes) {
            const HabitatView::Backdrop backdrop = HabitatView::backdrop(theme);
            // Wall and desk areas are copied into one list so that the body is held to the same
            // limit on both.
            std::vector<Color> areas = backdrop.wall;
            areas.insert(areas.end(), backdrop.desk.begin(), backdrop.desk.end());
            // No ratio can exceed 21, so the first area measured takes over from this starting
            // value or equals it.
            double worst = 21.0;
            for (const Color area : areas) {
                const double ratio = contrast(*body, area);
                worst = std::min(worst, ratio);
                // Each area is checked on its own, so a failure names the exact backdrop colour,
                // while `worst` only feeds the printed row.
                EXPECT_GE(ratio, 3.0) << id << " on " << theme << " against (" << area.r << ", " << area.g << ", "
                                      << area.b << ")";
            }
            char cell[32];
            // The theme is a string_view, which need not end in a null character, so it is copied
            // into a string before `%s` reads it. A cell longer than 31 characters would be cut
            // short, not overrun.
            std::snprintf(cell, sizeof cell, "  %s %.2f", std::string(theme).c_str(), worst);
            row += cell;
        }
        // The lowest ratio per room, for whoever tunes the colours next.
        std::printf("%s\n", row.c_str());
    }
}

// Where a recorded shape can reach, in the figure's units (its transform applied).
tk::Rect reach_of(const DrawRecord& r) {
    // The record's own rectangle counts only when it has no points; otherwise the box is rebuilt
    // from the points.
    tk::Rect box = r.rect;
    if (!r.points.empty()) {
        double x0 = r.points.front().x, y0 = r.points.front().y, x1 = x0, y1 = y0;
        for (const Vec2& p : r.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // A circle's one point is its centre.
        const double grow = r.op == DrawOp::fill_circle ? r.radius : r.width / 2.0;
        // Half the stroke width is added on each side, or the full radius for a circle. A line
        // from (0, 0) to (10, 0) of width 4 gives the box (-2, -2, 14, 4).
        box = {x0 - grow, y0 - grow, x1 - x0 + 2.0 * grow, y1 - y0 + 2.0 * grow};
    }
    // The transform comes last, so the stroke width or radius already added is transformed
    // together with the shape.
    return r.transform.apply_bounds(box);
}

TEST(Readability, RimsLieBehindEverythingAndSilhouettesHaveNone) {
    for (const char* id : kReadable) {
        for (const bool silhouette : {false, true}) {
            SCOPED_TRACE(std::string(id) + (silhouette ? " silhouette" : ""));
            FigureGame game;
            Stage stage;
            auto& figure = stage.add<CreatureVisual>(game.services());
            figure.set_creature_id(id);
            figure.set_use_live(false);
            figure.set_silhouette(silhouette);
            stage.frame(0.4);
            // Both drawings are taken with no frame between them, so the clock stands still and
            // the difference in their record counts comes from the aids.
            const Drawing plain = figure_records(figure);
            const Drawing aided = figure_records_with_aids(figure);
            const std::size_t extra = aided.records().size() - plain.records().size();
            if (silhouette) {
                // Bunny ears keep their root in ink; nothing light is added.
                for (const DrawRecord& r : aided.records()) EXPECT_NE(r.color.a, 0.9);
                // The checks below demand extra records and at least one rim, neither of which
                // holds as a rule for a silhouette.
                continue;
            }
            ASSERT_GT(extra, 0u);
            // Every rim lies under everything of the plain drawing it could touch: none of
            // those is drawn before it.
            const Color rim = mix(figure.palette().body, Color::hex(0xffffff), 0.6).with_alpha(0.9);
            const auto& records = aided.records();
            std::size_t rims = 0;
            // Each rim is compared with the records drawn before it, since later records paint
            // over it. Earlier rims are skipped, so rims may overlap one another.
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (!same_color(records[i].color, rim)) continue;
                ++rims;
                const tk::Rect reach = reach_of(records[i]);
                for (std::size_t j = 0; j < i; ++j) {
                    if (same_color(records[j].color, rim)) continue;
                    // The comparison uses bounding boxes, so it is stricter than real contact: two
                    // shapes fail if their boxes overlap, even when the shapes themselves do not.
                    // A part drawn earlier but well away from the rim is allowed.
                    EXPECT_TRUE(reach_of(records[j]).intersected(reach).is_empty())
                        << "record " << j << " lies under the rim of record " << i;
                }
            }
            // Without this, the order check would pass with nothing compared if no record matched
            // the rim colour.
            EXPECT_GE(rims, 1u);
        }
    }
}

// Ten creatures, four forms and two moods give 80 palettes, each tried with every accessory id.
// Only colours are compared, so no stage, frame or drawing is needed.
TEST(Readability, EveryAccessoryStandsOutFromTheBodyAndAccentOfEveryWearer) {
    TestGame game;
    for (const char* id : kReadable) {
        for (const char* form : {"classic", "gleaming", "cozy", "sporty"}) {
            for (const char* mood : {"happy", "sick"}) {
                CreatureVisual figure(game.services());
                figure.set_creature_id(id);
                figure.set_use_live(false);
                figure.set_preview_variant(form);
                figure.set_mood_override(mood);
                // The palette is read after the id, form and mood are set, so the ink is worked
                // out for that combination.
                const Palette p = figure.palette();
                for (const std::string_view accessory : kAccessoryIds) {
                    const Color ink = accessory_color(accessory, p);
                    const std::string what = std::string(id) + " " + form + " " + mood + " " + std::string(accessory);
                    EXPECT_GE(contrast(ink, p.body), 3.0) << what << " on the body";
                    EXPECT_GE(contrast(ink, p.accent), 3.0) << what << " on the accent";
                }
            }
        }
    }
    // Mossbyte's red cap once hid a bow drawn in its own red.
    CreatureVisual moss(game.services());
    moss.set_creature_id("mossbyte");
    moss.set_use_live(false);
    EXPECT_FALSE(same_color(accessory_color("bow", moss.palette()), moss.palette().accent));
}

// Even black reaches only about 1.3 against 0x202030, the lightest colour in this palette, so
// darkening the ink can't get to 3 and only a lighter ink passes.
TEST(Readability, AnAccessoryOnADarkFigureIsLightenedInstead) {
    const Palette dark{Color::hex(0x101020), Color::hex(0x202030), Color::hex(0x181830), Color::hex(0x000000),
                       Color::hex(0x000000)};
    for (const std::string_view accessory : kAccessoryIds) {
        const Color ink = accessory_color(accessory, dark);
        EXPECT_GE(contrast(ink, dark.body), 3.0) << accessory;
        EXPECT_GE(contrast(ink, dark.accent), 3.0) << accessory;
    }
}

TEST(Readability, MissingFiguresReadAsShapesWithALightRing) {
    FigureGame game;
    CreatureVisual figure(game.services());
    figure.set_silhouette(true);
    const Palette p = figure.palette();
    // Together with the next check this forces a dark body: for an outline of luminance 0.4, a
    // lighter body would need 0.45 × 3 - 0.05 = 1.3, and white is only 1.
    EXPECT_GE(contrast(p.outline, p.body), 3.0);
    // The album's cards are dark: the ring must be the light one.
    EXPECT_GT(tk::luminance(p.outline), 0.4);
    // This is a lower bound for the body, which must stay lighter than this dark colour by some
    // margin, however small.
    EXPECT_GT(tk::luminance(p.body), tk::luminance(Color::hex(0x241656)));
}

TEST(Readability, BytebunnyEarsReachIntoTheHead) {
    FigureGame game;
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_creature_id("bytebunny");
    figure.set_use_live(false);
    for (const double t : {0.0, 0.49, 1.47}) {
        stage.frame(t);
        const Drawing drawing = figure_records_with_aids(figure);
        const Color outline = Color::hex(0x1a1034);
        // The head: a ring of radius 47 about (0, 24).
        int roots = 0;
        for (const DrawRecord* r : find_colored(drawing, DrawOp::fill_polygon, outline)) {
            const auto lowest = std::max_element(r->points.begin(), r->points.end(),
                                                 [](Vec2 a, Vec2 b) { return a.y < b.y; });
            // y grows downwards, so the largest y is an ear's lowest point. The species tests put
            // the middle of the plain ear's base at (±16, -36), about 62 units from the head's
            // centre, so the plain blades stop short of this ring.
            if ((*lowest - Vec2{0, 24}).length() < 47.0) ++roots;
        }
        // Exactly two are expected, one for each ear.
        EXPECT_EQ(roots, 2) << "at t " << t;
    }
}

TEST(Readability, ReducedMotionHoldsBobAndSwayButNotBlinksOrMoods) {
    FigureGame game;
    // This test leaves live data on, unlike the others here, so the setting and the hunger written
    // into the game document can reach the figure.
    game.own("pipbit");
    game.doc()["settings"]["reduce_motion"] = true;
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_creature_id("pipbit");
    const Vec2 anchor{200, 300};
    figure.place(anchor);
    // Fallback-free pipbit: the antenna ball's centre shows the sway; eyes of radius 12.
    const auto antenna_x = [&] {
        const Drawing d = figure_records(figure);
        // The result is a count, not a coordinate: 1 while a circle of radius 15 sits at (0, -96),
        // and 0 as soon as the sway moves it.
        return circles_at(d, {0, -96}, 15).size();
    };
    // This counts matching eye lines, so a frame with two of them adds two. Only whether it ends
    // above zero matters.
    int closed_frames = 0;
    // 240 steps of 1/30 second cover eight seconds, and at least one blink has to fall within
    // them.
    for (int i = 0; i < 240; ++i) {
        stage.frame(1.0 / 30.0);
        EXPECT_TRUE(figure.is_still());
        EXPECT_EQ(figure.idle_offset(), (Vec2{0, 0}));
        EXPECT_EQ(figure.rect().center(), anchor);
        EXPECT_EQ(antenna_x(), 1u) << "the antenna stays upright";
        const Drawing d = figure_records(figure);
        // A closed eye is a line across it in `detail`.
        for (const DrawRecord* r : d.find(DrawOp::line))
            if (r->width == 3 && std::abs(r->points.front().y - (-2)) < 1e-9) ++closed_frames;
    }
    EXPECT_GT(closed_frames, 0) << "the eyes still blink";
    // The mood must still follow the creature's state while movement is held, and one short frame
    // is enough to pick up the change.
    game.doc()["creatures"]["pipbit"]["hunger"] = 5.0;
    stage.frame(0.01);
    EXPECT_EQ(figure.resolved_mood(), "hungry");

    // The same figure is reused, which shows that the setting is followed while it lives and not
    // just when it is created.
    game.doc()["settings"]["reduce_motion"] = false;
    stage.frame(0.2);
    EXPECT_FALSE(figure.is_still());
    EXPECT_NE(figure.idle_offset(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace velloran::testing
