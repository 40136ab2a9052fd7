#include "toolkit/pixel_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The loops below are written so a compiler can vectorise them; where the machine has
// wider vectors (AVX2) a second copy is built for them and picked when the game starts.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VELLORAN_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define VELLORAN_WIDE_VECTORS
#endif

namespace velloran::tk {

namespace {

// a * b / 255, rounded as Cairo's compositing rounds it. Sixteen bits are enough for every
// step, which lets the loops work on eight or sixteen channels at once.
inline std::uint8_t times(std::uint16_t a, std::uint16_t b) {
    const auto t = static_cast<std::uint16_t>(a * b + 0x80);
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>((t >> 8) + t) >> 8);
}

// One channel byte of colour: how Cairo rounds a colour to sixteen bits, then to eight.
std::uint32_t channel(double v) {
    const auto wide = static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5);
    return wide >> 8;
}

// The pixel's four bytes in memory order, so the loops need not know which one is alpha.
struct Bytes {
    std::uint8_t b[4];
    int alpha_index;
};

Bytes bytes_of(std::uint32_t pixel) {
    Bytes out{};
    std::memcpy(out.b, &pixel, 4);
    const std::uint32_t alpha_probe = 0xff000000u;
    std::uint8_t probe[4];
    std::memcpy(probe, &alpha_probe, 4);
    out.alpha_index = static_cast<int>(std::find(probe, probe + 4, std::uint8_t{0xff}) - probe);
    return out;
}

VELLORAN_WIDE_VECTORS
void over_row(std::uint8_t* __restrict row, int bytes, const std::uint8_t* __restrict pattern, std::uint8_t keep) {
    // `pattern` repeats the pixel four times: sixteen bytes a step.
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
        for (int j = 0; j < 16; ++j)
            row[i + j] = static_cast<std::uint8_t>(pattern[j] + times(row[i + j], keep));
    for (; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(pattern[i % 4] + times(row[i], keep));
}

// One pixel laid on with coverage m (neither 0 nor, for an opaque colour, 255).
inline void over_one(std::uint8_t* p, std::uint8_t m, const Bytes& src, std::uint8_t sa) {
    const std::uint8_t keep = static_cast<std::uint8_t>(255 - times(sa, m));
    for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(times(src.b[c], m) + times(p[c], keep));
}

}  // namespace

std::uint32_t premultiplied_pixel(Color color) {
    const double a = std::clamp(color.a, 0.0, 1.0);
    return channel(a) << 24 | channel(color.r * a) << 16 | channel(color.g * a) << 8 | channel(color.b * a);
}

void blend_box(const PixelImage& image, const PixelRect& box, std::uint32_t pixel) {
    if (box.empty()) return;
    const Bytes src = bytes_of(pixel);
    const std::uint8_t sa = src.b[src.alpha_index];
    if (sa == 0 && pixel == 0) return;
    const int bytes = box.w * 4;
    if (sa == 255) {
        for (int y = box.y; y < box.bottom(); ++y) {
            std::uint8_t* bytes_row = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
            auto* row = reinterpret_cast<std::uint32_t*>(bytes_row) + box.x;
            std::fill(row, row + box.w, pixel);
        }
        return;
    }
    std::uint8_t pattern[16];
    for (int j = 0; j < 16; ++j) pattern[j] = src.b[j % 4];
    const auto keep = static_cast<std::uint8_t>(255 - sa);
    for (int y = box.y; y < box.bottom(); ++y) {
        over_row(image.data + static_cast<std::ptrdiff_t>(y) * image.stride + 4 * box.x, bytes, pattern, keep);
    }
}

void blend_disc(const PixelImage& image, const PixelRect& box, Vec2 centre, double radius, std::uint32_t pixel) {
    if (box.empty() || radius <= 0.0) return;
    const Bytes src = bytes_of(pixel);
    const std::uint8_t sa = src.b[src.alpha_index];
    std::uint8_t pattern[16];
    for (int j = 0; j < 16; ++j) pattern[j] = src.b[j % 4];
    const DiscRows rows = disc_rows(centre, radius);
    for (int y = std::max(box.y, rows.top); y < std::min(box.bottom(), rows.bottom); ++y) {
        const DiscRow row = disc_row(centre, radius, y);
        std::uint8_t* line = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
        const auto edge = [&](int from, int to) {
            for (int x = std::max(from, box.x); x < std::min(to, box.right()); ++x) {
                const std::uint8_t m = disc_cover(centre, radius, x, y);
                if (m != 0) over_one(line + 4 * x, m, src, sa);
            }
        };
        edge(row.from, row.solid_from);
        const int solid_from = std::max(row.solid_from, box.x);
        const int solid_to = std::min(row.solid_to, box.right());
        if (solid_to > solid_from) {
            if (sa == 255) {
                auto* p = reinterpret_cast<std::uint32_t*>(line) + solid_from;
                std::fill(p, p + (solid_to - solid_from), pixel);
            } else {
                const auto keep = static_cast<std::uint8_t>(255 - sa);
                over_row(line + 4 * solid_from, 4 * (solid_to - solid_from), pattern, keep);
            }
        }
        edge(row.solid_to, row.to);
    }
}

}  // namespace velloran::tk
