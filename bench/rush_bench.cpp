// A Button Rush frame inside the shell at 1080 x 1920: the key flying and bouncing, the
// time and score labels, and the "+N" numbers of a quick chain of hits floating away.

#include <benchmark/benchmark.h>

#include "services/services.h"
#include "shell_frames.h"
#include "test_game.h"
#include "toolkit/widget_tree.h"
#include "ui/button_rush_screen.h"

namespace {

using namespace velloran;

// A hit every 12 frames (0.2 s) keeps a combo going and four numbers in the air.
constexpr int kFramesPerHit = 12;

struct RushScene : bench::ShellFrames {
    RushScene() {
        build_shell();
        start();
    }
    // A fresh round, already drawn once.
    void start() {
        show("tap");
        rush = dynamic_cast<ui::ButtonRushScreen*>(tree.root().find("screen:tap"));
        frames = 0;
    }
    void play_frame() {
        if (++frames % kFramesPerHit == 0) {
            rush->key().on_pressed();
        }
        frame();
    }
    bool round_nearly_over() const { return rush == nullptr || rush->rules().time_left() < 1.0; }

    ui::ButtonRushScreen* rush = nullptr;
    int frames = 0;
};

void BM_RushFrame(benchmark::State& state) {
    RushScene scene;
    if (scene.rush == nullptr) {
        state.SkipWithError("Button Rush did not open");
        return;
    }
    for (auto _ : state) {
        scene.play_frame();
        if (scene.round_nearly_over()) {
            // The round's end (popup, payout) is not a playing frame: start again untimed.
            state.PauseTiming();
            scene.start();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RushFrame)->Unit(benchmark::kMillisecond);

void BM_RushFillFloor(benchmark::State& state) {
    RushScene scene;
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_RushFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
