// The game repaints only what changed: an idle home screen only its moving figure, a
// pressed button only itself, a toast only its band; and whatever the player does, the
// picture kept from frame to frame equals the picture painted whole.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/app_shell.h"
#include "gfx/cairo_canvas.h"
#include "app/layout_scale.h"
#include "figures/creature_visual.h"
#include "services/services.h"
#include "toolkit/frame_painter.h"
#include "gfx/recording_canvas.h"
#include "ui/home_screen.h"
#include "ui/ui_kit.h"
#include "test_resources.h"
#include "ui_fixture.h"

namespace velloran {
namespace {

using testing::TestGame;

class WindowDisplay final : public AppDisplay {
public:
    tk::Size pixels{540, 960};
    tk::Size window_pixels() const override { return pixels; }
    tk::Size visible_units() const override { return velloran::visible_units(pixels); }
    tk::Rect safe_rect_pixels() const override { return {0, 0, pixels.w, pixels.h}; }
    void quit() override {}
};

constexpr tk::Color kBackground = tk::Color::hex(0x000000);

// A whole game on the home screen, framed as the window frames it.
struct HomeWindow : ::testing::Test {
    HomeWindow() : game(TestGame::Options{{}, resources.path(), true}), driver(tree) {
        game.services().game.choose_starter("pipbit");
        game.doc()["offline_report"] = Json::object();
        tree.set_root(std::make_unique<AppShell>(game.services(), display));
        tree.set_viewport_size(display.visible_units());
    }
    AppShell& shell() { return static_cast<AppShell&>(tree.root()); }
    ui::HomeScreen& home() {
        auto& area = shell().screen_area();
        return static_cast<ui::HomeScreen&>(area.child(area.child_count() - 1));
    }
    double scale() const { return content_scale(display.pixels); }
    // One frame of the widgets (the services stand still: no live tick changes a meter),
    // then the repaint, recorded. Returns the painted rectangles in layout units.
    std::vector<tk::Rect> frame(double dt = 1.0 / 30.0) {
        tree.process_frame(dt);
        canvas.clear_records();
        const auto pixels = tree.paint_changes(
            canvas, {static_cast<int>(display.pixels.w), static_cast<int>(display.pixels.h), scale(), kBackground});
        std::vector<tk::Rect> units;
        for (const tk::PixelRect& r : pixels)
            units.push_back({r.x / scale(), r.y / scale(), r.w / scale(), r.h / scale()});
        return units;
    }
    // Whole pixels around a rectangle given in layout units, back in layout units.
    tk::Rect pixel_bounds(const tk::Rect& r) const {
        const double s = scale();
        const double l = std::floor(r.x * s), t = std::floor(r.y * s);
        return {l / s, t / s, (std::ceil(r.right() * s) - l) / s, (std::ceil(r.bottom() * s) - t) / s};
    }

    testing::TestResources resources;
    TestGame game;
    WindowDisplay display;
    tk::WidgetTree tree;
    testing::UiDriver driver;
    tk::RecordingCanvas canvas;
};

bool inside(const tk::Rect& inner, const tk::Rect& outer) {
    constexpr double e = 1e-9;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.right() <= outer.right() + e &&
           inner.bottom() <= outer.bottom() + e;
}

TEST_F(HomeWindow, AnIdleHomeScreenRepaintsOnlyTheFiguresBox) {
    for (int i = 0; i < 10; ++i) frame();
    CreatureVisual& figure = home().figure();
    for (int i = 0; i < 30; ++i) {
        const tk::Rect before = figure.painted_bounds();
        const auto painted = frame();
        ASSERT_FALSE(painted.empty()) << "the figure moves every frame";
        const tk::Rect moved = pixel_bounds(before.united(figure.painted_bounds()));
        for (const tk::Rect& r : painted) {
            EXPECT_TRUE(inside(r, moved)) << "frame " << i << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
    // The box it bobs in is far smaller than the screen.
    EXPECT_LT(figure.painted_bounds().area(), 0.1 * tree.viewport_size().w * tree.viewport_size().h);
}

TEST_F(HomeWindow, APressedButtonRepaintsOnlyItself) {
    for (int i = 0; i < 5; ++i) frame();
    tk::Widget* feed = driver.find_text("Feed", "Button");
    ASSERT_NE(feed, nullptr);
    const tk::Rect button = pixel_bounds(feed->global_rect());
    const tk::Rect figure = pixel_bounds(home().figure().painted_bounds()).grown(40);
    driver.pointer(tk::PointerAction::down, driver.center_of(*feed));
    auto painted = frame();
    bool button_painted = false;
    for (const tk::Rect& r : painted) {
        if (inside(r, figure)) continue;
        EXPECT_EQ(r, button) << "only the button besides the figure";
        button_painted = true;
    }
    EXPECT_TRUE(button_painted);
    // Held down, it stays as it is: only the figure moves.
    for (const tk::Rect& r : frame()) EXPECT_TRUE(inside(r, figure));
}

TEST_F(HomeWindow, AToastRepaintsOnlyItsBand) {
    for (int i = 0; i < 5; ++i) frame();
    const tk::Rect figure = pixel_bounds(home().figure().painted_bounds()).grown(40);
    game.services().game.toast("Saved a snack for later.");
    const auto check = [&](const char* when) {
        const auto painted = frame(0.1);
        // Where the banner shows, or showed until this frame hid it.
        const tk::Rect band = pixel_bounds(shell().toast_banner().global_rect());
        for (const tk::Rect& r : painted) {
            EXPECT_TRUE(inside(r, figure) || inside(r, band))
                << when << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    };
    check("showing");
    for (int i = 0; i < 35; ++i) check("shown or fading");
    EXPECT_FALSE(shell().toast_banner().is_visible());
}

TEST_F(HomeWindow, TheLiveTickShowsEveryPixelOfDriftWithoutEasingOrExtraFrames) {
    // At the window's own rhythm: the figure's 20 frames a second, the needs drifting with
    // the live tick once a second.
    constexpr double kFrame = 1.0 / 20.0;
    constexpr int kSeconds = 40;
    for (int i = 0; i < 5; ++i) frame(kFrame);
    const tk::Rect figure = pixel_bounds(home().figure().painted_bounds()).grown(40);
    const char* const needs[] = {"hunger", "happiness", "energy", "cleanliness", "health"};
    std::array<double, 5> start{};
    std::array<int, 5> repaints{};
    std::array<double, 5> shown{};
    for (std::size_t m = 0; m < 5; ++m) shown[m] = home().meter(m).bar->shown_ratio();
    int full_rate_frames = 0;
    for (int f = 0; f < kSeconds * 20; ++f) {
        game.clock.advance(kFrame);
        game.frame(kFrame);
        const auto painted = frame(kFrame);
        const Json& pet = *game.services().creatures.active_instance();
        for (std::size_t m = 0; m < 5; ++m) {
            const tk::ProgressBar& bar = *home().meter(m).bar;
            if (f == 0) start[m] = bar.value();
            EXPECT_DOUBLE_EQ(bar.value(), get_num(pet, needs[m], 0.0)) << needs[m] << " is shown without easing";
            const double span = bar.rect().w * scale();
            EXPECT_LT(std::abs(bar.ratio() - bar.shown_ratio()) * span, 1.0) << needs[m] << ": a pixel's move is shown";
            if (bar.shown_ratio() != shown[m]) {
                ++repaints[m];
                shown[m] = bar.shown_ratio();
            }
        }
        // Nothing else besides the figure repaints: only the meters' bars and captions (whose
        // letters reach a little past their boxes).
        const tk::Rect meters = pixel_bounds(home().meter(0).bar->parent()->parent()->global_rect().grown(8));
        for (const tk::Rect& r : painted) {
            EXPECT_TRUE(inside(r, figure) || inside(r, meters))
                << "frame " << f << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        if (tree.frame_interval() < kFrame - 1e-9) ++full_rate_frames;
    }
    int moved_pixels = 0;
    for (std::size_t m = 0; m < 5; ++m) {
        const tk::ProgressBar& bar = *home().meter(m).bar;
        const double pixels = std::abs(bar.value() - start[m]) / (bar.max_value() - bar.min_value()) * bar.rect().w *
                              scale();
        // One repaint per pixel moved, give or take the pixel it started in.
        EXPECT_LE(repaints[m], static_cast<int>(pixels) + 1) << needs[m];
        moved_pixels += static_cast<int>(pixels);
    }
    EXPECT_GT(moved_pixels, 0) << "the needs drift in forty seconds";
    // A full-rate frame follows a repainted bar or caption, not a quarter second of them
    // every tick.
    EXPECT_LE(full_rate_frames, kSeconds / 4);
}

// --- The kept picture equals the whole picture ------------------------------------------

// The window's pixels, painted frame after frame.
struct KeptPicture {
    void attach(int w, int h, double scale) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * h * 4, 0xa5);
        ASSERT_TRUE(painter.attach(pixels.data(), w, h, w * 4, tk::PixelFormat::xrgb32, scale));
    }
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    tk::FramePainter painter;
};

// How the kept picture differs from the tree painted whole now.
struct Difference {
    int pixels = 0;   // pixels that differ by more than one shade
    int largest = 0;  // the largest difference of one channel
};

// Cairo shades an antialiased edge that a clip cuts through a few shades differently from
// the same edge drawn whole, and a box copied from its picture blends its edge a shade
// apart from one drawn in place; anything left unpainted differs by far more.
constexpr int kEdgeShades = 6;

Difference compare_with_whole(tk::WidgetTree& tree, const KeptPicture& kept, double scale) {
    std::vector<unsigned char> whole(kept.pixels.size(), 0);
    cairo_surface_t* s = cairo_image_surface_create_for_data(whole.data(), CAIRO_FORMAT_RGB24, kept.width, kept.height,
                                                             kept.width * 4);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    {
        tk::CairoCanvas canvas(cr);
        canvas.clear(kBackground);
        tree.draw(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    Difference d;
    for (std::size_t i = 0; i < whole.size(); i += 4) {
        // The top byte of a pixel without alpha is unused.
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) largest = std::max(largest, std::abs(whole[i + c] - kept.pixels[i + c]));
        if (largest > 1) ++d.pixels;
        d.largest = std::max(d.largest, largest);
    }
    return d;
}

TEST_F(HomeWindow, AfterAnySequenceTheKeptPictureEqualsTheWholePicture) {
    KeptPicture kept;
    kept.attach(540, 960, scale());
    const auto step = [&](const std::string& what, double dt = 1.0 / 30.0) {
        game.clock.advance(dt);
        game.frame(dt);
        tree.process_frame(dt);
        kept.painter.paint(tree, kBackground);
        const Difference d = compare_with_whole(tree, kept, kept.painter.scale());
        EXPECT_LE(d.largest, kEdgeShades) << "after " << what << " (" << d.pixels << " pixels differ)";
        EXPECT_LE(d.pixels, kept.width * kept.height / 2000) << "after " << what;
    };
    step("the first frame");
    for (int i = 0; i < 5; ++i) step("idle motion");

    ASSERT_TRUE(driver.press("Feed"));
    step("feeding");
    step("the reaction", 0.2);
    ASSERT_TRUE(driver.press("Pet"));
    for (int i = 0; i < 4; ++i) step("petting and the live tick", 0.4);

    tk::Widget* sleep = driver.find_text("Sleep", "Button");
    ASSERT_NE(sleep, nullptr);
    const tk::Vec2 from = driver.center_of(*sleep) + tk::Vec2{-150, 0};
    driver.drag(from, from + tk::Vec2{0, -220});
    step("a drag scroll");
    driver.pointer(tk::PointerAction::move, driver.center_of(*driver.find_text("Shop", "Button")));
    step("hovering a button");

    ui::UIKit::popup(game.services().audio, home(), "A popup", "With a body that wraps over a few lines of text.");
    step("a popup opening");
    game.services().game.toast("A toast over the popup");
    step("a toast");
    ASSERT_TRUE(driver.press("OK"));
    step("the popup closing");
    for (int i = 0; i < 8; ++i) step("the toast fading", 0.5);

    ASSERT_TRUE(driver.press("Shop"));
    step("a screen switch");
    step("the next frame");
    ASSERT_TRUE(driver.press("Home"));
    step("back home");

    display.pixels = {600, 1000};
    tree.set_viewport_size(display.visible_units());
    shell().window_resized();
    kept.attach(600, 1000, content_scale(display.pixels));
    step("a resize");
    step("after the resize");
    for (int i = 0; i < 5; ++i) step("idle motion again");
}

}  // namespace
}  // namespace velloran
