/*
 * Connects saves to the page's storage. Each when_lasting call queues a callback and asks for a
 * copy; the answer returns through velloran_storage_answered, and the oldest callback receives it
 * as an errno, 0 for success.
 */
#include "platform/web_files.h"

#include <array>
#include <cerrno>
#include <string>
#include <utility>

#include <emscripten.h>

namespace velloran {
namespace {

// clang-format off
EM_JS(void, velloran_storage_dir, (char* out, int size), {
    stringToUTF8(Module.velloranStorage.dir, out, size);
});

// The page carries `files` back unchanged, so the object must outlive every pending copy.
EM_JS(void, velloran_storage_copy, (void* files), {
    Module.velloranStorage.copy(function(answer) {
        Module._velloran_storage_answered(files, answer);
    });
});
// clang-format on

}  // namespace

std::filesystem::path web_data_dir() {
    std::array<char, 512> dir{};
    velloran_storage_dir(dir.data(), static_cast<int>(dir.size()));
    return std::filesystem::path(dir.data());
}

void WebFiles::when_lasting(std::function<void(int error)> done) {
    // Queued before asking, so even an immediate answer finds its callback.
    waiting_.push_back(std::move(done));
    velloran_storage_copy(this);
}

void WebFiles::answered(Answer answer) {
    if (waiting_.empty()) {
        return;
    }
    // Taken off the queue before it runs, so the callback may itself call when_lasting.
    auto done = std::move(waiting_.front());
    waiting_.pop_front();
    done(error_of(answer));
}

int WebFiles::error_of(Answer answer) {
    switch (answer) {
        case Answer::lasting:
            return 0;
        case Answer::full:
            return ENOSPC;
        case Answer::refused:
            return EACCES;
        case Answer::failed:
            break;
    }
    return EIO;
}

Files& system_files() {
    static WebFiles files;
    return files;
}

}  // namespace velloran

extern "C" EMSCRIPTEN_KEEPALIVE void velloran_storage_answered(velloran::WebFiles* files, int answer) {
    // Any number outside the enum counts as failed, which error_of reports as EIO.
    if (answer < 0 || answer > static_cast<int>(velloran::WebFiles::Answer::failed)) {
        answer = static_cast<int>(velloran::WebFiles::Answer::failed);
    }
    files->answered(static_cast<velloran::WebFiles::Answer>(answer));
}
