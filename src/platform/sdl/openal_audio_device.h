#pragma once
// The AudioDevice on OpenAL Soft, for desktop and phone builds.

#include <cstdint>
#include <memory>
#include <vector>

#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio_device.h"
#include "platform/error_log.h"

namespace velloran {

// Players are OpenAL sources, sounds are OpenAL buffers (a looped copy shares its buffer).
// The ErrorLog given must outlive the device.
class OpenAlAudioDevice final : public AudioDevice {
public:
    // Opens the named output device (the system default when null); nullptr when it, or a
    // context on it, cannot be had.
    static std::unique_ptr<OpenAlAudioDevice> open(ErrorLog& log, const char* device_name);
    // A device that mixes into memory through ALC_SOFT_loopback, 16-bit mono at `rate`,
    // instead of a sound card; nullptr when the extension or format is missing.
    static std::unique_ptr<OpenAlAudioDevice> create_loopback(ErrorLog& log, int rate);

    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;
    // Waits at most a couple of seconds for the driver to stop (see close_within_wait).
    ~OpenAlAudioDevice() override;

    SoundId load_wav(const std::filesystem::path& path) override;
    SoundId looped_copy(SoundId sound) override;
    PlayerId create_player() override;
    void play(PlayerId player, SoundId sound, double pitch, double volume_db) override;
    void stop(PlayerId player) override;
    bool is_playing(PlayerId player) const override;
    void set_output_paused(bool paused) override;

    // Mixes the next `frames` frames of a loopback device; empty on a real device.
    std::vector<std::int16_t> render(int frames);

private:
    // A loaded sound as players see it: the buffer and whether it repeats.
    struct Sound {
        unsigned buffer;
        bool looping;
    };

    OpenAlAudioDevice(ErrorLog& log, ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render_samples);
    // OpenAL calls act on the current context; several devices may exist at once.
    void _make_current() const;
    const Sound* _find_sound(SoundId sound) const;
    bool _has_player(PlayerId player) const;

    ErrorLog& log_;
    ALCdevice* device_;
    ALCcontext* context_;
    LPALCRENDERSAMPLESSOFT render_samples_;  // set only on a loopback device
    bool paused_ = false;
    std::vector<unsigned> buffers_;  // each owned once, however many sounds share it
    std::vector<Sound> sounds_;
    std::vector<unsigned> sources_;
};

// The game's audio output: the default OpenAL device, opened only while sound plays (see
// OnDemandAudioDevice); where there is none (a headless machine) sounds are silent after one
// line in the log. `device_name` picks a device other than the default.
std::unique_ptr<AudioDevice> open_audio_device(ErrorLog& log, const char* device_name = nullptr);

}  // namespace velloran
