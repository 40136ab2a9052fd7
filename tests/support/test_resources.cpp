/*
 * Builds a throwaway resource folder with data files and placeholder sounds, which a test can then
 * alter without touching the source tree.
 */
#include "test_resources.h"

#include <fstream>

#include "services/audio_manager.h"
#include "test_game.h"

namespace velloran::testing {

// The other constructor creates the folders first; an ofstream would not create them.
TestResources::TestResources(Data data) : TestResources(data, {}) {
    for (const std::string_view name : AudioManager::kSoundNames) {
        // Four bytes are enough because the recording audio device stores the path and never opens
        // the file.
        std::ofstream(dir_.path() / "assets" / "audio" / (std::string(name) + ".wav")) << "RIFF";
    }
}

TestResources::TestResources(Data data, std::initializer_list<std::string_view> sounds) {
    const auto data_dir = dir_.path() / "data";
    if (data == Data::shipped) {
        std::filesystem::copy(source_resource_dir() / "data", data_dir, std::filesystem::copy_options::recursive);
    } else {
        std::filesystem::create_directories(data_dir);
    }
    const auto audio = dir_.path() / "assets" / "audio";
    std::filesystem::create_directories(audio);
    for (const std::string_view name : sounds) {
        std::ofstream(audio / (std::string(name) + ".wav")) << "RIFF";
    }
}

TestResources& TestResources::write(const std::string& data_file, std::string_view text) {
    // Truncation replaces a copied file whole, and returning the object lets calls be chained.
    std::ofstream(dir_.path() / "data" / data_file, std::ios::binary | std::ios::trunc) << text;
    return *this;
}

TestResources& TestResources::remove(const std::string& data_file) {
    // Removing a file that does not exist is no error.
    std::filesystem::remove(dir_.path() / "data" / data_file);
    return *this;
}

}  // namespace velloran::testing
