// Cost of drawing creature figures on a phone-sized image (1080 x 1920, content scale 1.5):
// one figure at the home screen's size, and a frame of ten figures as the collection shows.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "figures/creature_visual.h"
#include "test_game.h"
#include "gfx/cairo_canvas.h"
#include "toolkit/toolkit.h"

namespace {

using namespace velloran;

constexpr int kWidthPx = 1080;
constexpr int kHeightPx = 1920;
constexpr double kScale = 1.5;
constexpr const char* kSpecies[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                    "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};

struct Surface {
    Surface()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidthPx, kHeightPx)), cr(cairo_create(surface)) {
        cairo_scale(cr, kScale, kScale);
        canvas = std::make_unique<tk::CairoCanvas>(cr);
    }
    ~Surface() {
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    cairo_surface_t* surface;
    cairo_t* cr;
    std::unique_ptr<tk::CairoCanvas> canvas;
};

// Every species owned at stage 2, gleaming (sparkles) and wearing a scarf: the most drawn.
void own_all(Services& services) {
    for (const char* id : kSpecies) {
        Json& instance = services.creatures.create_owned(id, false);
        instance["stage_xp"] = 300.0;
        instance["stage"] = 2;
        instance["variant"] = "gleaming";
        instance["accessory"] = "scarf";
    }
}

// One live figure at the home screen's scale, drawn alone (no clearing of the image).
void BM_OneFigureAtHomeScale(benchmark::State& state) {
    testing::TestGame game;
    own_all(game.services());
    tk::WidgetTree tree;
    tree.set_viewport_size({kWidthPx / kScale, kHeightPx / kScale});
    auto& figure = tree.root().add<CreatureVisual>(game.services());
    figure.set_creature_id(kSpecies[state.range(0)]);
    figure.set_sprite_scale(1.45);
    figure.place({360, 500});
    Surface s;
    tree.frame(0, *s.canvas);
    for (auto _ : state) {
        tree.process_frame(1.0 / 60);
        tree.draw(*s.canvas);
        cairo_surface_flush(s.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s.surface));
    }
    state.SetLabel(kSpecies[state.range(0)]);
}
BENCHMARK(BM_OneFigureAtHomeScale)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole frame of the collection's worst case: the image cleared, then ten live figures at
// the cards' scale (0.78) in a grid of two columns.
void BM_TenFigureFrame(benchmark::State& state) {
    testing::TestGame game;
    own_all(game.services());
    tk::WidgetTree tree;
    tree.set_viewport_size({kWidthPx / kScale, kHeightPx / kScale});
    for (int i = 0; i < 10; ++i) {
        auto& figure = tree.root().add<CreatureVisual>(game.services());
        figure.set_creature_id(kSpecies[i]);
        figure.set_sprite_scale(0.78);
        figure.place({180.0 + 360 * (i % 2), 130.0 + 240 * (i / 2)});
    }
    Surface s;
    tree.frame(0, *s.canvas);
    for (auto _ : state) {
        tree.process_frame(1.0 / 60);
        s.canvas->clear(tk::Color::hex(0x1a1240));
        tree.draw(*s.canvas);
        cairo_surface_flush(s.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s.surface));
    }
}
BENCHMARK(BM_TenFigureFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The floor under the frame above: clearing the image alone.
void BM_ClearOnly(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        s.canvas->clear(tk::Color::hex(0x1a1240));
        cairo_surface_flush(s.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s.surface));
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
