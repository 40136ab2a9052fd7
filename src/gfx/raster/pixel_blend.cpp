#include "gfx/raster/pixel_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/raster/raster_path.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELLORAN_AVX2 1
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

// A pixel's alpha is its top byte, whatever the byte order.
std::uint8_t alpha_of(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }

// The pixel four times over in memory order: sixteen bytes, a step of the row blend.
struct RowPattern {
    std::uint8_t bytes[16];
};

RowPattern pattern_of(std::uint32_t pixel) {
    RowPattern out{};
    for (int i = 0; i < 4; ++i) std::memcpy(out.bytes + 4 * i, &pixel, 4);
    return out;
}

// Whether the machine has AVX2, for the loops written for it, and they are not switched off.
bool has_wide_vectors() {
#ifdef VELLORAN_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2") && raster_path_from_environment() != RasterPath::portable;
    return avx2;
#else
    return false;
#endif
}

#ifdef VELLORAN_AVX2
__attribute__((target("avx2"))) void fill_row_avx2(std::uint32_t* row, int count, std::uint32_t pixel) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(pixel));
    int i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), eight);
    std::fill(row + i, row + count, pixel);
}
#endif

// `count` pixels set to `pixel`. Stores of 32 bytes fill twice as fast as the 16 a plain
// std::fill is built with.
void fill_row(std::uint32_t* row, int count, std::uint32_t pixel) {
#ifdef VELLORAN_AVX2
    if (has_wide_vectors()) {
        fill_row_avx2(row, count, pixel);
        return;
    }
#endif
    std::fill(row, row + count, pixel);
}

#ifdef VELLORAN_AVX2
// over_row eight pixels a step. Widening by interleaving with zeros and packing back keeps
// the bytes in order, and one high multiply does times()'s rounding.
__attribute__((target("avx2"))) int over_row_avx2(std::uint8_t* row, int bytes, const std::uint8_t* pattern,
                                                  std::uint8_t keep) {
    const __m256i add = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern)));
    const __m256i k = _mm256_set1_epi16(keep);
    const __m256i round = _mm256_set1_epi16(0x80);
    const __m256i spread = _mm256_set1_epi16(0x101);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        auto* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), k);
        const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), k);
        const __m256i kept_lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, round), spread);
        const __m256i kept_hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, round), spread);
        _mm256_storeu_si256(at, _mm256_add_epi8(_mm256_packus_epi16(kept_lo, kept_hi), add));
    }
    return i;
}
#endif

// `pixel` laid over a row of whole pixels, `keep` = 255 minus its alpha. `pattern` repeats the
// pixel four times: sixteen bytes a step, which a compiler vectorises where AVX2 is missing.
void over_row(std::uint8_t* __restrict row, int bytes, const std::uint8_t* __restrict pattern, std::uint8_t keep) {
    int i = 0;
#ifdef VELLORAN_AVX2
    if (has_wide_vectors()) i = over_row_avx2(row, bytes, pattern, keep);
#endif
    for (; i + 16 <= bytes; i += 16)
        for (int j = 0; j < 16; ++j) row[i + j] = static_cast<std::uint8_t>(pattern[j] + times(row[i + j], keep));
    for (; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(pattern[i % 4] + times(row[i], keep));
}

// times() on all four bytes of a pixel at once, two to a 32-bit product.
inline std::uint32_t times_each(std::uint32_t x, std::uint32_t a) {
    constexpr std::uint32_t kPair = 0x00ff00ffu;
    constexpr std::uint32_t kHalf = 0x00800080u;
    std::uint32_t even = (x & kPair) * a + kHalf;
    even = ((even + ((even >> 8) & kPair)) >> 8) & kPair;
    std::uint32_t odd = ((x >> 8) & kPair) * a + kHalf;
    odd = (odd + ((odd >> 8) & kPair)) & ~kPair;
    return even | odd;
}

// One pixel laid on with coverage m (neither 0 nor, for an opaque colour, 255).
inline void over_one(std::uint8_t* p, std::uint8_t m, std::uint32_t pixel) {
    const std::uint32_t covered = times_each(pixel, m);
    std::uint32_t under = 0;
    std::memcpy(&under, p, 4);
    under = covered + times_each(under, 255 - alpha_of(covered));
    std::memcpy(p, &under, 4);
}

// One pixel laid on with any coverage m.
inline void over_covered(std::uint8_t* p, std::uint8_t m, std::uint32_t pixel, std::uint8_t sa) {
    if (m == 0) return;
    if (m == 255 && sa == 255) std::memcpy(p, &pixel, 4);
    else over_one(p, m, pixel);
}

#ifdef VELLORAN_AVX2
// times() on sixteen channels.
__attribute__((target("avx2"))) inline __m256i times16(__m256i a, __m256i b) {
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

// Eight pixels laid on with the arithmetic of Pixman's own masked blend (which does four
// at a time): each channel widened to sixteen bits, multiplied and rounded as times() does.
// A pixel the mask leaves out comes back as it was.
__attribute__((target("avx2"))) inline void mask_eight_avx2(std::uint8_t* row, const std::uint8_t* mask, __m256i colour,
                                                            __m256i alpha) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m128i m = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask));
    const __m128i pairs = _mm_unpacklo_epi8(m, m);
    const __m256i cover_lo = _mm256_cvtepu8_epi16(_mm_unpacklo_epi16(pairs, pairs));
    const __m256i cover_hi = _mm256_cvtepu8_epi16(_mm_unpackhi_epi16(pairs, pairs));
    auto* at = reinterpret_cast<__m256i*>(row);
    const __m256i dst = _mm256_loadu_si256(at);
    const __m256i dst_lo = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(dst));
    const __m256i dst_hi = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(dst, 1));
    const __m256i out_lo = _mm256_add_epi16(times16(colour, cover_lo),
                                            times16(dst_lo, _mm256_sub_epi16(full, times16(alpha, cover_lo))));
    const __m256i out_hi = _mm256_add_epi16(times16(colour, cover_hi),
                                            times16(dst_hi, _mm256_sub_epi16(full, times16(alpha, cover_hi))));
    // Packing works within 128-bit halves: put the four pairs of pixels back in order.
    _mm256_storeu_si256(at, _mm256_permute4x64_epi64(_mm256_packus_epi16(out_lo, out_hi), 0xD8));
}

// A row of a mask laid on. Within letters, whether eight pixels are empty is too hard to
// guess for a test to pay; the room between words and lines is skipped 32 pixels a test.
__attribute__((target("avx2"))) void mask_row_avx2(std::uint8_t* row, const std::uint8_t* mask, int count,
                                                   std::uint32_t pixel, std::uint8_t sa) {
    const __m256i colour = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(pixel)));
    const __m256i alpha = _mm256_set1_epi16(sa);
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(pixel));
    const __m256i all = _mm256_set1_epi8(-1);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
        if (_mm256_testz_si256(m, m)) continue;
        if (sa == 255 && _mm256_testc_si256(m, all)) {
            for (int g = 0; g < 4; ++g) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 4 * (i + 8 * g)), solid);
            continue;
        }
        for (int g = 0; g < 32; g += 8) mask_eight_avx2(row + 4 * (i + g), mask + i + g, colour, alpha);
    }
    for (; i + 8 <= count; i += 8) mask_eight_avx2(row + 4 * i, mask + i, colour, alpha);
    for (; i < count; ++i) over_covered(row + 4 * i, mask[i], pixel, sa);
}
#endif

// One premultiplied pixel of a picture laid over one of the row.
inline void over_pixel(std::uint8_t* p, const std::uint8_t* source) {
    std::uint32_t over = 0;
    std::memcpy(&over, source, 4);
    if (over == 0) return;
    if (const std::uint8_t sa = alpha_of(over); sa != 255) {
        std::uint32_t under = 0;
        std::memcpy(&under, p, 4);
        over += times_each(under, 255 - sa);
    }
    std::memcpy(p, &over, 4);
}

#ifdef VELLORAN_AVX2
// Eight pixels of a picture laid over eight of the row: each channel plus times() of the
// channel below and 255 minus the picture's alpha.
__attribute__((target("avx2"))) void over_picture_eight_avx2(std::uint8_t* row, const std::uint8_t* source) {
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                            7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i zero = _mm256_setzero_si256();
    auto* at = reinterpret_cast<__m256i*>(row);
    const __m256i over = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i keep = _mm256_xor_si256(_mm256_shuffle_epi8(over, alphas), _mm256_set1_epi8(-1));
    const __m256i under = _mm256_loadu_si256(at);
    const __m256i lo = times16(_mm256_unpacklo_epi8(under, zero), _mm256_unpacklo_epi8(keep, zero));
    const __m256i hi = times16(_mm256_unpackhi_epi8(under, zero), _mm256_unpackhi_epi8(keep, zero));
    _mm256_storeu_si256(at, _mm256_add_epi8(_mm256_packus_epi16(lo, hi), over));
}
#endif

// Pixels [first, end) of a row with the picture's row `source` (which starts at pixel
// `left`) laid over them. A clear or opaque pixel of the picture comes out the same however
// often it is laid, a part one only when laid once: so steps of eight may reach on into
// [low, high), opaque or clear pixels on either side, to take a short edge in one step.
void over_picture_span(std::uint8_t* line, const std::uint8_t* source, int left, int first, int end, int low,
                       int high) {
    if (end <= first) return;
    const auto one = [&](int x) { over_pixel(line + 4 * x, source + 4 * (x - left)); };
#ifdef VELLORAN_AVX2
    if (has_wide_vectors()) {
        if (end - first < 8 && high - first >= 8) {
            over_picture_eight_avx2(line + 4 * first, source + 4 * (first - left));
            return;
        }
        if (end - first < 8 && end - low >= 8) {
            over_picture_eight_avx2(line + 4 * (end - 8), source + 4 * (end - 8 - left));
            return;
        }
        int x = first;
        for (; x + 8 <= end; x += 8) over_picture_eight_avx2(line + 4 * x, source + 4 * (x - left));
        if (x < end && high - x >= 8) {
            over_picture_eight_avx2(line + 4 * x, source + 4 * (x - left));
            return;
        }
        for (; x < end; ++x) one(x);
        return;
    }
#endif
    (void)low;
    (void)high;
    for (int x = first; x < end; ++x) one(x);
}

#ifdef VELLORAN_AVX2
__attribute__((target("avx2"))) void copy_opaque_row_avx2(std::uint32_t* to, const std::uint32_t* from, int count) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_or_si256(eight, alpha));
    }
    for (; i < count; ++i) to[i] = from[i] | 0xff000000u;
}
#endif

// A row of an opaque picture copied, its top bytes made full alpha (an RGB24 picture leaves
// them unset).
void copy_opaque_row(std::uint32_t* __restrict to, const std::uint32_t* __restrict from, int count) {
#ifdef VELLORAN_AVX2
    if (has_wide_vectors()) {
        copy_opaque_row_avx2(to, from, count);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) to[i] = from[i] | 0xff000000u;
}

}  // namespace

std::uint32_t premultiplied_pixel(Color color) {
    const double a = std::clamp(color.a, 0.0, 1.0);
    return channel(a) << 24 | channel(color.r * a) << 16 | channel(color.g * a) << 8 | channel(color.b * a);
}

void blend_box(const PixelImage& image, const PixelRect& box, std::uint32_t pixel) {
    if (box.empty()) return;
    const std::uint8_t sa = alpha_of(pixel);
    if (pixel == 0) return;
    const int bytes = box.w * 4;
    if (sa == 255) {
        for (int y = box.y; y < box.bottom(); ++y) {
            std::uint8_t* bytes_row = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
            fill_row(reinterpret_cast<std::uint32_t*>(bytes_row) + box.x, box.w, pixel);
        }
        return;
    }
    const RowPattern pattern = pattern_of(pixel);
    const auto keep = static_cast<std::uint8_t>(255 - sa);
    for (int y = box.y; y < box.bottom(); ++y) {
        over_row(image.data + static_cast<std::ptrdiff_t>(y) * image.stride + 4 * box.x, bytes, pattern.bytes, keep);
    }
}

void blend_rounded_box(const PixelImage& image, const PixelRect& box, const RoundedBox& shape, std::uint32_t pixel) {
    if (box.empty() || shape.radius <= 0.0) return;
    const std::uint8_t sa = alpha_of(pixel);
    const RowPattern pattern = pattern_of(pixel);
    const auto keep = static_cast<std::uint8_t>(255 - sa);
    // The rows whose centres lie level with the core are all alike: worked out once.
    const int level_top = static_cast<int>(std::ceil(shape.core.y - 0.5));
    const int level_bottom = static_cast<int>(std::floor(shape.core.bottom() - 0.5)) + 1;
    const DiscRow level = shape.row(level_top);
    std::vector<std::uint8_t> level_edges;
    for (int x = level.from; x < level.solid_from; ++x) level_edges.push_back(shape.cover(x, level_top));
    for (int x = level.solid_to; x < level.to; ++x) level_edges.push_back(shape.cover(x, level_top));
    const DiscRows rows = shape.rows();
    for (int y = std::max(box.y, rows.top); y < std::min(box.bottom(), rows.bottom); ++y) {
        const bool level_row = y >= level_top && y < level_bottom;
        const DiscRow row = level_row ? level : shape.row(y);
        std::uint8_t* line = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
        const auto edge = [&](int from, int to, std::size_t first_edge) {
            for (int x = std::max(from, box.x); x < std::min(to, box.right()); ++x) {
                const std::uint8_t m = level_row ? level_edges[first_edge + static_cast<std::size_t>(x - from)]
                                                 : shape.cover(x, y);
                if (m != 0) over_one(line + 4 * x, m, pixel);
            }
        };
        edge(row.from, row.solid_from, 0);
        const int solid_from = std::max(row.solid_from, box.x);
        const int solid_to = std::min(row.solid_to, box.right());
        if (solid_to > solid_from) {
            if (sa == 255) {
                fill_row(reinterpret_cast<std::uint32_t*>(line) + solid_from, solid_to - solid_from, pixel);
            } else {
                over_row(line + 4 * solid_from, 4 * (solid_to - solid_from), pattern.bytes, keep);
            }
        }
        edge(row.solid_to, row.to, static_cast<std::size_t>(row.solid_from - row.from));
    }
}

#ifdef VELLORAN_AVX2
// Edges at least this long are laid with the row blend of masks.
constexpr int kWideEdge = 16;
#endif

void blend_rounded_edges(const PixelImage& image, const PixelRect& box, const RoundedEdges& edges, int left, int top,
                         std::uint32_t pixel) {
    if (box.empty()) return;
    const std::uint8_t sa = alpha_of(pixel);
    const RowPattern pattern = pattern_of(pixel);
    const auto keep = static_cast<std::uint8_t>(255 - sa);
    const int rows = static_cast<int>(edges.rows.size());
    const int y_end = std::min(box.bottom(), top + rows);
    const int x_from = box.x;
    const int x_to = box.right();
    for (int y = std::max(box.y, top); y < y_end;) {
        const auto i = static_cast<std::size_t>(y - top);
        const DiscRow& row = edges.rows[i];
        const std::uint8_t* cover = edges.cover.data() + edges.first[i];
        // Rows alike from here on: laid together, an edge column at a time.
        const int count = std::min(top + static_cast<int>(edges.alike_to[i]), y_end) - y;
        std::uint8_t* line = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
        const auto edge = [&](int from, int to, const std::uint8_t* first) {
            const int begin = std::max(from + left, x_from);
            const int end = std::min(to + left, x_to);
#ifdef VELLORAN_AVX2
            // A long edge in one row (along a box's top or bottom) takes eight pixels a step.
            if (count == 1 && end - begin >= kWideEdge && has_wide_vectors()) {
                mask_row_avx2(line + 4 * begin, first + (begin - left - from), end - begin, pixel, sa);
                return;
            }
#endif
            for (int x = begin; x < end; ++x) {
                const std::uint8_t m = first[x - left - from];
                if (m == 0) continue;
                // over_one() with the covered colour worked out once for the column.
                const std::uint32_t covered = times_each(pixel, m);
                const auto under_keep = static_cast<std::uint8_t>(255 - alpha_of(covered));
                std::uint8_t* p = line + 4 * x;
                for (int k = 0; k < count; ++k, p += image.stride) {
                    std::uint32_t under = 0;
                    std::memcpy(&under, p, 4);
                    under = covered + times_each(under, under_keep);
                    std::memcpy(p, &under, 4);
                }
            }
        };
        edge(row.from, row.solid_from, cover);
        const int solid_from = std::max(row.solid_from + left, x_from);
        const int solid_to = std::min(row.solid_to + left, x_to);
        if (solid_to > solid_from) {
            for (int k = 0; k < count; ++k) {
                std::uint8_t* solid_line = line + static_cast<std::ptrdiff_t>(k) * image.stride;
                if (sa == 255) {
                    fill_row(reinterpret_cast<std::uint32_t*>(solid_line) + solid_from, solid_to - solid_from, pixel);
                } else {
                    over_row(solid_line + 4 * solid_from, 4 * (solid_to - solid_from), pattern.bytes, keep);
                }
            }
        }
        edge(row.solid_to, row.to, cover + (row.solid_from - row.from));
        y += count;
    }
}

void copy_opaque(const PixelImage& image, const PixelRect& box, const std::uint8_t* from, int from_stride) {
    for (int y = 0; y < box.h; ++y) {
        std::uint8_t* to = image.data + static_cast<std::ptrdiff_t>(box.y + y) * image.stride + 4 * box.x;
        const std::uint8_t* row = from + static_cast<std::ptrdiff_t>(y) * from_stride;
        copy_opaque_row(reinterpret_cast<std::uint32_t*>(to), reinterpret_cast<const std::uint32_t*>(row), box.w);
    }
}

PictureRows PictureRows::of(const PixelImage& picture) {
    PictureRows out;
    out.rows.resize(static_cast<std::size_t>(std::max(0, picture.height)));
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* line = picture.data + static_cast<std::ptrdiff_t>(y) * picture.stride;
        const auto pixel_at = [line](int x) {
            std::uint32_t p = 0;
            std::memcpy(&p, line + 4 * x, 4);
            return p;
        };
        Row& row = out.rows[static_cast<std::size_t>(y)];
        int from = 0;
        while (from < picture.width && pixel_at(from) == 0) ++from;
        int to = picture.width;
        while (to > from && pixel_at(to - 1) == 0) --to;
        row.from = from;
        row.to = to;
        row.solid_from = row.solid_to = from;
        for (int x = from; x < to;) {
            if (alpha_of(pixel_at(x)) != 255) {
                ++x;
                continue;
            }
            int end = x;
            while (end < to && alpha_of(pixel_at(end)) == 255) ++end;
            if (end - x > row.solid_to - row.solid_from) {
                row.solid_from = x;
                row.solid_to = end;
            }
            x = end;
        }
    }
    return out;
}

void blend_picture(const PixelImage& image, const PixelRect& box, const PixelImage& picture, const PictureRows& rows,
                   int left, int top) {
    if (box.empty()) return;
    const int count = static_cast<int>(rows.rows.size());
    for (int y = std::max(box.y, top); y < std::min(box.bottom(), top + count); ++y) {
        const PictureRows::Row& row = rows.rows[static_cast<std::size_t>(y - top)];
        std::uint8_t* line = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
        const std::uint8_t* source = picture.data + static_cast<std::ptrdiff_t>(y - top) * picture.stride;
        // In the box: the part pixels before and after the opaque run, and that run.
        const int from = std::max(row.from + left, box.x);
        const int to = std::min(row.to + left, box.right());
        if (to <= from) continue;
        const int solid_from = std::clamp(row.solid_from + left, from, to);
        const int solid_to = std::clamp(row.solid_to + left, solid_from, to);
        // Steps at the edges may reach into the opaque run, never past the row's pixels
        // that are not clear (nor out of the box).
        over_picture_span(line, source, left, from, solid_from, from, solid_to);
        over_picture_span(line, source, left, solid_to, to, solid_from, to);
        if (solid_to > solid_from) {
            std::memcpy(line + 4 * solid_from, source + 4 * (solid_from - left),
                        4 * static_cast<std::size_t>(solid_to - solid_from));
        }
    }
}

bool blend_mask_is_fast() { return has_wide_vectors() || raster_path_from_environment() == RasterPath::portable; }

void blend_mask(const PixelImage& image, const PixelRect& box, const std::uint8_t* mask, int mask_stride,
                std::uint32_t pixel) {
    if (box.empty() || pixel == 0) return;
    const std::uint8_t sa = alpha_of(pixel);
    for (int y = 0; y < box.h; ++y) {
        std::uint8_t* row = image.data + static_cast<std::ptrdiff_t>(box.y + y) * image.stride + 4 * box.x;
        const std::uint8_t* cover = mask + static_cast<std::ptrdiff_t>(y) * mask_stride;
#ifdef VELLORAN_AVX2
        if (has_wide_vectors()) {
            mask_row_avx2(row, cover, box.w, pixel, sa);
            continue;
        }
#endif
        for (int x = 0; x < box.w; ++x) over_covered(row + 4 * x, cover[x], pixel, sa);
    }
}

}  // namespace velloran::tk
