#pragma once
// The machine's files with failures on demand: the Nth call from now, or every call from
// the Nth on, fails with a chosen errno; calls can be limited to files of one name prefix.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace velloran::testing {

class FaultyFiles final : public Files {
public:
    // Only calls on files whose name starts with this count and may fail ("" is every file).
    std::string only_prefix;
    // Only calls of this operation fail ("create_file" is a full disk); "" is every call.
    // All watched calls are still counted.
    std::string only_operation;
    // Flushes to the disk cost milliseconds and no test needs them: the kill trial runs on
    // the real files. Set to flush as the game does.
    bool real_syncs = false;
    // Names of the counted calls, in order ("read_file save_game.json"); calls are counted
    // while a prefix is set or a failure is armed.
    std::vector<std::string> calls;

    // Holds the storage's answers to when_lasting, as a browser's database gives them later;
    // `answer` gives the oldest one held.
    bool hold_lasting = false;
    std::size_t answers_held() const { return held_.size(); }
    void answer(int error);

    // The `n`th counted call from now (1 is the next) fails with `error`.
    void fail_once(int n, int error);
    // Every counted call from the `n`th on fails with `error`.
    void fail_from(int n, int error);
    // No more failures; the count goes on.
    void heal() { mode_ = Mode::none; }
    int count() const { return static_cast<int>(calls.size()); }

    FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) override;
    int create_file(const std::filesystem::path& path, std::string_view text, Durability durability) override;
    int remove_file(const std::filesystem::path& path) override;
    int rename_file(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int sync_directory(const std::filesystem::path& dir) override;
    int resolve_links(const std::filesystem::path& path, std::filesystem::path& target) override;
    void pause_before_retry() override {}
    void when_lasting(std::function<void(int error)> done) override;

private:
    enum class Mode { none, once, from };
    // Counts the call when it concerns a watched file; the errno it must fail with, or 0.
    int fault(const char* operation, const std::filesystem::path& path);

    PosixFiles real_;
    Mode mode_ = Mode::none;
    int at_ = 0;  // the failing call's index in `calls`, 1-based
    int error_ = 0;
    std::vector<std::function<void(int error)>> held_;
};

}  // namespace velloran::testing
