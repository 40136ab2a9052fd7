/*
 * Renders tones and noise bursts sample by sample and adds them to a shared buffer, so layers can
 * overlap in any number. add_tone takes its pitch from pitch_at and its level from envelope;
 * add_noise filters a seeded Noise and uses the same envelope. Sums may leave [-1, 1] while
 * mixing, so a sound is normalised, after its fades if it has them, before to_pcm16 rounds it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velloran::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this would alias against the 22 kHz limit; they are left out.
constexpr double kHighestPartialHz = 18000.0;

// Share of the gap to its input that a filter stage closes per sample: about 0.51 for 5000 Hz and
// 0.095 for 700 Hz. It stays between 0 and 1 for a positive cutoff, which keeps the filter stable.
double one_pole_coefficient(double cutoff_hz) { return 1.0 - std::exp(-kTwoPi * cutoff_hz / kSampleRate); }

double pitch_at(const Tone& tone, double t) {
    double f = tone.freq;
    if (tone.end_freq > 0.0) {
        if (tone.glide > 0.0) {
            // Nears end_freq without quite reaching it: 63% of the way after `glide` seconds.
            f = tone.end_freq + (tone.freq - tone.end_freq) * std::exp(-t / tone.glide);
        } else {
            // Divides by freq and length, so both must be above zero; equal times give equal
            // musical intervals.
            f = tone.freq * std::pow(tone.end_freq / tone.freq, t / tone.length);
        }
    }
    if (tone.vibrato_depth > 0.0) {
        double depth = tone.vibrato_depth;
        if (tone.vibrato_fade > 0.0) depth *= std::exp(-t / tone.vibrato_fade);
        f *= 1.0 + depth * std::sin(kTwoPi * tone.vibrato_hz * t);
    }
    return f;
}

}  // namespace

int frames_for(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Xorshift on 32 bits. A zero state would stay zero for good, which is why the constructor
// replaces a zero seed.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

double Noise::uniform(double low, double high) { return low + (high - low) * (next() + 1.0) * 0.5; }

double envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0.0 || t >= length) return 0.0;
    // The stages multiply. A 0.14 s note with a 0.05 s release starts falling at 0.09 s and is at
    // half level at 0.115 s. If attack and release overlap, full level is never reached.
    double gain = 1.0;
    if (attack > 0.0 && t < attack) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (decay > 0.0) gain *= std::exp(-std::max(0.0, t - attack) / decay);
    const double release_start = length - release;
    if (release > 0.0 && t > release_start) {
        gain *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - release_start) / release);
    }
    return gain;
}

// `start` must not be negative, since it becomes a buffer index. An empty loop is refused because
// the index is taken modulo its size.
void add_tone(Samples& out, const Tone& tone, bool wrap) {
    const int frames = frames_for(tone.length);
    const int first = frames_for(tone.start);
    if (wrap) {
        if (out.empty()) return;
    } else if (out.size() < static_cast<std::size_t>(first + frames)) {
        out.resize(static_cast<std::size_t>(first + frames), 0.0);
    }
    // Phase is summed step by step because the pitch may change on each frame; computing it as
    // frequency times time would make the phase jump during glides and vibrato.
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = pitch_at(tone, t);
        double value = 0.0;
        for (const Partial& p : tone.partials) {
            if (f * p.ratio < kHighestPartialHz) value += p.gain * std::sin(p.ratio * phase);
        }
        double level = tone.gain * envelope(t, tone.length, tone.attack, tone.decay, tone.release);
        if (tone.tremolo_depth > 0.0) {
            // Swings between full level and 1 - depth, starting at full: a depth of 0.7 dips to
            // 0.3.
            level *= 1.0 - tone.tremolo_depth * (0.5 - 0.5 * std::cos(kTwoPi * tone.tremolo_hz * t));
        }
        std::size_t index = static_cast<std::size_t>(first + i);
        if (wrap) index %= out.size();
        out[index] += level * value;
        // Left unwrapped: partials at non-integer ratios would jump at every wrap.
        phase += kTwoPi * f / kSampleRate;
    }
}

void add_noise(Samples& out, const NoiseBurst& burst) {
    const int frames = frames_for(burst.length);
    const int first = frames_for(burst.start);
    if (out.size() < static_cast<std::size_t>(first + frames)) {
        out.resize(static_cast<std::size_t>(first + frames), 0.0);
    }
    Noise noise(burst.seed);
    // Two one-pole stages on each side give a gentle band-pass, enough for crunch and hiss.
    const double high = one_pole_coefficient(burst.high_hz);
    const double low = one_pole_coefficient(burst.low_hz);
    double h1 = 0.0, h2 = 0.0, l1 = 0.0, l2 = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        h1 += high * (noise.next() - h1);
        h2 += high * (h1 - h2);
        l1 += low * (h2 - l1);
        l2 += low * (l1 - l2);
        // h2 keeps what lies below high_hz and l2 what lies below low_hz, so the difference is the
        // band between them.
        const double band = h2 - l2;
        out[static_cast<std::size_t>(first + i)] +=
            burst.gain * envelope(t, burst.length, burst.attack, burst.decay, burst.release) * band;
    }
}

void normalise(Samples& samples, double peak) {
    double loudest = 0.0;
    for (double s : samples) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale and would divide by zero.
    if (loudest <= 0.0) return;
    const double scale = peak / loudest;
    for (double& s : samples) s *= scale;
}

void fade_edges(Samples& samples, double fade_in, double fade_out) {
    const auto in_frames = static_cast<std::size_t>(frames_for(fade_in));
    const auto out_frames = static_cast<std::size_t>(frames_for(fade_out));
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < in_frames && i < n; ++i) {
        samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in_frames));
    }
    for (std::size_t i = 0; i < out_frames && i < n; ++i) {
        // i counts back from the last sample, which ends at exactly zero.
        samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                                   static_cast<double>(out_frames));
    }
}

void finish_effect(Samples& samples, double peak) {
    // Fades come first: they can lower the loudest sample, and the level would then miss `peak`.
    fade_edges(samples, 0.003, 0.012);
    normalise(samples, peak);
}

std::vector<std::int16_t> to_pcm16(const Samples& samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double s : samples) {
        // Clamping before the cast keeps the value in range; -1.0 becomes -32767, and 0.7 becomes
        // 22937.
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    }
    return pcm;
}

}  // namespace velloran::soundgen
