#pragma once
// The sound output the game plays through: loaded samples and a fixed set of players.

#include <filesystem>

namespace velloran {

// Handles given out by an AudioDevice; negative means "none".
using SoundId = int;
using PlayerId = int;
inline constexpr SoundId kNoSound = -1;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Loads a WAV file; kNoSound when it cannot be read.
    virtual SoundId load_wav(const std::filesystem::path& path) = 0;
    // A copy of a loaded sound that restarts from its beginning when it reaches its end.
    virtual SoundId looped_copy(SoundId sound) = 0;
    // A new sample player on the main output.
    virtual PlayerId create_player() = 0;
    // Starts the sound on the player, cutting off whatever it was playing.
    // pitch is a playback-speed factor (1.0 as recorded); volume in decibels.
    virtual void play(PlayerId player, SoundId sound, double pitch, double volume_db) = 0;
    virtual void stop(PlayerId player) = 0;
    virtual bool is_playing(PlayerId player) const = 0;
    // Stops all mixing while the app is away (hidden, in the background) and resumes it
    // where it was; a device that cannot pause keeps playing.
    virtual void set_output_paused(bool paused) { (void)paused; }
    // Called every frame or so with a steady time in seconds: a device that can let go of
    // the output while nothing plays does so here.
    virtual void release_when_quiet(double now_seconds) { (void)now_seconds; }
};

// For headless runs and machines without sound: loads nothing, plays nothing.
class SilentAudioDevice final : public AudioDevice {
public:
    SoundId load_wav(const std::filesystem::path&) override { return kNoSound; }
    SoundId looped_copy(SoundId) override { return kNoSound; }
    PlayerId create_player() override { return next_player_++; }
    void play(PlayerId, SoundId, double, double) override {}
    void stop(PlayerId) override {}
    bool is_playing(PlayerId) const override { return false; }

private:
    PlayerId next_player_ = 0;
};

}  // namespace velloran
