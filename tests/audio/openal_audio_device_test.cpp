// OpenAlAudioDevice mixed into memory through a loopback device, and the fallback to silence.

#include "platform/sdl/openal_audio_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

#include "wav_probe.h"

namespace velloran::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kAudioDir = VELLORAN_AUDIO_DIR;
constexpr int kRate = 44100;
constexpr double kBlipSeconds = 0.2;

// Keeps every logged line, to count them.
class LinesLog final : public ErrorLog {
public:
    // The message arrives as a view, so each line is copied into a string this log owns.
    std::vector<std::string> lines;
    void error(std::string_view message) override { lines.emplace_back(message); }
};

// Rounds to the nearest frame, so a product that lands a hair under a whole number does not lose
// one: 0.2 s is 8820 frames and 0.05 s is 2205.
int frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// A loopback device with the blip loaded and one player ready.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = OpenAlAudioDevice::create_loopback(log_, kRate);
        // Skipping or failing an assertion here also keeps the test body from running, so the
        // tests may use device_, blip_ and player_ without checking them.
        if (!device_) GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback for 16-bit mono here";
        blip_ = device_->load_wav(kAudioDir / "blip.wav");
        ASSERT_NE(blip_, kNoSound);
        player_ = device_->create_player();
        ASSERT_GE(player_, 0);
    }

    // Time on a loopback device moves only as samples are rendered, so this both returns the mix
    // and moves playback on. Some tests drop the result just to let time pass.
    std::vector<std::int16_t> render(double seconds) { return device_->render(frames(seconds)); }

    // Declared before device_ so that it is destroyed after it: the device is created with this
    // log.
    LinesLog log_;
    std::unique_ptr<OpenAlAudioDevice> device_;
    SoundId blip_ = kNoSound;
    PlayerId player_ = -1;
};

TEST_F(LoopbackTest, NothingPlayingRendersSilence) {
    EXPECT_FALSE(device_->is_playing(player_));
    // A peak of 2 out of 32767 leaves room for low-bit mixer noise.
    EXPECT_LE(peak(render(0.1)), 2);
}

TEST_F(LoopbackTest, PlaybackSpeedScalesThePitch) {
    struct Case {
        double pitch;
        double hz;
    };
    // Doubling the speed raises the tone an octave and halves its length; halving the speed does
    // the reverse.
    for (const Case c : {Case{1.0, 660.0}, Case{2.0, 1320.0}, Case{0.5, 330.0}}) {
        SCOPED_TRACE(c.pitch);
        device_->play(player_, blip_, c.pitch, 0.0);
        // Covers the stretched or shortened blip plus 0.05 s, which is 0.15 s at pitch 2 and 0.45
        // s at 0.5, so the player must be idle afterwards. tone_frequency trims the quiet tail, so
        // the extra time does not skew the pitch.
        const auto mixed = render(kBlipSeconds / c.pitch + 0.05);
        EXPECT_NEAR(tone_frequency(mixed, kRate), c.hz, c.hz * 0.01);
        EXPECT_FALSE(device_->is_playing(player_));
    }
}

TEST_F(LoopbackTest, VolumeIsInDecibels) {
    device_->play(player_, blip_, 1.0, 0.0);
    const auto unity = render(kBlipSeconds);
    const double reference = rms(unity);
    // The ratios below divide by this level, so a nearly silent reference would make them
    // meaningless.
    ASSERT_GT(reference, 1000.0);
    // The blip peaks at about -3 dBFS, so +2 dB still fits in 16 bits.
    ASSERT_LT(peak(unity), 32767 * 3 / 4);
    struct Case {
        double db;
        double ratio;
    };
    // Each ratio is 10^(dB/20): -6 dB gives 0.501 and +2 dB gives 1.259. With the peak below
    // 24575, the +2 dB case stays under about 30940 and is not clipped.
    for (const Case c : {Case{-6.0, 0.501}, Case{-20.0, 0.1}, Case{2.0, 1.259}}) {
        SCOPED_TRACE(c.db);
        device_->play(player_, blip_, 1.0, c.db);
        EXPECT_NEAR(rms(render(kBlipSeconds)) / reference, c.ratio, c.ratio * 0.05);
    }
}

TEST_F(LoopbackTest, SoundsOnSeparatePlayersMix) {
    const PlayerId other = device_->create_player();
    // At -6 dB each sound has about half its amplitude, so two in phase add up to roughly the
    // original level and fit in 16 bits.
    device_->play(player_, blip_, 1.0, -6.0);
    const double one = rms(render(kBlipSeconds));
    device_->play(player_, blip_, 1.0, -6.0);
    device_->play(other, blip_, 1.0, -6.0);
    const double both = rms(render(kBlipSeconds));
    // The same sound started together on two players adds up in phase.
    EXPECT_NEAR(both / one, 2.0, 0.1);
}

TEST_F(LoopbackTest, PlayingOnABusyPlayerCutsOffTheEarlierSound) {
    const SoundId buzz = device_->load_wav(kAudioDir / "error.wav");
    ASSERT_NE(buzz, kNoSound);
    // A looped sound does not end by itself, so if the next play failed to replace it, the buzz
    // would still be heard in the tail checked below.
    device_->play(player_, device_->looped_copy(buzz), 1.0, 0.0);
    render(0.05);
    device_->play(player_, blip_, 1.0, 0.0);
    const auto mixed = render(0.4);
    const std::span<const std::int16_t> all(mixed);
    // Only the blip is heard, and nothing is left once it ends.
    EXPECT_NEAR(tone_frequency(all.first(static_cast<std::size_t>(frames(kBlipSeconds))), kRate), 660.0, 6.6);
    // The last 0.15 s runs from 0.25 to 0.4 s, which leaves 0.05 s of slack after the blip ends.
    EXPECT_LE(peak(all.last(static_cast<std::size_t>(frames(0.15)))), 2);
    EXPECT_FALSE(device_->is_playing(player_));
}

TEST_F(LoopbackTest, LoopedCopyRepeatsWhileTheOriginalPlaysOnce) {
    const SoundId looped = device_->looped_copy(blip_);
    ASSERT_NE(looped, kNoSound);
    ASSERT_NE(looped, blip_);
    struct Case {
        SoundId sound;
        bool repeats;
    };
    for (const Case c : {Case{looped, true}, Case{blip_, false}}) {
        SCOPED_TRACE(c.repeats ? "looped copy" : "original");
        device_->play(player_, c.sound, 1.0, 0.0);
        const double first_pass = rms(render(kBlipSeconds));
        // The windows cover 0 to 0.2 s, this dropped stretch up to 0.6 s, and then 0.6 to 0.8 s.
        // Each is a whole number of blip lengths, so a loop is compared over full repeats.
        render(2.0 * kBlipSeconds);
        const double third_pass = rms(render(kBlipSeconds));
        EXPECT_EQ(device_->is_playing(player_), c.repeats);
        if (c.repeats) {
            EXPECT_NEAR(third_pass / first_pass, 1.0, 0.05);
        } else {
            EXPECT_LE(third_pass, 1.0);
        }
        // Ends the loop, so the next case starts from an idle player.
        device_->stop(player_);
    }
}

TEST_F(LoopbackTest, StopSilencesThePlayer) {
    // Looped, so that the silence below comes from stop and not from the sound running out.
    device_->play(player_, device_->looped_copy(blip_), 1.0, 0.0);
    render(0.05);
    ASSERT_TRUE(device_->is_playing(player_));
    device_->stop(player_);
    EXPECT_FALSE(device_->is_playing(player_));
    EXPECT_LE(peak(render(0.1)), 2);
}

TEST_F(LoopbackTest, StereoFilesAtAnotherRateAreMixedDownAtTheirOwnRate) {
    // 440 Hz in both channels at 22050 Hz; read as 44100 Hz it would sound an octave up.
    constexpr int kFileRate = 22050;
    std::vector<std::int16_t> interleaved;
    // A quarter of a second is 5512 frames, pushed as left and right pairs; the 0.3 s rendered
    // later outlasts it.
    for (int i = 0; i < kFileRate / 4; ++i) {
        const auto s = static_cast<std::int16_t>(
            std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / kFileRate)));
        interleaved.push_back(s);
        interleaved.push_back(s);
    }
    // The process id keeps test runs at the same time from writing the same file.
    const fs::path path = fs::temp_directory_path() /
                          ("velloran_stereo_" + std::to_string(static_cast<long>(getpid())) + ".wav");
    write_wav(path, interleaved, 2, kFileRate);
    const SoundId stereo = device_->load_wav(path);
    // Removed before the assertion, so a failed load leaves no file behind, and playback has to
    // work from what was loaded.
    fs::remove(path);
    ASSERT_NE(stereo, kNoSound);
    device_->play(player_, stereo, 1.0, 0.0);
    EXPECT_NEAR(tone_frequency(render(0.3), kRate), 440.0, 4.4);
}

TEST_F(LoopbackTest, UnreadableFilesAreReportedOnceAndGiveNoSound) {
    EXPECT_EQ(device_->load_wav(kAudioDir / "no_such_sound.wav"), kNoSound);
    EXPECT_EQ(log_.lines.size(), 1u);
    // Handles that were never given out are ignored rather than trusted.
    EXPECT_EQ(device_->looped_copy(kNoSound), kNoSound);
    // Each call has one bad handle beside a good one: first no sound on a real player, then a real
    // sound on a player this test never created.
    device_->play(player_, kNoSound, 1.0, 0.0);
    device_->play(player_ + 100, blip_, 1.0, 0.0);
    EXPECT_FALSE(device_->is_playing(player_ + 100));
    EXPECT_LE(peak(render(0.05)), 2);
}

TEST(OpenAudioDevice, DefaultDeviceEitherWorksOrFallsBackWithOneLogLine) {
    LinesLog log;
    const auto device = open_audio_device(log);
    ASSERT_NE(device, nullptr);
    const SoundId blip = device->load_wav(kAudioDir / "blip.wav");
    const PlayerId player = device->create_player();
    EXPECT_TRUE(log.lines.empty()) << "nothing is opened before a sound plays";
    // -30 dB is about 0.03 of full amplitude, so a machine with speakers stays quiet.
    device->play(player, blip, 1.0, -30.0);
    // The log tells which way the machine went: no line means the device opened and must be
    // playing, otherwise exactly one line is allowed.
    if (log.lines.empty()) {
        EXPECT_TRUE(device->is_playing(player));
    } else {
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_FALSE(device->is_playing(player));
    }
}

TEST(OpenAudioDevice, MissingDeviceRunsSilentAfterOneLogLine) {
    LinesLog log;
    const auto device = open_audio_device(log, "Velloran test: no such output");
    const SoundId blip = device->load_wav(kAudioDir / "blip.wav");
    const PlayerId player = device->create_player();
    EXPECT_TRUE(log.lines.empty());
    device->play(player, blip, 1.0, 0.0);
    // The second play shows that a failed open is not logged again.
    device->play(player, blip, 1.0, 0.0);
    EXPECT_FALSE(device->is_playing(player));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "No audio device; running silent");
}

}  // namespace
}  // namespace velloran::testing
