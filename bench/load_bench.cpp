// Loading 1 MB files shaped the worst way a hand edit could: a save whose one record holds
// 80,000 keys, and data files with 80,000 keys in one object or 20,000 entries. Loading
// must stay linear in the file's size (well under 50 ms a megabyte).

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/files.h"
#include "services/json_file.h"
#include "test_game.h"

namespace {

using velloran::testing::TempDir;
using velloran::testing::TestGame;
namespace fs = std::filesystem;

// `count` members "k0": 0, "k1": 1, ... (about 13 bytes each).
std::string many_keys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void report_size(benchmark::State& state, const fs::path& path) {
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

// A save with 80,000 keys in `stats` (kept as stored) or in `inventory` (each one repaired).
void BM_LoadSaveWithManyKeysInOneRecord(benchmark::State& state) {
    const char* record = state.range(0) == 0 ? "stats" : "inventory";
    TestGame game(TestGame::Options{{}, {}, false});
    write_file(game.save_path(), std::string("{\"coins\": 3, \"") + record + "\": " + many_keys(80'000) + "}");
    game.start();
    report_size(state, game.save_path());
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.services().save.load_game());
    }
    state.SetLabel(record);
}
BENCHMARK(BM_LoadSaveWithManyKeysInOneRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A save with 20,000 creatures the catalog does not know (each one looked up, then dropped).
void BM_LoadSaveWithManyUnknownCreatures(benchmark::State& state) {
    TestGame game(TestGame::Options{{}, {}, false});
    std::string text = "{\"creatures\": {";
    for (int i = 0; i < 20'000; ++i) {
        text += (i ? ",\"c" : "\"c") + std::to_string(i) + "\":{\"hunger\":50,\"feeds\":3}";
    }
    write_file(game.save_path(), text + "}}");
    game.start();
    report_size(state, game.save_path());
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.services().save.load_game());
    }
}
BENCHMARK(BM_LoadSaveWithManyUnknownCreatures)->Unit(benchmark::kMillisecond);

// A data file of 80,000 keys in one object, read and parsed as the loaders do.
void BM_ReadDataFileWithManyKeys(benchmark::State& state) {
    TempDir dir;
    const fs::path path = dir.path() / "items.json";
    write_file(path, "{\"toys\": [], \"extra\": " + many_keys(80'000) + "}");
    report_size(state, path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velloran::read_json_file(velloran::system_files(), path));
    }
}
BENCHMARK(BM_ReadDataFileWithManyKeys)->Unit(benchmark::kMillisecond);

// The creature catalog from a 1 MB creatures.json: one entry of 80,000 keys, or 20,000
// entries (each id looked up as the catalog is built).
void BM_LoadCreatureCatalog(benchmark::State& state) {
    TempDir dir;
    fs::create_directories(dir.path() / "data");
    std::string text = "{\"creatures\": [";
    if (state.range(0) == 0) {
        text += "{\"id\": \"pipbit\", \"extra\": " + many_keys(80'000) + "}";
    } else {
        for (int i = 0; i < 20'000; ++i) {
            text += (i ? ",{\"id\":\"c" : "{\"id\":\"c") + std::to_string(i) + "\",\"rarity\":\"common\",\"lines\":{}}";
        }
    }
    write_file(dir.path() / "data" / "creatures.json", text + "]}");
    TestGame game(TestGame::Options{{}, dir.path(), true});
    report_size(state, dir.path() / "data" / "creatures.json");
    for (auto _ : state) {
        game.services().creatures.load_defs();
        benchmark::DoNotOptimize(game.services().creatures.ids().size());
    }
    state.SetLabel(state.range(0) == 0 ? "one entry, 80,000 keys" : "20,000 entries");
}
BENCHMARK(BM_LoadCreatureCatalog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
