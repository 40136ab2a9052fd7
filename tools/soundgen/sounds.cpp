/*
 * Builds the game's sounds, one maker function each, by mixing tones and noise bursts into a
 * buffer. In an effect the layers grow the buffer as they need, pad_to, where used, sets a minimum
 * length, and finish_effect fades the edges and scales the result, so gains inside a maker matter
 * only relative to each other. make_bgm instead fixes its length first, mixes with wrapping on and
 * ends with normalise alone. Random placement and noise use fixed seeds, so a maker gives the same
 * samples on each run. kRecipes ties the makers to their names, and sound_recipes hands that table
 * to the caller.
 */
#include "sounds.h"

#include <array>
#include <cmath>

namespace velloran::soundgen {

namespace {

// Effects are mastered a little below full scale; the music sits lower still, under them.
constexpr double kEffectPeak = 0.7;
// For make_ui and make_error, which would otherwise come out as loud as the other effects, because
// finish_effect scales the loudest sample to the peak whatever the layer gains were.
constexpr double kQuietEffectPeak = 0.5;
constexpr double kMusicPeak = 0.45;

// Soft, slightly hollow timbre for lullaby and music notes.
const std::vector<Partial> kMellow = {{1.0, 1.0}, {2.0, 0.12}, {3.0, 0.05}};
// Brighter, for rewards.
const std::vector<Partial> kBright = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.2}, {4.0, 0.1}};
// Bell-like inharmonic pair for sparkles.
const std::vector<Partial> kBell = {{1.0, 1.0}, {2.76, 0.25}};

// Only lengthens, adding silence at the end; a buffer already longer than this is left alone, so a
// layer that outgrows the padded length makes the whole sound longer instead of being cut.
void pad_to(Samples& samples, double seconds) {
    const auto frames = static_cast<std::size_t>(frames_for(seconds));
    if (samples.size() < frames) samples.resize(frames, 0.0);
}

// Short high bell pings scattered over [from, to), denser towards the end.
void add_sparkles(Samples& out, std::uint32_t seed, int count, double from, double to, double gain) {
    // MIDI notes of the C major pentatonic scale from 84 up to 100, so pings that overlap at
    // random still agree with each other and with the C major chord in make_gacha.
    static constexpr std::array<int, 8> kNotes = {84, 86, 88, 91, 93, 96, 98, 100};
    Noise rng(seed);
    for (int i = 0; i < count; ++i) {
        // The square root crowds the pings towards 1: a draw of 0.25 lands at 0.5, so about a
        // quarter of them fall in the first half of the span and three quarters in the second.
        const double position = std::sqrt(rng.uniform(0.0, 1.0));
        // A draw in [0, 8) truncates to an index from 0 to 7. The 8.0 has to follow the size of
        // kNotes: if notes were added without raising it, the new ones would never be picked.
        const auto note = kNotes[static_cast<std::size_t>(rng.uniform(0.0, 8.0)) % kNotes.size()];
        // A ping may start just before `to` and ring 0.18 s past it. In make_gacha that means up
        // to 1.08 s, still inside the 1.19 s the sound is padded to.
        add_tone(out, {.start = from + (to - from) * position,
                       .length = 0.18,
                       .freq = midi_hz(note),
                       .attack = 0.002,
                       .decay = 0.05,
                       .release = 0.03,
                       .gain = gain * rng.uniform(0.5, 1.0),
                       .partials = kBell});
    }
}

Samples make_ui() {
    Samples s;
    add_tone(s, {.length = 0.07,
                 .freq = 1600.0,
                 .end_freq = 1150.0,
                 .attack = 0.002,
                 .decay = 0.014,
                 .release = 0.02,
                 .gain = 0.6,
                 .partials = {{1.0, 1.0}, {2.0, 0.15}}});
    // A 12 ms tick of noise on top of the tone's onset. The band-pass removes much of the raw
    // noise, which is why noise layers carry gains above 1 without being louder than the tones in
    // proportion.
    add_noise(s, {.length = 0.012,
                  .attack = 0.0005,
                  .decay = 0.003,
                  .release = 0.004,
                  .gain = 1.5,
                  .low_hz = 2500.0,
                  .high_hz = 9000.0,
                  .seed = 11});
    // The tone ends at 0.07 s, so the last 20 ms are silent and the 12 ms closing fade of
    // finish_effect falls on silence, not on the tone.
    pad_to(s, 0.09);
    finish_effect(s, kQuietEffectPeak);
    return s;
}

Samples make_feed() {
    Samples s;
    // Bites start at 0, 0.14 and 0.28 s. The last crunch ends at 0.37 s, leaving a short silence
    // before the padded end at 0.45 s.
    for (int bite = 0; bite < 3; ++bite) {
        const double t0 = bite * 0.14;
        // Seeds 100 to 102 for the crunches and 150 to 152 for the crackles: all six differ, so no
        // bite is an exact copy of another and the two layers of a bite do not line up.
        const auto seed = static_cast<std::uint32_t>(100 + bite);
        // The crunch itself, then a finer crackle just after it.
        add_noise(s, {.start = t0,
                      .length = 0.09,
                      .attack = 0.002,
                      .decay = 0.025,
                      .release = 0.02,
                      .gain = 3.0,
                      .low_hz = 700.0,
                      .high_hz = 5000.0,
                      .seed = seed});
        add_noise(s, {.start = t0 + 0.012,
                      .length = 0.05,
                      .attack = 0.002,
                      .decay = 0.012,
                      .release = 0.015,
                      .gain = 2.0,
                      .low_hz = 1500.0,
                      .high_hz = 8000.0,
                      .seed = seed + 50});
        // The jaw closing: a low thump that drops in pitch.
        add_tone(s, {.start = t0,
                     .length = 0.08,
                     .freq = 170.0 - 12.0 * bite,
                     .end_freq = 80.0,
                     .glide = 0.02,
                     .attack = 0.002,
                     .decay = 0.03,
                     .release = 0.02,
                     .gain = 0.5,
                     .partials = {{1.0, 1.0}, {2.0, 0.3}}});
    }
    pad_to(s, 0.45);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_pet() {
    Samples s;
    // A low purr: a warm buzz throbbing at a cat's 24 Hz.
    add_tone(s, {.length = 0.9,
                 .freq = 110.0,
                 .attack = 0.12,
                 .release = 0.3,
                 .gain = 0.4,
                 .tremolo_hz = 24.0,
                 .tremolo_depth = 0.7,
                 .partials = {{1.0, 1.0}, {2.0, 0.5}, {3.0, 0.25}, {4.0, 0.12}}});
    // Two soft chimes over the purr, the second 0.15 s later and five semitones higher. They end
    // at 0.85 and 0.9 s, within the length of the purr.
    add_tone(s, {.start = 0.05,
                 .length = 0.8,
                 .freq = midi_hz(79),
                 .attack = 0.004,
                 .decay = 0.25,
                 .release = 0.1,
                 .gain = 0.35,
                 .partials = kMellow});
    add_tone(s, {.start = 0.2,
                 .length = 0.7,
                 .freq = midi_hz(84),
                 .attack = 0.004,
                 .decay = 0.25,
                 .release = 0.1,
                 .gain = 0.25,
                 .partials = kMellow});
    pad_to(s, 0.9);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_play() {
    Samples s;
    // A spring: the pitch leaps up and wobbles, the wobble dying away.
    add_tone(s, {.length = 0.6,
                 .freq = 140.0,
                 .end_freq = 330.0,
                 .glide = 0.05,
                 .attack = 0.004,
                 .decay = 0.22,
                 .release = 0.08,
                 .gain = 0.8,
                 .vibrato_hz = 13.0,
                 .vibrato_depth = 0.18,
                 .vibrato_fade = 0.25,
                 .partials = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}}});
    // The spring already lasts exactly 0.6 s, so this adds nothing now; it keeps the length if the
    // tone is shortened.
    pad_to(s, 0.6);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_bath() {
    Samples s;
    Noise rng(7);
    // Bubbles ring with a pitch that rises as they pop.
    for (int i = 0; i < 16; ++i) {
        // Each bubble takes five draws from one generator: start, length, freq, then the end pitch
        // and gain inside the braces, which are evaluated in the order written. Adding, removing
        // or reordering a draw changes the bubbles that follow. The latest possible end is 0.85 +
        // 0.09 = 0.94 s, inside the 1.0 s of the sound.
        const double start = rng.uniform(0.0, 0.85);
        const double length = rng.uniform(0.04, 0.09);
        const double freq = rng.uniform(350.0, 1100.0);
        add_tone(s, {.start = start,
                     .length = length,
                     .freq = freq,
                     .end_freq = freq * rng.uniform(1.6, 2.4),
                     .attack = 0.002,
                     .decay = length * 0.4,
                     .release = 0.01,
                     .gain = rng.uniform(0.3, 0.6)});
    }
    // The water behind the bubbles. Decay is set to 0 explicitly because a NoiseBurst defaults to
    // 0.02, which would let the hiss die right after its attack instead of holding until the
    // release.
    add_noise(s, {.length = 1.0,
                  .attack = 0.1,
                  .decay = 0.0,
                  .release = 0.3,
                  .gain = 0.12,
                  .low_hz = 300.0,
                  .high_hz = 1500.0,
                  .seed = 8});
    pad_to(s, 1.0);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_sleep() {
    Samples s;
    static constexpr std::array<int, 4> kNotes = {76, 74, 72, 67};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        // The last note starts at 0.75 s and is cut to 0.4 s so that it ends at 1.15 s, the padded
        // length; at 0.45 s it would push the sound to 1.2 s. The earlier notes overlap the next
        // one by 0.2 s, which joins them into one line.
        const bool last = i + 1 == kNotes.size();
        add_tone(s, {.start = 0.25 * static_cast<double>(i),
                     .length = last ? 0.4 : 0.45,
                     .freq = midi_hz(kNotes[i]),
                     .attack = 0.03,
                     .decay = 0.25,
                     .release = 0.12,
                     .gain = 0.5 - 0.04 * static_cast<double>(i),
                     .vibrato_hz = 5.0,
                     .vibrato_depth = 0.004,
                     .partials = kMellow});
    }
    pad_to(s, 1.15);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_reward() {
    Samples s;
    static constexpr std::array<int, 4> kNotes = {72, 76, 79, 84};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        // The notes follow each other every 0.07 s but ring for 0.3 s, so they pile up into a C
        // major chord. The last one is held longer, from 0.21 to 0.79 s, just inside the padded
        // 0.8 s.
        const bool last = i + 1 == kNotes.size();
        add_tone(s, {.start = 0.07 * static_cast<double>(i),
                     .length = last ? 0.58 : 0.3,
                     .freq = midi_hz(kNotes[i]),
                     .attack = 0.003,
                     .decay = last ? 0.2 : 0.12,
                     .release = 0.05,
                     .gain = 0.4,
                     .partials = kBright});
    }
    // A faint bell that starts together with the last note, at 0.21 s, and sits an octave above it
    // (96 against 84).
    add_tone(s, {.start = 0.21,
                 .length = 0.5,
                 .freq = midi_hz(96),
                 .attack = 0.003,
                 .decay = 0.12,
                 .release = 0.05,
                 .gain = 0.12,
                 .partials = kBell});
    pad_to(s, 0.8);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_gacha() {
    Samples s;
    // A shimmering swell, sparkles gathering, then the reveal chord.
    add_tone(s, {.length = 1.0,
                 .freq = midi_hz(72),
                 .end_freq = midi_hz(84),
                 .attack = 0.7,
                 .release = 0.25,
                 .gain = 0.25,
                 .tremolo_hz = 9.0,
                 .tremolo_depth = 0.3,
                 .partials = {{1.0, 1.0}, {2.0, 0.3}}});
    // The pings start no later than 0.9 s and get denser on the way, so the thickest part runs
    // into the chord at 0.85 s.
    add_sparkles(s, 42, 36, 0.0, 0.9, 0.25);
    // C major, with its lowest note at 84, the pitch the swell is still climbing to and reaches at
    // 1.0 s. The chord ends at 1.18 s.
    for (int note : {84, 88, 91}) {
        add_tone(s, {.start = 0.85,
                     .length = 0.33,
                     .freq = midi_hz(note),
                     .attack = 0.003,
                     .decay = 0.12,
                     .release = 0.05,
                     .gain = 0.3,
                     .partials = kBright});
    }
    pad_to(s, 1.19);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_evolve() {
    Samples s;
    // With no glide set, the pitch rises by equal intervals in equal times: three octaves from 180
    // to 1440 Hz, passing 360 Hz after a third of the 1.1 s. The partial at 1.5 adds a fifth that
    // climbs along with it.
    add_tone(s, {.length = 1.1,
                 .freq = 180.0,
                 .end_freq = 1440.0,
                 .attack = 0.5,
                 .release = 0.25,
                 .gain = 0.5,
                 .vibrato_hz = 6.0,
                 .vibrato_depth = 0.01,
                 .partials = {{1.0, 1.0}, {1.5, 0.3}, {2.0, 0.45}, {3.0, 0.25}, {4.0, 0.12}}});
    add_sparkles(s, 99, 20, 0.55, 0.95, 0.3);
    pad_to(s, 1.19);
    finish_effect(s, kEffectPeak);
    return s;
}

Samples make_error() {
    Samples s;
    // "Uh-uh": two soft low buzzes, the second a step lower.
    const std::vector<Partial> buzz = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.28}, {4.0, 0.14}, {5.0, 0.08}, {6.0, 0.04}};
    add_tone(s, {.length = 0.14,
                 .freq = midi_hz(55),
                 .attack = 0.012,
                 .release = 0.05,
                 .gain = 0.5,
                 .tremolo_hz = 30.0,
                 .tremolo_depth = 0.25,
                 .partials = buzz});
    // The first buzz ends at 0.14 s, so there are 60 ms of silence before this one. That gap is
    // what makes two separate sounds; a longer first buzz would eat into it.
    add_tone(s, {.start = 0.2,
                 .length = 0.16,
                 .freq = midi_hz(53),
                 .attack = 0.012,
                 .release = 0.06,
                 .gain = 0.5,
                 .tremolo_hz = 30.0,
                 .tremolo_depth = 0.25,
                 .partials = buzz});
    pad_to(s, 0.38);
    finish_effect(s, kQuietEffectPeak);
    return s;
}

Samples make_blip() {
    Samples s;
    // A pure tone: creatures' voices are this note played back faster or slower.
    add_tone(s, {.length = 0.2, .freq = 660.0, .attack = 0.008, .decay = 0.08, .release = 0.04, .gain = 0.8});
    // No pad_to here, so the sound is exactly the 0.2 s of the tone, with no trailing silence to
    // be stretched when it is played at another speed. The closing fade therefore overlaps the
    // tone's own release.
    finish_effect(s, kEffectPeak);
    return s;
}

// A note of the music: when it starts (in beats), which note, and how long it is held.
struct Note {
    // Counted from the start of the loop, not of a bar: 28 is the first beat of the eighth bar.
    // Values stay below 32.
    double beat;
    int midi;
    double beats;
};

Samples make_bgm() {
    // 8 bars of 4 beats at 80 BPM: 0.75 s a beat, exactly 33075 frames, so the loop is 24 s
    // and every note can be placed on the loop's own sample grid.
    constexpr double kBeat = 0.75;
    constexpr int kBars = 8;
    // Full size from the start, 32 beats * 0.75 s * 44100 = 1058400 frames. Wrapped tones never
    // grow the buffer, and add_tone does nothing with an empty one, so this must come before the
    // first note.
    Samples s(static_cast<std::size_t>(frames_for(kBars * 4 * kBeat)), 0.0);

    static constexpr std::array<std::array<int, 4>, kBars> kChords = {{
        {48, 55, 60, 64},  // C
        {45, 52, 57, 60},  // Am
        {41, 48, 53, 57},  // F
        {43, 50, 55, 59},  // G
        {48, 55, 60, 64},  // C
        {40, 47, 52, 55},  // Em
        {41, 48, 53, 57},  // F
        {43, 50, 55, 59},  // G
    }};
    // A bar lasts 3 s but each pad note 3.9 s, so a chord fades out over the first 0.9 s of the
    // next while that one swells in. The chord of the last bar runs to 24.9 s and wraps into the
    // first bar, giving the seam the same crossfade as the other bar changes.
    for (int bar = 0; bar < kBars; ++bar) {
        const double bar_start = bar * 4 * kBeat;
        for (int note : kChords[static_cast<std::size_t>(bar)]) {
            // Two slightly detuned voices per note give the pad a slow, soft chorus.
            for (double detune : {1.0, 1.003}) {
                add_tone(s,
                         {.start = bar_start,
                          .length = 3.9,
                          .freq = midi_hz(note) * detune,
                          .attack = 1.0,
                          .release = 1.4,
                          .gain = 0.05,
                          .partials = kMellow},
                         true);
            }
        }
        // The first note of each row must stay the root, since the bass is taken from there.
        const int root = kChords[static_cast<std::size_t>(bar)][0];
        // Bass on the first and third beat. Two beats last 1.5 s, so a 1.45 s note is over just
        // before the next begins and the low notes do not blur together.
        for (int beat : {0, 2}) {
            add_tone(s,
                     {.start = bar_start + beat * kBeat,
                      .length = 1.45,
                      .freq = midi_hz(root),
                      .attack = 0.02,
                      .decay = 0.6,
                      .release = 0.3,
                      .gain = 0.14,
                      .partials = {{1.0, 1.0}, {2.0, 0.3}}},
                     true);
        }
    }

    // The tune keeps to the C major pentatonic scale, so nothing ever clashes.
    static constexpr std::array<Note, 27> kTune = {{
        {0, 76, 1},  {1, 79, 1},    {2, 81, 0.5},    {2.5, 79, 0.5}, {3, 76, 1},  {4, 72, 1.5}, {5.5, 74, 0.5},
        {6, 76, 2},  {8, 69, 1},    {9, 72, 1},      {10, 74, 1},    {11, 72, 1}, {12, 74, 2},  {14, 67, 1},
        {15, 69, 1}, {16, 79, 1.5}, {17.5, 81, 0.5}, {18, 79, 1},    {19, 76, 1}, {20, 76, 1},  {21, 74, 1},
        {22, 79, 2}, {24, 72, 1},   {25, 69, 1},     {26, 72, 1},    {27, 74, 1}, {28, 74, 3},
    }};
    // A quiet answer an octave down under the long notes.
    static constexpr std::array<Note, 8> kAnswer = {{
        {6.5, 64, 1},
        {7.5, 67, 0.5},
        {14.5, 60, 1},
        {22.5, 67, 1},
        {23.5, 64, 0.5},
        {29, 62, 1},
        {30, 60, 1},
        {31, 64, 1},
    }};
    const std::vector<Partial> keys = {{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.06}, {4.0, 0.02}};
    const auto add_line = [&](std::span<const Note> line, double gain) {
        for (const Note& note : line) {
            // The extra half second lets a note ring into the next: one beat sounds for 1.25 s.
            // The Tone is made anew for each note, so the changes for the echo below do not carry
            // over.
            Tone tone{.start = note.beat * kBeat,
                      .length = note.beats * kBeat + 0.5,
                      .freq = midi_hz(note.midi),
                      .attack = 0.012,
                      .decay = 0.55,
                      .release = 0.2,
                      .gain = gain,
                      .partials = keys};
            add_tone(s, tone, true);
            // A soft echo three quarters of a beat later.
            tone.start += 0.75 * kBeat;
            tone.gain *= 0.3;
            add_tone(s, tone, true);
        }
    };
    add_line(kTune, 0.16);
    add_line(kAnswer, 0.08);
    // Only the level is set. The edge fades of finish_effect would pull the loop down to silence
    // at its end and start, which would be heard as a gap at each repeat.
    normalise(s, kMusicPeak);
    return s;
}

// Holds only function pointers, so nothing is rendered until a caller runs make. The table has to
// follow the makers it names, and names must be unique: each becomes a file name, and a repeated
// one would overwrite the earlier sound.
constexpr std::array<SoundRecipe, 12> kRecipes = {{
    {"ui", make_ui},
    {"feed", make_feed},
    {"pet", make_pet},
    {"play", make_play},
    {"bath", make_bath},
    {"sleep", make_sleep},
    {"reward", make_reward},
    {"gacha", make_gacha},
    {"evolve", make_evolve},
    {"error", make_error},
    {"blip", make_blip},
    {"bgm", make_bgm},
}};

}  // namespace

// The span points at a static table, so it stays valid for the whole run.
std::span<const SoundRecipe> sound_recipes() { return kRecipes; }

}  // namespace velloran::soundgen
