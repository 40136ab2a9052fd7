// Scrolling by whole pixels moves what is already painted: the kept picture must equal one
// painted whole on every raster path, and only the strip that comes into view, what shows
// through the content and what changed are painted.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/raster/raster_path.h"
#include "test_helpers.h"

namespace velloran::tk {
namespace {

constexpr Color kBackground = Color::hex(0x102030);
constexpr int kRepaintShades = 6;

// Pixels painted frame after frame through paint_changes with one raster path, and the same
// tree painted whole to compare against.
struct KeptPicture {
    KeptPicture(int w, int h, double at_scale, RasterPath raster) : width(w), height(h), scale(at_scale), path(raster) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        canvas = std::make_unique<CairoCanvas>(cr, path);
    }
    ~KeptPicture() {
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    std::vector<PixelRect> paint(WidgetTree& tree) {
        tree.process_frame(1.0 / 60.0);
        auto rects = tree.paint_changes(*canvas, {width, height, scale, kBackground});
        cairo_surface_flush(surface);
        return rects;
    }
    // Whether the kept picture equals a whole painting of the tree now, within what the
    // repaint tests allow: a box painted again from its kept picture, or an antialiased
    // edge cut by a repaint's clip, may come out a few shades apart; anything painted in the
    // wrong place differs by far more or in far more pixels.
    ::testing::AssertionResult matches_whole(WidgetTree& tree) const {
        cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* wcr = cairo_create(whole);
        cairo_scale(wcr, scale, scale);
        {
            CairoCanvas c(wcr, path);
            c.clear(kBackground);
            tree.draw(c);
        }
        cairo_surface_flush(whole);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* a = cairo_image_surface_get_data(surface);
        const unsigned char* b = cairo_image_surface_get_data(whole);
        int largest = 0;
        int pixels = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int d = 0;
                for (int c = 0; c < 4; ++c) {
                    const int i = y * stride + x * 4 + c;
                    d = std::max(d, std::abs(a[i] - b[i]));
                }
                largest = std::max(largest, d);
                if (d > 1) ++pixels;
            }
        }
        cairo_destroy(wcr);
        cairo_surface_destroy(whole);
        if (largest <= kRepaintShades && pixels <= width * height / 2000) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << pixels << " pixels differ, by up to " << largest << " shades";
    }

    int width;
    int height;
    double scale;
    RasterPath path;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<CairoCanvas> canvas;
};

// A list in a scroll area over a striped backdrop that stays put, so pixels moved wrongly
// show; cards of rounded opaque boxes, see-through rows, a figure that animates, and a
// see-through banner drawn over part of the list.
struct ListScene {
    explicit ListScene(bool with_extras, bool with_figure = false) {
        tree.set_viewport_size({200, 260});
        auto& backdrop = tree.root().add<DrawingWidget>();
        backdrop.set_anchor(Anchor::full_rect);
        backdrop.on_draw = [](Canvas& c, Size s) {
            for (int i = 0; i * 7.0 < s.h; ++i)
                c.fill_rect({0, i * 7.0, s.w, 3.5}, Color::hex(i % 2 == 0 ? 0x503070 : 0x207050));
            c.fill_circle({60, 120}, 9, Color::hex(0xffffff, 0.8));
        };
        area = &tree.root().add<ScrollArea>();
        area->set_position({10, 30.5});
        area->set_size({180, 201});
        ScrollBarStyle bar;
        bar.min_width = 10;
        bar.grabber = Color::hex(0xffe0a0, 0.7);
        bar.track = StyleBox{Color::hex(0xffffff, 0.15), 4, 0, Color{}, {}};
        area->set_bar_style(bar);
        auto& list = area->add<VBox>();
        list.set_spacing(with_extras ? 5 : 0);
        for (int i = 0; i < 14; ++i) {
            auto& card = list.add<Panel>();
            const bool see_through = with_extras && i % 4 == 2;
            card.set_style(StyleBox{Color::hex(0x302060 + 0x101010 * (i % 3), see_through ? 0.55 : 1.0),
                                    with_extras ? 9.0 : 0.0, with_extras ? 1.5 : 0.0, Color::hex(0xffc857),
                                    Insets::all(6)});
            card.set_min_size({0, with_extras ? 37.3 : 37.5});
            auto& label = card.add<Label>("Row " + std::to_string(i));
            label.set_font_size(13);
            if ((with_extras || with_figure) && i == 3) {
                auto& dot = card.add<DrawingWidget>();
                dot.set_min_size({20, 20});
                dot.set_animating(true, 20);
                figure = &dot;
                dot.on_draw = [this](Canvas& c, Size s) {
                    c.fill_circle({s.w / 2, s.h / 2}, 4 + static_cast<double>(ticks % 5), Color::hex(0x80ffd0));
                };
            }
        }
        if (with_extras) {
            auto& banner = tree.root().add<Panel>();
            banner.set_position({30, 160});
            banner.set_size({140, 40});
            banner.set_style(StyleBox{Color::hex(0x000000, 0.5), 12, 0, Color{}, {}});
            banner.add<Label>("A banner");
        }
    }
    void tick() {
        ++ticks;
        if (figure != nullptr) figure->invalidate();
    }

    WidgetTree tree;
    ScrollArea* area = nullptr;
    DrawingWidget* figure = nullptr;
    int ticks = 0;
};

struct PathCase {
    RasterPath path;
    double scale;
};

class ScrollMoveTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ScrollMoveTest, AScrollThatMovesPixelsGivesTheWholePicture) {
    const PathCase c = GetParam();
    ListScene scene(true);
    KeptPicture kept(static_cast<int>(200 * c.scale), static_cast<int>(260 * c.scale), c.scale, c.path);
    kept.paint(scene.tree);
    ASSERT_TRUE(kept.matches_whole(scene.tree));
    // Down in small and large steps, back up, a jump past the view's height, and the far
    // end, which may fall between pixels.
    const double offsets[] = {4, 9, 9.4, 30, 71, 60, 2, 250, 251.5, 1e9, 100, 0};
    long long moved_before = 0;
    int moves = 0;
    for (double offset : offsets) {
        scene.area->set_scroll(offset);
        scene.tick();
        kept.paint(scene.tree);
        EXPECT_TRUE(kept.matches_whole(scene.tree)) << "scrolled to " << offset << " (" << scene.area->scroll() << ")";
        const double pixels = scene.area->scroll() * c.scale;
        if (scene.area->scroll() < scene.area->max_scroll()) {
            EXPECT_NEAR(pixels, std::round(pixels), 1e-9) << "the offset keeps to whole pixels";
        }
        if (scene.tree.moved_pixel_count() > moved_before) ++moves;
        moved_before = scene.tree.moved_pixel_count();
    }
    EXPECT_GE(moves, 8) << "most of these scrolls moved pixels";
}

std::string case_name(const ::testing::TestParamInfo<PathCase>& info) {
    static constexpr const char* kNames[] = {"fast", "portable", "cairo"};
    return std::string(kNames[static_cast<int>(info.param.path)]) + "_" +
           std::to_string(static_cast<int>(info.param.scale * 100));
}

INSTANTIATE_TEST_SUITE_P(RasterPaths, ScrollMoveTest,
                         ::testing::Values(PathCase{RasterPath::fast, 1.5}, PathCase{RasterPath::portable, 2.0},
                                           PathCase{RasterPath::cairo, 1.5}, PathCase{RasterPath::fast, 0.75}),
                         case_name);

TEST(ScrollMove, OnlyTheStripThatComesIntoViewAndWhatChangedArePainted) {
    constexpr double kScale = 2.0;
    ListScene scene(false);
    KeptPicture kept(400, 520, kScale, RasterPath::fast);
    kept.paint(scene.tree);
    // The content part of the view in pixels: x 20..360 (the bar takes the last 20),
    // y 61..463.
    const long long content_w = 340;
    const long long bar_area = 20 * 402;
    struct Step {
        double offset;
        int strip;  // rows that come into view
    };
    const Step steps[] = {{3, 6}, {10.5, 15}, {10, 1}, {40, 60}};
    for (const Step& step : steps) {
        const long long painted_before = scene.tree.painted_pixel_count();
        const long long moved_before = scene.tree.moved_pixel_count();
        const auto shown = kept.paint(scene.tree);
        scene.area->set_scroll(step.offset);
        const auto rects = kept.paint(scene.tree);
        const long long painted = scene.tree.painted_pixel_count() - painted_before;
        EXPECT_TRUE(shown.empty()) << "nothing changed before the scroll";
        EXPECT_EQ(scene.tree.moved_pixel_count() - moved_before, content_w * (402 - step.strip))
            << "to " << step.offset;
        // The strip (and a row of slack) and the bar.
        EXPECT_GE(painted, content_w * step.strip);
        EXPECT_LE(painted, content_w * (step.strip + 1) + bar_area) << "to " << step.offset;
        // What is shown holds the moved pixels.
        long long shown_area = 0;
        for (const PixelRect& r : rects) shown_area += r.area();
        EXPECT_GE(shown_area, content_w * 402);
        EXPECT_TRUE(kept.matches_whole(scene.tree));
    }
}

TEST(ScrollMove, AWidgetThatChangesInTheMovedContentIsPaintedToo) {
    constexpr double kScale = 2.0;
    ListScene scene(false, true);
    // A drawing that changes when told, not one that animates at a rate of its own.
    scene.figure->set_animating(false);
    KeptPicture kept(400, 520, kScale, RasterPath::fast);
    kept.paint(scene.tree);
    scene.area->set_scroll(4);
    kept.paint(scene.tree);
    const long long painted_before = scene.tree.painted_pixel_count();
    const Rect before = scene.figure->global_rect();
    scene.tick();
    scene.area->set_scroll(8);
    kept.paint(scene.tree);
    const long long painted = scene.tree.painted_pixel_count() - painted_before;
    EXPECT_TRUE(kept.matches_whole(scene.tree));
    EXPECT_NEAR(scene.figure->global_rect().y, before.y - 4, 1e-9);
    // The strip of 8 rows, the ends of the grabber at its old and new places (the track
    // stays put, and the grabber's middle rows look alike wherever it stands) and the figure
    // where it is now (its old pixels came along to the same place), and no more.
    const auto pixels = [&](const Rect& r) {
        return static_cast<long long>((std::ceil(r.right() * kScale) - std::floor(r.x * kScale)) *
                                      (std::ceil(r.bottom() * kScale) - std::floor(r.y * kScale)));
    };
    const long long figure = pixels(scene.figure->painted_bounds());
    const Vec2 at = scene.area->global_rect().position();
    const Rect grabbers = scene.area->grabber_rect_at(4).united(scene.area->grabber_rect()).translated(at);
    EXPECT_GT(figure, 0);
    EXPECT_GT(pixels(grabbers), 0);
    EXPECT_LT(pixels(grabbers), 20 * 402);
    EXPECT_GT(painted, 340 * 8 + figure);
    EXPECT_LT(painted, 340 * 8 + figure + pixels(grabbers));
}

TEST(ScrollMove, AFigureInTheMovedContentKeepsItsOwnRateButNeverShowsASeam) {
    constexpr double kScale = 2.0;
    ListScene scene(false, true);
    // The figure changes every frame but asks for 20 frames a second; a patch over the list
    // covers the left half of it.
    double phase = 0.0;
    int drawn = 0;
    scene.figure->on_draw = [&](Canvas& c, Size s) {
        ++drawn;
        c.fill_rect({0, 0, s.w, s.h}, Color{0.2 + 0.05 * std::fmod(phase, 10.0), 0.5, 0.6});
    };
    scene.figure->invalidate();
    auto& patch = scene.tree.root().add<Panel>();
    patch.set_style(StyleBox{Color::hex(0xff8000, 0.5), 0, 0, Color{}, {}});
    KeptPicture kept(400, 520, kScale, RasterPath::fast);
    kept.paint(scene.tree);
    const Rect f = scene.figure->global_rect();
    patch.set_position({f.x - 10, f.bottom() + 40});
    patch.set_size({f.w / 2 + 10, 20});
    kept.paint(scene.tree);
    drawn = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        phase += 1.0;
        scene.area->set_scroll(frame * 1.0);
        kept.paint(scene.tree);
    }
    EXPECT_GE(drawn, 9) << "about every third frame at 60 a second";
    EXPECT_LE(drawn, 12);
    // The patch moves down onto the figure's left half while the figure waits.
    scene.tree.process_frame(1.0 / 60.0);
    const int before = drawn;
    phase += 1.0;
    scene.area->set_scroll(31);
    patch.set_position({f.x - 10, scene.figure->global_rect().y + 2});
    kept.paint(scene.tree);
    EXPECT_GT(drawn, before);
    EXPECT_TRUE(kept.matches_whole(scene.tree)) << "the figure painted whole, not half old";
}

TEST(ScrollMove, ACanvasWithoutPixelsPaintsTheWholeView) {
    ListScene scene(false);
    RecordingCanvas canvas;
    scene.tree.process_frame(0.0);
    scene.tree.paint_changes(canvas, {200, 260, 1.0});
    scene.area->set_scroll(12);
    const auto rects = scene.tree.paint_changes(canvas, {200, 260, 1.0});
    EXPECT_EQ(rects, (std::vector<PixelRect>{{10, 30, 180, 202}}));
    EXPECT_EQ(scene.tree.moved_pixel_count(), 0);
}

}  // namespace
}  // namespace velloran::tk
