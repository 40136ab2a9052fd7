#pragma once
// Building blocks for the game's sounds: tones, filtered noise and the finishing touches.

#include <cstdint>
#include <vector>

namespace velloran::soundgen {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] at kSampleRate.
using Samples = std::vector<double>;

// The number of frames closest to a duration.
int frames_for(double seconds);

// Frequency of a MIDI note number (69 is A4 = 440 Hz).
double midi_hz(int note);

// White noise from a fixed seed, so every build writes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    // Uniform in [-1, 1).
    double next();
    // Uniform in [low, high).
    double uniform(double low, double high);

private:
    std::uint32_t state_;
};

// One partial of a tone: a multiple of the base frequency and its relative level.
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
};

// A pitched note. The envelope rises over `attack`, decays exponentially with time
// constant `decay` (0 holds), and always falls to exactly zero over the last `release`.
struct Tone {
    double start = 0.0;     // seconds into the sound
    double length = 0.2;    // seconds until silent
    double freq = 440.0;    // Hz at the start
    double end_freq = 0.0;  // Hz the pitch moves to; 0 keeps `freq`
    double glide = 0.0;     // time constant of the pitch move; 0 moves evenly over the length
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;
    double gain = 0.5;
    double vibrato_hz = 0.0;
    double vibrato_depth = 0.0;  // fraction of the frequency
    double vibrato_fade = 0.0;   // time constant of the vibrato dying away; 0 keeps it
    double tremolo_hz = 0.0;
    double tremolo_depth = 0.0;  // 0..1 of the level
    std::vector<Partial> partials = {{1.0, 1.0}};
};

// A burst of band-limited noise with the same envelope shape as a Tone.
struct NoiseBurst {
    double start = 0.0;
    double length = 0.05;
    double attack = 0.002;
    double decay = 0.02;
    double release = 0.01;
    double gain = 0.3;
    double low_hz = 200.0;    // below this is filtered out
    double high_hz = 4000.0;  // above this is filtered out
    std::uint32_t seed = 1;
};

// Mixes a tone into `out`, growing it when the tone runs past the end. With `wrap`, the
// buffer is a loop: what runs past the end continues from the start, so the seam is as
// smooth as any other point.
void add_tone(Samples& out, const Tone& tone, bool wrap = false);
void add_noise(Samples& out, const NoiseBurst& burst);

// Gain of the shared envelope at time t of a note of the given shape.
double envelope(double t, double length, double attack, double decay, double release);

// Scales the samples so the loudest one sits at `peak` (below 1, so nothing clips).
void normalise(Samples& samples, double peak);

// Short fades at both ends, so a sound can never start or stop with a click.
void fade_edges(Samples& samples, double fade_in, double fade_out);

// Shapes a one-shot effect for shipping: edge fades and a safe, consistent level.
void finish_effect(Samples& samples, double peak);

// Rounds to 16-bit integers, clamping anything outside [-1, 1].
std::vector<std::int16_t> to_pcm16(const Samples& samples);

}  // namespace velloran::soundgen
