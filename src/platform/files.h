#pragma once
// File access for shipped resources and the per-user directory.

#include <filesystem>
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

// The whole contents of a file, or nothing when it cannot be opened or read.
std::optional<std::string> read_text_file(const std::filesystem::path& path);

enum class Durability { buffered, synced };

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
