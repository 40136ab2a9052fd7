// Every file call of a save and of a load is made to fail in turn, once or from then on,
// with each errno a disk gives. Whatever fails, the save file holds the old save or the new
// one, the player's game survives to the next start, and the failure is logged and reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "platform/files.h"
#include "services/save_manager.h"
#include "utilities/json_parse.h"
#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;
namespace fs = std::filesystem;

const int kErrors[] = {EIO, ENOSPC, EDQUOT, EACCES, EROFS, EMFILE};
enum class Mode { once, from_then_on };

const std::string kOldSave =
    R"({"coins": 7, "onboarded": true, "creatures": {"pipbit": {}}, "active_creature_id": "pipbit"})";
const std::string kOldBackup =
    R"({"coins": 5, "onboarded": true, "creatures": {"luma": {}}, "active_creature_id": "luma"})";

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
std::string read_file(const fs::path& path) { return read_text_file(path).value_or(""); }
std::int64_t coins_in(const std::string& text) { return get_int(parse_json(text).value_or(Json()), "coins", -1); }

bool logged(const TestGame& game, int error) {
    for (const auto& line : game.log.lines) {
        if (line.find(error_text(error)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void arm(TestGame& game, Mode mode, int n, int error) {
    game.files.only_prefix = "save_game";
    mode == Mode::once ? game.files.fail_once(n, error) : game.files.fail_from(n, error);
}

// Without shipped data the start is quick, and what a load keeps does not depend on it.
TestGame::Options no_data() {
    static const testing::TempDir empty;
    return TestGame::Options{{}, empty.path(), false};
}

// A game loaded from the old save; `later` makes one save first, so the next one is not
// the session's first (which also writes the backup).
std::unique_ptr<TestGame> loaded_game(bool later) {
    auto game = std::make_unique<TestGame>(no_data());
    write_file(game->save_path(), kOldSave);
    game->start();
    if (later) {
        EXPECT_TRUE(game->services().save.save_now());
    }
    return game;
}

// The calls a save makes, in order.
std::vector<std::string> calls_of_a_save(bool later) {
    auto game = loaded_game(later);
    game->files.only_prefix = "save_game";
    const auto before = game->files.calls.size();
    EXPECT_TRUE(game->services().save.save_now());
    return {game->files.calls.begin() + static_cast<std::ptrdiff_t>(before), game->files.calls.end()};
}

TEST(SaveFaults, AFailingCallOfASaveNeverCostsTheSave) {
    int trials = 0;
    for (const bool later : {false, true}) {
        const auto steps = calls_of_a_save(later);
        const int calls = static_cast<int>(steps.size());
        ASSERT_GE(calls, 5);
        // The backup is written first, up to the save's own link lookup.
        const auto save_starts = std::find(steps.begin(), steps.end(), "resolve_links save_game.json") - steps.begin();
        for (const Mode mode : {Mode::once, Mode::from_then_on}) {
            for (int n = 1; n <= calls; ++n) {
                for (const int error : kErrors) {
                    SCOPED_TRACE(::testing::Message()
                                 << (later ? "later save" : "first save") << ", call " << n
                                 << (mode == Mode::once ? " once" : " on") << ", " << error_text(error));
                    ++trials;
                    auto game = loaded_game(later);
                    const std::string old_text = read_file(game->save_path());
                    game->doc()["coins"] = 8;
                    arm(*game, mode, n, error);
                    const int before = game->files.count();
                    const bool saved = game->services().save.save_now();
                    game->files.heal();
                    const std::string& failed_call = game->files.calls.at(static_cast<std::size_t>(before + n - 1));
                    const bool only_the_backup = mode == Mode::once && n <= save_starts;

                    // Logged with its cause, and reported unless only the backup failed.
                    EXPECT_TRUE(logged(*game, error)) << failed_call;
                    EXPECT_EQ(saved, only_the_backup) << failed_call;
                    if (!saved) {
                        EXPECT_EQ(game->services().game.toast_queue(),
                                  std::vector<std::string>{"Could not save. Is the disk full?"});
                        EXPECT_TRUE(game->services().save.is_dirty());
                    }
                    // On disk: the old save or the new one, nothing else.
                    const std::string on_disk = read_file(game->save_path());
                    const std::string new_text = SaveManager::serialize(game->doc());
                    EXPECT_TRUE(on_disk == old_text || on_disk == new_text) << on_disk.substr(0, 200);
                    if (fs::exists(game->user_dir() / "save_game.bak.json")) {
                        EXPECT_EQ(coins_in(read_file(game->user_dir() / "save_game.bak.json")), 7);
                    }
                    // The next start loads it cleanly.
                    game->start();
                    EXPECT_EQ(game->services().save.load_warning(), "");
                    const std::int64_t coins = get_int(game->doc(), "coins");
                    EXPECT_TRUE(coins == 7 || coins == 8) << coins;
                }
            }
        }
    }
    EXPECT_GT(trials, 150);
}

TEST(SaveFaults, AFailingCallOfALoadNeverCostsTheSave) {
    int trials = 0;
    for (const bool with_backup : {false, true}) {
        // The calls of a start and its first save, with room for the retries and the backup.
        for (const Mode mode : {Mode::once, Mode::from_then_on}) {
            for (int n = 1; n <= 14; ++n) {
                for (const int error : kErrors) {
                    SCOPED_TRACE(::testing::Message()
                                 << (with_backup ? "with backup" : "no backup") << ", call " << n
                                 << (mode == Mode::once ? " once" : " on") << ", " << error_text(error));
                    ++trials;
                    TestGame game(no_data());
                    write_file(game.save_path(), kOldSave);
                    if (with_backup) {
                        write_file(game.user_dir() / "save_game.bak.json", kOldBackup);
                    }
                    arm(game, mode, n, error);
                    game.start();
                    SaveManager& save = game.services().save;
                    const std::string warning = save.load_warning();
                    const std::int64_t loaded = get_int(game.doc(), "coins");
                    // Loaded as it was, or told why not.
                    EXPECT_TRUE(loaded == 7 || !warning.empty()) << loaded;
                    if (!warning.empty()) {
                        EXPECT_TRUE(logged(game, error));
                        EXPECT_EQ(game.services().game.toast_queue().front(), warning);
                    }
                    if (with_backup && loaded != 7 && !warning.empty()) {
                        EXPECT_EQ(loaded, warning.find("Restored") != std::string::npos ? 5 : 0);
                    }
                    save.save_now();  // the session's first save, under the same faults
                    game.files.heal();

                    // Nothing the player had is lost: the old save is loaded, still in place,
                    // or kept aside whole; the backup is never written over by anything else.
                    game.start();
                    const bool in_play = get_int(game.doc(), "coins") == 7;
                    const bool in_place = read_file(game.save_path()) == kOldSave;
                    const bool aside = read_file(game.user_dir() / "save_game.unreadable.json") == kOldSave;
                    EXPECT_TRUE(in_play || in_place || aside);
                    if (with_backup) {
                        // Older backups move down a generation, never out of reach.
                        bool old_backup_kept = false;
                        for (const std::string_view generation : SaveManager::kBackupGenerations) {
                            const std::string backup = read_file(game.user_dir() / generation);
                            old_backup_kept = old_backup_kept || backup == kOldBackup;
                            EXPECT_TRUE(backup.empty() || backup == kOldBackup || coins_in(backup) == 7) << backup;
                        }
                        EXPECT_TRUE(old_backup_kept);
                    }
                }
            }
        }
    }
    EXPECT_GT(trials, 300);
}

}  // namespace
}  // namespace velloran
