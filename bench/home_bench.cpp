// The home screen's full frame inside the shell at 1080 x 1920: the room with its theme
// and decor, the live figure, the meters, the food row, the care buttons and the tips.

#include <benchmark/benchmark.h>

#include "app/app_shell.h"
#include "frame_target.h"
#include "app/layout_scale.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/canvas.h"
#include "toolkit/widget_tree.h"
#include "ui/care_effects.h"
#include "ui/home_screen.h"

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

    testing::TestGame game;
    BenchDisplay display;
    tk::WidgetTree tree;
    FrameTarget target;
};

void BM_HomeFrame(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

// The same frame while a pet's hearts and three floating numbers are running: they are
// started again whenever the last one has faded, so every measured frame draws some.
void BM_HomeFrameWithCareFeedback(benchmark::State& state) {
    HomeScene scene;
    auto& shell = static_cast<AppShell&>(scene.tree.root());
    tk::Widget& area = shell.screen_area();
    auto& home = dynamic_cast<ui::HomeScreen&>(area.child(area.child_count() - 1));
    tk::EffectsLayer& effects = home.effects();
    const tk::Vec2 head{360, 180};
    const auto start = [&] {
        effects.burst(ui::care_burst(ui::CareBurst::hearts, head, 1.0));
        effects.float_text("+10", {120, 440}, ui::UIKit::PINK, 22.0);
        effects.float_text("+24", {480, 440}, ui::UIKit::GOLD, 22.0);
        effects.float_text("\u22126", {120, 480}, ui::UIKit::LILAC, 22.0);
    };
    start();
    std::size_t texts = 0;
    for (auto _ : state) {
        if (effects.text_count() == 0) start();
        texts += effects.text_count();
        scene.frame();
    }
    state.counters["texts_per_frame"] = benchmark::Counter(static_cast<double>(texts), benchmark::Counter::kAvgIterations);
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

void BM_HomeFillFloor(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_HomeFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
