/*
 * Stands in for random numbers, sound output and scratch folders, so a test can script input
 * beforehand and inspect calls afterwards. Random draws empty two independent queues, and each
 * falls back to the seeded generator once it runs dry. The audio device keeps paths instead of
 * samples: a SoundId is an index into `loaded`, so entries must stay in place while ids are in
 * use.
 */
#include "fakes.h"

#include <cstdlib>
#include <system_error>

namespace velloran::testing {

double ScriptedRandom::randf() {
    if (reals.empty()) {
        return fallback_.randf();
    }
    const double value = reals.front();
    reals.pop_front();
    return value;
}

std::uint64_t ScriptedRandom::randi() {
    if (integers.empty()) {
        return fallback_.randi();
    }
    const std::uint64_t value = integers.front();
    integers.pop_front();
    return value;
}

SoundId RecordingAudioDevice::load_wav(const std::filesystem::path& path) {
    loaded.push_back(path);
    return static_cast<SoundId>(loaded.size() - 1);
}

SoundId RecordingAudioDevice::looped_copy(SoundId sound) {
    if (sound < 0 || static_cast<std::size_t>(sound) >= loaded.size()) {
        return kNoSound;
    }
    // The copy repeats the path under a new id: with one sound loaded, copying id 0 yields id 1,
    // and both give the same sound_name.
    loaded.push_back(loaded[static_cast<std::size_t>(sound)]);
    const auto copy = static_cast<SoundId>(loaded.size() - 1);
    looping[copy] = true;
    return copy;
}

void RecordingAudioDevice::play(PlayerId player, SoundId sound, double pitch, double volume_db) {
    plays.push_back(Played{player, sound, pitch, volume_db});
    // No timer ends a sound: the player counts as playing until stop.
    playing[player] = sound;
}

void RecordingAudioDevice::stop(PlayerId player) {
    stops.push_back(player);
    playing.erase(player);
}

std::string RecordingAudioDevice::sound_name(SoundId sound) const {
    if (sound < 0 || static_cast<std::size_t>(sound) >= loaded.size()) {
        return "";
    }
    return loaded[static_cast<std::size_t>(sound)].stem().string();
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velloran-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer, so `pattern` holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which in a destructor would end
    // the program.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace velloran::testing
