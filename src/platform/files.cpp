#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace velloran {

namespace fs = std::filesystem;

fs::path find_resource_dir(const fs::path& executable_dir) {
    std::error_code ec;
    if (fs::is_directory(executable_dir / "data", ec)) {
        return executable_dir;
    }
    const fs::path installed = executable_dir.parent_path() / "share" / "velloran";
    if (fs::is_directory(installed / "data", ec)) {
        return installed;
    }
    return executable_dir;
}

std::optional<std::string> read_text_file(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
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
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        if (ok) {
            written += static_cast<std::size_t>(n);
        }
    }
    if (ok && durability == Durability::synced) {
        ok = ::fsync(fd) == 0;
    }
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

}  // namespace velloran
