// The home screen inside the shell at 1080 x 1920: the full frame (the room with its theme
// and decor, the live figure, the meters, the food row, the care buttons and the tips), and
// the frames the window really paints once it only repaints what changed: the idle figure,
// the figure with a button held down, a care burst with floating numbers, a second of the
// idle home at the window's own rhythm with the live tick, and the full frame with an
// achievement's banner.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "shell_frames.h"
#include "app/layout_scale.h"
#include "services/services.h"
#include "test_game.h"
#include "gfx/canvas.h"
#include "toolkit/frame_painter.h"
#include "toolkit/render.h"
#include "toolkit/widget_tree.h"
#include "ui/care_effects.h"
#include "ui/home_screen.h"

namespace {

using namespace velloran;

struct HomeScene : bench::ShellFrames {
    HomeScene() {
        Json& doc = game.doc();
        doc["inventory"]["soda"] = 2;
        doc["inventory"]["golden_chip"] = 1;
        doc["placed_decor"] = Json::array({"pixel_poster", "desk_lamp", "succulent", "snack_rug", "star_mobile"});
        build_shell();
        frame();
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

    tk::FramePainter painter;
};

void BM_HomeFrame(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

// The same frame with an achievement's banner over it (kept on show: it is announced again
// whenever it has gone).
void BM_HomeFrameWithBanner(benchmark::State& state) {
    HomeScene scene;
    auto& shell = static_cast<AppShell&>(scene.tree.root());
    const Moment moment{"Achievement unlocked", "Regular Customer", "+40 coins, +1 gem"};
    for (auto _ : state) {
        if (!shell.toast_banner().is_visible()) scene.game.services().game.announce(moment);
        scene.frame();
    }
}
BENCHMARK(BM_HomeFrameWithBanner)->Unit(benchmark::kMillisecond);

// The same frame while a pet's hearts and three floating numbers are running: they are
// started again whenever the last one has faded, so every measured frame draws some.
void BM_HomeFrameWithCareFeedback(benchmark::State& state) {
    HomeScene scene;
    auto& shell = static_cast<AppShell&>(scene.tree.root());
    tk::Widget& area = shell.screen_area();
    auto& home = dynamic_cast<ui::HomeScreen&>(area.child(area.child_count() - 1));
    tk::EffectsLayer& effects = home.effects();
    tk::EffectsLayer& numbers = home.numbers();
    const tk::Vec2 head{360, 180};
    const auto start = [&] {
        effects.burst(ui::care_burst(ui::CareBurst::hearts, head, 1.0));
        numbers.float_text("+10", {120, 440}, ui::UIKit::PINK, 22.0);
        numbers.float_text("+24", {480, 440}, ui::UIKit::GOLD, 22.0);
        numbers.float_text("\u22126", {120, 480}, ui::UIKit::LILAC, 22.0);
    };
    start();
    std::size_t texts = 0;
    for (auto _ : state) {
        if (numbers.text_count() == 0) start();
        texts += numbers.text_count();
        scene.frame();
    }
    state.counters["texts_per_frame"] = benchmark::Counter(static_cast<double>(texts),
                                                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HomeFrameWithCareFeedback)->Unit(benchmark::kMillisecond);

// Only the effects layer's drawing of the same burst and numbers, to see its share.
void BM_CareFeedbackLayerAlone(benchmark::State& state) {
    HomeScene scene;
    auto& shell = static_cast<AppShell&>(scene.tree.root());
    tk::Widget& area = shell.screen_area();
    auto& home = dynamic_cast<ui::HomeScreen&>(area.child(area.child_count() - 1));
    tk::EffectsLayer& effects = home.effects();
    tk::Burst hearts = ui::care_burst(ui::CareBurst::hearts, {360, 180}, 1.0);
    hearts.life = 1e9;
    effects.burst(hearts);
    effects.float_text("+10", {120, 440}, ui::UIKit::PINK, 22.0, 1e9);
    effects.float_text("+24", {480, 440}, ui::UIKit::GOLD, 22.0, 1e9);
    effects.float_text("\u22126", {120, 480}, ui::UIKit::LILAC, 22.0, 1e9);
    // Part way through, where everything is fading.
    for (int i = 0; i < 24; ++i) scene.frame();
    for (auto _ : state) {
        effects.draw_tree(*scene.target.canvas);
        cairo_surface_flush(scene.target.surface);
    }
}
BENCHMARK(BM_CareFeedbackLayerAlone)->Unit(benchmark::kMillisecond);
void BM_HomeIdleDamagedFrame(benchmark::State& state) {
    HomeScene scene;
    scene.attach_painter();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.damaged_frame());
    }
    state.counters["painted_share"] = static_cast<double>(scene.tree.painted_pixel_count()) /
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

// A pet's hearts and three numbers as the window paints them once it repaints only what
// changed: the burst's own area (and the figure), not the whole screen.
void BM_HomeCareFeedbackDamagedFrame(benchmark::State& state) {
    HomeScene scene;
    scene.attach_painter();
    auto& shell = static_cast<AppShell&>(scene.tree.root());
    tk::Widget& area = shell.screen_area();
    auto& home = dynamic_cast<ui::HomeScreen&>(area.child(area.child_count() - 1));
    tk::EffectsLayer& effects = home.effects();
    tk::EffectsLayer& numbers = home.numbers();
    // Where the numbers really rise: beside captions of the first meter rows.
    const auto start = [&] {
        effects.burst(ui::care_burst(ui::CareBurst::hearts, {360, 180}, 1.0));
        numbers.float_text("+10", {120, 440}, ui::UIKit::PINK, 22.0);
        numbers.float_text("+24", {480, 440}, ui::UIKit::GOLD, 22.0);
        numbers.float_text("\u22126", {120, 480}, ui::UIKit::LILAC, 22.0);
    };
    start();
    const long long before = scene.tree.painted_pixel_count();
    for (auto _ : state) {
        if (numbers.text_count() == 0) start();
        benchmark::DoNotOptimize(scene.damaged_frame());
    }
    state.counters["painted_share"] = static_cast<double>(scene.tree.painted_pixel_count() - before) /
                                      (static_cast<double>(state.iterations()) * bench::kWidth * bench::kHeight);
}
BENCHMARK(BM_HomeCareFeedbackDamagedFrame)->Unit(benchmark::kMillisecond);

// One second of the idle home as the window lives it: a frame whenever the tree asks for
// one (the figure's rate, a full-rate one after anything else changed) and the services'
// live tick once a second, so the meters' drift is painted too. An iteration is one window
// second; `frames` is how many frames that second took.
void BM_HomeLiveSecond(benchmark::State& state) {
    HomeScene scene;
    scene.attach_painter();
    long long frames = 0;
    for (auto _ : state) {
        double elapsed = 0.0;
        while (elapsed < 1.0) {
            const double dt = std::clamp(scene.tree.frame_interval(), bench::kFrameSeconds, 1.0);
            elapsed += dt;
            scene.game.clock.advance(dt);
            scene.game.frame(dt);
            scene.tree.process_frame(dt);
            benchmark::DoNotOptimize(scene.painter.paint(scene.tree, tk::Color::hex(0x000000)).size());
            ++frames;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HomeLiveSecond)->Unit(benchmark::kMillisecond);

void BM_HomeFillFloor(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_HomeFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
