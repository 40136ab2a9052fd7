// Loading, repairing and writing a full save document: ten creatures, 24 history
// records and 30 evolution notices.

#include <benchmark/benchmark.h>

#include "platform/files.h"
#include "services/creature_record.h"
#include "test_game.h"

namespace {

using velloran::Json;
using velloran::testing::TestGame;

// The history and notice loops below index this with i % 10, so it must keep at least ten entries.
const char* const kCreatureIds[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                    "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};

// Writes straight into the live document, so nothing reaches the disk until a caller saves. Call
// it once per game: the keyed entries would be overwritten by a second call, but the history and
// the notices are appended and would double to 48 and 60.
void fill_full_document(TestGame& game) {
    Json& doc = game.doc();
    doc["onboarded"] = true;
    doc["active_creature_id"] = "pipbit";
    doc["coins"] = 12345;
    doc["gems"] = 678;
    for (const char* id : kCreatureIds) {
        // Starting from a blank record leaves the fields not set here at their defaults.
        Json record = velloran::blank_instance(id, game.clock.now);
        record["stage_xp"] = 321.5;
        record["stage"] = 2;
        record["nickname"] = "Buddy";
        record["variants_unlocked"] = Json::array({"classic", "sporty", "cozy"});
        doc["creatures"][id] = std::move(record);
        doc["tokens"][id] = 5;
    }
    for (int i = 0; i < 24; ++i) {
        // The ids wrap round: i = 13 gives index 3, "bytebunny", and an odd i is stored as not a
        // duplicate.
        doc["gacha_history"].push_back(Json{{"id", kCreatureIds[i % 10]},
                                            {"rarity", "rare"},
                                            {"duplicate", i % 2 == 0},
                                            {"forced", false},
                                            {"at", game.clock.now + i}});
    }
    for (int i = 0; i < 30; ++i) {
        doc["pending_evolutions"].push_back(
            Json{{"id", kCreatureIds[i % 10]}, {"stage", "Adult"}, {"variant", "cozy"}});
    }
    for (const char* item : {"kibble", "berry", "soda", "golden_chip", "medicine", "soap", "spark_dust"}) {
        doc["inventory"][item] = 9;
    }
    for (int i = 0; i < 20; ++i) {
        // One in three is done, starting with the first: i = 6 stores progress 18 and done, i = 7
        // stores 21 and not done.
        doc["achievements"]["achievement_" + std::to_string(i)] = Json{{"progress", i * 3}, {"done", i % 3 == 0}};
    }
}

void BM_LoadAndSanitize(benchmark::State& state) {
    TestGame game;
    fill_full_document(game);
    // Saved once before the timed loop, so that each load finds the full document on disk and the
    // write is not measured.
    game.services().save.save_now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.services().save.load_game());
    }
}
BENCHMARK(BM_LoadAndSanitize)->Unit(benchmark::kMicrosecond);

// The document is filled once and not touched between iterations, so each save has the same
// content to write.
void BM_SaveNowWithFsync(benchmark::State& state) {
    TestGame game;
    fill_full_document(game);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.services().save.save_now());
    }
}
BENCHMARK(BM_SaveNowWithFsync)->Unit(benchmark::kMicrosecond);

// The same work as a save, less the two fsyncs: serialise, write the temporary file, rename.
void BM_SerializeAndWriteWithoutFsync(benchmark::State& state) {
    TestGame game;
    fill_full_document(game);
    const auto temporary = game.user_dir() / "save_game.json.tmp";
    for (auto _ : state) {
        // Serialised inside the loop because a real save pays for it too; BM_SerializeOnly gives
        // that share alone.
        const std::string text = velloran::SaveManager::serialize(game.doc());
        velloran::write_text_file(temporary, text, velloran::Durability::buffered);
        // The rename uses up the temporary file, so the next iteration has to create it again.
        velloran::replace_file(temporary, game.save_path());
    }
}
BENCHMARK(BM_SerializeAndWriteWithoutFsync)->Unit(benchmark::kMicrosecond);

// Touches no file in the loop: subtracting this time from the benchmark above leaves roughly the
// cost of the buffered write and the rename.
void BM_SerializeOnly(benchmark::State& state) {
    TestGame game;
    fill_full_document(game);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velloran::SaveManager::serialize(game.doc()));
    }
}
BENCHMARK(BM_SerializeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
