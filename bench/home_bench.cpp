// The home screen inside the shell at 1080 x 1920: the full frame (the room with its theme
// and decor, the live figure, the meters, the food row, the care buttons and the tips), and
// the frames the window really paints once it only repaints what changed: the idle figure,
// and the figure with a button held down.

#include <benchmark/benchmark.h>

#include "app/app_shell.h"
#include "frame_target.h"
#include "app/layout_scale.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/canvas.h"
#include "toolkit/frame_painter.h"
#include "toolkit/render.h"
#include "toolkit/widget_tree.h"

namespace {

using namespace velloran;

using bench::BenchDisplay;
using bench::FrameTarget;

struct HomeScene {
    HomeScene() {
        game.services().game.choose_starter("luma");
        Json& doc = game.doc();
        doc["inventory"]["soda"] = 2;
        doc["inventory"]["golden_chip"] = 1;
        doc["placed_decor"] = Json::array({"pixel_poster", "desk_lamp", "succulent", "snack_rug", "star_mobile"});
        doc["offline_report"] = Json::object();
        tree.set_root(std::make_unique<AppShell>(game.services(), display));
        tree.set_viewport_size(display.visible_units());
        frame();
    }
    void frame() {
        game.clock.advance(1.0 / 60.0);
        game.frame(1.0 / 60.0);
        tree.process_frame(1.0 / 60.0);
        tree.draw(*target.canvas);
        cairo_surface_flush(target.surface);
    }
    // A frame as the window paints it: widgets only (no live tick moves a meter), then only
    // what changed, at the figure's idle rate.
    std::size_t damaged_frame() {
        tree.process_frame(1.0 / 30.0);
        return painter.paint(tree, tk::Color::hex(0x000000)).size();
    }
    void attach_painter() {
        painter.attach(cairo_image_surface_get_data(target.surface), bench::kWidth, bench::kHeight,
                       cairo_image_surface_get_stride(target.surface), tk::PixelFormat::argb32,
                       content_scale({bench::kWidth, bench::kHeight}));
        damaged_frame();
    }

    testing::TestGame game;
    BenchDisplay display;
    tk::WidgetTree tree;
    FrameTarget target;
    tk::FramePainter painter;
};

void BM_HomeFrame(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

void BM_HomeIdleDamagedFrame(benchmark::State& state) {
    HomeScene scene;
    scene.attach_painter();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.damaged_frame());
    }
    state.counters["painted_share"] =
        static_cast<double>(scene.tree.painted_pixel_count()) /
        (static_cast<double>(state.iterations() + 1) * bench::kWidth * bench::kHeight);
}
BENCHMARK(BM_HomeIdleDamagedFrame)->Unit(benchmark::kMillisecond);

void BM_HomePressedButtonFrame(benchmark::State& state) {
    HomeScene scene;
    scene.attach_painter();
    tk::Widget* feed = nullptr;
    tk::for_each_visible(scene.tree.root(), [&](tk::Widget& w, const tk::Rect&) {
        if (feed == nullptr && w.describe().kind == "Button" && w.describe().text == "Feed") feed = &w;
    });
    if (feed == nullptr) {
        state.SkipWithError("no Feed button");
        return;
    }
    tk::PointerEvent down;
    down.action = tk::PointerAction::down;
    down.position = feed->global_rect().center();
    scene.tree.handle_event(down);
    const long long before = scene.tree.painted_pixel_count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.damaged_frame());
    }
    state.counters["painted_share"] = static_cast<double>(scene.tree.painted_pixel_count() - before) /
                                      (static_cast<double>(state.iterations()) * bench::kWidth * bench::kHeight);
}
BENCHMARK(BM_HomePressedButtonFrame)->Unit(benchmark::kMillisecond);

void BM_HomeFillFloor(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_HomeFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
