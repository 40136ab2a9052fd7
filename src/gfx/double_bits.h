#pragma once
// The bits of a double, for keys and hashes that must tell every value apart
// (std::bit_cast, which the web build's standard library lacks).

#include <cstdint>
#include <cstring>

namespace velloran {

inline std::uint64_t double_bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace velloran
