// Reals written without a floating-point to_chars (the browser build) come out exactly as
// the standard library writes them, so a save reads and compares the same everywhere.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "utilities/shortest_real.h"

namespace velloran {
namespace {

// The reference result. Without a precision, to_chars writes the shortest text that reads back as
// the same double. It adds no terminating NUL, so the length comes from the returned end pointer,
// and 32 bytes are enough for any double in this form.
std::string standard(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

TEST(ShortestReal, PrintfDigitsMatchToCharsOnHardCases) {
    // The list holds both zeros, the largest double, the smallest subnormal and the smallest
    // normal one. It also has powers of ten on both sides of the switch between plain and exponent
    // notation, and sums that need all 17 digits.
    const std::vector<double> cases{0.0,
                                    -0.0,
                                    1.0,
                                    -1.0,
                                    0.1,
                                    0.5,
                                    1.5,
                                    100.0,
                                    1234.5,
                                    1e15,
                                    1e16,
                                    1e21,
                                    1e22,
                                    1e23,
                                    1.7976931348623157e308,
                                    5e-324,
                                    2.2250738585072014e-308,
                                    1e-5,
                                    1e-7,
                                    0.000123,
                                    123456789012345680.0,
                                    1798661137.25,
                                    0.30000000000000004,
                                    9.95,
                                    1e100,
                                    12e5,
                                    120.0,
                                    1200000.0,
                                    3.0e-4,
                                    2.5e-10,
                                    64.0 / 3.0,
                                    std::numeric_limits<double>::epsilon()};
    for (const double value : cases) {
        EXPECT_EQ(shortest_real_by_printf(value), standard(value)) << value;
        EXPECT_EQ(shortest_real_by_printf(-value), standard(-value)) << -value;
    }
}

TEST(ShortestReal, PrintfDigitsMatchToCharsOnRandomBits) {
    // A fixed seed, so the same bit patterns come back on each run and a failure can be repeated.
    std::mt19937_64 random(26);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value = 0.0;
        // Copies the bits instead of converting the number. That spreads the values over all
        // exponents and both signs, where a conversion would give only whole numbers up to about
        // 1.8e19.
        std::memcpy(&value, &bits, sizeof value);
        // Some bit patterns are infinities or NaNs, which are not part of this comparison.
        if (!std::isfinite(value)) continue;
        // Stops at the first mismatch, so a general fault does not print thousands of lines.
        ASSERT_EQ(shortest_real_by_printf(value), standard(value)) << value;
    }
    // Values like the game's: money, seconds, fractions.
    std::uniform_real_distribution<double> game(0.0, 1e7);
    for (int i = 0; i < 20000; ++i) {
        // Rounds to two decimals: 1234.5678 becomes 123456.78, then 123457, then 1234.57. The
        // result is the double nearest to a short decimal, which must be written with those few
        // digits and no trailing noise.
        const double value = std::round(game(random) * 100.0) / 100.0;
        ASSERT_EQ(shortest_real_by_printf(value), standard(value)) << value;
    }
}

}  // namespace
}  // namespace velloran
