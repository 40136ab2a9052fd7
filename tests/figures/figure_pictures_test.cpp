// A figure drawn from the pictures of its still parts must look as it does drawn whole, at
// every species, stage, form, mood, accessory, size and fraction of a pixel, and its
// pictures must last while it bobs.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "figure_fixture.h"
#include "gfx/cairo_canvas.h"

namespace velloran::testing {
namespace {

constexpr tk::Color kRoom = tk::Color::hex(0x2a2050);
// As the repaint tests allow: an antialiased edge laid on from a picture may be shaded a
// few steps apart from one drawn in place; a part drawn in the wrong place or order
// differs by far more.
constexpr int kEdgeShades = 6;

// Room around a figure's envelope in the pictures compared.
constexpr double kMargin = 10.0;

// The view that holds a figure of this sprite scale, and where the figure stands in it: off
// the pixel grid, so the pictures' fraction of a pixel matters.
tk::Size view_for(double sprite_scale) {
    const tk::Rect e = CreatureVisual::envelope();
    return {e.w * sprite_scale + 2 * kMargin, e.h * sprite_scale + 2 * kMargin};
}
tk::Vec2 anchor_for(double sprite_scale) {
    const tk::Rect e = CreatureVisual::envelope();
    return {kMargin - e.x * sprite_scale + 0.37, kMargin - e.y * sprite_scale + 0.61};
}

// Pixels of a view at `scale` pixels a unit, drawn by one canvas kept between frames.
struct Image {
    Image(tk::Size view, double scale)
        : width(static_cast<int>(view.w * scale)),
          height(static_cast<int>(view.h * scale)),
          surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          cr(cairo_create(surface)) {
        cairo_scale(cr, scale, scale);
        canvas = std::make_unique<tk::CairoCanvas>(cr);
    }
    ~Image() {
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    const std::uint32_t* pixels() {
        cairo_surface_flush(surface);
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    }
    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
    std::unique_ptr<tk::CairoCanvas> canvas;
};

struct Difference {
    int largest = 0;  // of one channel
    int pixels = 0;   // that differ by more than a shade
};

Difference compare(Image& a, Image& b) {
    Difference d;
    const std::uint32_t* pa = a.pixels();
    const std::uint32_t* pb = b.pixels();
    for (int i = 0; i < a.width * a.height; ++i) {
        int largest = 0;
        for (int shift : {0, 8, 16}) {
            const int ca = static_cast<int>((pa[i] >> shift) & 0xffu);
            const int cb = static_cast<int>((pb[i] >> shift) & 0xffu);
            largest = std::max(largest, std::abs(ca - cb));
        }
        d.largest = std::max(d.largest, largest);
        if (largest > 1) ++d.pixels;
    }
    return d;
}

struct Case {
    std::string species;
    bool owned;
    int stage;
    std::string form;
    std::string mood;
    std::string accessory;
    double sprite_scale;
    double pixels_per_unit;
};

// Each species at each stage, the forms, moods and accessories taken in turn, at the home's
// size (on plain and dense screens) and an album card's (on HiDPI ones), and a silhouette.
std::vector<Case> cases() {
    const char* const species[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                   "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};
    const char* const forms[] = {"classic", "cozy", "sporty", "gleaming"};
    const char* const moods[] = {"happy", "sleep", "dirty", "sick", "hungry", "sad", "idle"};
    const char* const accessories[] = {"", "bow", "round_glasses", "scarf", "mini_headset", "pixel_crown"};
    const double home_densities[] = {0.75, 1.0};
    const double card_densities[] = {1.5, 2.0};
    std::vector<Case> all;
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; k < 4; ++k) {
            const int n = i + k;
            const bool home = k % 2 == 0;
            all.push_back({species[i], true, k, forms[(n + k) % 4], moods[n % 7], accessories[n % 6], home ? 1.45 : 0.6,
                           home ? home_densities[n % 2] : card_densities[n % 2]});
        }
        all.push_back({species[i], false, 1, "classic", "", "", 0.6, card_densities[i % 2]});
    }
    return all;
}

std::string name(const Case& c) {
    return c.species + (c.owned ? "" : " silhouette") + " stage " + std::to_string(c.stage) + " " + c.form + " " +
           c.mood + " " + c.accessory + " at " + std::to_string(c.sprite_scale) + "x" +
           std::to_string(c.pixels_per_unit);
}

TEST(FigurePictures, DrawnFromPicturesEveryFigureLooksAsDrawnWhole) {
    for (const Case& c : cases()) {
        FigureGame game;
        if (c.owned) game.own(c.species, {{"stage", c.stage}, {"variant", c.form}, {"accessory", c.accessory}});
        Stage stage;
        const tk::Size view = view_for(c.sprite_scale);
        stage.tree.set_viewport_size(view);
        auto& figure = stage.add<CreatureVisual>(game.services());
        figure.set_creature_id(c.species);
        figure.set_use_live(c.owned);
        figure.set_silhouette(!c.owned);
        figure.set_preview_stage(c.stage);
        figure.set_mood_override(c.mood);
        figure.set_sprite_scale(c.sprite_scale);
        figure.place(anchor_for(c.sprite_scale));
        Image kept(view, c.pixels_per_unit);
        const tk::PaintTarget target{kept.width, kept.height, c.pixels_per_unit, kRoom};
        // Through a blink and a few seconds of idle motion.
        for (int step = 0; step < 7; ++step) {
            stage.frame(step < 3 ? 0.05 : 0.53);
            stage.tree.paint_changes(*kept.canvas, target);
            Image whole(view, c.pixels_per_unit);
            whole.canvas->clear(kRoom);
            figure.set_kept_pictures(false);
            stage.tree.draw(*whole.canvas);
            figure.set_kept_pictures(true);
            const Difference d = compare(kept, whole);
            EXPECT_LE(d.largest, kEdgeShades) << name(c) << ", step " << step << " (" << d.pixels << " pixels differ)";
            EXPECT_LE(d.pixels, kept.width * kept.height / 2000) << name(c) << ", step " << step;
        }
        EXPECT_GT(kept.canvas->shared_picture_count(), 0u) << name(c);
    }
}

TEST(FigurePictures, ABobbingFigureKeepsItsPicturesAndMovesThemByWholePixels) {
    FigureGame game;
    game.own("pipbit", {{"stage", 2}, {"accessory", "bow"}});
    Stage stage;
    stage.tree.set_viewport_size(view_for(1.45));
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_sprite_scale(1.45);
    const tk::Vec2 anchor = anchor_for(1.45);
    figure.place(anchor);
    const double scale = 0.75;
    Image kept(view_for(1.45), scale);
    const tk::PaintTarget target{kept.width, kept.height, scale, kRoom};
    // The first frame draws it whole: only a figure that stays put gets pictures.
    stage.frame(0.05);
    stage.tree.paint_changes(*kept.canvas, target);
    EXPECT_EQ(kept.canvas->shared_picture_count(), 0u);
    stage.frame(0.05);
    stage.tree.paint_changes(*kept.canvas, target);
    const std::size_t pictures = kept.canvas->shared_picture_count();
    // The stalk in its pose, the body with its rim and face, the bow over the eyes.
    EXPECT_EQ(pictures, 3u);
    std::set<double> heights;
    for (int step = 0; step < 120; ++step) {
        stage.frame(0.05);
        stage.tree.paint_changes(*kept.canvas, target);
        const double y = figure.rect().y * scale;
        const double rest = (anchor.y - CreatureVisual::DRAW_EXTENT) * scale;
        EXPECT_NEAR(y - std::round(y), rest - std::round(rest), 1e-6)
            << "step " << step << ": the figure moved by part of a pixel";
        heights.insert(std::round(y));
    }
    EXPECT_GE(heights.size(), 5u) << "the figure bobbed";
    // Six seconds of swaying add the stalk's other poses (25 in all), and nothing else.
    EXPECT_GT(kept.canvas->shared_picture_count(), pictures) << "the stalk swayed";
    EXPECT_LE(kept.canvas->shared_picture_count(), pictures - 1 + 25) << "a picture was made again";
    // A new look (a new mood) gets pictures of its own.
    figure.set_mood_override("sad");
    stage.frame(0.05);
    stage.tree.paint_changes(*kept.canvas, target);
    EXPECT_GT(kept.canvas->shared_picture_count(), pictures);
}

TEST(FigurePictures, AFigureScrolledByPartsOfAPixelIsDrawnWholeUntilItStops) {
    FigureGame game;
    game.own("volt", {{"stage", 2}});
    Stage stage;
    stage.tree.set_viewport_size(view_for(1.45));
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_sprite_scale(1.45);
    tk::Vec2 anchor = anchor_for(1.45);
    Image kept(view_for(1.45), 1.0);
    const tk::PaintTarget target{kept.width, kept.height, 1.0, kRoom};
    for (int step = 0; step < 8; ++step) {
        anchor.y -= 0.3;
        figure.place(anchor);
        stage.frame(0.05);
        stage.tree.paint_changes(*kept.canvas, target);
    }
    EXPECT_EQ(kept.canvas->shared_picture_count(), 0u);
    for (int step = 0; step < 2; ++step) {
        stage.frame(0.05);
        stage.tree.paint_changes(*kept.canvas, target);
    }
    EXPECT_GT(kept.canvas->shared_picture_count(), 0u);
}

TEST(FigurePictures, AReactionIsDrawnWholeAndMakesNoPictures) {
    FigureGame game;
    game.own("luma", {{"stage", 1}});
    Stage stage;
    stage.tree.set_viewport_size(view_for(1.45));
    auto& figure = stage.add<CreatureVisual>(game.services());
    figure.set_sprite_scale(1.45);
    figure.place(anchor_for(1.45));
    Image kept(view_for(1.45), 1.0);
    const tk::PaintTarget target{kept.width, kept.height, 1.0, kRoom};
    for (int step = 0; step < 2; ++step) {
        stage.frame(0.05);
        stage.tree.paint_changes(*kept.canvas, target);
    }
    const std::size_t pictures = kept.canvas->shared_picture_count();
    EXPECT_GT(pictures, 0u);
    figure.react("feed");
    for (int step = 0; step < 10; ++step) {
        stage.frame(0.05);
        stage.tree.paint_changes(*kept.canvas, target);
    }
    EXPECT_EQ(kept.canvas->shared_picture_count(), pictures);
}

}  // namespace
}  // namespace velloran::testing
