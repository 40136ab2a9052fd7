#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velloran::tk {

// A straight (non-premultiplied) RGBA colour with channels in 0..1.
struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    // 0xRRGGBB, fully opaque.
    static constexpr Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
    // Moves each channel toward black by the fraction `amount`.
    constexpr Color darkened(double amount) const {
        const double k = 1.0 - amount;
        return {r * k, g * k, b * k, a};
    }
    // Moves each channel toward white by the fraction `amount`.
    constexpr Color lightened(double amount) const {
        return {r + (1.0 - r) * amount, g + (1.0 - g) * amount, b + (1.0 - b) * amount, a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Relative luminance of the colour's red, green and blue (alpha ignored), 0 to 1.
inline double luminance(Color c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// How far apart two colours read, from 1 (the same) to 21 (black on white).
inline double contrast_ratio(Color a, Color b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace velloran::tk
