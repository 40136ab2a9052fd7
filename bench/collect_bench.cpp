// The collection with all ten cards (ten live figures and silhouettes) and the gacha with a
// legendary card coming in and its sparks flying, as full frames inside the shell at
// 1080 x 1920, beside the fill floor of the same image.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "shell_frames.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/frame_painter.h"
#include "toolkit/render.h"
#include "toolkit/scroll_area.h"
#include "toolkit/widget_tree.h"
#include "ui/gacha_screen.h"
#include "ui_fixture.h"

namespace {

using namespace velloran;

struct CollectScene : bench::ShellFrames {
    explicit CollectScene(const std::string& screen) {
        Json& doc = game.doc();
        // Half the album found, the rest as silhouettes.
        for (const char* id : {"pipbit", "glitchkit", "sprocket", "volt"}) {
            doc["creatures"][id] = game.services().creatures.blank_instance(id);
        }
        doc["gems"] = 1'000'000;
        build_shell();
        show(screen);
    }
};

void BM_CollectionFrame(benchmark::State& state) {
    CollectScene scene("collection");
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_CollectionFrame)->Unit(benchmark::kMillisecond);

// Each reveal is drawn for its first 0.3 s, while the card grows in and the sparks are
// thickest; then the next legendary pull starts another.
void BM_GachaRevealFrame(benchmark::State& state) {
    CollectScene scene("gacha");
    int frames = 0;
    for (auto _ : state) {
        if (frames % 18 == 0) {
            state.PauseTiming();
            while (scene.driver.press("Done") || scene.driver.press("Next")) {
                scene.step();
            }
            scene.step();
            scene.game.doc()["pity_legend"] = 29;
            scene.driver.press("Pull  70 gems");
            scene.step();
            state.ResumeTiming();
        }
        scene.frame();
        ++frames;
    }
}
BENCHMARK(BM_GachaRevealFrame)->Unit(benchmark::kMillisecond);

// With VELLORAN_BENCH_FIXED set, the drag and its floor paint a set number of frames, so two
// builds' callgrind counts cover the same frames (the timed runs' lengths differ).
template <int Frames>
void fixed_frames(benchmark::internal::Benchmark* bench) {
    if (std::getenv("VELLORAN_BENCH_FIXED") != nullptr) bench->Iterations(Frames);
}

// One frame's painting on its own, so callgrind can count it (--toggle-collect=*paint_frame*).
[[gnu::noinline]] std::size_t paint_frame(tk::FramePainter& painter, tk::WidgetTree& tree) {
    return painter.paint(tree, tk::Color::hex(0x000000)).size();
}

// The fill floor's one fill on its own, for the same count.
[[gnu::noinline]] void fill_frame(bench::FrameTarget& target) { target.fill(); }

// A finger dragging the album up and down, one window frame at a time, painted into the kept
// image as the window paints it (only what changed). With `whole_view` the album is painted
// again every frame, as it was before scrolls moved pixels.
void drag_album(benchmark::State& state, bool whole_view) {
    CollectScene scene("collection");
    tk::FramePainter painter;
    painter.attach(cairo_image_surface_get_data(scene.target.surface), bench::kWidth, bench::kHeight,
                   cairo_image_surface_get_stride(scene.target.surface), tk::PixelFormat::argb32,
                   content_scale({bench::kWidth, bench::kHeight}));
    const auto paint = [&] { return painter.paint(scene.tree, tk::Color::hex(0x000000)); };
    paint();
    tk::ScrollArea* album = nullptr;
    tk::for_each_visible(scene.tree.root(), [&](tk::Widget& w, const tk::Rect&) {
        if (w.name() == "album") album = dynamic_cast<tk::ScrollArea*>(&w);
    });
    if (album == nullptr || album->max_scroll() <= 0.0) {
        state.SkipWithError("no album to drag");
        return;
    }
    const tk::Vec2 start = album->global_rect().center();
    const auto pointer = [&](tk::PointerAction action, double y) {
        scene.tree.handle_event(tk::PointerEvent{action, {start.x, y}, tk::PointerKind::touch, 0});
    };
    pointer(tk::PointerAction::down, start.y);
    // Past the drag threshold first, then 7 units a frame each way.
    pointer(tk::PointerAction::move, start.y - 20.0);
    double y = start.y - 20.0;
    double step = -7.0;
    const double reach = std::min(album->max_scroll(), 600.0);
    const long long painted_before = scene.tree.painted_pixel_count();
    for (auto _ : state) {
        y += step;
        if (start.y - y > reach || y > start.y - 20.0) step = -step;
        pointer(tk::PointerAction::move, y);
        if (whole_view) album->invalidate();
        scene.step();
        benchmark::DoNotOptimize(paint_frame(painter, scene.tree));
    }
    pointer(tk::PointerAction::up, y);
    const double frames = static_cast<double>(state.iterations());
    const double picture = static_cast<double>(bench::kWidth) * bench::kHeight;
    state.counters["painted_share"] = static_cast<double>(scene.tree.painted_pixel_count() - painted_before) /
                                      (frames * picture);
    state.counters["moved_share"] = static_cast<double>(scene.tree.moved_pixel_count()) / (frames * picture);
}

void BM_CollectionDragFrame(benchmark::State& state) { drag_album(state, false); }
BENCHMARK(BM_CollectionDragFrame)->Unit(benchmark::kMillisecond)->Apply(fixed_frames<600>);

void BM_CollectionDragFrameWholeView(benchmark::State& state) { drag_album(state, true); }
BENCHMARK(BM_CollectionDragFrameWholeView)->Unit(benchmark::kMillisecond);

void BM_CollectFillFloor(benchmark::State& state) {
    CollectScene scene("collection");
    for (auto _ : state) {
        fill_frame(scene.target);
    }
}
BENCHMARK(BM_CollectFillFloor)->Unit(benchmark::kMillisecond)->Apply(fixed_frames<3000>);

}  // namespace

BENCHMARK_MAIN();
