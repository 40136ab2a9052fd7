#pragma once
// Fakes of the platform for tests, fuzzing and benchmarks: a settable clock, a scripted
// random source, a recording audio device and a captured error log.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/error_log.h"
#include "platform/random.h"

namespace velloran::testing {

class FakeClock final : public Clock {
public:
    double now = 1'800'000'000.0;  // a Friday in January 2027
    LocalDate date{2027, 1, 15, 5};
    std::int64_t msec = 0;

    double unix_time() const override { return now; }
    LocalDate local_date() const override { return date; }
    std::int64_t ticks_msec() const override { return msec; }
    void advance(double seconds) {
        now += seconds;
        msec += static_cast<std::int64_t>(seconds * 1000.0);
    }
};

// Hands out scripted values first, then falls back to a seeded generator.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::uint64_t seed = 7) : fallback_(seed) {}
    std::deque<double> reals;
    std::deque<std::uint64_t> integers;

    double randf() override;
    std::uint64_t randi() override;

private:
    SeededRandom fallback_;
};

class CapturedLog final : public ErrorLog {
public:
    std::vector<std::string> lines;
    void error(std::string_view message) override { lines.emplace_back(message); }
};

// Remembers every load and play, and which players are playing what.
class RecordingAudioDevice final : public AudioDevice {
public:
    struct Played {
        PlayerId player;
        SoundId sound;
        double pitch;
        double volume_db;
    };
    std::vector<std::filesystem::path> loaded;  // by SoundId
    std::map<SoundId, bool> looping;
    std::vector<Played> plays;
    std::vector<PlayerId> stops;
    std::map<PlayerId, SoundId> playing;
    int players = 0;

    SoundId load_wav(const std::filesystem::path& path) override;
    SoundId looped_copy(SoundId sound) override;
    PlayerId create_player() override { return players++; }
    void play(PlayerId player, SoundId sound, double pitch, double volume_db) override;
    void stop(PlayerId player) override;
    bool is_playing(PlayerId player) const override { return playing.count(player) > 0; }

    // The file name (without folder) of a loaded sound, "" when unknown.
    std::string sound_name(SoundId sound) const;
};

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace velloran::testing
