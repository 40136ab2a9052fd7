/*
 * Turns WAV files into OpenAL buffers and plays them through sources, on an output device or on a
 * loopback device that mixes into memory on request. SoundId and PlayerId are indices into sounds_
 * and sources_, which only grow, so an id stays valid as long as its device. A sound goes from
 * SDL's loader to a mono conversion, then into a buffer, and play attaches that buffer to a
 * source. Code that touches sources or buffers must first make its own context current.
 */
#include "platform/sdl/openal_audio_device.h"

#include <AL/al.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/on_demand_audio_device.h"
#include "platform/sdl/openal_close.h"

namespace velloran {

namespace {

// A null device asks for functions by name before any device exists, which opening a loopback
// device needs. The cast is unchecked, so Function must match the named entry point.
template <typename Function>
Function extension_function(const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

// The sound's samples as 16-bit mono at the file's own rate, or nothing.
struct Pcm16 {
    // Samples in the machine's byte order, two bytes each.
    std::vector<Uint8> bytes;
    int rate = 0;
};

// On false, `error` holds SDL's message and `out` may be half filled, so callers must not use it.
bool read_wav_as_mono16(const std::filesystem::path& path, Pcm16& out, std::string& error) {
    SDL_AudioSpec layout;
    Uint8* raw = nullptr;
    Uint32 raw_length = 0;
    if (SDL_LoadWAV(path.string().c_str(), &layout, &raw, &raw_length) == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    // Passing layout.freq as both source and target rate leaves the rate alone. The result is 1
    // when a conversion is needed, 0 when the samples already fit, and negative when SDL cannot
    // convert them.
    const int conversion = SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, 1,
                                             layout.freq);
    if (conversion < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(raw);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate form. With a
    // len_mult of 4, 1000 bytes of 8-bit mono get 4000 bytes of room and end as 2000 bytes in
    // len_cvt.
    const std::size_t room = conversion == 1
                                 ? static_cast<std::size_t>(raw_length) * static_cast<std::size_t>(cvt.len_mult)
                                 : raw_length;
    out.bytes.assign(room, 0);
    std::memcpy(out.bytes.data(), raw, raw_length);
    SDL_FreeWAV(raw);
    if (conversion == 1) {
        cvt.buf = out.bytes.data();
        cvt.len = static_cast<int>(raw_length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Cuts off the leftover working room, which would otherwise be uploaded as sound.
        out.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    out.rate = layout.freq;
    return true;
}

}  // namespace

// Takes over the device and context, which the destructor closes. A null render_samples marks a
// real output.
OpenAlAudioDevice::OpenAlAudioDevice(ErrorLog& log, ALCdevice* device, ALCcontext* context,
                                     LPALCRENDERSAMPLESSOFT render_samples)
    : log_(log), device_(device), context_(context), render_samples_(render_samples) {}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open(ErrorLog& log, const char* device_name) {
    ALCdevice* device = alcOpenDevice(device_name);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(log, device, context, nullptr));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::create_loopback(ErrorLog& log, int rate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    const auto open_loopback = extension_function<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    const auto format_supported = extension_function<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        "alcIsRenderFormatSupportedSOFT");
    const auto render_samples = extension_function<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    if (open_loopback == nullptr || format_supported == nullptr || render_samples == nullptr) {
        return nullptr;
    }
    ALCdevice* device = open_loopback(nullptr);
    if (device == nullptr) return nullptr;
    // Asked before the context is made, because the attributes below demand exactly this format.
    if (format_supported(device, rate, ALC_MONO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Key and value pairs ended by a zero. Mono 16-bit makes one frame one std::int16_t, which
    // render relies on when it sizes its result.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, rate,
#ifdef ALC_OUTPUT_LIMITER_SOFT
                                 // Rendered levels are measured; a limiter would bend them.
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
#endif
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(log, device, context, render_samples));
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // The deletions below act on the current context, which may belong to another device.
    _make_current();
    // Sources first: a buffer still attached to a source cannot be deleted.
    if (!sources_.empty()) {
        alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    if (!buffers_.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    }
    // A context should not be current while it is destroyed, and close_within_wait may destroy it
    // on another thread. The check leaves another device's context in place if the switch above
    // failed.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    if (!close_within_wait(device_, context_)) {
        log_.error("The audio device did not close in time; going on without it");
    }
}

void OpenAlAudioDevice::_make_current() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// The pointer leads into sounds_, so adding a sound can invalidate it.
const OpenAlAudioDevice::Sound* OpenAlAudioDevice::_find_sound(SoundId sound) const {
    if (sound < 0 || static_cast<std::size_t>(sound) >= sounds_.size()) return nullptr;
    return &sounds_[static_cast<std::size_t>(sound)];
}

// Also turns away the -1 of a failed create_player, so such a player is silently ignored.
bool OpenAlAudioDevice::_has_player(PlayerId player) const {
    return player >= 0 && static_cast<std::size_t>(player) < sources_.size();
}

SoundId OpenAlAudioDevice::load_wav(const std::filesystem::path& path) {
    Pcm16 pcm;
    std::string error;
    if (!read_wav_as_mono16(path, pcm, error)) {
        log_.error("Cannot load sound " + path.string() + ": " + error);
        return kNoSound;
    }
    _make_current();
    // Reading the error clears it; without this, an earlier failure would be blamed on the call
    // below.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        log_.error("Cannot make an OpenAL buffer for " + path.string());
        return kNoSound;
    }
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.bytes.data(), static_cast<ALsizei>(pcm.bytes.size()), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        log_.error("OpenAL refused the samples of " + path.string());
        return kNoSound;
    }
    // Recorded only once the upload has worked, so a refused file leaves no id behind. Ids count
    // sounds_, not buffers_: one loaded file and its looped copy make one buffer but ids 0 and 1.
    buffers_.push_back(buffer);
    sounds_.push_back({buffer, false});
    return static_cast<SoundId>(sounds_.size() - 1);
}

SoundId OpenAlAudioDevice::looped_copy(SoundId sound) {
    const Sound* original = _find_sound(sound);
    if (original == nullptr) return kNoSound;
    // Copied out first, since push_back may move the vector and leave `original` dangling.
    const unsigned buffer = original->buffer;
    sounds_.push_back({buffer, true});
    return static_cast<SoundId>(sounds_.size() - 1);
}

PlayerId OpenAlAudioDevice::create_player() {
    _make_current();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        log_.error("Cannot make an OpenAL source");
        return -1;
    }
    // Every player sits on the listener: the game's sound is not positional.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // With no rolloff, distance never lowers the gain that play sets.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    sources_.push_back(source);
    return static_cast<PlayerId>(sources_.size() - 1);
}

// Restarts the player with the given sound. An unknown sound id still stops whatever was playing.
void OpenAlAudioDevice::play(PlayerId player, SoundId sound, double pitch, double volume_db) {
    if (!_has_player(player)) return;
    _make_current();
    const ALuint source = sources_[static_cast<std::size_t>(player)];
    // OpenAL refuses to change the buffer of a playing source, so the stop must come before
    // AL_BUFFER is set.
    alSourceStop(source);
    const Sound* chosen = _find_sound(sound);
    if (chosen == nullptr) return;
    // OpenAL takes only positive pitch, so zero, negative, infinite and NaN values play at normal
    // speed.
    const double speed = std::isfinite(pitch) && pitch > 0.0 ? pitch : 1.0;
    // Decibels to linear gain: -16 gives about 0.16, 0 gives 1 and +6 about 2.0, which also raises
    // AL_MAX_GAIN to 2.0 below. NaN counts as 0 dB.
    const double gain = std::isnan(volume_db) ? 1.0 : std::pow(10.0, volume_db / 20.0);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(chosen->buffer));
    alSourcei(source, AL_LOOPING, chosen->looping ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, static_cast<ALfloat>(speed));
    // OpenAL caps a source at unity gain unless told otherwise; positive decibels are meant.
    alSourcef(source, AL_MAX_GAIN, static_cast<ALfloat>(std::max(1.0, gain)));
    alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain));
    alSourcePlay(source);
}

void OpenAlAudioDevice::stop(PlayerId player) {
    if (!_has_player(player)) return;
    _make_current();
    alSourceStop(sources_[static_cast<std::size_t>(player)]);
}

bool OpenAlAudioDevice::is_playing(PlayerId player) const {
    if (!_has_player(player)) return false;
    _make_current();
    // The starting value makes a failed query read as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[static_cast<std::size_t>(player)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::set_output_paused(bool paused) {
    // A loopback device advances only when render is called, so there is no output to pause.
    if (paused == paused_ || render_samples_ != nullptr) return;
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") != ALC_TRUE) return;
    const auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
    const auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    if (pause == nullptr || resume == nullptr) return;
    paused ? pause(device_) : resume(device_);
    // Set only after the driver was called; where the extension is missing, paused_ keeps its old
    // value.
    paused_ = paused;
}

std::vector<std::int16_t> OpenAlAudioDevice::render(int frames) {
    if (render_samples_ == nullptr || frames <= 0) return {};
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames), 0);
    render_samples_(device_, samples.data(), frames);
    return samples;
}

std::unique_ptr<AudioDevice> open_audio_device(ErrorLog& log, const char* device_name) {
    // Copied because the lambda can run after the caller's string is gone. `log` is captured by
    // reference and must outlive the returned device.
    std::string name = device_name != nullptr ? device_name : "";
    return std::make_unique<OnDemandAudioDevice>(
        [&log, name]() -> std::unique_ptr<AudioDevice> {
            return OpenAlAudioDevice::open(log, name.empty() ? nullptr : name.c_str());
        },
        log);
}

}  // namespace velloran
