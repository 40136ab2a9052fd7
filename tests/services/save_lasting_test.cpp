// A save is only saved once the storage says it lasts. A browser copies the files to its
// database after the save has been written, and that copy can fail (quota full, storage
// refused): such a save is reported as failed and tried again, never as saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "services/save_manager.h"
#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;

bool toasted_failure(TestGame& game) {
    const auto& queue = game.services().game.toast_queue();
    return std::find(queue.begin(), queue.end(), std::string(SaveManager::kSaveFailedToast)) != queue.end();
}

std::unique_ptr<TestGame> holding_game() {
    auto game = std::make_unique<TestGame>();
    game->services().game.take_toast_queue();
    game->files.hold_lasting = true;
    return game;
}

TEST(SaveLasting, ASaveIsNotReportedUntilTheStorageAnswers) {
    auto game = holding_game();
    SaveManager& save = game->services().save;
    EXPECT_FALSE(save.save_now());
    EXPECT_TRUE(save.save_pending());
    EXPECT_FALSE(save.last_save_failed());
    EXPECT_FALSE(toasted_failure(*game));
    game->files.answer(0);
    EXPECT_FALSE(save.save_pending());
    EXPECT_FALSE(save.last_save_failed());
    EXPECT_FALSE(save.is_dirty());
}

// What a browser's database says when the copy fails, as the platform maps it.
TEST(SaveLasting, AStorageThatRefusesMakesTheSaveFailAndTryAgain) {
    for (const int error : {ENOSPC, EDQUOT, EACCES, EIO}) {
        SCOPED_TRACE(error);
        auto game = holding_game();
        SaveManager& save = game->services().save;
        save.save_now();
        game->files.answer(error);
        EXPECT_FALSE(save.save_pending());
        EXPECT_TRUE(save.last_save_failed());
        EXPECT_TRUE(save.is_dirty());
        EXPECT_TRUE(toasted_failure(*game));
        EXPECT_TRUE(std::any_of(game->log.lines.begin(), game->log.lines.end(), [&](const std::string& line) {
            return line.find(error_text(error)) != std::string::npos;
        }));

        // The autosave tries again on its schedule; once the storage takes it, it is saved.
        game->services().game.take_toast_queue();
        save.autosave(SaveManager::kAutosaveSeconds);
        ASSERT_EQ(game->files.answers_held(), 1u);
        game->files.answer(0);
        EXPECT_FALSE(save.last_save_failed());
        EXPECT_FALSE(save.is_dirty());
        EXPECT_FALSE(toasted_failure(*game));
    }
}

// Answers come in the order the saves were made; the latest answer is the state reported.
TEST(SaveLasting, TheLatestAnswerDecides) {
    struct Case {
        int first;
        int second;
        bool failed;
    };
    for (const Case& c : {Case{ENOSPC, 0, false}, Case{0, ENOSPC, true}, Case{EACCES, EACCES, true}}) {
        auto game = holding_game();
        SaveManager& save = game->services().save;
        save.save_now();
        save.mark_dirty();
        save.save_now();
        game->files.answer(c.first);
        EXPECT_TRUE(save.save_pending());
        game->files.answer(c.second);
        EXPECT_FALSE(save.save_pending());
        EXPECT_EQ(save.last_save_failed(), c.failed);
        EXPECT_EQ(save.is_dirty(), c.failed);
    }
}

// A game closed before the storage answers (a tab closed) leaves the answer nobody to tell.
TEST(SaveLasting, AnAnswerAfterTheGameIsGoneIsHarmless) {
    auto game = holding_game();
    game->services().save.save_now();
    game->start();
    ASSERT_EQ(game->files.answers_held(), 1u);
    game->files.answer(ENOSPC);
    EXPECT_FALSE(game->services().save.last_save_failed());
}

}  // namespace
}  // namespace velloran
