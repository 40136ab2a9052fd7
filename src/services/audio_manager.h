#pragma once
// Plays the background music and the pooled sound effects, among them each creature's
// two-note voice, obeying the player's music and sound switches.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/platform_context.h"

namespace velloran {

class Services;

// The player's sound switches in the save document's `settings` record.
struct AudioSettings {
    bool music = true;
    bool sfx = true;
};

class AudioManager {
public:
    static constexpr std::array<std::string_view, 12> kSoundNames = {
        "ui", "feed", "pet", "play", "bath", "sleep", "reward", "gacha", "evolve", "error", "blip", "bgm"};
    static constexpr int kPoolSize = 4;

    AudioManager(Services& services, PlatformContext& platform);

    // The save document's switches; true when missing.
    AudioSettings settings() const;
    void apply_settings();
    // The player's switches: each is stored and saved at once; the music starts or stops at
    // once, sounds obey from the next request.
    void set_music(bool on);
    void set_sounds(bool on);
    void start_music();
    void play(std::string_view sound_name);
    void play_creature(std::string_view creature_id);

    int pool_index() const { return pool_index_; }
    bool has_sound(std::string_view sound_name) const { return sounds_.count(std::string(sound_name)) > 0; }
    PlayerId music_player() const { return music_; }
    PlayerId pool_player(int index) const { return pool_[static_cast<std::size_t>(index)]; }

    // A creature's voice: base pitch and the ratio of its second note.
    static double voice_pitch(std::string_view creature_id);
    static double voice_harmonic(std::string_view creature_id);

private:
    bool _is_test() const;
    void _store_setting(const char* key, bool on);
    PlayerId _next_pool_player();

    Services& services_;
    PlatformContext& platform_;
    PlayerId music_ = -1;
    std::array<PlayerId, kPoolSize> pool_{};
    int pool_index_ = 0;
    std::map<std::string, SoundId, std::less<>> sounds_;
};

}  // namespace velloran
