#pragma once
// The player's files in the browser: the data directory is kept in memory while the game
// runs and copied whole to the browser's IndexedDB after every save (web_storage.js), which
// also fills it from there before the game starts.

#include <deque>
#include <filesystem>
#include <functional>

#include "platform/files.h"

namespace velloran {

// The data directory the page fills before the game starts; the web build's user_dir.
std::filesystem::path web_data_dir();

class WebFiles final : public Files {
public:
    // What the page answers for a copy to IndexedDB.
    enum class Answer { lasting = 0, full = 1, refused = 2, failed = 3 };

    FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) override {
        return memory_.read_file(path, max_bytes);
    }
    int create_file(const std::filesystem::path& path, std::string_view text, Durability durability) override {
        return memory_.create_file(path, text, durability);
    }
    int remove_file(const std::filesystem::path& path) override { return memory_.remove_file(path); }
    int rename_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return memory_.rename_file(from, to);
    }
    int sync_directory(const std::filesystem::path& dir) override { return memory_.sync_directory(dir); }
    int resolve_links(const std::filesystem::path& path, std::filesystem::path& target) override {
        return memory_.resolve_links(path, target);
    }
    // A browser's read either works or does not; there is nothing to wait for.
    void pause_before_retry() override {}
    // Copies the data directory as it stands now; the page answers in the order asked.
    void when_lasting(std::function<void(int error)> done) override;

    // The page's answer to the oldest copy asked for.
    void answered(Answer answer);
    // The errno a save reports for an answer.
    static int error_of(Answer answer);

private:
    PosixFiles memory_;  // the wasm file system's own calls reach the in-memory directory
    std::deque<std::function<void(int error)>> waiting_;
};

}  // namespace velloran
