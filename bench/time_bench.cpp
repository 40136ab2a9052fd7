// The needs simulation at its worst: the 12-hour catch-up with all ten Dazudovi owned
// (720 steps of 60 seconds each), and one live tick of three one-second steps for ten.

#include <benchmark/benchmark.h>

#include "services/creature_record.h"
#include "test_game.h"

namespace {

using velloran::Json;
using velloran::testing::TestGame;

const char* const kCreatureIds[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                    "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};

// Ten owned creatures, half of them asleep, in a furnished room (so decor lovers take their bonus).
Json owned_ten(double now) {
    Json creatures = Json::object();
    int i = 0;
    for (const char* id : kCreatureIds) {
        Json record = velloran::blank_instance(id, now);
        record["sleeping"] = i % 2 == 0;
        record["stage_xp"] = 40.0 * i;
        creatures[id] = std::move(record);
        ++i;
    }
    return creatures;
}

void prepare(TestGame& game) {
    Json& doc = game.doc();
    doc["onboarded"] = true;
    doc["active_creature_id"] = "pipbit";
    doc["placed_decor"] = Json::array({"pixel_poster", "desk_lamp", "succulent"});
}

void BM_CatchUpTwelveHoursTenCreatures(benchmark::State& state) {
    TestGame game;
    prepare(game);
    const Json creatures = owned_ten(game.clock.now);
    for (auto _ : state) {
        state.PauseTiming();
        game.doc()["creatures"] = creatures;
        game.doc()["pending_evolutions"] = Json::array();
        game.doc()["last_timestamp"] = game.clock.now - 13.0 * 3600.0;
        state.ResumeTiming();
        game.services().time.apply_offline();
    }
    benchmark::DoNotOptimize(game.doc());
}
BENCHMARK(BM_CatchUpTwelveHoursTenCreatures)->Unit(benchmark::kMicrosecond);

void BM_LiveTickTenCreatures(benchmark::State& state) {
    TestGame game;
    prepare(game);
    game.doc()["creatures"] = owned_ten(game.clock.now);
    for (auto _ : state) {
        // A frame long enough for the full three steps.
        game.services().time.process(3.0);
    }
    benchmark::DoNotOptimize(game.doc());
}
BENCHMARK(BM_LiveTickTenCreatures)->Unit(benchmark::kMicrosecond);

void BM_LiveTickOneStepTenCreatures(benchmark::State& state) {
    TestGame game;
    prepare(game);
    game.doc()["creatures"] = owned_ten(game.clock.now);
    for (auto _ : state) {
        game.services().time.process(1.0);
    }
    benchmark::DoNotOptimize(game.doc());
}
BENCHMARK(BM_LiveTickOneStepTenCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
