// The shop's longest tab and the profile with every achievement, as full frames inside the
// shell at 1080 x 1920, beside the fill floor of the same image; and what a press costs:
// a purchase with the shop list after it, a switch on the profile, a claim of the gift.

#include <benchmark/benchmark.h>

#include "shell_frames.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/widget_tree.h"
#include "ui/shop_screen.h"
#include "ui_fixture.h"

namespace {

using namespace velloran;

struct PageScene : bench::ShellFrames {
    explicit PageScene(const std::string& screen) {
        Json& doc = game.doc();
        doc["player_xp"] = 100000;
        doc["coins"] = 1'000'000'000;
        // Half the achievements done, the rest part of the way.
        bool done = true;
        for (const Json& definition : game.services().game.achievement_defs()) {
            const std::int64_t goal = get_int(definition, "goal", 1);
            doc["achievements"][get_text(definition, "id")] = Json{{"progress", done ? goal : goal / 2},
                                                                   {"done", done}};
            done = !done;
        }
        build_shell();
        show(screen);
    }
};

void BM_ShopDecorFrame(benchmark::State& state) {
    PageScene scene("shop");
    scene.driver.press("Decor");
    scene.frame();
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_ShopDecorFrame)->Unit(benchmark::kMillisecond);

void BM_ProfileFrame(benchmark::State& state) {
    PageScene scene("profile");
    for (auto _ : state) {
        scene.frame();
    }
}
BENCHMARK(BM_ProfileFrame)->Unit(benchmark::kMillisecond);

void BM_PagesFillFloor(benchmark::State& state) {
    PageScene scene("shop");
    for (auto _ : state) {
        scene.target.fill();
    }
}
BENCHMARK(BM_PagesFillFloor)->Unit(benchmark::kMillisecond);

// A press of "Buy 1" on the snacks tab: the purchase, the rebuilt list and the layout of the
// next frame (drawing excluded).
void BM_ShopRebuildAfterPurchase(benchmark::State& state) {
    PageScene scene("shop");
    for (auto _ : state) {
        scene.driver.press("Buy 1");
        scene.step();
    }
}
BENCHMARK(BM_ShopRebuildAfterPurchase)->Unit(benchmark::kMillisecond);

// A press of the sounds switch: the setting saved, the page refreshed and laid out.
void BM_ProfileSwitch(benchmark::State& state) {
    PageScene scene("profile");
    for (auto _ : state) {
        if (!scene.driver.press("Sounds: On")) {
            scene.driver.press("Sounds: Off");
        }
        scene.step();
    }
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMillisecond);

// A claim on the activities page: the gift granted, the page rebuilt and laid out.
void BM_ActivitiesClaim(benchmark::State& state) {
    PageScene scene("activities");
    int day = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.game.doc()["daily"] = Json{{"streak", day++ % 7}, {"last_claim", "2000-01-01"}};
        scene.game.services().game.state_changed.emit();
        scene.step();
        state.ResumeTiming();
        scene.driver.press("Claim");
        scene.step();
    }
}
BENCHMARK(BM_ActivitiesClaim)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
