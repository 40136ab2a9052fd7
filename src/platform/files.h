#pragma once
// File access for shipped resources and the per-user directory.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velloran {

// Where the game finds its shipped files and keeps the player's.
struct AppPaths {
    std::filesystem::path resource_dir;  // holds data/ and assets/audio/
    std::filesystem::path user_dir;      // per-user, writable
};

// The shipped resource directory: next to the executable when data/ is there (a build
// tree or a portable copy), else the install prefix's share/velloran.
std::filesystem::path find_resource_dir(const std::filesystem::path& executable_dir);

// The whole contents of a file, or nothing when it cannot be opened or read. For the
// game's own trusted files (tools, tests); the save and shipped data go through Files.
std::optional<std::string> read_text_file(const std::filesystem::path& path);

enum class Durability { buffered, synced };

// What reading a file gave.
struct FileRead {
    enum class Status {
        ok,           // `text` holds the whole file
        missing,      // nothing is there
        failed,       // it is there but could not be read; `error` says why
        not_regular,  // a directory, pipe, device or socket: refused unread
        too_large,    // longer than the limit asked for
    };
    Status status = Status::failed;
    int error = 0;  // the errno of a failed read
    std::string text;
};

// The file operations the save and the data loaders need, each one step that may fail
// with an errno (0 means done). An interface so tests can make any step fail.
class Files {
public:
    virtual ~Files() = default;
    // Reads a whole regular file of at most `max_bytes`, following links. Never blocks:
    // a pipe or a device is refused without reading from it.
    virtual FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) = 0;
    // Creates a file that must not exist yet (a link in its place is never followed),
    // writes the text in full, and with Durability::synced flushes it to the disk.
    virtual int create_file(const std::filesystem::path& path, std::string_view text, Durability durability) = 0;
    // Removes a file or a link itself; nothing there is no failure.
    virtual int remove_file(const std::filesystem::path& path) = 0;
    // Moves `from` over `to` in one atomic step.
    virtual int rename_file(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Flushes a directory's entries (a finished rename) to the disk.
    virtual int sync_directory(const std::filesystem::path& dir) = 0;
    // Where a chain of symbolic links ends (the path itself when it is no link, or is
    // missing), so that writing there keeps the links working.
    virtual int resolve_links(const std::filesystem::path& path, std::filesystem::path& target) = 0;
    // A short wait before a failed read is tried again.
    virtual void pause_before_retry() = 0;
    // Calls `done` once everything written so far will outlast the process: with 0, or with
    // the errno of why it will not. A disk's files last once synced, so that is at once; a
    // browser keeps them in memory and copies them to its database later.
    virtual void when_lasting(std::function<void(int error)> done) { done(0); }
};

// The machine's own files through POSIX calls.
class PosixFiles final : public Files {
public:
    FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) override;
    int create_file(const std::filesystem::path& path, std::string_view text, Durability durability) override;
    int remove_file(const std::filesystem::path& path) override;
    int rename_file(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int sync_directory(const std::filesystem::path& dir) override;
    int resolve_links(const std::filesystem::path& path, std::filesystem::path& target) override;
    void pause_before_retry() override;
};

// One PosixFiles for every game of the process; it holds no state.
Files& system_files();

// An errno as a short text for the error log ("No space left on device").
std::string error_text(int error);

// Creates or empties the file and writes the text in full. With Durability::synced the
// data is flushed to the disk before returning. False on any failure.
bool write_text_file(const std::filesystem::path& path, std::string_view text,
                     Durability durability = Durability::synced);

// An open directory, kept so that a rename inside it can be made durable.
class DirectoryHandle {
public:
    // Nothing when the directory cannot be opened.
    static std::optional<DirectoryHandle> open(const std::filesystem::path& dir);
    DirectoryHandle(DirectoryHandle&& other) noexcept;
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;
    ~DirectoryHandle();

    // Flushes the directory entries (a finished rename) to the disk.
    bool sync() const;

private:
    explicit DirectoryHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Moves `from` over `to`, replacing an existing file in one atomic step.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace velloran
