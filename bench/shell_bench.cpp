// The shell with a screen full of kit widgets (30 labels, 12 buttons, 5 meters and a scroll
// area), laid out and drawn into a 1080 x 1920 image, against the floor of filling it once.

#include <benchmark/benchmark.h>

#include "app/app_shell.h"
#include "frame_target.h"
#include "app/layout_scale.h"
#include "services/services.h"
#include "test_game.h"
#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"
#include "ui/ui_kit.h"

namespace {

using namespace velloran;
using ui::UIKit;

using bench::BenchDisplay;
using bench::FrameTarget;

// Members are destroyed in reverse order, so the tree and the shell in it go before the display
// and the game services that the shell holds references to. Keep `game` and `display` declared
// above `tree`.
struct ShellScene {
    ShellScene() {
        // The shell's constructor builds whatever screen the game is on, so going to the shop
        // first means only that one is built.
        game.services().game.go("shop");
        auto& shell = static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(game.services(), display)));
        tree.set_viewport_size(display.visible_units());
        AudioManager& audio = game.services().audio;
        // The new shell has put exactly one child in its screen area, the shop screen. The kit
        // widgets are added inside it, on top of what the screen already holds.
        tk::Widget& area = shell.screen_area().child(0);
        auto& scroll = area.add_child(UIKit::scroll());
        auto& list = scroll.add_child(UIKit::vbox(8.0));
        // Bar values run 0, 20, 40, 60, 80, so empty and partly filled bars are both drawn.
        for (int i = 0; i < 5; ++i) {
            ui::Meter meter = UIKit::meter("Need " + std::to_string(i), UIKit::MINT);
            meter.bar->set_value(20.0 * i);
            list.add_child(std::move(meter.box));
        }
        for (int i = 0; i < 12; ++i) {
            auto& card = list.add_child(UIKit::panel());
            auto& column = card.add_child(UIKit::vbox(6.0));
            column.add_child(UIKit::label("Item " + std::to_string(i), 22.0, UIKit::GOLD));
            column.add_child(UIKit::label("A short description of a thing you might like to buy.", 16.0, UIKit::MUTED));
            // Six cards with three labels and six with two make the 30 labels: 6 * 3 + 6 * 2.
            if (i < 6) {
                column.add_child(UIKit::label("Level " + std::to_string(i + 1), 15.0));
            }
            column.add_child(UIKit::button(audio, "Buy for " + std::to_string(10 * i) + " coins"));
        }
        // One frame is laid out and drawn here, outside the timed loops, so first-time work stays
        // out of the figures.
        tree.process_frame(1.0 / 60.0);
        tree.draw(*target.canvas);
    }

    testing::TestGame game;
    BenchDisplay display;
    tk::WidgetTree tree;
    FrameTarget target;
};

void BM_ShellLayoutAndDraw(benchmark::State& state) {
    ShellScene scene;
    for (auto _ : state) {
        // Without this request the tree would have no layout to do after the first frame, and the
        // loop would time drawing alone.
        scene.tree.queue_layout();
        scene.tree.process_frame(1.0 / 60.0);
        scene.tree.draw(*scene.target.canvas);
        cairo_surface_flush(scene.target.surface);
    }
}
BENCHMARK(BM_ShellLayoutAndDraw)->Unit(benchmark::kMillisecond);

// The same loop without the layout request, so the gap between this and BM_ShellLayoutAndDraw is
// roughly the price of a layout pass.
void BM_ShellSteadyFrame(benchmark::State& state) {
    ShellScene scene;
    for (auto _ : state) {
        scene.tree.process_frame(1.0 / 60.0);
        scene.tree.draw(*scene.target.canvas);
        cairo_surface_flush(scene.target.surface);
    }
}
BENCHMARK(BM_ShellSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_FillFloor(benchmark::State& state) {
    ShellScene scene;
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_FillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
