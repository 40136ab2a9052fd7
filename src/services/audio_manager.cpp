/*
 * Loads the sound files once at construction, then plays them through one music player and a small
 * ring of effect players. Each request to play reads the saved switches afresh, so a changed
 * switch needs no copy here. Test runs load sounds but start none.
 */
#include "services/audio_manager.h"

#include <system_error>

#include "services/save_keys.h"
#include "services/save_views.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/command_line.h"
#include "utilities/json_rules.h"

namespace velloran {

namespace {

struct Voice {
    std::string_view creature_id;
    double pitch;
    // Multiplies the pitch to give the second note: pipbit's 1.18 times 1.5 is 1.77.
    double harmonic;
};

constexpr std::array<Voice, 10> kVoices = {{
    {"pipbit", 1.18, 1.5},
    {"nibble", 0.92, 1.25},
    {"glitchkit", 1.32, 1.9},
    {"bytebunny", 1.24, 1.33},
    {"sprocket", 0.78, 2.0},
    {"luma", 1.05, 1.6},
    {"volt", 1.28, 1.75},
    {"mossbyte", 0.86, 1.2},
    {"nyxloop", 0.7, 1.5},
    {"aetheron", 0.96, 1.4},
}};

// Null for an unknown creature; the callers then fall back to a pitch of 1.0 and a harmonic of
// 1.5.
const Voice* find_voice(std::string_view creature_id) {
    for (const auto& voice : kVoices) {
        if (voice.creature_id == creature_id) {
            return &voice;
        }
    }
    return nullptr;
}

}  // namespace

AudioManager::AudioManager(Services& services, PlatformContext& platform) : services_(services), platform_(platform) {
    AudioDevice& device = platform_.audio;
    music_ = device.create_player();
    for (auto& player : pool_) {
        player = device.create_player();
    }
    for (const auto name : kSoundNames) {
        const auto file = platform_.paths.resource_dir / "assets" / "audio" / (std::string(name) + ".wav");
        // The error_code overload makes an unreadable path count as missing instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            continue;
        }
        SoundId sound = device.load_wav(file);
        if (sound == kNoSound) {
            continue;
        }
        // The map keeps the looping copy under "bgm", so one play call repeats the music until it
        // is stopped.
        if (name == "bgm") {
            sound = device.looped_copy(sound);
            if (sound == kNoSound) {
                continue;
            }
        }
        sounds_.emplace(std::string(name), sound);
    }
    if (!_is_test()) {
        // Deferred, so the constructor itself does not read the save through services_. The call
        // holds `this`, so the manager must still exist when it runs.
        platform_.deferred.call([this] { apply_settings(); });
    }
}

bool AudioManager::_is_test() const { return is_test_run(platform_.args); }

AudioSettings AudioManager::settings() const {
    const SettingsRecord stored = settings_of(services_.save.data(), platform_.desktop_reduces_motion);
    return AudioSettings{stored.music, stored.sfx};
}

void AudioManager::apply_settings() {
    if (settings().music) {
        start_music();
    } else {
        platform_.audio.stop(music_);
    }
}

// Stores before emitting, so listeners that read the settings see the new value.
void AudioManager::_store_setting(const char* key, bool on) {
    store_setting(services_.save.data(), key, on);
    // A switch notes no game event, so it announces the change itself.
    services_.game.state_changed.emit();
}

void AudioManager::set_music(bool on) {
    _store_setting(keys::music, on);
    apply_settings();
    services_.save.mark_dirty(true);
}

void AudioManager::set_sounds(bool on) {
    _store_setting(keys::sfx, on);
    services_.save.mark_dirty(true);
}

void AudioManager::start_music() {
    if (_is_test() || !settings().music) {
        return;
    }
    const auto bgm = sounds_.find("bgm");
    // Without the is_playing check, applying settings again would restart the track from its
    // beginning.
    if (bgm == sounds_.end() || platform_.audio.is_playing(music_)) {
        return;
    }
    platform_.audio.play(music_, bgm->second, 1.0, -16.0);
}

// Hands out players 0, 1, 2, 3 and then 0 again, busy or not, so a fifth quick request cuts off
// the first.
PlayerId AudioManager::_next_pool_player() {
    const PlayerId player = pool_[static_cast<std::size_t>(pool_index_)];
    pool_index_ = (pool_index_ + 1) % kPoolSize;
    return player;
}

void AudioManager::play(std::string_view sound_name) {
    if (_is_test() || !settings().sfx) {
        return;
    }
    const auto sound = sounds_.find(sound_name);
    if (sound == sounds_.end()) {
        return;
    }
    const PlayerId player = _next_pool_player();
    // Up to 3% of random pitch change keeps repeated effects from sounding identical.
    const double pitch = platform_.random.randf_range(0.97, 1.03);
    platform_.audio.play(player, sound->second, pitch, sound_name == "ui" ? -10.0 : -6.0);
}

// Each voice uses two pool players at once, so a third voice in quick succession replaces the
// notes of the first.
void AudioManager::play_creature(std::string_view creature_id) {
    const auto blip = sounds_.find("blip");
    if (_is_test() || blip == sounds_.end() || !settings().sfx) {
        return;
    }
    const double pitch = voice_pitch(creature_id);
    platform_.audio.play(_next_pool_player(), blip->second, pitch, -8.0);
    // The second note is 8 dB quieter than the first.
    platform_.audio.play(_next_pool_player(), blip->second, pitch * voice_harmonic(creature_id), -16.0);
}

double AudioManager::voice_pitch(std::string_view creature_id) {
    const Voice* voice = find_voice(creature_id);
    return voice ? voice->pitch : 1.0;
}

double AudioManager::voice_harmonic(std::string_view creature_id) {
    const Voice* voice = find_voice(creature_id);
    return voice ? voice->harmonic : 1.5;
}

}  // namespace velloran
