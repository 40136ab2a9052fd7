/*
 * Passes file operations on to the real files unless a scheduled failure is due. Each operation
 * first asks `fault`, which filters by name prefix, records the call and compares its position
 * with the armed one; a non-zero result is returned as the error in place of the real work. The
 * length of `calls` is also the counter, so clearing that list while a failure is armed shifts the
 * moment it strikes. Storage confirmations go a separate way, through a first-in, first-out queue
 * that `answer` empties one at a time.
 */
#include "faulty_files.h"

namespace velloran::testing {

void FaultyFiles::fail_once(int n, int error) {
    mode_ = Mode::once;
    // Turns a distance from now into an absolute position: after 3 counted calls, n = 1 gives 4,
    // the number the next counted call gets.
    at_ = count() + n;
    error_ = error;
}

void FaultyFiles::fail_from(int n, int error) {
    mode_ = Mode::from;
    at_ = count() + n;
    error_ = error;
}

int FaultyFiles::fault(const char* operation, const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // Unwatched (no prefix, no failure to come), nothing is kept: a long run piles up nothing.
    if (!name.starts_with(only_prefix) || (only_prefix.empty() && mode_ == Mode::none)) {
        return 0;
    }
    // Recorded before the index is read, which makes the index 1-based and lists failing calls as
    // well.
    calls.push_back(std::string(operation) + " " + name);
    const int index = count();
    // Checked after counting, so other operations still advance the position. If one of them lands
    // on a `once` position, that failure passes without striking.
    if (!only_operation.empty() && only_operation != operation) {
        return 0;
    }
    if ((mode_ == Mode::once && index == at_) || (mode_ == Mode::from && index >= at_)) {
        return error_;
    }
    return 0;
}

FileRead FaultyFiles::read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    if (const int error = fault("read_file", path)) {
        FileRead failed;
        failed.status = FileRead::Status::failed;
        failed.error = error;
        return failed;
    }
    return real_.read_file(path, max_bytes);
}

int FaultyFiles::create_file(const std::filesystem::path& path, std::string_view text, Durability durability) {
    if (const int error = fault("create_file", path)) {
        // As a full disk does: the file is made and half written before the write fails.
        real_.create_file(path, text.substr(0, text.size() / 2), Durability::buffered);
        return error;
    }
    return real_.create_file(path, text, real_syncs ? durability : Durability::buffered);
}

int FaultyFiles::remove_file(const std::filesystem::path& path) {
    if (const int error = fault("remove_file", path)) {
        return error;
    }
    return real_.remove_file(path);
}

int FaultyFiles::rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The source name alone decides whether a rename is watched; the target is not looked at.
    if (const int error = fault("rename_file", from)) {
        return error;
    }
    return real_.rename_file(from, to);
}

int FaultyFiles::sync_directory(const std::filesystem::path& dir) {
    // A directory has no save-file name; it counts whenever any file is watched.
    const std::filesystem::path as_file = dir / only_prefix;
    // With the prefix "save_game" this is recorded as "sync_directory save_game".
    if (const int error = fault("sync_directory", as_file)) {
        return error;
    }
    return real_syncs ? real_.sync_directory(dir) : 0;
}

int FaultyFiles::resolve_links(const std::filesystem::path& path, std::filesystem::path& target) {
    if (const int error = fault("resolve_links", path)) {
        return error;
    }
    return real_.resolve_links(path, target);
}

void FaultyFiles::when_lasting(std::function<void(int error)> done) {
    if (!hold_lasting) {
        // Without holding, the callback runs before when_lasting returns.
        done(0);
        return;
    }
    held_.push_back(std::move(done));
}

void FaultyFiles::answer(int error) {
    if (held_.empty()) {
        return;
    }
    // Taken out of the queue before it runs, because the callback may call when_lasting again and
    // change `held_`.
    auto done = std::move(held_.front());
    held_.erase(held_.begin());
    done(error);
}

}  // namespace velloran::testing
