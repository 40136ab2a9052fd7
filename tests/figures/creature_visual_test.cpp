// The figure's frame: box, resolution, palette, reactions, idle motion, eyes, face,
// overlays and accessories.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "figure_fixture.h"
#include "toolkit/containers.h"

namespace velloran::testing {
namespace {

using tk::Color;
using tk::DrawOp;
using tk::DrawRecord;
using tk::Vec2;

// Checks how a creature figure is laid out, resolved, coloured, animated and drawn, by comparing
// it with numbers worked out independently in the tests. A game fixture supplies the catalog and
// the owned creature instances; the figure turns these, or its preview settings, into a stage,
// form, mood and palette. Tests call those resolvers directly or record a drawing and look shapes
// up by place, radius, colour or operation. Recorded points are local, with the origin at the box
// centre and y growing downwards, while mapped() gives the place on screen. Time moves only
// through stage frames, so a figure that never gets one is drawn at clock 0.
constexpr double kPi = std::numbers::pi;

// Expected tints are computed here rather than with the figure's own mix(), so a mistake there
// cannot cancel itself out. A weight of 0 gives a and 1 gives b; alpha is fixed at 1.
Color lerp(std::uint32_t a, std::uint32_t b, double w) {
    const Color x = Color::hex(a);
    const Color y = Color::hex(b);
    return {x.r + (y.r - x.r) * w, x.g + (y.g - x.g) * w, x.b + (y.b - x.b) * w, 1.0};
}

// Takes an already mixed colour, so that tints can be chained without rounding back to a hex
// value, as the row that is both sporty and sick needs.
Color lerp(Color x, std::uint32_t b, double w) {
    const Color y = Color::hex(b);
    return {x.r + (y.r - x.r) * w, x.g + (y.g - x.g) * w, x.b + (y.b - x.b) * w, 1.0};
}

// Both checks are non-fatal, so a failure in x still reports y. The small tolerance absorbs
// floating point error in sines and products.
void expect_near(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// A preview of an id with no species drawing: the ball and face every id falls back to.
CreatureVisual& fallback_figure(FigureGame& game, Stage& stage, const std::string& mood, double t) {
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_creature_id("plain");
    // With live reading off, stage and form come from the preview values and cannot depend on what
    // the game owns.
    figure.set_use_live(false);
    figure.set_mood_override(mood);
    // The frame moves the clock from 0 to t, which is what decides the blink and the sideways gaze
    // in the drawing that follows.
    stage.frame(t);
    return figure;
}

// The column fills the stage and the figure keeps its own 300 by 300 size at the column's start
// instead of being stretched to the column's width.
TEST(CreatureVisual, IsAFixedBoxAtTheStartOfItsSlotThatLetsPressesThrough) {
    FigureGame game;
    Stage stage;
    auto& column = stage.add<tk::VBox>();
    column.set_anchor(tk::Anchor::full_rect);
    auto& figure = column.add<CreatureVisual>(game.services());
    // A frame of zero seconds runs the layout, without which the rectangle would not be settled,
    // and leaves the animation clock at 0.
    stage.frame(0);
    EXPECT_EQ(figure.rect(), (tk::Rect{0, 0, 300, 300}));
    // The extent is half the side of the box, so it equals both pivot coordinates and drawings are
    // centred on the box.
    EXPECT_EQ(CreatureVisual::DRAW_EXTENT, 150.0);
    EXPECT_EQ(figure.pivot(), (Vec2{150, 150}));
    EXPECT_EQ(figure.creature_id(), "pipbit");
    EXPECT_TRUE(figure.use_live());
    EXPECT_EQ(figure.preview_variant(), "classic");
    EXPECT_EQ(figure.sprite_scale(), 1.0);
    // This point is the middle of the figure, so getting the column back proves that the figure
    // itself is passed over by hit testing.
    tk::Widget* hit = stage.tree.hit_test({150, 150});
    EXPECT_EQ(hit, &column);
}

// A live figure takes everything from an owned instance. A live figure of a creature not owned
// falls back to the preview stage and form with the mood idle, and a preview ignores the instance
// and is happy. A mood override that is not empty wins in each of these situations.
TEST(CreatureVisual, ResolvesStageFormAndMoodFromTheInstanceOnlyWhenLive) {
    struct Case {
        const char* name;
        bool use_live;
        bool owned;
        Json fields;
        int preview_stage;
        const char* preview_variant;
        const char* mood_override;
        int stage;
        const char* form;
        const char* mood;
    };
    // Null stored fields become stage 0 and classic rather than the preview's 2 and gleaming, so
    // the preview never fills gaps in an owned instance. A stored stage of 1.9 is cut to 1, not
    // rounded to 2.
    const Case cases[] = {
        {"live but not owned", true, false, Json::object(), 2, "sporty", "", 2, "sporty", "idle"},
        {"live and owned",
         true,
         true,
         {{"stage", 2}, {"variant", "cozy"}, {"sleeping", true}},
         0,
         "classic",
         "",
         2,
         "cozy",
         "sleep"},
        {"stored stage and form missing",
         true,
         true,
         {{"stage", nullptr}, {"variant", nullptr}, {"hunger", 10}},
         2,
         "gleaming",
         "",
         0,
         "classic",
         "hungry"},
        {"stored stage as a real", true, true, {{"stage", 1.9}}, 0, "classic", "", 1, "classic", "happy"},
        {"preview of an owned creature",
         false,
         true,
         {{"stage", 2}, {"variant", "sporty"}, {"sleeping", true}},
         1,
         "gleaming",
         "",
         1,
         "gleaming",
         "happy"},
        {"override over a live mood", true, true, {{"sleeping", true}}, 0, "classic", "dirty", 0, "classic", "dirty"},
        {"override over a preview", false, false, Json::object(), 0, "classic", "sad", 0, "classic", "sad"},
    };
    for (const Case& c : cases) {
        // Each row gets its own game, since an instance owned in one row would otherwise still be
        // owned in the next.
        FigureGame game;
        if (c.owned) game.own("pipbit", c.fields);
        CreatureVisual figure(game.services());
        figure.set_use_live(c.use_live);
        figure.set_preview_stage(c.preview_stage);
        figure.set_preview_variant(c.preview_variant);
        figure.set_mood_override(c.mood_override);
        EXPECT_EQ(figure.resolved_stage(), c.stage) << c.name;
        EXPECT_EQ(figure.resolved_form(), c.form) << c.name;
        EXPECT_EQ(figure.resolved_mood(), c.mood) << c.name;
    }
}

// The instance is edited through the reference that own() returned, with no setter call and no
// frame in between. The second set of answers must already differ, so a resolved mood or form must
// not be cached inside the figure.
TEST(CreatureVisual, ReadsTheInstanceAfreshEveryFrame) {
    FigureGame game;
    Json& pip = game.own("pipbit");
    CreatureVisual figure(game.services());
    EXPECT_EQ(figure.resolved_mood(), "happy");
    pip["sleeping"] = true;
    pip["variant"] = "sporty";
    EXPECT_EQ(figure.resolved_mood(), "sleep");
    EXPECT_EQ(figure.resolved_form(), "sporty");
}

// The layers apply in a fixed order: catalog colours, then the form's tint, then the sick tint on
// top of that result. Silhouette discards them all for one ink and a light outline. Detail and
// outline are touched by neither tint, and an unknown form leaves the catalog colours as they are.
TEST(CreatureVisual, PaletteTakesCatalogColoursThenFormThenSickTints) {
    struct Case {
        const char* id;
        const char* form;
        const char* mood;
        bool silhouette;
        Palette expected;
    };
    // The outline is the same in every row but the silhouette one, whichever creature is asked
    // for.
    const Color outline = Color::hex(0x1a1034);
    const Color body = Color::hex(0x102030);
    const Color belly = Color::hex(0x405060);
    const Color accent = Color::hex(0x708090);
    const Color detail = Color::hex(0xa0b0c0);
    const Color ink = Color::hex(0x3e3466);
    // In the row both sporty and sick, the body goes 0.22 of the way to 0x9fd8ff and that result
    // goes 0.55 of the way to 0xaeb5a4; the reverse order would give another colour. The accent is
    // first replaced by 0xff5d73 and then moved 0.4 towards 0xc5cbb8, so the catalog accent no
    // longer shows in it.
    const Case cases[] = {
        {"pipbit", "classic", "idle", false, {body, belly, accent, detail, outline}},
        {"pipbit",
         "gleaming",
         "happy",
         false,
         {lerp(0x102030, 0xffffff, 0.28), belly, lerp(0x708090, 0xfff1a8, 0.4), detail, outline}},
        {"pipbit",
         "cozy",
         "idle",
         false,
         {lerp(0x102030, 0xffb089, 0.3), lerp(0x405060, 0xffe3c4, 0.35), accent, detail, outline}},
        {"pipbit",
         "sporty",
         "idle",
         false,
         {lerp(0x102030, 0x9fd8ff, 0.22), belly, Color::hex(0xff5d73), detail, outline}},
        {"pipbit",
         "classic",
         "sick",
         false,
         {lerp(0x102030, 0xaeb5a4, 0.55), lerp(0x405060, 0xd9ddcf, 0.45), lerp(0x708090, 0xc5cbb8, 0.4), detail,
          outline}},
        {"pipbit",
         "sporty",
         "sick",
         false,
         {lerp(lerp(0x102030, 0x9fd8ff, 0.22), 0xaeb5a4, 0.55), lerp(0x405060, 0xd9ddcf, 0.45),
          lerp(0xff5d73, 0xc5cbb8, 0.4), detail, outline}},
        {"pipbit", "unknown_form", "idle", false, {body, belly, accent, detail, outline}},
        {"pipbit", "gleaming", "sick", true, {ink, ink, ink, ink, Color::hex(0xb8aee0)}},
        {"plain",
         "classic",
         "idle",
         false,
         {Color::hex(0x8cf0c0), Color::hex(0xffffff), Color::hex(0xff7ab2), Color::hex(0x241848), outline}},
        {"not_in_catalog",
         "classic",
         "idle",
         false,
         {Color::hex(0x8cf0c0), Color::hex(0xffffff), Color::hex(0xff7ab2), Color::hex(0x241848), outline}},
        // A colour that is not "#rrggbb" takes that key's default; the others still apply.
        {"nibble",
         "classic",
         "idle",
         false,
         {Color::hex(0x8cf0c0), Color::hex(0xffeedd), Color::hex(0xff7ab2), Color::hex(0x123456), outline}},
    };
    // One game can serve all rows because none of them changes it: nothing is owned and every
    // figure is a preview.
    FigureGame game;
    for (const Case& c : cases) {
        CreatureVisual figure(game.services());
        figure.set_creature_id(c.id);
        figure.set_use_live(false);
        figure.set_preview_variant(c.form);
        figure.set_mood_override(c.mood);
        figure.set_silhouette(c.silhouette);
        const Palette p = figure.palette();
        const std::string what = std::string(c.id) + " " + c.form + " " + c.mood;
        EXPECT_TRUE(colors_match(p.body, c.expected.body)) << what;
        EXPECT_TRUE(colors_match(p.belly, c.expected.belly)) << what;
        EXPECT_TRUE(colors_match(p.accent, c.expected.accent)) << what;
        EXPECT_TRUE(colors_match(p.detail, c.expected.detail)) << what;
        EXPECT_TRUE(colors_match(p.outline, c.expected.outline)) << what;
    }
}

// Ties the palette to the actual drawing: a cozy preview must show the tinted body colour and not
// the catalog one.
TEST(CreatureVisual, DrawsItsBodyInThePaletteColours) {
    FigureGame game;
    CreatureVisual figure(game.services());
    figure.set_use_live(false);
    figure.set_preview_variant("cozy");
    const auto canvas = figure_records(figure);
    // pipbit's body: the outline ring, then the body, both centred at (0, 16).
    const auto ring = circles_at(canvas, {0, 16}, 55);
    const auto ball = circles_at(canvas, {0, 16}, 50);
    // The fatal checks stop the test before element 0 of an empty result is read.
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_EQ(ball.size(), 1u);
    EXPECT_TRUE(colors_match(ring[0]->color, Color::hex(0x1a1034)));
    EXPECT_TRUE(colors_match(ball[0]->color, lerp(0x102030, 0xffb089, 0.3)));
    // The ring is a full disc 5 units wider than the body, so drawn after the body it would cover
    // it instead of framing it.
    EXPECT_LT(index_of(canvas, ring[0]), index_of(canvas, ball[0]));
}

// A colour needs exactly six hex digits in either case, with at most one leading hash. The
// rejected strings cover no digits, one too few, one too many, a letter outside the hex range and
// a doubled hash.
TEST(CreatureVisual, ColourHelpersParseHexAndMixEveryChannel) {
    EXPECT_TRUE(colors_match(*parse_hex_color("#8cf0c0"), Color::hex(0x8cf0c0)));
    EXPECT_TRUE(colors_match(*parse_hex_color("A0b0C0"), Color::hex(0xa0b0c0)));
    for (const char* bad : {"", "#", "#12345", "#1234567", "#12345g", "green", "##123456"})
        EXPECT_FALSE(parse_hex_color(bad).has_value()) << bad;
    // Alpha is mixed like the other channels, unlike in the helpers above. A quarter of the way
    // gives red 0 + 0.25, green 0.5 + 0.5 * 0.25 = 0.625, and 1 - 0.25 = 0.75 for blue and alpha.
    const Color m = mix({0, 0.5, 1, 1}, {1, 1, 0, 0}, 0.25);
    EXPECT_TRUE(colors_match(m, {0.25, 0.625, 0.75, 0.75}));
}

// A reaction lasts 0.7 seconds and most kinds follow sin(k * pi), where k is the share of that
// time. Feed after 0.175 seconds has k = 0.25 and a sine of 0.7071, giving a scale of about
// (1.057, 0.929). Sleep holds one fixed squash for the whole time instead, and a kind without an
// entry, such as wave, runs the timer but leaves the scale at 1.
TEST(CreatureVisual, ReactionScalesFollowTheirTableAndSnapBack) {
    struct Case {
        const char* kind;
        double elapsed;
        Vec2 scale;
    };
    const double p = 1.0;  // sin(k * pi) halfway through
    // The rows at 0.8 seconds lie past the end of the reaction, where the scale must be exactly
    // back at 1, even for sleep, which has no curve to ease it out.
    const Case cases[] = {
        {"feed", 0.35, {1 + 0.08 * p, 1 - 0.1 * p}},
        {"pet", 0.35, {1 - 0.05 * p, 1 + 0.09 * p}},
        {"play", 0.35, {1 + 0.1 * p, 1 + 0.06 * p}},
        {"bath", 0.35, {1 + 0.03 * std::sin(18 * 0.5), 1}},
        {"feed", 0.175, {1 + 0.08 * std::sin(0.25 * kPi), 1 - 0.1 * std::sin(0.25 * kPi)}},
        {"sleep", 0.05, {1.08, 0.9}},
        {"sleep", 0.65, {1.08, 0.9}},
        {"wave", 0.35, {1, 1}},
        {"sleep", 0.8, {1, 1}},
        {"feed", 0.8, {1, 1}},
    };
    for (const Case& c : cases) {
        FigureGame game;
        Stage stage;
        auto& figure = stage.add<CreatureVisual>(game.services());
        figure.set_use_live(false);
        // Stage 2 has a factor of 1, so the measured scale is that of the reaction alone.
        figure.set_preview_stage(2);
        figure.react(c.kind);
        EXPECT_EQ(figure.react_kind(), c.kind);
        EXPECT_DOUBLE_EQ(figure.react_time(), 0.7);
        stage.frame(c.elapsed);
        const std::string what = std::string(c.kind) + " after " + std::to_string(c.elapsed);
        // The remaining time stops at zero: after 0.8 seconds it is 0 and not -0.1.
        EXPECT_NEAR(figure.react_time(), std::max(0.0, 0.7 - c.elapsed), 1e-12) << what;
        expect_near(figure.draw_scale(), c.scale, what);
    }
}

// After 0.3 seconds 0.4 are left, and the new reaction must set the timer to 0.7 again rather than
// keep 0.4 or add up to 1.1. Only then is a further 0.35 seconds the halfway point, where pet
// reaches its peak of (0.95, 1.09).
TEST(CreatureVisual, ASecondReactionRestartsTheFullTimeWithTheNewKind) {
    FigureGame game;
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_use_live(false);
    figure.set_preview_stage(2);
    figure.react("feed");
    stage.frame(0.3);
    figure.react("pet");
    EXPECT_EQ(figure.react_kind(), "pet");
    EXPECT_DOUBLE_EQ(figure.react_time(), 0.7);
    stage.frame(0.35);
    expect_near(figure.draw_scale(), {0.95, 1.09}, "pet halfway");
}

// The factors multiply independently on each axis: stage, sprite scale, form and reaction. Sporty
// with feed at its peak gives 1.08 * 1.06 = 1.1448 across and 0.9 * 0.96 = 0.864 down. Stages
// outside 0 to 2 are held to the nearest end, so -3 scales like 0 and 5 like 2.
TEST(CreatureVisual, ScaleCombinesStageScreenReactionAndForm) {
    struct Case {
        int stage;
        const char* form;
        double sprite;
        // An empty string means that the row starts no reaction.
        const char* react;
        Vec2 scale;
    };
    const Case cases[] = {
        {0, "classic", 1.0, "", {0.72, 0.72}},
        {-3, "classic", 1.0, "", {0.72, 0.72}},
        {1, "classic", 1.0, "", {0.88, 0.88}},
        {2, "classic", 1.0, "", {1.0, 1.0}},
        {5, "classic", 1.0, "", {1.0, 1.0}},
        {0, "cozy", 1.45, "", {0.72 * 1.45 * 1.04, 0.72 * 1.45 * 1.08}},
        {1, "sporty", 1.0, "", {0.88 * 1.06, 0.88 * 0.96}},
        {2, "gleaming", 0.5, "", {0.5, 0.5}},
        {2, "sporty", 1.0, "feed", {1.08 * 1.06, 0.9 * 0.96}},
    };
    for (const Case& c : cases) {
        FigureGame game;
        Stage stage;
        auto& figure = stage.add<CreatureVisual>(game.services());
        figure.set_use_live(false);
        figure.set_preview_stage(c.stage);
        figure.set_preview_variant(c.form);
        figure.set_sprite_scale(c.sprite);
        if (*c.react != '\0') figure.react(c.react);
        // Half of the 0.7 seconds, so a row with a reaction is measured at its peak; the other
        // rows do not depend on the time.
        stage.frame(0.35);
        const std::string what = std::to_string(c.stage) + " " + c.form;
        expect_near(figure.draw_scale(), c.scale, what);
        // The drawing is scaled about the box centre.
        const auto canvas = stage.draw();
        ASSERT_FALSE(canvas.records().empty());
        const DrawRecord& first = canvas.records().front();
        // The local origin must stay at the box centre whatever the scale. With the centre fixed,
        // the second point shows the scale itself: at 0.72, (10, 10) lands at (157.2, 157.2).
        expect_near(first.mapped({0, 0}), {150, 150}, what + " centre");
        expect_near(first.mapped({10, 10}), {150 + 10 * c.scale.x, 150 + 10 * c.scale.y}, what + " scaled");
    }
}

// Each species has its own offset from the anchor as a function of the clock, and an id without a
// species uses a plain bob. For pipbit at 0.37 seconds the offset is sin(1.221) * 7, about 6.58,
// so an anchor at y 300 puts the figure at about 306.58.
TEST(CreatureVisual, PlacedFiguresMoveByTheirSpeciesIdleMotion) {
    struct Case {
        const char* id;
        double t;
        Vec2 idle;
    };
    const double t = 0.37;
    const double tj = kPi / 34;  // |sin(17 t)| = 1: glitchkit's sideways jump
    // The glitchkit rows differ because sin(17 t) is almost 0 at 0.37, where no jump happens, and
    // 1 at tj. The sine for bytebunny is positive at 0.37 and negative at 1.0, so its second row
    // proves that the hop still goes upwards while the sideways part changes sign.
    const Case cases[] = {
        {"pipbit", t, {0, std::sin(3.3 * t) * 7}},
        {"nibble", t, {0, std::sin(2.1 * t) * 3}},
        {"glitchkit", t, {0, std::sin(5.2 * t) * 4}},
        {"glitchkit", tj, {7, std::sin(5.2 * tj) * 4}},
        {"bytebunny", t, {std::sin(4.4 * t) * 4, -std::abs(std::sin(4.4 * t)) * 10}},
        {"bytebunny", 1.0, {std::sin(4.4) * 4, -std::abs(std::sin(4.4)) * 10}},
        {"sprocket", t, {0, std::sin(1.3 * t) * 2}},
        {"luma", t, {0, std::sin(1.5 * t) * 9}},
        {"volt", t, {std::sin(9 * t) * 2, std::sin(6.2 * t) * 5}},
        {"mossbyte", t, {0, std::sin(1.15 * t) * 3}},
        {"nyxloop", t, {0, std::sin(1.05 * t) * 3}},
        {"aetheron", t, {std::sin(0.8 * t) * 5, std::sin(1.8 * t) * 7}},
        {"plain", t, {0, std::sin(2 * t) * 4}},
    };
    const Vec2 anchor{200, 300};
    for (const Case& c : cases) {
        FigureGame game;
        Stage stage;
        auto& figure = stage.add<CreatureVisual>(game.services());
        figure.set_creature_id(c.id);
        // Placing stores the anchor and also switches the figure to following it; without this
        // call the idle offset is not applied to its position.
        figure.place(anchor);
        EXPECT_TRUE(figure.follow_anchor());
        EXPECT_EQ(figure.anchor_pos(), anchor);
        stage.frame(c.t);
        // Drawn at anchor + idle even on the frame whose layout pass put the box at rest.
        auto canvas = stage.draw();
        expect_near(canvas.records().front().mapped({0, 0}), anchor + c.idle, std::string(c.id) + " drawn");
        // A second frame of zero seconds keeps the same offset but lets the box catch up, since
        // the first frame's layout left it at rest. The drawing after it must not have the offset
        // added twice.
        stage.frame(0);
        expect_near(figure.rect().center(), anchor + c.idle, std::string(c.id) + " box");
        canvas = stage.draw();
        expect_near(canvas.records().front().mapped({0, 0}), anchor + c.idle, std::string(c.id) + " drawn again");
    }
}

// The clock still runs for a figure that was never placed, but its box stays at (40, 60). The
// drawing is centred 150 further on each axis, at (190, 210), with no idle offset.
TEST(CreatureVisual, AFigureNeverPlacedStaysWhereItsParentPutIt) {
    FigureGame game;
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_position({40, 60});
    for (int i = 0; i < 5; ++i) stage.frame(0.21);
    EXPECT_FALSE(figure.follow_anchor());
    // Five steps of 0.21 are summed in floating point, so the total is compared with a tolerance.
    EXPECT_NEAR(figure.anim(), 1.05, 1e-12);
    EXPECT_EQ(figure.rect().position(), (Vec2{40, 60}));
    expect_near(stage.draw().records().front().mapped({0, 0}), {190, 210}, "unplaced");
}

TEST(CreatureVisual, EyesBlinkLookAroundAndLoseTheirShineInSilhouette) {
    // The fallback face: eyes at (-16, -6) and (16, -6), radius 11.
    struct Case {
        // The mood decides more than the expression here: sleep keeps the eyes shut at any phase
        // of the blink, while sad and sick lower the gaze.
        const char* mood;
        double t;
        bool silhouette;
        bool closed;
    };
    const Case cases[] = {
        {"idle", 1.0, false, false},
        {"sad", 1.0, false, false},
        {"sick", 1.0, false, false},
        // (t + 11) mod 3.6: 3.5 and 3.4 are past 3.38, the blink; 3.35 and 3.2 are not.
        {"idle", 3.3, false, true},
        {"idle", 3.2, false, true},
        {"idle", 3.15, false, false},
        {"idle", 3.0, false, false},
        {"sleep", 1.0, false, true},
        {"idle", 1.0, true, false},
    };
    for (const Case& c : cases) {
        FigureGame game;
        Stage stage;
        auto& figure = fallback_figure(game, stage, c.mood, c.t);
        // Silhouette is set after the frame and still takes effect, because it is read when the
        // figure is drawn.
        figure.set_silhouette(c.silhouette);
        const auto canvas = figure_records(figure);
        const Palette p = figure.palette();
        const std::string what = std::string(c.mood) + " at " + std::to_string(c.t);
        for (const double ex : {-16.0, 16.0}) {
            const Vec2 eye{ex, -6};
            // The outline ring is 2 units wider than the eye. Ring and eyeball are expected even
            // when the eye is closed, because the lid is a line drawn across them.
            const auto ring = circles_at(canvas, eye, 13);
            const auto white = circles_at(canvas, eye, 11);
            ASSERT_EQ(ring.size(), 1u) << what;
            ASSERT_EQ(white.size(), 1u) << what;
            EXPECT_TRUE(colors_match(white[0]->color, c.silhouette ? p.body : Color::hex(0xffffff))) << what;
            // The gaze swings sideways with the clock by at most 2.2; at 1 second it is sin(0.8) *
            // 2.2, about 1.58. Sad and sick add 1.32 downwards, and the shine moves along with the
            // pupil.
            const Vec2 gaze{std::sin(0.8 * c.t) * 2.2,
                            std::string(c.mood) == "sad" || std::string(c.mood) == "sick" ? 1.32 : 0.0};
            const auto pupil = circles_at(canvas, eye + gaze, 0.46 * 11);
            const auto shine = circles_at(canvas, eye + gaze + Vec2{-0.18 * 11, -0.2 * 11}, 0.16 * 11);
            // Lines are counted only if they span this eye exactly, from 11 left to 11 right of
            // its centre, so the other eye's lid is not counted here.
            int lids = 0;
            for (const DrawRecord* l : canvas.find(DrawOp::line))
                if ((l->points[0] - (eye + Vec2{-11, 0})).length() < 1e-9 &&
                    (l->points[1] - (eye + Vec2{11, 0})).length() < 1e-9 && l->width == 3)
                    ++lids;
            EXPECT_EQ(lids, c.closed ? 1 : 0) << what;
            EXPECT_EQ(pupil.size(), c.closed ? 0u : 1u) << what;
            // The shine is missing both on a closed eye and in silhouette, whereas the pupil is
            // missing only on a closed one. In silhouette the eyeball takes the body colour, so a
            // white shine would break the single ink.
            EXPECT_EQ(shine.size(), c.closed || c.silhouette ? 0u : 1u) << what;
            if (!pupil.empty()) {
                EXPECT_TRUE(colors_match(pupil[0]->color, p.detail)) << what;
            }
        }
    }
}

// Covers the four mouths and the blush. Moods without a mouth of their own, such as dirty, get the
// smile, and the blush appears for the happy mood or for the cozy form in any mood that the rows
// try.
TEST(CreatureVisual, MouthFollowsTheMoodAndBlushShowsWhenHappyOrCozy) {
    // The fallback face sits at (0, -6) with spacing 16 and eye radius 11: the mouth point is (0, 17).
    enum class Mouth { open, frown, flat, smile };
    struct Case {
        const char* mood;
        const char* form;
        bool silhouette;
        Mouth mouth;
        bool blush;
    };
    // Silhouette removes the open mouth and the blush but not the frown: hungry and cozy together
    // become a plain smile, while sad still frowns.
    const Case cases[] = {
        {"hungry", "classic", false, Mouth::open, false}, {"sad", "classic", false, Mouth::frown, false},
        {"sick", "classic", false, Mouth::frown, false},  {"sleep", "classic", false, Mouth::flat, false},
        {"idle", "classic", false, Mouth::smile, false},  {"dirty", "classic", false, Mouth::smile, false},
        {"happy", "classic", false, Mouth::smile, true},  {"idle", "cozy", false, Mouth::smile, true},
        {"hungry", "cozy", true, Mouth::smile, false},    {"happy", "classic", true, Mouth::smile, false},
        {"sad", "classic", true, Mouth::frown, false},
    };
    for (const Case& c : cases) {
        FigureGame game;
        // No frame is run, so the clock stays at 0 and the eyes are open unless the mood is sleep:
        // (0 + 11) mod 3.6 is 0.2, well before the blink.
        CreatureVisual figure(game.services());
        figure.set_creature_id("plain");
        figure.set_use_live(false);
        figure.set_mood_override(c.mood);
        figure.set_preview_variant(c.form);
        figure.set_silhouette(c.silhouette);
        const auto canvas = figure_records(figure);
        const Palette p = figure.palette();
        const std::string what = std::string(c.mood) + " " + c.form + (c.silhouette ? " silhouette" : "");
        const auto open = circles_at(canvas, {0, 17}, 6);
        // The mouth is the only arc in the fallback drawing, so the number of arcs alone tells a
        // curved mouth from an open or flat one.
        const auto arcs = canvas.find(DrawOp::arc);
        const auto flats = canvas.find(DrawOp::line);
        EXPECT_EQ(open.size(), c.mouth == Mouth::open ? 1u : 0u) << what;
        if (c.mouth == Mouth::open) {
            EXPECT_TRUE(colors_match(open[0]->color, Color::hex(0x6a3144))) << what;
        }
        if (c.mouth == Mouth::frown || c.mouth == Mouth::smile) {
            ASSERT_EQ(arcs.size(), 1u) << what;
            const DrawRecord& a = *arcs[0];
            const bool frown = c.mouth == Mouth::frown;
            // With y growing downwards, angles between 0 and pi trace the lower half of a circle,
            // which makes the smile, and angles between pi and 2 pi the upper half, which makes
            // the frown. The frown's centre lies 8 units lower so that its arch still falls at the
            // mouth. The smile starts at about (9.69, 19.47).
            const Vec2 centre = frown ? Vec2{0, 25} : Vec2{0, 17};
            const double start = frown ? kPi + 0.35 : 0.25;
            EXPECT_NEAR(a.start_angle, start, 1e-12) << what;
            EXPECT_NEAR(a.end_angle, frown ? 2 * kPi - 0.35 : kPi - 0.25, 1e-12) << what;
            EXPECT_EQ(a.point_count, 10) << what;
            EXPECT_EQ(a.radius, 10) << what;
            EXPECT_EQ(a.width, 3) << what;
            expect_near(a.points.front(), centre + Vec2{std::cos(start), std::sin(start)} * 10, what);
            EXPECT_TRUE(colors_match(a.color, p.detail)) << what;
        } else {
            EXPECT_TRUE(arcs.empty()) << what;
        }
        if (c.mouth == Mouth::flat) {
            // Closed eyes draw two lids (over the eyes, after the still face); the mouth is
            // the first line.
            ASSERT_EQ(flats.size(), 3u) << what;
            expect_near(flats[0]->points[0], {-7, 17}, what);
            expect_near(flats[0]->points[1], {7, 17}, what);
        }
        // The cheeks lie symmetrically at 28 to each side, below and outside the eyes, and take
        // the accent colour slightly see-through.
        const auto left = circles_at(canvas, {-28, 2}, 5);
        const auto right = circles_at(canvas, {28, 2}, 5);
        EXPECT_EQ(left.size(), c.blush ? 1u : 0u) << what;
        EXPECT_EQ(right.size(), c.blush ? 1u : 0u) << what;
        if (c.blush) {
            EXPECT_TRUE(colors_match(left[0]->color, p.accent.with_alpha(0.85))) << what;
        }
    }
}

// The ring and the ball must be the first two records, because the face is drawn over them. The
// ring's radius of 53 is again 5 more than that of the ball.
TEST(CreatureVisual, FallbackIsABallAndFaceInDefaultColours) {
    FigureGame game;
    CreatureVisual figure(game.services());
    figure.set_creature_id("plain");
    figure.set_use_live(false);
    const auto canvas = figure_records(figure);
    ASSERT_GE(canvas.records().size(), 2u);
    const DrawRecord& ring = canvas.records()[0];
    const DrawRecord& ball = canvas.records()[1];
    EXPECT_EQ(ring.radius, 53);
    EXPECT_EQ(ball.radius, 48);
    expect_near(ball.points[0], {0, 0}, "ball");
    EXPECT_TRUE(colors_match(ball.color, Color::hex(0x8cf0c0)));
    EXPECT_EQ(circles_at(canvas, {-16, -6}, 11).size(), 1u);
    EXPECT_EQ(circles_at(canvas, {16, -6}, 11).size(), 1u);
}

TEST(CreatureVisual, OverlaysFollowTheSpeciesInTheirOrder) {
    FigureGame game;
    // One instance triggers three layers at once: the sporty form gives the headband, the low
    // cleanliness gives the dirty mood with its specks, and the accessory gives the bow.
    game.own("pipbit", {{"variant", "sporty"}, {"cleanliness", 10}, {"accessory", "bow"}});
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    stage.frame(0.5);
    const auto canvas = figure_records(figure);
    const Palette p = figure.palette();
    // The specks depend on this mood, so a wrong one ends the test here with a clearer message
    // than a missing speck would.
    ASSERT_EQ(figure.resolved_mood(), "dirty");
    // The headband, then the six specks, then the bow, after everything of the species.
    const auto smile = canvas.find(DrawOp::arc);
    const auto band = find_colored(canvas, DrawOp::fill_rect, p.accent);
    const auto specks = find_colored(canvas, DrawOp::fill_circle, Color{0.32, 0.24, 0.16, 0.75});
    const auto bow_knot = circles_at(canvas, {-22, -46}, 4);
    ASSERT_EQ(smile.size(), 1u);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0]->rect, (tk::Rect{-34, -58, 68, 10}));
    ASSERT_EQ(specks.size(), 6u);
    // The specks are scattered by fixed formulas of their index and not by the clock, so they stay
    // in place between frames. The first lies at (0, 32) and the second at about (29.1, 4.9).
    for (int i = 0; i < 6; ++i) {
        const Vec2 at{std::sin(2.2 * i) * 36, std::cos(1.7 * i) * 24 + 8};
        expect_near(specks[static_cast<std::size_t>(i)]->points[0], at, "speck");
        EXPECT_EQ(specks[static_cast<std::size_t>(i)]->radius, 3);
    }
    ASSERT_EQ(bow_knot.size(), 1u);
    // The knob sits on the middle of the headband, whose rectangle runs from y -58 to -48, and
    // directly follows it in the drawing order.
    const auto knob = circles_at(canvas, {0, -53}, 6);
    ASSERT_EQ(knob.size(), 1u);
    EXPECT_TRUE(colors_match(knob[0]->color, p.outline));
    EXPECT_LT(index_of(canvas, smile[0]), index_of(canvas, band[0]));
    EXPECT_EQ(index_of(canvas, knob[0]), index_of(canvas, band[0]) + 1);
    EXPECT_LT(index_of(canvas, knob[0]), index_of(canvas, specks.front()));
    EXPECT_LT(index_of(canvas, specks.back()), index_of(canvas, bow_knot[0]));
    // The lookups return pointers into the canvas's own records, so comparing addresses shows that
    // this very record is the last one. The canvas must therefore outlive them.
    EXPECT_EQ(&canvas.records().back(), bow_knot[0]);
}

// The gleaming form and the sleeping mood each add an overlay that depends on the clock. The
// sparkles come first and the letter last.
TEST(CreatureVisual, SparklesCircleAndTheZFloatsWhileAsleep) {
    FigureGame game;
    Stage stage;
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_use_live(false);
    figure.set_preview_variant("gleaming");
    figure.set_mood_override("sleep");
    const double t = 0.8;
    stage.frame(t);
    const auto canvas = figure_records(figure);
    const auto sparkles = find_colored(canvas, DrawOp::fill_circle, Color::hex(0xfff4c2));
    ASSERT_EQ(sparkles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The four sparkles are a quarter turn apart on a circle of radius 62 and turn at 1.4
        // radians per second. At 0.8 seconds the first is at 1.12 radians, about (27.0, 55.8).
        const double a = 1.4 * t + i * kPi / 2;
        expect_near(sparkles[static_cast<std::size_t>(i)]->points[0], Vec2{std::cos(a), std::sin(a)} * 62, "sparkle");
        EXPECT_EQ(sparkles[static_cast<std::size_t>(i)]->radius, 2.6);
    }
    const auto texts = canvas.find(DrawOp::text);
    ASSERT_EQ(texts.size(), 1u);
    const DrawRecord& z = *texts[0];
    EXPECT_EQ(z.text, "z");
    EXPECT_EQ(z.font_size, 22);
    EXPECT_EQ(z.rect.x, 36);
    // The record stores the top of the text box while the float is defined for the baseline, so a
    // probe with the same text and size supplies the distance between the two. At 0.8 seconds the
    // baseline is at -78 + sin(1.92) * 4, about -74.24.
    tk::BaselineText probe("z", 22);
    // Guards the next check: with a baseline of zero, the top of the box and the baseline could
    // not be told apart.
    EXPECT_GT(probe.baseline(), 10.0);
    EXPECT_NEAR(z.rect.y + probe.baseline(), -78 + std::sin(2.4 * t) * 4, 1e-9);
    EXPECT_TRUE(colors_match(z.color, figure.palette().accent));
    EXPECT_LT(index_of(canvas, sparkles.back()), index_of(canvas, texts[0]));
    EXPECT_EQ(&canvas.records().back(), texts[0]);
}

// Two figures together would show every overlay: the live one has the headband, the floating
// letter and a crown, the preview has sparkles and specks. In silhouette all of them must be
// absent.
TEST(CreatureVisual, SilhouetteDrawsNoOverlaysNorAccessory) {
    FigureGame game;
    game.own("pipbit", {{"variant", "sporty"}, {"sleeping", true}, {"accessory", "pixel_crown"}});
    CreatureVisual sporty(game.services());
    sporty.set_silhouette(true);
    CreatureVisual gleaming(game.services());
    gleaming.set_silhouette(true);
    gleaming.set_use_live(false);
    gleaming.set_preview_variant("gleaming");
    gleaming.set_mood_override("dirty");
    for (CreatureVisual* figure : {&sporty, &gleaming}) {
        const auto canvas = figure_records(*figure);
        for (const DrawRecord& r : canvas.records()) {
            // Each record must use one of the two silhouette colours, which rules out sparkles and
            // specks by colour alone. The checks after the loop also catch letters and headbands
            // drawn in ink.
            const bool ink = same_color(r.color, Color::hex(0x3e3466)) || same_color(r.color, Color::hex(0xb8aee0));
            EXPECT_TRUE(ink) << "op " << static_cast<int>(r.op) << " radius " << r.radius;
        }
        EXPECT_TRUE(canvas.find(DrawOp::text).empty());
        EXPECT_TRUE(canvas.find(DrawOp::fill_rect).empty());  // no headband (stage 0 has no side panel)
    }
}

// Accessories are found by counting: the figure is first drawn with none, and whatever follows
// that many records must belong to the accessory. An empty or unknown id adds nothing.
TEST(CreatureVisual, AccessoriesAreDrawnOnlyOnTheLiveOwnedFigure) {
    struct Case {
        const char* accessory;
        std::vector<DrawOp> ops;
    };
    const Case cases[] = {
        {"bow", {DrawOp::fill_circle, DrawOp::fill_circle, DrawOp::fill_circle}},
        {"round_glasses", {DrawOp::arc, DrawOp::arc, DrawOp::line}},
        {"scarf", {DrawOp::fill_polygon, DrawOp::fill_polygon}},
        {"mini_headset", {DrawOp::arc, DrawOp::fill_circle, DrawOp::fill_circle}},
        {"pixel_crown", {DrawOp::fill_polygon}},
        {"", {}},
        {"top_hat", {}},
    };
    for (const Case& c : cases) {
        FigureGame game;
        game.own("pipbit", {{"accessory", ""}});
        CreatureVisual figure(game.services());
        const std::size_t bare = figure_records(figure).records().size();
        // The figure already exists when the accessory changes and picks it up at the next
        // drawing. No time passes between the two drawings, so the records before the accessory
        // stay equal in number.
        game.own("pipbit", {{"accessory", c.accessory}});
        const auto canvas = figure_records(figure);
        const auto& recs = canvas.records();
        // Fatal, because the checks below index past the bare figure and would read beyond the end
        // if the accessory were missing.
        ASSERT_EQ(recs.size(), bare + c.ops.size()) << c.accessory;
        const Palette p = figure.palette();
        for (std::size_t i = 0; i < c.ops.size(); ++i) EXPECT_EQ(recs[bare + i].op, c.ops[i]) << c.accessory << i;
        // A string object makes the comparisons below compare text; comparing the char pointers
        // would compare addresses.
        const std::string id = c.accessory;
        if (id == "bow") {
            expect_near(recs[bare].points[0], {-30, -46}, "bow");
            expect_near(recs[bare + 1].points[0], {-14, -46}, "bow");
            expect_near(recs[bare + 2].points[0], {-22, -46}, "bow");
            EXPECT_EQ(recs[bare].radius, 8);
            EXPECT_EQ(recs[bare + 2].radius, 4);
            EXPECT_TRUE(colors_match(recs[bare].color, accessory_color("bow", p)));
            EXPECT_TRUE(colors_match(recs[bare + 2].color, p.outline));
        } else if (id == "round_glasses") {
            // Each lens is a full circle drawn as an arc of 16 points starting at angle 0, so its
            // first point is the right edge. With radius 12, first points at -2 and 26 put the
            // centres at x -14 and 14, and the bridge from -2 to 2 joins the two inner edges.
            for (std::size_t i = 0; i < 2; ++i) {
                const DrawRecord& a = recs[bare + i];
                EXPECT_EQ(a.point_count, 16);
                EXPECT_EQ(a.radius, 12);
                EXPECT_EQ(a.width, 3);
                EXPECT_EQ(a.start_angle, 0);
                EXPECT_NEAR(a.end_angle, 2 * kPi, 1e-12);
                EXPECT_TRUE(colors_match(a.color, accessory_color("round_glasses", p)));
            }
            expect_near(recs[bare].points.front(), {-2, -8}, "left lens");
            expect_near(recs[bare + 1].points.front(), {26, -8}, "right lens");
            expect_near(recs[bare + 2].points[0], {-2, -8}, "bridge");
            expect_near(recs[bare + 2].points[1], {2, -8}, "bridge");
        } else if (id == "scarf") {
            // Corners are compared exactly, since they are whole numbers used without any
            // arithmetic; their order matters too. The strip around the neck comes first and the
            // hanging end is drawn over it.
            EXPECT_EQ(recs[bare].points, (std::vector<Vec2>{{-28, 18}, {28, 18}, {24, 32}, {-24, 32}}));
            EXPECT_EQ(recs[bare + 1].points, (std::vector<Vec2>{{6, 30}, {18, 30}, {14, 52}, {4, 48}}));
            EXPECT_TRUE(colors_match(recs[bare + 1].color, accessory_color("scarf", p)));
        } else if (id == "mini_headset") {
            const DrawRecord& band = recs[bare];
            EXPECT_EQ(band.point_count, 16);
            EXPECT_EQ(band.radius, 40);
            EXPECT_EQ(band.width, 4);
            EXPECT_NEAR(band.start_angle, 1.15 * kPi, 1e-12);
            EXPECT_NEAR(band.end_angle, 1.85 * kPi, 1e-12);
            // The angles from 1.15 pi to 1.85 pi lie above the centre, so the band passes over the
            // head. It starts at about (-35.64, -28.16), above the left ear cup.
            expect_near(band.points.front(), Vec2{0, -10} + Vec2{std::cos(1.15 * kPi), std::sin(1.15 * kPi)} * 40,
                        "headset");
            expect_near(recs[bare + 1].points[0], {-36, 2}, "ear cup");
            expect_near(recs[bare + 2].points[0], {36, 2}, "ear cup");
            EXPECT_EQ(recs[bare + 2].radius, 7);
        } else if (id == "pixel_crown") {
            // The crown is one polygon with its three tips at y -72, -76 and -72, the middle one
            // highest, and its base at y -50.
            EXPECT_EQ(recs[bare].points,
                      (std::vector<Vec2>{{-26, -50}, {-16, -72}, {-6, -50}, {0, -76}, {6, -50}, {16, -72}, {26, -50}}));
        }
    }
}

// All three figures share a game in which pipbit wears a bow. Only the live pipbit may show it:
// the preview ignores the instance, and the live figure of nibble has no instance to take an
// accessory from.
TEST(CreatureVisual, NoAccessoryOnPreviewsOrFiguresOfCreaturesNotOwned) {
    FigureGame game;
    game.own("pipbit", {{"accessory", "bow"}});
    CreatureVisual live(game.services());
    CreatureVisual preview(game.services());
    preview.set_use_live(false);
    CreatureVisual stranger(game.services());
    stranger.set_creature_id("nibble");
    // The small knot in the middle of the bow stands for the whole accessory in these checks.
    EXPECT_EQ(circles_at(figure_records(live), {-22, -46}, 4).size(), 1u);
    EXPECT_TRUE(circles_at(figure_records(preview), {-22, -46}, 4).empty());
    EXPECT_TRUE(circles_at(figure_records(stranger), {-22, -46}, 4).empty());
    EXPECT_EQ(stranger.resolved_mood(), "idle");
}

}  // namespace
}  // namespace velloran::testing
