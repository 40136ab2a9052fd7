// The output is held only while sound plays: opened by the first sound, closed when quiet
// or away, with sounds read from their files on first use.

#include "platform/on_demand_audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velloran {
namespace {

// What the outputs opened so far were asked to do, kept after they close.
struct OutputLog {
    // Counts outputs that were really built; an attempt turned down through refuse_open leaves it
    // unchanged.
    int opens = 0;
    int closes = 0;
    bool refuse_open = false;
    // File names whose load gives kNoSound. The attempt still goes into loads, so a second try
    // would show there.
    std::set<std::string> unreadable;
    std::vector<std::string> loads;  // file names, in order, over all outputs
    std::vector<std::string> plays;  // "file@pitch" per play; looped copies as "loop:file"
    std::set<PlayerId> playing;      // on the output open now
};

// Records the calls in place of a real output, in a log that outlives it. Sound ids are positions
// in names_, so they start again at 0 on each new output and mean nothing to the next one.
class FakeOutput final : public AudioDevice {
public:
    explicit FakeOutput(OutputLog& log) : log_(log) { ++log_.opens; }
    ~FakeOutput() override {
        ++log_.closes;
        // Whatever was playing ends with its output, so a player still reported as playing
        // afterwards is remembered by the device itself.
        log_.playing.clear();
    }
    SoundId load_wav(const std::filesystem::path& path) override {
        const std::string name = path.filename().string();
        log_.loads.push_back(name);
        // A failed load takes no place in names_, so the ids that follow still match their
        // positions.
        if (log_.unreadable.count(name) > 0) return kNoSound;
        names_.push_back(name);
        return static_cast<SoundId>(names_.size() - 1);
    }
    SoundId looped_copy(SoundId sound) override {
        // at() throws for an id out of this output's range, so a wrongly translated handle fails
        // the test instead of passing unnoticed.
        names_.push_back("loop:" + names_.at(static_cast<std::size_t>(sound)));
        return static_cast<SoundId>(names_.size() - 1);
    }
    PlayerId create_player() override { return players_++; }
    void play(PlayerId player, SoundId sound, double pitch, double) override {
        // std::to_string writes six decimals and four characters keep two of them: 1.2 gives
        // "1.200000", then "1.20". This works for pitches below 10.
        log_.plays.push_back(names_.at(static_cast<std::size_t>(sound)) + "@" + std::to_string(pitch).substr(0, 4));
        log_.playing.insert(player);
    }
    void stop(PlayerId player) override { log_.playing.erase(player); }
    bool is_playing(PlayerId player) const override { return log_.playing.count(player) > 0; }

private:
    OutputLog& log_;
    std::vector<std::string> names_;
    PlayerId players_ = 0;
};

class LinesLog final : public ErrorLog {
public:
    std::vector<std::string> lines;
    void error(std::string_view message) override { lines.emplace_back(message); }
};

struct OnDemand : ::testing::Test {
    OnDemand()
        : device(
              [this]() -> std::unique_ptr<AudioDevice> {
                  // A null output plays the machine without sound. It is returned before a
                  // FakeOutput exists, so opens stays the same.
                  if (output.refuse_open) return nullptr;
                  return std::make_unique<FakeOutput>(output);
              },
              log) {
        // The handles are taken before any output exists. They belong to the device and stay valid
        // while outputs come and go beneath it.
        blip = device.load_wav("sounds/blip.wav");
        ui = device.load_wav("sounds/ui.wav");
        music = device.looped_copy(device.load_wav("sounds/bgm.wav"));
        effects = device.create_player();
        music_player = device.create_player();
    }
    // The game's loop checks about once a second.
    void wait(double seconds) {
        // One check for each second: wait(60) makes 60 calls and moves now from 100 to 160.
        for (double t = 0.0; t < seconds; t += 1.0) {
            now += 1.0;
            device.release_when_quiet(now);
        }
    }
    // The sounds playing on the output now end by themselves.
    void sounds_end() { output.playing.clear(); }

    // output and log are declared before device because the factory and the outputs it builds
    // refer to them. Members are destroyed in reverse order, so an output closing with the device
    // can still write its log.
    OutputLog output;
    LinesLog log;
    OnDemandAudioDevice device;
    double now = 100.0;
    SoundId blip = kNoSound, ui = kNoSound, music = kNoSound;
    PlayerId effects = -1, music_player = -1;
};

TEST_F(OnDemand, WithoutASoundTheOutputIsNeverOpenedNorAFileRead) {
    // Stopping, asking and a pause with its return all have to cope with no output, and none of
    // them is a reason to open one.
    device.stop(music_player);
    EXPECT_FALSE(device.is_playing(effects));
    device.set_output_paused(true);
    device.set_output_paused(false);
    wait(60);
    EXPECT_EQ(output.opens, 0);
    EXPECT_TRUE(output.loads.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(OnDemand, TheFirstSoundOpensTheOutputAndEachFileIsReadOnceWhileItStaysOpen) {
    device.play(effects, blip, 1.2, -8.0);
    EXPECT_TRUE(device.is_open());
    EXPECT_TRUE(device.is_playing(effects));
    device.play(effects, blip, 0.9, -8.0);
    device.play(effects, ui, 1.0, -10.0);
    EXPECT_EQ(output.opens, 1);
    // blip is played twice at different pitches but read once: the pitch belongs to the play, not
    // to the loaded sound.
    EXPECT_EQ(output.loads, (std::vector<std::string>{"blip.wav", "ui.wav"}));
    EXPECT_EQ(output.plays, (std::vector<std::string>{"blip.wav@1.20", "blip.wav@0.90", "ui.wav@1.00"}));
}

TEST_F(OnDemand, TheOutputClosesAfterAQuietSpellAndOpensAgainForTheNextSound) {
    device.play(effects, blip, 1.0, 0.0);
    wait(30);
    EXPECT_TRUE(device.is_open()) << "a sound that still plays holds the output";
    sounds_end();
    // The quiet time runs from the last check that found a sound. This stops one second short of
    // kQuietSeconds; the two checks after it end one second past.
    wait(OnDemandAudioDevice::kQuietSeconds - 1.0);
    EXPECT_TRUE(device.is_open()) << "a few quiet seconds first";
    wait(2.0);
    EXPECT_FALSE(device.is_open());
    EXPECT_EQ(output.closes, 1);
    EXPECT_FALSE(device.is_playing(effects));

    // The same handles on a new output: the file is read there again.
    device.play(effects, blip, 1.0, 0.0);
    EXPECT_EQ(output.opens, 2);
    EXPECT_EQ(output.loads, (std::vector<std::string>{"blip.wav", "blip.wav"}));
    EXPECT_TRUE(device.is_playing(effects));
}

TEST_F(OnDemand, GoingAwayClosesAtOnceAndTheMusicStartsAgainOnReturn) {
    device.play(music_player, music, 1.0, -16.0);
    device.play(effects, blip, 1.0, 0.0);
    wait(60);
    EXPECT_TRUE(device.is_open()) << "music keeps playing";
    device.set_output_paused(true);
    EXPECT_FALSE(device.is_open());
    // A looped sound is remembered through the pause and reported as playing although no output is
    // open; the one-shot effect is dropped.
    EXPECT_TRUE(device.is_playing(music_player)) << "the music is only held";
    EXPECT_FALSE(device.is_playing(effects));
    device.play(effects, ui, 1.0, 0.0);  // nobody would hear it
    wait(60);
    // Neither the effect asked for while away nor a minute of checks opens a second output.
    EXPECT_EQ(output.opens, 1);
    device.set_output_paused(false);
    EXPECT_EQ(output.opens, 2);
    EXPECT_EQ(output.plays.back(), "loop:bgm.wav@1.00");
    EXPECT_EQ(std::count(output.plays.begin(), output.plays.end(), "ui.wav@1.00"), 0);
}

TEST_F(OnDemand, MusicStoppedWhileAwayStaysStoppedOnReturn) {
    device.play(music_player, music, 1.0, -16.0);
    device.set_output_paused(true);
    device.stop(music_player);
    EXPECT_FALSE(device.is_playing(music_player));
    device.set_output_paused(false);
    // With the music stopped there is nothing to resume, so the return opens no output and the
    // count stays at the first one.
    EXPECT_EQ(output.opens, 1);
    EXPECT_FALSE(device.is_open());
}

TEST_F(OnDemand, MusicStartedWhileAwayWaitsForTheReturn) {
    device.set_output_paused(true);
    device.play(music_player, music, 1.0, -16.0);
    // While away the start is only noted; the output opens on return, and the music is then played
    // once.
    EXPECT_EQ(output.opens, 0);
    EXPECT_TRUE(device.is_playing(music_player));
    device.set_output_paused(false);
    EXPECT_EQ(output.plays, (std::vector<std::string>{"loop:bgm.wav@1.00"}));
}

TEST_F(OnDemand, ALoopedCopyReadsItsFileOnceAndAnUnreadableFileIsTriedOnce) {
    output.unreadable.insert("ui.wav");
    device.play(music_player, music, 1.0, -16.0);
    device.play(effects, ui, 1.0, 0.0);
    device.play(effects, ui, 1.0, 0.0);
    // The two plays of ui.wav leave one entry: the failed load is remembered while the output
    // stays open, not repeated at each sound.
    EXPECT_EQ(output.loads, (std::vector<std::string>{"bgm.wav", "ui.wav"}));
    EXPECT_EQ(output.plays, (std::vector<std::string>{"loop:bgm.wav@1.00"}));
    EXPECT_FALSE(device.is_playing(effects));
}

TEST_F(OnDemand, NoOutputMeansSilenceAfterOneLineAndATryAgainOnlyLater) {
    output.refuse_open = true;
    device.play(effects, blip, 1.0, 0.0);
    device.play(effects, blip, 1.0, 0.0);
    EXPECT_FALSE(device.is_playing(effects));
    ASSERT_EQ(log.lines, (std::vector<std::string>{"No audio device; running silent"}));
    output.refuse_open = false;
    // Time reaches the device through the checks in wait(). This play comes two seconds before the
    // retry is due, the next one a second after it.
    wait(OnDemandAudioDevice::kRetrySeconds - 2.0);
    device.play(effects, blip, 1.0, 0.0);
    EXPECT_EQ(output.opens, 0) << "not tried again at every sound";
    wait(3.0);
    device.play(effects, blip, 1.0, 0.0);
    EXPECT_EQ(output.opens, 1);
    EXPECT_TRUE(device.is_playing(effects));
    // Neither the plays skipped during the delay nor the later success adds a line.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(OnDemand, HandlesNeverGivenOutAreIgnored) {
    // Two players were created and music is the newest sound, so adding 10 goes past the end of
    // both ranges; -1 and kNoSound cover the other side.
    device.play(effects + 10, blip, 1.0, 0.0);
    device.play(effects, kNoSound, 1.0, 0.0);
    device.play(effects, music + 10, 1.0, 0.0);
    device.stop(-1);
    EXPECT_FALSE(device.is_playing(effects + 10));
    EXPECT_EQ(device.looped_copy(music + 10), kNoSound);
    EXPECT_EQ(output.opens, 0);
}

}  // namespace
}  // namespace velloran
