#pragma once
// Writing 16-bit mono PCM as a RIFF/WAVE file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velloran::soundgen {

// False when the file cannot be written in full.
bool write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sample_rate);

}  // namespace velloran::soundgen
