/*
 * Turns WAV files into samples and back, and reduces samples to numbers the sound tests can
 * compare. Reading loads the whole file and then walks its chunks by offset, while writing builds
 * the whole file in a string first; both go through a pair of little-endian helpers, so the host's
 * byte order does not matter. The measuring functions keep no state and return 0 for empty input,
 * and the pitch measurement uses the peak to decide where the tone begins and ends.
 */
#include "wav_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velloran::testing {

namespace {

// Goes from the highest byte down, so 44 AC 00 00 in hex becomes 0xAC44, or 44100. The cast to
// unsigned char stops bytes above 0x7f from being sign-extended. The caller must have checked that
// the bytes exist.
std::uint32_t le(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

void put(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::optional<WavFile> read_wav(const std::filesystem::path& path) {
    const std::string bytes = file_bytes(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    // The RIFF size leaves out its own first 8 bytes, so a cut-off file or one with extra bytes at
    // the end is rejected.
    if (le(bytes, 4, 4) + 8 != bytes.size()) return std::nullopt;
    WavFile wav;
    bool have_format = false;
    bool have_data = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        // The bit depth ends at byte 16 of the chunk, so a shorter one cannot be read.
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<std::uint16_t>(le(bytes, body, 2));
            wav.channels = static_cast<std::uint16_t>(le(bytes, body + 2, 2));
            wav.rate = le(bytes, body + 4, 4);
            wav.bits = static_cast<std::uint16_t>(le(bytes, body + 14, 2));
            have_format = true;
        } else if (id == "data") {
            // The depth is known only once the fmt chunk has been read, so samples are kept only
            // when fmt comes before data.
            if (wav.bits == 16) {
                for (std::size_t i = 0; i + 1 < size; i += 2) {
                    wav.samples.push_back(static_cast<std::int16_t>(le(bytes, body + i, 2)));
                }
            }
            have_data = true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
        at = body + size + (size & 1);
    }
    if (!have_format || !have_data) return std::nullopt;
    return wav;
}

void write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels, int rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto hz = static_cast<std::uint32_t>(rate);
    std::string out = "RIFF";
    // The 36 is 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data header; 100 samples give
    // 236.
    put(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, ch, 2);
    put(out, hz, 4);
    // Bytes per second, then bytes per frame: stereo at 22050 Hz gives 88200 and 4.
    put(out, hz * ch * 2, 4);
    put(out, ch * 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, data_bytes, 4);
    for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

std::int16_t peak(std::span<const std::int16_t> samples) {
    int loudest = 0;
    for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    // -32768 has a magnitude of 32768, which does not fit the return type, hence the cap.
    return static_cast<std::int16_t>(std::min(loudest, 32767));
}

double rms(std::span<const std::int16_t> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double tone_frequency(std::span<const std::int16_t> samples, int rate) {
    const int threshold = peak(samples) / 10;
    // The division is whole-number, so a peak below 10 counts as silence.
    if (threshold == 0) return 0.0;
    std::size_t first = 0;
    std::size_t last = samples.size();
    while (first < samples.size() && std::abs(samples[first]) <= threshold) ++first;
    while (last > first && std::abs(samples[last - 1]) <= threshold) --last;
    double first_crossing = -1.0;
    double last_crossing = -1.0;
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // Below zero and then at or above it, so a sample of exactly zero does not count a
        // crossing twice.
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            // Where the line between the two samples meets zero.
            const double a = samples[i - 1];
            const double b = samples[i];
            // For samples -30 and 10 at positions 4 and 5 the crossing is at 4 + 30/40 = 4.75.
            const double at = static_cast<double>(i - 1) + (-a / (b - a));
            if (crossings == 0) first_crossing = at;
            last_crossing = at;
            ++crossings;
        }
    }
    if (crossings < 3) return 0.0;
    // N crossings enclose N - 1 periods: 133 crossings over 8820 samples at 44100 Hz give 132 *
    // 44100 / 8820 = 660.
    return (crossings - 1) * static_cast<double>(rate) / (last_crossing - first_crossing);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    // Only the wanted element needs its sorted place, and the reordering happens in this
    // function's own copy. A fraction of 0.5 over five values picks index 2, the median.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

}  // namespace velloran::testing
