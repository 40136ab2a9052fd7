/*
 * Wraps POSIX and standard file calls so that failures come back as values: an empty optional,
 * false, or an errno. The free functions serve simple whole-file reads and writes, while
 * PosixFiles offers the single steps from which a caller can build a replacing save: resolve
 * links, create a new file, rename it over the target, then sync the directory. Inside PosixFiles
 * a scoped Descriptor owns each open file, so early returns still close it.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velloran {

namespace fs = std::filesystem;

fs::path find_resource_dir(const fs::path& executable_dir) {
    std::error_code ec;
    if (fs::is_directory(executable_dir / "data", ec)) {
        return executable_dir;
    }
    // An executable in /usr/bin gives /usr/share/velloran.
    const fs::path installed = executable_dir.parent_path() / "share" / "velloran";
    if (fs::is_directory(installed / "data", ec)) {
        return installed;
    }
    // Reached when neither place has data/, so a returned path is no proof that the shipped files
    // exist.
    return executable_dir;
}

std::optional<std::string> read_text_file(const fs::path& path) {
    std::error_code ec;
    // Opening a directory for reading can succeed on POSIX and fail only at the first read, so
    // directories are ruled out beforehand.
    if (fs::is_directory(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Inserting an empty buffer sets failbit on `text`, not on `in`, so an empty file comes back
    // as an empty string and not as a failure.
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

bool write_text_file(const fs::path& path, std::string_view text, Durability durability) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    std::size_t written = 0;
    // write may accept only part of the text, so the loop continues from `written`; a call
    // interrupted by a signal is simply repeated.
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure too, otherwise the loop could spin without
        // progress.
        ok = n > 0;
        if (ok) {
            written += static_cast<std::size_t>(n);
        }
    }
    if (ok && durability == Durability::synced) {
        ok = ::fsync(fd) == 0;
    }
    // The close stands first in the expression so that it runs even when `ok` is already false.
    ok = (::close(fd) == 0) && ok;
    return ok;
}

std::optional<DirectoryHandle> DirectoryHandle::open(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    return DirectoryHandle(fd);
}

// The moved-from handle is left at -1, which the destructor skips and sync() reports as false;
// without that, two objects would close the same descriptor.
DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DirectoryHandle::~DirectoryHandle() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool DirectoryHandle::sync() const { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool replace_file(const fs::path& from, const fs::path& to) {
    // rename(2) replaces an existing target atomically on POSIX systems.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

// Closes a descriptor when it goes out of scope; `release_close` reports close's own error.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Gives up ownership before closing, so the destructor cannot close the number a second time,
    // when it might already belong to another file. Call it at most once, as the last use of the
    // descriptor.
    int release_close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Returns 0 or the errno of the write that failed, by which time part of the text may be in the
// file. Empty text returns 0 without a write.
int write_all(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        // A zero-byte write sets no errno, so EIO stands in for one and ends the loop.
        if (n == 0) {
            return EIO;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// Bounds the passes in resolve_links. The last pass must find something other than a link, so a
// chain of 39 links resolves, while 40 links or a cycle give ELOOP.
constexpr int kMaxLinkHops = 40;

}  // namespace

FileRead PosixFiles::read_file(const fs::path& path, std::size_t max_bytes) {
    FileRead result;
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.error = errno;
        // ENOTDIR means that a parent in the path is not a directory, so nothing can exist at the
        // path itself.
        result.status = (result.error == ENOENT || result.error == ENOTDIR) ? FileRead::Status::missing
                                                                            : FileRead::Status::failed;
        return result;
    }
    struct stat info {};
    // Asks about the open descriptor and not the path, so the checks and the reading concern the
    // same file even if the path is replaced meanwhile. Failures here keep the default status,
    // `failed`.
    if (::fstat(fd.get(), &info) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileRead::Status::not_regular;
        return result;
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        result.status = FileRead::Status::too_large;
        return result;
    }
    // Read up to one byte past the limit, in case the file grew since fstat.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    // The spare byte lets an unchanged file end without resizing: for 100 bytes the buffer has
    // 101, the first read can fill 100 and the next returns 0.
    std::size_t filled = 0;
    while (true) {
        if (filled == text.size()) {
            if (text.size() > max_bytes) {
                result.status = FileRead::Status::too_large;
                return result;
            }
            // Growth is capped at one byte over the limit. With a limit of 10000, a full buffer of
            // 101 grows to 4298 and then to 10001; filling that proves the file too large.
            text.resize(std::min(max_bytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.error = errno;
            return result;
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > max_bytes) {
        result.status = FileRead::Status::too_large;
        return result;
    }
    text.resize(filled);
    result.text = std::move(text);
    result.status = FileRead::Status::ok;
    return result;
}

// A failure after the open leaves the partial file in place, and another call for the same path
// then gets EEXIST until remove_file has cleared it.
int PosixFiles::create_file(const fs::path& path, std::string_view text, Durability durability) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        return errno;
    }
    if (const int error = write_all(fd.get(), text)) {
        return error;
    }
    if (durability == Durability::synced && ::fsync(fd.get()) != 0) {
        // The errno is copied into the return value before the Descriptor's destructor runs, so
        // its close cannot overwrite it.
        return errno;
    }
    // Close can report a write error that was delayed until then, so its result counts as part of
    // the write.
    return fd.release_close();
}

int PosixFiles::remove_file(const fs::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return 0;
    }
    return errno;
}

int PosixFiles::rename_file(const fs::path& from, const fs::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFiles::sync_directory(const fs::path& dir) {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    if (::fsync(fd.get()) != 0) {
        return errno;
    }
    return fd.release_close();
}

// Follows the chain one link at a time and sets `target` only when it returns 0.
int PosixFiles::resolve_links(const fs::path& path, fs::path& target) {
    fs::path current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        // lstat describes the link itself; stat would follow it and hide the hop.
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                target = current;  // a link to a file not made yet: the save creates it
                return 0;
            }
            return errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            target = current;
            return 0;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) {
            return errno;
        }
        // readlink cuts a long target silently, so a completely filled buffer is treated as a cut
        // one.
        if (static_cast<std::size_t>(n) >= link.size()) {
            return ENAMETOOLONG;
        }
        link.resize(static_cast<std::size_t>(n));
        const fs::path next(link);
        // A relative link counts from the folder that holds it: /a/b/save pointing to ../c/real
        // becomes /a/b/../c/real.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return ELOOP;
}

// Blocks the calling thread for 50 milliseconds.
void PosixFiles::pause_before_retry() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

std::string error_text(int error) { return std::generic_category().message(error); }

}  // namespace velloran
