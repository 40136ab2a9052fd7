#pragma once
// A solid colour laid straight onto the pixels of a 32-bit image, with the arithmetic Cairo's
// own compositing uses (premultiplied "over", products rounded the same way), so a shape
// drawn either way comes out the same. Far cheaper than a Cairo call for the many small
// shapes of a frame and for see-through layers over the whole screen.

#include <cstdint>

#include "toolkit/color.h"
#include "toolkit/coverage.h"

namespace velloran::tk {

// The pixels of a premultiplied 32-bit image (Cairo's ARGB32 or RGB24, native byte order).
struct PixelImage {
    std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;

    PixelRect bounds() const { return {0, 0, width, height}; }
};

// A colour as one premultiplied pixel, rounded the way Cairo turns a colour into pixels.
std::uint32_t premultiplied_pixel(Color color);

// Lays `pixel` over every pixel of `box` (which must lie inside the image).
void blend_box(const PixelImage& image, const PixelRect& box, std::uint32_t pixel);
// Lays `pixel` over the disc's pixels inside `box` (which must lie inside the image), as
// much as the disc covers each: the coverage CoverageMask::add_disc gives.
void blend_disc(const PixelImage& image, const PixelRect& box, Vec2 centre, double radius, std::uint32_t pixel);
// Coverage bytes over a box of device pixels, `stride` bytes a row.
struct CoverageView {
    const std::uint8_t* cells = nullptr;
    int stride = 0;
    PixelRect box;
};

// Lays `pixel` over the pixels of `box` as much as the coverage covers each (the box must
// lie inside both the image and the coverage).
void blend_masked(const PixelImage& image, const PixelRect& box, const CoverageView& cover, std::uint32_t pixel);
inline void blend_masked(const PixelImage& image, const PixelRect& box, const CoverageMask& mask, std::uint32_t pixel) {
    blend_masked(image, box, CoverageView{mask.row(0), mask.stride(), mask.box()}, pixel);
}

}  // namespace velloran::tk
