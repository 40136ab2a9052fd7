// The shipped sounds: well-formed, safe to play, click-free, and the same on every build.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "wav_probe.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kAudioDir = VELLORAN_AUDIO_DIR;
constexpr int kRate = 44100;
constexpr int kFullScale = 32767;

// Every sound the game asks for by name, and the length it must have.
struct Expected {
    const char* name;
    double min_seconds;
    double max_seconds;
};
constexpr Expected kSounds[] = {
    {"ui", 0.08, 1.2},     {"feed", 0.08, 1.2},  {"pet", 0.08, 1.2},    {"play", 0.08, 1.2},
    {"bath", 0.08, 1.2},   {"sleep", 0.08, 1.2}, {"reward", 0.08, 1.2}, {"gacha", 0.08, 1.2},
    {"evolve", 0.08, 1.2}, {"error", 0.08, 1.2}, {"blip", 0.08, 1.2},   {"bgm", 15.0, 40.0},
};

// Records a failure and returns an empty WavFile, so the caller's own checks still run, on zeros
// and no samples. ADD_FAILURE is used because the fatal assertions cannot appear in a function
// that returns a value.
WavFile load(const std::string& name) {
    auto wav = read_wav(kAudioDir / (name + ".wav"));
    if (!wav) ADD_FAILURE() << name << ".wav is missing or not a WAV file";
    return wav.value_or(WavFile{});
}

TEST(Soundgen, EverySoundIsSixteenBitMonoAtTheGameRateWithItsLength) {
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const WavFile wav = load(sound.name);
        // Format 1 is uncompressed PCM.
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, static_cast<std::uint32_t>(kRate));
        // With one channel a sample is a frame, so 0.08 s is 3528 samples.
        const double seconds = static_cast<double>(wav.samples.size()) / kRate;
        EXPECT_GE(seconds, sound.min_seconds);
        EXPECT_LE(seconds, sound.max_seconds);
    }
}

TEST(Soundgen, EverySoundIsAudibleWithoutReachingFullScale) {
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const WavFile wav = load(sound.name);
        const int loudest = peak(wav.samples);
        // The accepted peak runs from 3277 to 29490.
        EXPECT_GT(loudest, kFullScale / 10);
        // Headroom, so mixing two sounds at once rarely clips either.
        EXPECT_LE(loudest, kFullScale * 9 / 10);
    }
}

TEST(Soundgen, EffectsStartAndEndInSilence) {
    for (const Expected& sound : kSounds) {
        // The music is meant to loop rather than fade out; its seam has its own test below.
        if (std::string(sound.name) == "bgm") continue;
        SCOPED_TRACE(sound.name);
        const WavFile wav = load(sound.name);
        // Keeps the first and last 16 samples from overlapping, and front and back from being
        // called on an empty span.
        ASSERT_GE(wav.samples.size(), 32u);
        const std::span<const std::int16_t> all(wav.samples);
        EXPECT_LE(std::abs(all.front()), kFullScale / 100);
        EXPECT_LE(std::abs(all.back()), kFullScale / 100);
        // The very first and last samples must stay within 327, while the 16 at each end, about
        // 0.4 ms, may reach 983.
        EXPECT_LE(peak(all.first(16)), kFullScale * 3 / 100);
        EXPECT_LE(peak(all.last(16)), kFullScale * 3 / 100);
    }
}

TEST(Soundgen, MusicLoopSeamIsAsSmoothAsTheRestOfTheMusic) {
    const WavFile wav = load("bgm");
    const std::vector<std::int16_t>& s = wav.samples;
    // Makes s[n - 2] valid and both lists non-empty.
    ASSERT_GT(s.size(), 3u);
    std::vector<double> steps;
    std::vector<double> bends;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // A step is the change between neighbours and a bend the change between two steps: 10, 20,
        // 35 has steps 10 and 15 and a bend of 5.
        steps.push_back(std::abs(s[i] - s[i - 1]));
        if (i + 1 < s.size()) bends.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
    }
    const std::size_t n = s.size();
    // The first sample must follow the last as a neighbour would, both in value and in slope.
    const double seam_step = std::abs(s[0] - s[n - 1]);
    // Two bends span the seam, one centred on the last sample and one on the first, so a kink on
    // either side is caught.
    const double seam_bend = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]);
    const double next_bend = std::abs(s[1] - 2 * s[0] + s[n - 1]);
    // The limits come from the music itself, so the seam may be as rough as its rougher moments
    // but no more.
    EXPECT_LE(seam_step, percentile(steps, 0.99));
    EXPECT_LE(seam_bend, percentile(bends, 0.999));
    EXPECT_LE(next_bend, percentile(bends, 0.999));
}

TEST(Soundgen, BlipIsOneClearNoteAt660Hz) {
    const WavFile wav = load("blip");
    EXPECT_NEAR(tone_frequency(wav.samples, kRate), 660.0, 2.0);
}

TEST(Soundgen, TwoRunsWriteIdenticalFilesToTheStagedOnes) {
    const fs::path root = fs::temp_directory_path() /
                          ("velloran_soundgen_" + std::to_string(static_cast<long>(getpid())));
    // The generator is handed directories that do not exist yet, so no old output can pass for
    // new.
    fs::remove_all(root);
    for (const char* run : {"a", "b"}) {
        // The quotes keep paths with spaces as single arguments to the shell.
        const std::string command = std::string("\"") + VELLORAN_SOUNDGEN + "\" \"" + (root / run).string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const std::string file = std::string(sound.name) + ".wav";
        const std::string first = file_bytes(root / "a" / file);
        // file_bytes returns nothing for an unreadable file, so without this check two missing
        // files would count as equal.
        ASSERT_FALSE(first.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary files.
        EXPECT_TRUE(first == file_bytes(root / "b" / file));
        EXPECT_TRUE(first == file_bytes(kAudioDir / file));
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace velloran::testing
