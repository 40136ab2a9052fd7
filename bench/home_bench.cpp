// The home screen's full frame inside the shell at 1080 x 1920: the room with its theme
// and decor, the live figure, the meters, the food row, the care buttons and the tips.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include "app/app_shell.h"
#include "app/layout_scale.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/canvas.h"
#include "toolkit/widget_tree.h"

namespace {

using namespace velloran;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class BenchDisplay final : public AppDisplay {
public:
    tk::Size window_pixels() const override { return {kWidth, kHeight}; }
    tk::Size visible_units() const override { return velloran::visible_units(window_pixels()); }
    tk::Rect safe_rect_pixels() const override { return {0, 0, kWidth, kHeight}; }
    void quit() override {}
};

struct HomeScene {
    HomeScene() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cr = cairo_create(surface);
        cairo_scale(cr, content_scale({kWidth, kHeight}), content_scale({kWidth, kHeight}));
        canvas = std::make_unique<tk::CairoCanvas>(cr);

        game.services().game.choose_starter("luma");
        Json& doc = game.doc();
        doc["inventory"]["soda"] = 2;
        doc["inventory"]["golden_chip"] = 1;
        doc["placed_decor"] = Json::array({"pixel_poster", "desk_lamp", "succulent", "snack_rug", "star_mobile"});
        doc["offline_report"] = Json::object();
        tree.set_root(std::make_unique<AppShell>(game.services(), display));
        tree.set_viewport_size(visible_units({kWidth, kHeight}));
        frame();
    }
    ~HomeScene() {
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void frame() {
        game.clock.advance(1.0 / 60.0);
        game.frame(1.0 / 60.0);
        tree.process_frame(1.0 / 60.0);
        tree.draw(*canvas);
        cairo_surface_flush(surface);
    }

    testing::TestGame game;
    BenchDisplay display;
    tk::WidgetTree tree;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<tk::CairoCanvas> canvas;
};

void BM_HomeFrame(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

void BM_HomeFillFloor(benchmark::State& state) {
    HomeScene scene;
    for (auto _ : state) {
        cairo_save(scene.cr);
        cairo_set_source_rgb(scene.cr, 0.08, 0.05, 0.18);
        cairo_paint(scene.cr);
        cairo_restore(scene.cr);
        cairo_surface_flush(scene.surface);
    }
}
BENCHMARK(BM_HomeFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
