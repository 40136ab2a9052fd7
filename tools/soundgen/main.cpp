// Writes every game sound as <name>.wav into the directory given on the command line.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "sounds.h"
#include "wav_file.h"

// Renders each recipe from sound_recipes() in turn, converts it to 16-bit samples and writes it as
// a mono file at kSampleRate. A wrong argument count returns 2; the first directory or write
// failure returns 1 and leaves the sounds already written in place.
int main(int argc, char** argv) {
    using namespace velloran::soundgen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    for (const SoundRecipe& recipe : sound_recipes()) {
        const auto path = dir / (std::string(recipe.name) + ".wav");
        if (!write_wav(path, to_pcm16(recipe.make()), kSampleRate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
