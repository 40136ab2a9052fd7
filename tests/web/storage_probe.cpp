// A page that saves through the web build's files as the save does (a temporary file moved
// into place, then a copy to IndexedDB asked for), so the storage tests can close the browser
// at any moment of a copy and look at what the next start finds.

#include <emscripten.h>

#include <string>

#include "platform/files.h"
#include "platform/web_files.h"

namespace {

// clang-format off
EM_JS(void, probe_report_loaded, (const char* save, const char* backup), {
    window.probeLoaded = {save: UTF8ToString(save), backup: UTF8ToString(backup)};
});

EM_JS(void, probe_report_answer, (int generation, const char* error), {
    (window.probeAnswers = window.probeAnswers || []).push([generation, UTF8ToString(error)]);
});
// clang-format on

std::string read_or_none(const std::filesystem::path& path) {
    const velloran::FileRead read = velloran::system_files().read_file(path, 64 << 20);
    return read.status == velloran::FileRead::Status::ok ? read.text : std::string("none");
}

int put(const std::filesystem::path& target, const std::string& text) {
    velloran::Files& files = velloran::system_files();
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    if (const int error = files.create_file(temporary, text, velloran::Durability::synced)) {
        return error;
    }
    return files.rename_file(temporary, target);
}

}  // namespace

// Writes generation `generation` as the save and as the backup, each `bytes` long and
// starting with the generation, then asks for them to last.
extern "C" EMSCRIPTEN_KEEPALIVE int probe_save(int generation, int bytes) {
    std::string text = std::to_string(generation) + " ";
    text.resize(static_cast<std::size_t>(bytes), static_cast<char>('a' + generation % 26));
    const std::filesystem::path dir = velloran::web_data_dir();
    if (const int error = put(dir / "save_game.bak.json", text)) {
        return error;
    }
    if (const int error = put(dir / "save_game.json", text)) {
        return error;
    }
    velloran::system_files().when_lasting([generation](int error) {
        probe_report_answer(generation, error == 0 ? "lasting" : velloran::error_text(error).c_str());
    });
    return 0;
}

int main() {
    const std::filesystem::path dir = velloran::web_data_dir();
    const std::string save = read_or_none(dir / "save_game.json");
    const std::string backup = read_or_none(dir / "save_game.bak.json");
    probe_report_loaded(save.substr(0, save.find(' ')).c_str(), backup.substr(0, backup.find(' ')).c_str());
    return 0;
}
