/*
 * Builds a complete WAVE file in memory, a 44-byte header followed by the samples, and then writes
 * it in one go. The put helpers append to the string, so the order of the calls is the file
 * layout.
 */
#include "wav_file.h"

#include <fstream>
#include <string>

namespace velloran::soundgen {

namespace {

// WAV is little-endian whatever the host is, so bytes are laid out by hand.
void put_u16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put_u32(std::string& out, std::uint32_t value) {
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

}  // namespace

bool write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sample_rate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sample_rate);

    std::string bytes;
    bytes.reserve(44 + data_bytes);
    bytes += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data. Sizes
    // are 32-bit, so the samples must stay under 4 GiB.
    put_u32(bytes, 36 + data_bytes);
    bytes += "WAVE";
    bytes += "fmt ";
    put_u32(bytes, 16);
    put_u16(bytes, 1);  // integer PCM
    put_u16(bytes, kChannels);
    put_u32(bytes, rate);
    put_u32(bytes, rate * kChannels * kBytesPerSample);
    put_u16(bytes, kChannels * kBytesPerSample);
    put_u16(bytes, 8 * kBytesPerSample);
    bytes += "data";
    put_u32(bytes, data_bytes);
    for (std::int16_t s : samples) put_u16(bytes, static_cast<std::uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a disk that fills up late is still reported
    // as false.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace velloran::soundgen
