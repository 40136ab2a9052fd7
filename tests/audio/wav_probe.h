#pragma once
// Reading WAV files and measuring rendered audio, for the sound tests.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velloran::testing {

// The format fields and samples of a PCM WAV file (samples only when 16-bit).
struct WavFile {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::vector<std::int16_t> samples;
};

// Nothing when the file is missing or is not a RIFF/WAVE file with fmt and data chunks.
std::optional<WavFile> read_wav(const std::filesystem::path& path);

// Writes interleaved 16-bit PCM.
void write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels, int rate);

// The pitch of a single clear tone, from upward zero crossings between the first and last
// samples louder than a tenth of the peak; 0 when there are too few crossings.
double tone_frequency(std::span<const std::int16_t> samples, int rate);

std::int16_t peak(std::span<const std::int16_t> samples);
double rms(std::span<const std::int16_t> samples);

// The value below which the given fraction of the numbers fall.
double percentile(std::vector<double> values, double fraction);

// The whole file as bytes (empty when unreadable).
std::string file_bytes(const std::filesystem::path& path);

}  // namespace velloran::testing
