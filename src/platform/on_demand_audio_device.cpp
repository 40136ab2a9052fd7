/*
 * Gives callers lasting handles for sounds and players while the real output comes and goes behind
 * them. The handles are indexes into sounds_ and players_, and two parallel tables map them to the
 * current output's own handles, filled in as play() needs them. play() opens the output, and
 * release_when_quiet() must be called regularly, because it closes a quiet output and supplies the
 * only time by which failed openings are retried. Going away closes the output at once, with
 * `resume` marking the loops to restart.
 */
#include "platform/on_demand_audio_device.h"

namespace velloran {

OnDemandAudioDevice::OnDemandAudioDevice(Opener open, ErrorLog& log) : open_(std::move(open)), log_(log) {}

OnDemandAudioDevice::~OnDemandAudioDevice() { _close_output(); }

SoundId OnDemandAudioDevice::load_wav(const std::filesystem::path& path) {
    // Entries are never removed, so the index remains a valid handle for the device's whole life.
    sounds_.push_back({path, kNoSound, false});
    return static_cast<SoundId>(sounds_.size() - 1);
}

SoundId OnDemandAudioDevice::looped_copy(SoundId sound) {
    if (sound < 0 || static_cast<std::size_t>(sound) >= sounds_.size()) return kNoSound;
    sounds_.push_back({{}, sound, false});
    return static_cast<SoundId>(sounds_.size() - 1);
}

PlayerId OnDemandAudioDevice::create_player() {
    players_.emplace_back();
    return static_cast<PlayerId>(players_.size() - 1);
}

bool OnDemandAudioDevice::_is_looping(SoundId sound) const {
    // Only looped_copy sets `original`, so that field alone marks a looping sound.
    return sound >= 0 && static_cast<std::size_t>(sound) < sounds_.size() &&
           sounds_[static_cast<std::size_t>(sound)].original != kNoSound;
}

void OnDemandAudioDevice::play(PlayerId player, SoundId sound, double pitch, double volume_db) {
    if (player < 0 || static_cast<std::size_t>(player) >= players_.size()) return;
    if (sound < 0 || static_cast<std::size_t>(sound) >= sounds_.size()) return;
    Player& state = players_[static_cast<std::size_t>(player)];
    // Recorded before the output is tried, so that a loop can later restart with the same pitch
    // and volume. It also replaces any loop that was waiting on this player.
    state = {sound, pitch, volume_db, false};
    if (away_) {
        // Nobody hears a sound now; the music waits for the return.
        state.resume = _is_looping(sound);
        return;
    }
    if (!_open_output()) return;
    const SoundId on_output = _output_sound(sound);
    const PlayerId by = _output_player(player);
    if (on_output == kNoSound || by < 0) return;
    output_->play(by, on_output, pitch, volume_db);
    // Marks activity for the next quiet check, so a sound that starts and ends between two checks
    // still counts.
    played_ = true;
}

void OnDemandAudioDevice::stop(PlayerId player) {
    if (player < 0 || static_cast<std::size_t>(player) >= players_.size()) return;
    // Music stopped while the app is away must not start again on return.
    players_[static_cast<std::size_t>(player)].resume = false;
    if (output_ == nullptr) return;
    const PlayerId by = output_players_[static_cast<std::size_t>(player)];
    if (by >= 0) output_->stop(by);
}

bool OnDemandAudioDevice::is_playing(PlayerId player) const {
    if (player < 0 || static_cast<std::size_t>(player) >= players_.size()) return false;
    // A loop waiting for the return counts as playing, though no output is open.
    if (players_[static_cast<std::size_t>(player)].resume) return true;
    if (output_ == nullptr) return false;
    const PlayerId by = output_players_[static_cast<std::size_t>(player)];
    return by >= 0 && output_->is_playing(by);
}

void OnDemandAudioDevice::set_output_paused(bool paused) {
    if (paused == away_) return;
    away_ = paused;
    if (paused) {
        // This must come before _close_output(), since only the open output knows which loops are
        // still sounding.
        for (std::size_t i = 0; i < players_.size(); ++i) {
            Player& state = players_[i];
            if (output_ != nullptr && _is_looping(state.sound) && output_players_[i] >= 0 &&
                output_->is_playing(output_players_[i])) {
                state.resume = true;
            }
        }
        _close_output();
        return;
    }
    for (std::size_t i = 0; i < players_.size(); ++i) {
        if (players_[i].resume) {
            const Player state = players_[i];
            // away_ is already false, so play() goes to the output; it also clears `resume` by
            // overwriting the player's state.
            play(static_cast<PlayerId>(i), state.sound, state.pitch, state.volume_db);
        }
    }
}

void OnDemandAudioDevice::release_when_quiet(double now_seconds) {
    now_ = now_seconds;
    // Covers an opening that failed before any time was known: if the first check comes at 8 s,
    // the next attempt is allowed from 38 s.
    if (open_failed_ && !retry_at_) retry_at_ = now_seconds + kRetrySeconds;
    if (output_ == nullptr) {
        quiet_since_.reset();
        return;
    }
    bool busy = played_;
    played_ = false;
    for (std::size_t i = 0; i < output_players_.size() && !busy; ++i) {
        busy = output_players_[i] >= 0 && output_->is_playing(output_players_[i]);
    }
    // Each busy check restarts the count, as does the first check after opening. If the last busy
    // check was at 10 s, the first one at 15 s or later closes the output.
    if (busy || !quiet_since_) {
        quiet_since_ = now_seconds;
    } else if (now_seconds - *quiet_since_ >= kQuietSeconds) {
        _close_output();
    }
}

bool OnDemandAudioDevice::_open_output() {
    if (output_ != nullptr) return true;
    // After a failure, nothing is tried until a quiet check has reported a time at or past
    // retry_at_, so repeated play() calls do not keep probing for a device.
    if (open_failed_ && (!retry_at_ || !now_ || *now_ < *retry_at_)) return false;
    output_ = open_();
    if (output_ == nullptr) {
        if (!open_failed_) log_.error("No audio device; running silent");
        open_failed_ = true;
        retry_at_.reset();
        // Counted from the next quiet check when no time has been seen yet.
        if (now_) retry_at_ = *now_ + kRetrySeconds;
        return false;
    }
    // A new output knows none of the handles an earlier one gave out, so both tables start empty.
    output_sounds_.assign(sounds_.size(), kNoSound);
    output_players_.assign(players_.size(), -1);
    quiet_since_.reset();
    return true;
}

void OnDemandAudioDevice::_close_output() {
    output_.reset();
    output_sounds_.clear();
    output_players_.clear();
    quiet_since_.reset();
    played_ = false;
}

SoundId OnDemandAudioDevice::_output_sound(SoundId sound) {
    const auto index = static_cast<std::size_t>(sound);
    // Sounds may have been added since the output opened, so the table is extended before it is
    // indexed.
    if (output_sounds_.size() < sounds_.size()) output_sounds_.resize(sounds_.size(), kNoSound);
    Sound& entry = sounds_[index];
    // The mark lives in sounds_, so it outlasts closing and reopening the output.
    if (entry.unreadable) return kNoSound;
    if (output_sounds_[index] != kNoSound) return output_sounds_[index];
    SoundId made = kNoSound;
    if (entry.original != kNoSound) {
        // A copy needs its original on the output first. The recursion ends because looped_copy
        // accepts only existing sounds, so `original` is always a smaller index. An unreadable
        // original makes its copy unreadable too.
        const SoundId original = _output_sound(entry.original);
        if (original != kNoSound) made = output_->looped_copy(original);
    } else {
        made = output_->load_wav(entry.path);
    }
    // The output has said why; a file it cannot read will not read better next time.
    entry.unreadable = made == kNoSound;
    output_sounds_[index] = made;
    return made;
}

PlayerId OnDemandAudioDevice::_output_player(PlayerId player) {
    const auto index = static_cast<std::size_t>(player);
    if (output_players_.size() < players_.size()) output_players_.resize(players_.size(), -1);
    // A negative result is kept as "not made", so the next play() asks the output again.
    if (output_players_[index] < 0) output_players_[index] = output_->create_player();
    return output_players_[index];
}

}  // namespace velloran
