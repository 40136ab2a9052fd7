// The room: themes, their moving parts, decor in placing order.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "figure_fixture.h"
#include "habitat/habitat_view.h"

namespace velloran::testing {
namespace {

using tk::Color;
using tk::DrawOp;
using tk::DrawRecord;
using tk::Rect;
using tk::Vec2;

// False when a coordinate is NaN, because comparisons with NaN fail, so a division by zero in the
// drawing code cannot pass unnoticed.
bool near(Vec2 a, Vec2 b) { return (a - b).length() < 1e-9; }

// A view painted directly at a chosen size, without a widget tree or layout. The game must stay
// declared before the view: members are built in that order, and the view's constructor takes the
// game's services.
struct Room {
    Room() : view(game.services()) {}
    Drawing paint(double w, double h) {
        Drawing drawing;
        view.paint(drawing.canvas(), {w, h});
        return drawing;
    }
    FigureGame game;
    HabitatView view;
};

// The number of records and the colour of the first one together identify a theme. An id must
// match exactly: a trailing space, a partial name, a number or a missing key all give the night
// desk.
TEST(HabitatView, ThemeIdsChooseTheRoomAndAnythingElseIsTheNightDesk) {
    struct Case {
        Json theme;
        std::uint32_t first;
        std::size_t records;
    };
    // 360 wide: arcade_alley lays 13 floor tiles.
    const Case cases[] = {
        {"desk_night", 0x1a1240, 6},
        {"arcade_alley", 0x241038, 1 + 8 + 2 + 13},
        {"code_garden", 0x102838, 16},
        {"star_server", 0x070b18, 1 + 18 + 3 * 6 + 1},
        {"", 0x1a1240, 6},
        {"star_server ", 0x1a1240, 6},
        {"garden", 0x1a1240, 6},
        {42, 0x1a1240, 6},
        {nullptr, 0x1a1240, 6},
    };
    for (const Case& c : cases) {
        Room room;
        // The null case stands for a document without the key, not for one that stores a null.
        if (c.theme.is_null()) {
            room.game.doc().erase("theme");
        } else {
            room.game.doc()["theme"] = c.theme;
        }
        // Decor is drawn after the room and would add to the count, so the list is emptied.
        room.game.doc()["placed_decor"] = Json::array();
        const auto canvas = room.paint(360, 500);
        ASSERT_EQ(canvas.records().size(), c.records) << c.theme.dump();
        EXPECT_TRUE(colors_match(canvas.records()[0].color, Color::hex(c.first))) << c.theme.dump();
        EXPECT_EQ(canvas.records()[0].rect, (Rect{0, 0, 360, 500})) << c.theme.dump();
    }
}

// Most of the room scales with its size, but the moon's radius of 16 and the 14 high desk edge are
// fixed. At 400 by 500 the window spans x 232 to 352, and the moon at x 292 sits midway across it.
TEST(HabitatView, NightDeskLayout) {
    Room room;
    room.game.doc()["theme"] = "desk_night";
    const auto canvas = room.paint(400, 500);
    const auto& r = canvas.records();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[1].rect, (Rect{0, 0, 400, 0.62 * 500}));
    EXPECT_TRUE(colors_match(r[1].color, Color::hex(0x241656)));
    EXPECT_EQ(r[2].rect, (Rect{0.58 * 400, 0.08 * 500, 0.3 * 400, 0.28 * 500}));
    EXPECT_TRUE(colors_match(r[2].color, Color::hex(0x0d1b3a)));
    EXPECT_EQ(r[3].op, DrawOp::fill_circle);
    EXPECT_TRUE(near(r[3].points[0], {0.73 * 400, 0.18 * 500}));
    EXPECT_EQ(r[3].radius, 16);
    EXPECT_TRUE(colors_match(r[3].color, Color::hex(0xf4e7b0)));
    // The desk begins exactly where the wall ends, and 0.62 + 0.38 fills the height, so no strip
    // of background shows between or below them.
    EXPECT_EQ(r[4].rect, (Rect{0, 0.62 * 500, 400, 0.38 * 500}));
    EXPECT_TRUE(colors_match(r[4].color, Color::hex(0x6b4128)));
    EXPECT_EQ(r[5].rect, (Rect{0, 0.62 * 500, 400, 14}));
    EXPECT_TRUE(colors_match(r[5].color, Color::hex(0x8a5a38)));
}

// A tile is laid wherever one 28 wide can start inside the room. Width 112 takes exactly 4; width
// 113 needs a fifth, which runs from 112 to 140; width 0 takes none.
TEST(HabitatView, ArcadeFloorTilesAlternateAndTheLastOneRunsPastTheEdge) {
    struct Case {
        double w;
        std::size_t tiles;
    };
    for (const Case c : {Case{100, 4}, Case{112, 4}, Case{113, 5}, Case{0, 0}}) {
        Room room;
        room.game.doc()["theme"] = "arcade_alley";
        const auto canvas = room.paint(c.w, 200);
        const auto& r = canvas.records();
        ASSERT_EQ(r.size(), 11 + c.tiles) << c.w;
        // Stripes are always eight, whatever the height: the last covers 196 to 210 and so runs
        // past the bottom of this room of 200.
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(r[1 + i].rect, (Rect{0, 28.0 * static_cast<double>(i), c.w, 14}));
        EXPECT_EQ(r[9].rect, (Rect{18, 30, 70, 40}));
        // This panel is placed from the right edge, so in a room narrower than 110 its x is
        // negative; at width 100 it starts at -10. It is still drawn, which keeps the tiles
        // starting at record 11.
        EXPECT_EQ(r[10].rect, (Rect{c.w - 110, 48, 80, 28}));
        for (std::size_t i = 0; i < c.tiles; ++i) {
            const DrawRecord& tile = r[11 + i];
            EXPECT_EQ(tile.rect, (Rect{28.0 * static_cast<double>(i), 140, 28, 60})) << c.w << " tile " << i;
            EXPECT_TRUE(colors_match(tile.color, Color::hex(i % 2 == 0 ? 0x3a3260 : 0x2a2048))) << i;
        }
    }
}

// The clock is set by hand, so the sway can be predicted exactly. At 628 ms the first light's
// phase is 1.57, close to a quarter turn, which puts it almost the full 8 to the right.
TEST(HabitatView, CodeGardenLightsSwayWithinEightOfTheirStems) {
    for (const std::int64_t ms : {0LL, 628LL, 1234LL, 987654LL}) {
        Room room;
        room.game.doc()["theme"] = "code_garden";
        room.game.game().clock.msec = ms;
        const auto canvas = room.paint(360, 600);
        const auto& r = canvas.records();
        // A background, the ground, then seven pairs of stem and light: 2 + 7 * 2 = 16.
        ASSERT_EQ(r.size(), 16u);
        EXPECT_EQ(r[1].rect, (Rect{0, 0.58 * 600, 360, 0.42 * 600}));
        for (int i = 0; i < 7; ++i) {
            const double x = 20.0 + 48 * i;
            const DrawRecord& stem = r[2 + 2 * static_cast<std::size_t>(i)];
            const DrawRecord& light = r[3 + 2 * static_cast<std::size_t>(i)];
            ASSERT_EQ(stem.op, DrawOp::line);
            EXPECT_TRUE(near(stem.points[0], {x, 0}));
            EXPECT_TRUE(near(stem.points[1], {x + 10, 300}));
            EXPECT_EQ(stem.width, 3);
            ASSERT_EQ(light.op, DrawOp::fill_circle);
            // Each light runs one radian ahead of the one before, so they do not swing together.
            // At 0 ms light 0 hangs straight at x 20 while light 1 is already sin(1) * 8, about
            // 6.7, off its own.
            const Vec2 expected{x + std::sin(static_cast<double>(ms) / 400 + i) * 8, 40.0 + 18 * i};
            EXPECT_TRUE(near(light.points[0], expected)) << ms << " light " << i;
            EXPECT_LE(std::abs(light.points[0].x - x), 8.0);
            EXPECT_EQ(light.radius, 2.4);
            EXPECT_TRUE(colors_match(light.color, Color::hex(0xd8ff9a)));
        }
    }
}

TEST(HabitatView, StarServerRacksBlinkOutOfStepAndAZeroWidthRoomStillDivides) {
    const std::int64_t ms = 700;
    Room room;
    room.game.doc()["theme"] = "star_server";
    room.game.game().clock.msec = ms;
    const auto canvas = room.paint(400, 500);
    const auto& r = canvas.records();
    // Record 0 is the background, 1 to 18 the stars, 19 to 36 the racks and 37 the floor; the
    // indices below rely on this order.
    ASSERT_EQ(r.size(), 38u);
    for (std::size_t i = 0; i < 18; ++i) {
        const double k = static_cast<double>(i);
        // Stars are scattered by wrapping fixed steps at the room's width and at 350 here. Star 5
        // would stand at x 485 and wraps to 85; star 7 would stand at y 371 and wraps to 21.
        EXPECT_TRUE(near(r[1 + i].points[0], {std::fmod(97 * k, 400.0), std::fmod(53 * k, 350.0)})) << i;
        EXPECT_TRUE(colors_match(r[1 + i].color, Color::hex(0xffffff, 0.7)));
    }
    int lit = 0;
    for (int c = 0; c < 3; ++c) {
        // The racks spread with the width: at 400 they stand at 24, 189 and 354, and the last
        // one's right edge at 396 still fits.
        const double x = 24 + c * (400 - 70) / 2.0;
        const std::size_t base = 19 + 6 * static_cast<std::size_t>(c);
        EXPECT_EQ(r[base].rect, (Rect{x, 0.18 * 500, 42, 0.62 * 500}));
        for (int l = 0; l < 5; ++l) {
            const DrawRecord& light = r[base + 1 + static_cast<std::size_t>(l)];
            EXPECT_TRUE(near(light.points[0], {x + 14, 0.26 * 500 + 28 * l}));
            // The phase depends on the rack and light numbers added up, so neighbouring racks show
            // the same pattern shifted by one light. At 700 ms only the sums 0, 5 and 6 are lit,
            // which makes 4 of the 15.
            const bool on = std::sin(static_cast<double>(ms) / 300 + c + l) > 0.2;
            lit += on ? 1 : 0;
            EXPECT_TRUE(colors_match(light.color, Color::hex(on ? 0x5ee6b0 : 0x243048))) << c << " " << l;
        }
    }
    // Both colours must occur at the chosen time, or the loop above would have checked just one
    // side of the threshold.
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 15);
    EXPECT_EQ(r[37].rect, (Rect{0, 0.82 * 500, 400, 0.18 * 500}));

    // With no size there is nothing to wrap the stars by, and a remainder by zero is NaN. The room
    // must still draw all its records, with every star at the origin.
    const auto empty = room.paint(0, 0);
    ASSERT_EQ(empty.records().size(), 38u);
    for (std::size_t i = 0; i < 18; ++i) EXPECT_TRUE(near(empty.records()[1 + i].points[0], {0, 0})) << i;
}

// Each decor is recognised by the colour of its first record, and its known number of records
// tells where the next begins. Entries that are unknown or not text leave no gap, and a value that
// is not an array, even a valid id by itself, draws nothing.
TEST(HabitatView, DecorIsDrawnInPlacingOrderAndUnknownEntriesAreSkipped) {
    struct Case {
        Json placed;
        std::vector<std::size_t> sizes;  // records per drawn decor, in order
        std::vector<std::uint32_t> firsts;
    };
    const Case cases[] = {
        {Json::array({"arcade_mini", "desk_lamp"}), {4, 3}, {0x3a2a72, 0xd9c7a2}},
        {Json::array({"desk_lamp", "arcade_mini"}), {3, 4}, {0xd9c7a2, 0x3a2a72}},
        {Json::array({"snack_rug", "snack_rug"}), {2, 2}, {0xc46b8a, 0xc46b8a}},
        {Json::array({"bogus", 7, nullptr, "succulent"}), {4}, {0xd07a4a}},
        {Json("pixel_poster"), {}, {}},
        {Json::object({{"a", "desk_lamp"}}), {}, {}},
    };
    for (const Case& c : cases) {
        Room room;
        room.game.doc()["placed_decor"] = c.placed;
        const auto canvas = room.paint(400, 600);
        // The night desk's six records come first, so decor starts at index 6.
        std::size_t at = 6;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            // Stops before reading past the end when fewer decors were drawn than expected.
            ASSERT_LT(at, canvas.records().size()) << c.placed.dump();
            EXPECT_TRUE(colors_match(canvas.records()[at].color, Color::hex(c.firsts[i]))) << c.placed.dump();
            at += c.sizes[i];
        }
        // Catches anything drawn beyond the expected decors, such as a skipped entry that left a
        // record behind.
        EXPECT_EQ(canvas.records().size(), at) << c.placed.dump();
    }
    // The same id twice lands twice at the same place.
    Room twice;
    twice.game.doc()["placed_decor"] = Json::array({"desk_lamp", "desk_lamp"});
    const auto canvas = twice.paint(400, 600);
    // The lamp is made of a line, a polygon and a circle, so comparing points is enough to place
    // all three records.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(canvas.records()[6 + i].points, canvas.records()[9 + i].points);
}

TEST(HabitatView, EachDecorDrawsAtItsAnchor) {
    // One expected shape. For a rectangle the second point is its width and height, not its
    // opposite corner; size stays 0 and unchecked for rectangles and polygons.
    struct Prim {
        DrawOp op;
        std::vector<Vec2> points;  // circle centre; line ends; polygon points; rect: top-left and size
        double size;               // circle radius or line width
        Color color;
    };
    struct Case {
        const char* id;
        std::vector<Prim> prims;
    };
    const double w = 400;
    const double h = 600;
    const auto rect = [](Vec2 p, double a, double b, std::uint32_t color) {
        return Prim{DrawOp::fill_rect, {p, {a, b}}, 0, Color::hex(color)};
    };
    const auto circle = [](Vec2 c, double r, Color color) { return Prim{DrawOp::fill_circle, {c}, r, color}; };
    const auto line = [](Vec2 a, Vec2 b, double width, std::uint32_t color) {
        return Prim{DrawOp::line, {a, b}, width, Color::hex(color)};
    };
    // Anchors are fractions of the room, while the offsets from them are fixed, so decor moves
    // with the room but keeps its size. At 400 by 600 the poster's top left is (64, 96) and the
    // lamp's foot is (336, 348). The mobile alone hangs at a fixed height of 8.
    const Vec2 poster{0.16 * w, 0.16 * h};
    const Vec2 lamp{0.84 * w, 0.58 * h};
    const Vec2 pot{0.16 * w, 0.7 * h};
    const Vec2 rug{0.5 * w, 0.86 * h};
    const Vec2 arcade{0.84 * w, 0.68 * h};
    const Vec2 neon{0.48 * w, 0.1 * h};
    const Vec2 mobile{0.5 * w, 8};
    const Vec2 stand{0.78 * w, 0.42 * h};
    const Case cases[] = {
        {"pixel_poster",
         {rect(poster, 74, 96, 0xf4efe2), rect(poster + Vec2{8, 8}, 58, 64, 0x2b2158),
          circle(poster + Vec2{28, 36}, 10, Color::hex(0x5ee6b0)), rect(poster + Vec2{8, 78}, 58, 8, 0xff7ab2)}},
        {"desk_lamp",
         {line(lamp, lamp + Vec2{0, -70}, 6, 0xd9c7a2),
          Prim{DrawOp::fill_polygon,
               {lamp + Vec2{-22, -70}, lamp + Vec2{22, -78}, lamp + Vec2{18, -96}, lamp + Vec2{-18, -90}},
               0,
               Color::hex(0xffd27a)},
          circle(lamp + Vec2{0, -70}, 8, Color::hex(0xfff1c4, 0.35))}},
        {"succulent",
         {rect(pot + Vec2{-16, 0}, 32, 26, 0xd07a4a), circle(pot + Vec2{0, -8}, 16, Color::hex(0x3eaf6a)),
          circle(pot + Vec2{-12, -2}, 12, Color::hex(0x2f8f55)), circle(pot + Vec2{12, -4}, 11, Color::hex(0x67d48a))}},
        {"snack_rug", {circle(rug, 54, Color::hex(0xc46b8a)), circle(rug, 34, Color::hex(0xf2c1d4))}},
        {"arcade_mini",
         {rect(arcade + Vec2{-28, -70}, 56, 90, 0x3a2a72), rect(arcade + Vec2{-20, -60}, 40, 36, 0x141028),
          circle(arcade + Vec2{0, -40}, 6, Color::hex(0x7ec8ff)), rect(arcade + Vec2{-16, -16}, 32, 8, 0xff7ab2)}},
        {"neon_sign", {rect(neon + Vec2{-70, 0}, 140, 36, 0x24143f)}},
        {"star_mobile",
         {line(mobile, mobile + Vec2{0, 26}, 2, 0xf2e2a0),
          line(mobile + Vec2{0, 26}, mobile + Vec2{-28, 58}, 2, 0xf2e2a0),
          circle(mobile + Vec2{-28, 64}, 6, Color::hex(0xffd56a)),
          line(mobile + Vec2{0, 26}, mobile + Vec2{0, 58}, 2, 0xf2e2a0),
          circle(mobile + Vec2{0, 64}, 6, Color::hex(0xffd56a)),
          line(mobile + Vec2{0, 26}, mobile + Vec2{28, 58}, 2, 0xf2e2a0),
          circle(mobile + Vec2{28, 64}, 6, Color::hex(0xffd56a))}},
        {"headset_stand", {line(stand, stand + Vec2{0, -36}, 4, 0xc8c2d8)}},
    };
    for (const Case& c : cases) {
        Room room;
        room.game.doc()["placed_decor"] = Json::array({c.id});
        const auto canvas = room.paint(w, h);
        const auto& r = canvas.records();
        // At least, not exactly: the neon sign and the headset stand each end with a record that
        // does not fit Prim and is checked further down.
        ASSERT_GE(r.size(), 6 + c.prims.size()) << c.id;
        for (std::size_t i = 0; i < c.prims.size(); ++i) {
            const Prim& p = c.prims[i];
            const DrawRecord& got = r[6 + i];
            ASSERT_EQ(got.op, p.op) << c.id << " " << i;
            EXPECT_TRUE(colors_match(got.color, p.color)) << c.id << " " << i;
            if (p.op == DrawOp::fill_rect) {
                const Rect expected{p.points[0].x, p.points[0].y, p.points[1].x, p.points[1].y};
                EXPECT_EQ(got.rect, expected) << c.id << " " << i;
                // Rectangles are finished here, since the point comparison below would take their
                // size for a position.
                continue;
            }
            ASSERT_EQ(got.points.size(), p.points.size()) << c.id << " " << i;
            for (std::size_t k = 0; k < p.points.size(); ++k) {
                EXPECT_TRUE(near(got.points[k], p.points[k])) << c.id << " " << i << " point " << k;
            }
            if (p.op == DrawOp::fill_circle) {
                EXPECT_EQ(got.radius, p.size) << c.id << " " << i;
            }
            if (p.op == DrawOp::line) {
                EXPECT_EQ(got.width, p.size) << c.id << " " << i;
            }
        }
        // Made a std::string so that the comparisons below look at the text and not at pointers.
        const std::string id = c.id;
        if (id == "neon_sign") {
            ASSERT_EQ(r.size(), 8u);
            const DrawRecord& text = r[7];
            ASSERT_EQ(text.op, DrawOp::text);
            EXPECT_EQ(text.text, "NIBBLES");
            EXPECT_EQ(text.font_size, 22);
            EXPECT_EQ(text.rect.x, neon.x - 52);
            tk::BaselineText probe("NIBBLES", 22);
            // A text record holds the top of its box, while the sign is placed by its baseline. A
            // probe with the same text and size supplies the distance between the two.
            EXPECT_NEAR(text.rect.y + probe.baseline(), neon.y + 26, 1e-9);
            EXPECT_TRUE(colors_match(text.color, Color::hex(0x5ee6b0)));
        } else if (id == "headset_stand") {
            ASSERT_EQ(r.size(), 8u);
            const DrawRecord& band = r[7];
            ASSERT_EQ(band.op, DrawOp::arc);
            EXPECT_EQ(band.point_count, 12);
            EXPECT_EQ(band.radius, 18);
            EXPECT_EQ(band.width, 4);
            // With y pointing down, angles from pi to 2 pi pass over the top: the band starts 18
            // left of the centre, rises to 18 above it and ends 18 right.
            EXPECT_NEAR(band.start_angle, std::numbers::pi, 1e-12);
            EXPECT_NEAR(band.end_angle, 2 * std::numbers::pi, 1e-12);
            EXPECT_TRUE(near(band.points.front(), stand + Vec2{-18, -36}));
            EXPECT_TRUE(near(band.points.back(), stand + Vec2{18, -36}));
            // Point 6 of 12 lies near the top, so it must be higher than the two ends. A band bent
            // downwards would share those ends and differ only here.
            EXPECT_LT(band.points[6].y, stand.y - 36) << "the upper half";
            EXPECT_TRUE(colors_match(band.color, Color::hex(0x7ec8ff)));
        } else {
            // No other decor may draw more than its listed shapes.
            EXPECT_EQ(r.size(), 6 + c.prims.size()) << c.id;
        }
    }
}

// Choosing a starter is what places the first decor. The poster's four records start at index 6,
// which puts the lamp's first at 10.
TEST(HabitatView, AFreshGameShowsTheNightDeskWithPosterThenLamp) {
    Room room;
    ASSERT_TRUE(room.game.services().game.choose_starter("pipbit").ok);
    const auto canvas = room.paint(720, 700);
    const auto& r = canvas.records();
    ASSERT_EQ(r.size(), 6u + 4u + 3u);
    EXPECT_TRUE(colors_match(r[0].color, Color::hex(0x1a1240)));
    EXPECT_TRUE(colors_match(r[6].color, Color::hex(0xf4efe2)));
    EXPECT_TRUE(colors_match(r[10].color, Color::hex(0xd9c7a2)));
}

TEST(HabitatView, FillsItsRectAndLetsPressesThrough) {
    FigureGame game;
    Stage stage;
    auto& view = stage.add<HabitatView>(game.services());
    view.set_anchor(tk::Anchor::full_rect);
    // A frame of no duration still runs layout, which gives the view its size before the hit test
    // and the drawing.
    stage.frame(0);
    EXPECT_EQ(view.pointer_filter(), tk::PointerFilter::ignore);
    // The view covers this point, yet the hit lands on the root behind it, so the room does not
    // swallow presses.
    EXPECT_EQ(stage.tree.hit_test({100, 100}), &stage.tree.root());
    const auto canvas = stage.draw();
    ASSERT_FALSE(canvas.records().empty());
    EXPECT_EQ(canvas.records()[0].rect, (Rect{0, 0, 720, 1280}));
}

}  // namespace
}  // namespace velloran::testing
