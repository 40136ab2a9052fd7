// The shell with a screen full of kit widgets (30 labels, 12 buttons, 5 meters and a scroll
// area), laid out and drawn into a 1080 x 1920 image, against the floor of filling it once.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include "app/app_shell.h"
#include "app/layout_scale.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/canvas.h"
#include "toolkit/widget_tree.h"
#include "ui/ui_kit.h"

namespace {

using namespace velloran;
using ui::UIKit;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class BenchDisplay final : public AppDisplay {
public:
    tk::Size window_pixels() const override { return {kWidth, kHeight}; }
    tk::Size visible_units() const override { return velloran::visible_units(window_pixels()); }
    tk::Rect safe_rect_pixels() const override { return {0, 0, kWidth, kHeight}; }
    void quit() override {}
};

struct ShellScene {
    ShellScene() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cr = cairo_create(surface);
        cairo_scale(cr, content_scale({kWidth, kHeight}), content_scale({kWidth, kHeight}));
        canvas = std::make_unique<tk::CairoCanvas>(cr);

        game.services().game.go("shop");
        auto& shell = static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(game.services(), display)));
        tree.set_viewport_size(visible_units({kWidth, kHeight}));
        AudioManager& audio = game.services().audio;
        tk::Widget& area = shell.screen_area().child(0);
        auto& scroll = static_cast<tk::ScrollArea&>(area.add_child(UIKit::scroll()));
        auto& list = static_cast<tk::VBox&>(scroll.add_child(UIKit::vbox(8.0)));
        for (int i = 0; i < 5; ++i) {
            ui::Meter meter = UIKit::meter("Need " + std::to_string(i), UIKit::MINT);
            meter.bar->set_value(20.0 * i);
            list.add_child(std::move(meter.box));
        }
        for (int i = 0; i < 12; ++i) {
            auto& card = static_cast<tk::Panel&>(list.add_child(UIKit::panel()));
            auto& column = static_cast<tk::VBox&>(card.add_child(UIKit::vbox(6.0)));
            column.add_child(UIKit::label("Item " + std::to_string(i), 22.0, UIKit::GOLD));
            column.add_child(UIKit::label("A short description of a thing you might like to buy.", 16.0, UIKit::MUTED));
            if (i < 6) {
                column.add_child(UIKit::label("Level " + std::to_string(i + 1), 15.0));
            }
            column.add_child(UIKit::button(audio, "Buy for " + std::to_string(10 * i) + " coins"));
        }
        tree.process_frame(1.0 / 60.0);
        tree.draw(*canvas);
    }
    ~ShellScene() {
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    testing::TestGame game;
    BenchDisplay display;
    tk::WidgetTree tree;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<tk::CairoCanvas> canvas;
};

void BM_ShellLayoutAndDraw(benchmark::State& state) {
    ShellScene scene;
    for (auto _ : state) {
        scene.tree.queue_layout();
        scene.tree.process_frame(1.0 / 60.0);
        scene.tree.draw(*scene.canvas);
        cairo_surface_flush(scene.surface);
    }
}
BENCHMARK(BM_ShellLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_ShellSteadyFrame(benchmark::State& state) {
    ShellScene scene;
    for (auto _ : state) {
        scene.tree.process_frame(1.0 / 60.0);
        scene.tree.draw(*scene.canvas);
        cairo_surface_flush(scene.surface);
    }
}
BENCHMARK(BM_ShellSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_FillFloor(benchmark::State& state) {
    ShellScene scene;
    for (auto _ : state) {
        cairo_save(scene.cr);
        cairo_set_source_rgb(scene.cr, 0.08, 0.05, 0.18);
        cairo_paint(scene.cr);
        cairo_restore(scene.cr);
        cairo_surface_flush(scene.surface);
    }
}
BENCHMARK(BM_FillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
