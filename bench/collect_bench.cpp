// The collection with all ten cards (ten live figures and silhouettes) and the gacha with a
// legendary card coming in and its sparks flying, as full frames inside the shell at
// 1080 x 1920, beside the fill floor of the same image.

#include <benchmark/benchmark.h>

#include "shell_frames.h"
#include "services/services.h"
#include "test_game.h"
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

void BM_CollectFillFloor(benchmark::State& state) {
    CollectScene scene("collection");
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_CollectFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
