/*
 * Checks what the audio manager asks of a recording device in a whole test game. SoundFiles lays
 * out a resource directory, AudioGame builds a game on it, and each test calls the manager and
 * reads the recorded plays, loads and players. The game's startup already plays the music, so
 * tests about effects clear the plays first. The switches live in the game document, which some
 * tests edit directly to see the manager read them again.
 */
#include "services/audio_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;

// Shipped resources with the named sound files present (their content does not matter
// to the recording device).
class SoundFiles {
public:
    // Writes each name as assets/audio/<name>.wav below a temporary directory. Files left out of
    // the list are how a test makes a sound missing.
    explicit SoundFiles(std::initializer_list<std::string_view> names) {
        const auto audio = dir_.path() / "assets" / "audio";
        std::filesystem::create_directories(audio);
        for (const auto name : names) {
            std::ofstream(audio / (std::string(name) + ".wav")) << "RIFF";
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    // Owns the directory, so a SoundFiles has to live as long as the game that uses its path.
    testing::TempDir dir_;
};

struct AudioGame {
    explicit AudioGame(const SoundFiles& files, std::vector<std::string> args = {})
        : game(TestGame::Options{std::move(args), files.path(), true}) {}
    AudioManager& audio() { return game.services().audio; }
    // Turns the recorded sound id of play i back into a name; at() throws if there were fewer
    // plays.
    std::string played_name(std::size_t i) { return game.audio.sound_name(game.audio.plays.at(i).sound); }
    TestGame game;
};

const SoundFiles& all_sounds() {
    // Built on the first call and shared by the tests until the program ends, so the files are
    // written once.
    static const SoundFiles files(
        {"ui", "feed", "pet", "play", "bath", "sleep", "reward", "gacha", "evolve", "error", "blip", "bgm"});
    return files;
}

TEST(Audio, MusicStartsOnceLoopingAtMinus16Db) {
    AudioGame a(all_sounds());
    // The set-up's deferred apply_settings and the startup's both ran; one start only.
    ASSERT_EQ(a.game.audio.plays.size(), 1u);
    const auto& music = a.game.audio.plays[0];
    EXPECT_EQ(music.player, a.audio().music_player());
    EXPECT_EQ(a.played_name(0), "bgm");
    EXPECT_TRUE(a.game.audio.looping[music.sound]);
    EXPECT_EQ(music.volume_db, -16.0);
    EXPECT_EQ(a.game.audio.loaded.size(), 13u);  // twelve sounds and the looping copy
}

TEST(Audio, PoolIsTakenInTurnAndTheFifthEffectReusesTheFirstPlayer) {
    AudioGame a(all_sounds());
    a.game.audio.plays.clear();
    // Five effects on a pool of four: the fifth comes back to the first player, and the index ends
    // at 5 mod 4 = 1.
    for (const char* name : {"ui", "feed", "pet", "play", "bath"}) {
        a.audio().play(name);
    }
    const auto& plays = a.game.audio.plays;
    ASSERT_EQ(plays.size(), 5u);
    EXPECT_EQ(plays[4].player, plays[0].player);
    EXPECT_EQ(plays[0].volume_db, -10.0);
    EXPECT_EQ(plays[1].volume_db, -6.0);
    // Effects get a slightly varied pitch, so the test checks the range from 0.97 up to, but not
    // including, 1.03.
    for (const auto& p : plays) {
        EXPECT_GE(p.pitch, 0.97);
        EXPECT_LT(p.pitch, 1.03);
    }
    EXPECT_EQ(a.audio().pool_index(), 1);
}

TEST(Audio, CreatureVoicesPlayTwoNotesTogether) {
    struct Case {
        const char* id;
        double first, second;
    };
    // Each row holds the two expected pitches. The second note is 1.5 times the first for nyxloop
    // (0.7 to 1.05), 1.9 times for glitchkit, and an id without its own voice gets 1.0 and 1.5.
    const Case cases[] = {{"nyxloop", 0.7, 1.05}, {"glitchkit", 1.32, 1.32 * 1.9}, {"stranger", 1.0, 1.5}};
    for (const auto& c : cases) {
        AudioGame a(all_sounds());
        a.game.audio.plays.clear();
        a.audio().play_creature(c.id);
        const auto& plays = a.game.audio.plays;
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_EQ(a.played_name(0), "blip");
        EXPECT_DOUBLE_EQ(plays[0].pitch, c.first) << c.id;
        EXPECT_DOUBLE_EQ(plays[1].pitch, c.second) << c.id;
        EXPECT_EQ(plays[0].volume_db, -8.0);
        EXPECT_EQ(plays[1].volume_db, -16.0);
        // Two players are needed for the notes to sound together; on one, the second would replace
        // the first.
        EXPECT_NE(plays[0].player, plays[1].player);
    }
}

TEST(Audio, SoundsOffLeavesThePoolAlone) {
    AudioGame a(all_sounds());
    a.game.doc()["settings"]["sfx"] = false;
    a.game.audio.plays.clear();
    a.audio().play("ui");
    a.audio().play_creature("pipbit");
    EXPECT_TRUE(a.game.audio.plays.empty());
    // A silenced sound must not take a turn, or the pool would move on without playing anything.
    EXPECT_EQ(a.audio().pool_index(), 0);
}

TEST(Audio, MissingSoundFilesAreSilentWithoutMessages) {
    // Declared before the game, so the directory is removed after the game is gone.
    SoundFiles only_ui({"ui"});
    AudioGame a(only_ui);
    a.game.log.lines.clear();  // the bare resource dir has no catalogs, which is logged
    a.audio().play("feed");
    a.audio().play_creature("pipbit");
    EXPECT_TRUE(a.game.audio.plays.empty()) << "no bgm, no feed, no blip";
    EXPECT_EQ(a.audio().pool_index(), 0);
    a.audio().play("ui");
    EXPECT_EQ(a.game.audio.plays.size(), 1u);
    EXPECT_TRUE(a.game.log.lines.empty());
}

TEST(Audio, SettingsThatAreNotARecordCountAsOn) {
    AudioGame a(all_sounds());
    a.game.doc()["settings"] = "broken";
    EXPECT_TRUE(a.audio().settings().music);
    EXPECT_TRUE(a.audio().settings().sfx);
}

TEST(Audio, SwitchingMusicOffStopsItAndOnRestartsIt) {
    AudioGame a(all_sounds());
    a.game.doc()["settings"]["music"] = false;
    a.audio().apply_settings();
    EXPECT_FALSE(a.game.audio.is_playing(a.audio().music_player()));
    a.audio().start_music();
    // The one play is the startup's; start_music checks the switch itself and doesn't rely on
    // apply_settings.
    EXPECT_EQ(a.game.audio.plays.size(), 1u) << "no music while switched off";
    a.game.doc()["settings"]["music"] = true;
    a.audio().apply_settings();
    EXPECT_EQ(a.game.audio.plays.size(), 2u);
    EXPECT_EQ(a.played_name(1), "bgm");
}

TEST(Audio, TestModeIsSilent) {
    AudioGame a(all_sounds(), {"--test"});
    a.audio().start_music();
    a.audio().play("ui");
    a.audio().play_creature("luma");
    EXPECT_TRUE(a.game.audio.plays.empty());
}

TEST(Audio, SwitchesAreStoredSavedAndHeardAtOnce) {
    AudioGame a(all_sounds());
    a.game.doc()["settings"] = "broken";
    a.game.services().save.save_now();
    // With the file removed, whatever is read below must have been written by set_music.
    std::filesystem::remove(a.game.save_path());

    a.audio().set_music(false);
    // The broken value is replaced by a whole record. sfx comes out true because settings that
    // can't be read count as on.
    EXPECT_EQ(a.game.doc()["settings"], (Json{{"music", false}, {"sfx", true}}));
    EXPECT_FALSE(a.game.audio.is_playing(a.audio().music_player()));
    std::ifstream written(a.game.save_path());
    const Json saved = Json::parse(written, nullptr, false);
    EXPECT_EQ(field(field(saved, "settings"), "music"), Json(false)) << "saved at once";

    a.game.audio.plays.clear();
    a.audio().set_sounds(false);
    a.audio().play("ui");
    EXPECT_TRUE(a.game.audio.plays.empty());
    a.audio().set_sounds(true);
    a.audio().set_music(true);
    a.audio().play("ui");
    // Switching the sounds on plays nothing by itself: the two entries are the restarted music and
    // the effect asked for.
    ASSERT_EQ(a.game.audio.plays.size(), 2u);
    EXPECT_EQ(a.played_name(0), "bgm");
    EXPECT_EQ(a.played_name(1), "ui");
}

}  // namespace
}  // namespace velloran
