#pragma once
// An AudioDevice that holds the real output only while sound plays, so a game left open
// keeps neither a mixer nor the sound server awake.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio_device.h"
#include "platform/error_log.h"

namespace velloran {

// The output is opened when a sound is about to play, and each sound is read from its file
// the first time it plays there. Once nothing has played for kQuietSeconds, or at once when
// the app goes away, the output is closed; a looping sound (the music) cut off by going away
// starts again on return. Handles given out stay valid across any number of openings.
class OnDemandAudioDevice final : public AudioDevice {
public:
    // Opens the real output; null when there is none.
    using Opener = std::function<std::unique_ptr<AudioDevice>()>;
    static constexpr double kQuietSeconds = 5.0;
    // After an output could not be opened, sounds stay silent this long before trying again.
    static constexpr double kRetrySeconds = 30.0;

    // The ErrorLog must outlive the device.
    OnDemandAudioDevice(Opener open, ErrorLog& log);
    ~OnDemandAudioDevice() override;
    OnDemandAudioDevice(const OnDemandAudioDevice&) = delete;
    OnDemandAudioDevice& operator=(const OnDemandAudioDevice&) = delete;

    // Only notes the file: it is read when the sound first plays.
    SoundId load_wav(const std::filesystem::path& path) override;
    SoundId looped_copy(SoundId sound) override;
    PlayerId create_player() override;
    void play(PlayerId player, SoundId sound, double pitch, double volume_db) override;
    void stop(PlayerId player) override;
    bool is_playing(PlayerId player) const override;
    void set_output_paused(bool paused) override;
    void release_when_quiet(double now_seconds) override;

    bool is_open() const { return output_ != nullptr; }

private:
    struct Sound {
        std::filesystem::path path;
        SoundId original = kNoSound;  // set on a looped copy instead of a path
        bool unreadable = false;      // the output refused it once; it is not tried again
    };
    struct Player {
        SoundId sound = kNoSound;
        double pitch = 1.0;
        double volume_db = 0.0;
        bool resume = false;  // a looping sound to start again when the app is back
    };

    bool _open_output();
    void _close_output();
    bool _is_looping(SoundId sound) const;
    // The sound's and the player's handles on the open output, made when first needed.
    SoundId _output_sound(SoundId sound);
    PlayerId _output_player(PlayerId player);

    Opener open_;
    ErrorLog& log_;
    std::unique_ptr<AudioDevice> output_;
    std::vector<Sound> sounds_;
    std::vector<Player> players_;
    // By our handles; reset whenever the output closes.
    std::vector<SoundId> output_sounds_;
    std::vector<PlayerId> output_players_;
    bool away_ = false;
    bool played_ = false;  // since the last quiet check
    std::optional<double> quiet_since_;
    std::optional<double> now_;  // the latest quiet check's time
    bool open_failed_ = false;   // logged once
    std::optional<double> retry_at_;
};

}  // namespace velloran
